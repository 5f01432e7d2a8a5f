#pragma once
// Orrisan, the older twelve-band graphic equaliser: one object per plug-in instance, built on the
// format wrapper of the build (FxWrapper.h), running the twelve-band engine it shares with
// Pellinor (products/Pellinor/dsp/EqEngine.h), and the equalisers' band editor for its display.
#include <atomic>
#include <memory>

#include "dsp/eq/LiteLoudnessMatcher.h"
#include "dsp/eq/display/EqBandControls.h"
#include "dsp/eq/display/EqBandEditor.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/MainMeters.h"
#include "framework/formats/FxWrapper.h"
#include "products/Orrisan/OrrisanParameters.h"
#include "framework/dsp/CEqBandFilter.h"
#include "products/Pellinor/dsp/EqEngine.h"
#include "products/Pellinor/dsp/EqProductParts.h"
#include "products/Pellinor/dsp/EqViewSettings.h"

class IAnalyzerMenu;
class IGraphics;
class IScope;

// One member per parameter outside the bands: "OS Mode", "AB" and "Filter Mode" are the engine's
// settings, the analyser and view settings the equaliser family's.
struct OrrisanMirrors : EqEngineSettings, EqViewSettings {
  int reset = 0;
};

// The reference spectrum drawn behind the curves: one level per point of the pre-filter
// analyser's display at its resolution of the constructor, and those points' frequencies.
// Written only under the instance lock.
struct OrrisanReference {
  int32_t count = 0;
  std::unique_ptr<double[]> frequencies, levels;
};

class Orrisan : public IFxWrapper, public IFxPathes, public IFxPresetmanager, public EqEngine {
 public:
  static constexpr const char* kChannelLayouts = "1-1 2-2";
  static constexpr const char* kEffectName = "Orrisan";
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = orrisan::kNumParams;
  static constexpr int32_t kVersion = (2 << 16) | (2 << 8) | 3;  // 2.2.3
  static constexpr const char* kVersionText = "2.2.3";
  static constexpr int32_t kStateVersion = 4;  // of the sectioned state chunk
  static constexpr int kEditorWidth = 872, kEditorHeight = 632;
  static constexpr int kEditorFrameRate = 60;
  // The analysers: bins (16384 with "HiRes Analyzer"), hop divisor, channels, display resolution,
  // delay capacity.
  static constexpr int kAnalyserBins = 4096, kHiResAnalyserBins = 16384;
  static constexpr int kAnalyserOverlap = 4, kAnalyserChannels = 2, kAnalyserResolution = 2;
  static constexpr int kAnalyserDelayCapacity = 131072;
  static constexpr int kAnalyzerSpeedAverage = 9999;  // "Analyzer Speed" at its top, shown as "AVG"

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Orrisan(void* hostContext);
  ~Orrisan() override;

  // ---- IFxBase.
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void CompleteDeferredBuilds() override;
  void AfterStateLoad() override { FinishEqStateLoad(); }
  void HelperThreadTick() override;
  void GuiOpened() override;
  void EditorIdle() override;
  void GuiRefreshTick(IBounds* bounds) override;
  bool WriteState(IStateBuffer* chunk) override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  bool ReservedQuery() override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- The reference (OrrisanReference.cpp): files are read and written without the instance
  // lock, which is taken only to take or commit the points.
  // The live pre-filter spectrum's points into a reference-curve file; false when it cannot be
  // written whole.
  bool WriteReferenceCurveFile(const char* path);
  // A reference-curve file as the reference, its points mapped onto the reference's: false, the
  // reference as it was, for a file that cannot be read or is not such a file.
  bool ReadReferenceCurveFile(const char* path);
  // Under the instance lock: levels (the reference's count) as the reference.
  void CommitReference(const double* levels);

  // ---- The audio path (OrrisanProcess.cpp). A block of any length runs in slices of at most
  // kSliceFrames host samples, so that no buffer depends on the host's block size.
  static constexpr int kSliceFrames = 1024;
  static_assert(4 * kSliceFrames <= kEngineSlice, "a slice at the largest factor is one engine run");
  static constexpr int kMeterDelayCapacity = 262144;
  void ProcessSlice(double* const* in, double* const* out, int frames, int inputCount, int outputCount) noexcept;
  // For the rate and channels: analysers, the engine, meters, the latency and the loudness match.
  // Under the instance lock.
  void SetUpForSampleRate() override;
  void SetUpAnalysers();
  // A "HiRes Analyzer" change: analysers of the new size built without the lock and swapped in
  // under it. Background tick.
  void ReshapeAnalysers();
  std::atomic<bool> analyserShapeDue{false};
  void ApplyAnalyserSpeed();
  int AnalyserBins() const noexcept { return mirror.hiResAnalyzer ? kHiResAnalyserBins : kAnalyserBins; }
  // The latency recomputed, with the rings and the analyser alignment that follow it.
  void UpdateLatency() noexcept override;
  bool RendersOffline() noexcept override { return RenderingOffline(); }
  bool BuilderRuns() noexcept override;
  bool ChangesOnAudioThread() const noexcept override { return IFxWrapper::ChangesOnAudioThread(); }
  // The latency in host samples: the oversampling chain's and the FIR mode's.
  int ComputeLatency() const noexcept { return ComputeEqLatency(); }
  void ReportLatencyForHosts(int samples);
  // What one editor frame shows of the meters, published by the audio thread once per display
  // period.
  MeterHandover<MainMeterReadings> meterHandover;

  // ---- The editor (OrrisanEditor.cpp), one fixed layout of 872 x 632 pixels.
  // Attaches every control once and records the indices below.
  void BuildEditorLayout(IGraphics* graphics);
  // The compact or the large view, and the greying that "Show Reference", "Link EQ" and the
  // meter channels ask for. Editor thread: a parameter change asks the next refresh tick.
  void RefreshDisplayControls();

  // ---- The display (OrrisanDisplay.cpp), editor thread.
  EqBandEditor MakeBandEditor();
  // The display's options from the parameters, under the instance lock.
  void ApplyScopeSettings();
  void UpdateMeterDisplays();
  // The display's arrays under the lock, with the band filters and settings copied for the paint
  // (EqEditorParts.h runs it before each paint).
  void LinkScopeToAnalysers();
  // The user solos one band at a time: every other one is switched off as if by the user.
  void SoloExclusively(int band);
  bool inParameterChange = false;  // the re-entrancy guard of the parameter-change operation
  // The slice's work channels (EqWorkChannel).
  std::unique_ptr<double[]> workMemory;
  double* work[kEqWorkChannels] = {};
  static constexpr int kDisplayBands = orrisan::kBands;

  // ---- Members.
  OrrisanMirrors mirror;
  int pluginLatency = 0;  // in host samples, what the host is told
  double setUpRate = 0.0;  // the rate of the last set-up
  MainMeters mainMeters;
  CSampleRing inputMeterDelay[2];  // the input meters' alignment with the latency
  LiteLoudnessMatcher matcher;
  int displayPeriod = 1, displayCounter = 0;  // host samples per editor frame
  // "Reset": host samples until the button goes back to off, 0 while it is off; once they have
  // passed the editor's tick sets the parameter back to 0 as an edit.
  int resetCountdown = 0;
  std::atomic<bool> resetDue{false};
  // On the editor's or the host's idle thread: "Reset" back to 0 once its countdown has passed.
  void FinishReset();
  OrrisanReference reference;
  CSpectrumAnalyser preAnalyser, postAnalyser;  // before and after the bands

  // The editor's band and view editing.
  EqBandEditor bandEditor;
  // What the editor's next refresh tick shows anew: the view and greying, the display's options,
  // the meters and the display.
  std::atomic<bool> editorViewDue{true}, scopeSettingsDue{true}, displayUpdateDue{true};
  // The view the display was last given; the axes are made anew only when it changes.
  EqShownView shownView;
  bool bandHandlesDue = true;  // under the instance lock
  // What the display's band responses read, copied under the lock before each paint.
  CEqBandFilter paintedFilters[orrisan::kBands];
  EqBandState paintedBands;
  double paintedRate = 48000.0;
  // Indices into the editor's control list; the display and the analyser menu also as pointers.
  int backgroundControl = -1, largeBackgroundControl = -1;
  int scopeControl = -1;
  IScope* scope = nullptr;
  IAnalyzerMenu* analyserMenu = nullptr;
  BandControlSet bandControls[orrisan::kBands];
  int curveToggleControls[5] = {-1, -1, -1, -1, -1};
  int analyserResetControl = -1;
  // Per meter: bar, hold line, maximum text, peak LED.
  int meterControls[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

 private:
  void DeclareParameters();
  void ApplyEditorCommand(int index, EqChangeWork& work);
  void ApplyReferenceCommand(int index);
  // "Save as Default": written only after a yes to "Overwrite?".
  void SaveDefaultPresetAfterAsking();
  void AllocateReference();
};
