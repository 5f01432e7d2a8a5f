#pragma once
// Pellinor, the twelve-band equaliser: one object per plug-in instance, built on the format
// wrapper of the build (FxWrapper.h).
#include <atomic>
#include <memory>

#include "dsp/eq/BandAudition.h"
#include "dsp/eq/LiteLoudnessMatcher.h"
#include "dsp/eq/OversamplingChain.h"
#include "dsp/eq/display/EqBandControls.h"
#include "dsp/eq/display/EqBandEditor.h"
#include "framework/core/HeapString.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/MainMeters.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IFxGUIScale.h"
#include "products/Pellinor/PellinorParameters.h"
#include "products/Pellinor/dsp/EqBandState.h"
#include "products/Pellinor/dsp/EqEngine.h"
#include "products/Pellinor/dsp/EqProductParts.h"
#include "products/Pellinor/dsp/EqViewSettings.h"
#include "products/Pellinor/dsp/EqFirStage.h"

class IAnalyzerMenu;
class IGraphics;
class IScope;

// One member per parameter outside the bands: "OS Mode", "AB" and "Filter Mode" are the engine's
// settings, the analyser and view settings the equaliser family's.
struct PellinorMirrors : EqEngineSettings, EqViewSettings {
  int guiScale = 2;
  int deltaSpectrum = 0;
};

// The reference spectrum the display draws behind the curves: its points (frequency, level) and
// the points resampled onto the pre-filter analyser's bins. Written only under the instance lock.
struct ReferenceData {
  int32_t bandCount = 0;
  std::unique_ptr<double[]> bandFrequencies, bandLevels;
  int32_t curveLength = 0;
  std::unique_ptr<double[]> curve;
  bool ready = false;  // a reference is held (from a file, a capture or a state)
};

class Pellinor : public IFxWrapper, public IFxPathes, public IFxPresetmanager, public IFxGUIScale, public EqEngine {
 public:
  static constexpr const char* kChannelLayouts = "1-1 2-2";
  static constexpr const char* kEffectName = "Pellinor";
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = pellinor::kNumParams;
  static constexpr int32_t kVersion = (3 << 16) | (1 << 8) | 3;  // 3.1.3
  static constexpr const char* kVersionText = "3.1.3";
  static constexpr int32_t kStateVersion = 4;  // of the sectioned state chunk
  static constexpr int kEditorWidth = 872, kEditorHeight = 632;
  static constexpr int kEditorFrameRate = 60;
  static constexpr int kFactoryPresetCount = kEqFactoryPresetCount;
  // The analysers: bins, hop divisor, channels, display resolution (134 points), delay capacity.
  static constexpr int kAnalyserBins = 4096, kHiResAnalyserBins = 16384;
  static constexpr int kAnalyserOverlap = 4, kAnalyserChannels = 2, kAnalyserResolution = 2;
  static constexpr int kAnalyserDelayCapacity = 131072;
  static constexpr int kAnalyzerSpeedAverage = 9999;  // "Analyzer Speed" at its top, shown as "AVG"

  // Capture states: a chosen audio file waits for the editor's ticks, then is analysed.
  enum CaptureState : int { kCaptureIdle = 0, kCaptureArmed = 7, kCaptureDue = 8, kCaptureRunning = 9 };

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Pellinor(void* hostContext);
  ~Pellinor() override;

  // ---- IFxBase.
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void GuiOpened() override;
  void EditorIdle() override;
  void HelperThreadTick() override;
  void GuiRefreshTick(IBounds* bounds) override;
  void RebuildGui(int mode) override;
  bool WriteState(IStateBuffer* chunk) override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  bool ReservedQuery() override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- The reference (PellinorReference.cpp). The file and capture operations read and write
  // files without the instance lock and take it only to take or commit the points.
  // The live spectrum's points into a reference-curve file; false when it cannot be written.
  bool WriteReferenceSpectrumFile(const char* path);
  // A reference-curve file of the reference's point count as the reference; false, the reference
  // as it was, for a file that cannot be read or is not such a file.
  bool ReadReferenceSpectrumFile(const char* path);
  // The mean spectrum of a WAV or AIFF file as the reference; false, the reference as it was and
  // captureMessage saying why, when the capture fails.
  bool UpdateAnalyzers(const char* path);
  // Schedules the capture of an audio file for the editor's second refresh tick from now.
  void ArmReferenceCapture(const char* path);
  // Under the instance lock: the points as the reference, its curve rebuilt for the rate.
  void CommitReference(const double* frequencies, const double* levels);
  // The reference's arrays for the pre-filter analyser's display points and bins, emptied.
  void AllocateReference();
  // The reference's curve over the pre-filter analyser's bins, for its resolution and the rate.
  void RebuildReferenceCurve() noexcept;

  // ---- The audio path (PellinorProcess.cpp). A block of any length runs in slices of at most
  // kSliceFrames host samples, so that no buffer depends on the host's block size.
  static constexpr int kSliceFrames = 1024;
  static_assert(4 * kSliceFrames <= kEngineSlice, "a slice at the largest factor is one engine run");
  static constexpr int kMeterDelayCapacity = 262144;
  // One slice: meters, analysers, engine, phase, loudness match, output gain, pacing.
  void ProcessSlice(double* const* in, double* const* out, int frames, int inputCount, int outputCount) noexcept;
  // For the rate, block size and channels: analysers, filter designs, meters, the oversampling
  // chains, the FIR kernels, the latency and the loudness match. Under the instance lock.
  void SetUpForSampleRate() override;
  // The analysers for the rate and "HiRes Analyzer", with their speed and alignment.
  void SetUpAnalysers();
  // Their speed, the input delay of the latency and the reference over their bins.
  void AlignAnalysers();
  void ApplyAnalyserSpeed();
  // A "HiRes Analyzer" change: analysers of the new shape are built on the editor's refresh tick,
  // away from the instance lock, and swapped in under it (the display, which reads their arrays
  // without the lock, paints on that thread). Editor thread.
  void ReshapeAnalysers();
  int AnalyserBins() const noexcept { return mirror.hiResAnalyzer ? kHiResAnalyserBins : kAnalyserBins; }
  // What one editor frame shows of the meters (A the input with "In/Out"): published by the
  // audio thread once per display period, read by the editor's tick.
  MeterHandover<MainMeterReadings> meterHandover;

  // ---- Pellinor's side of the twelve-band engine (PellinorEngine.cpp).
  bool RendersOffline() noexcept override { return RenderingOffline(); }
  bool BuilderRuns() noexcept override;
  bool ChangesOnAudioThread() const noexcept override { return IFxWrapper::ChangesOnAudioThread(); }
  void CompleteDeferredBuilds() override;
  void AfterStateLoad() override { FinishEqStateLoad(); }
  // The latency recomputed, with the rings and the analyser alignment that follow it.
  void UpdateLatency() noexcept override;
  void ReportLatencyForHosts(int samples);

  // ---- The editor (PellinorEditor.cpp): built once in mode 0, rescaled in place in mode 1.
  void BuildEditorLayout(IGraphics* graphics, int mode);
  // The normal or the large-scope view, the EQ scale knob greyed while linked, the meters
  // greyed while off. Editor thread: the parameter-change operation asks the next refresh tick.
  void RefreshDisplayControls();
  // The EQ zoom buttons' step of "EQ Scale" (in: down by 5, out: up by 5).
  void StepEqScale(bool zoomIn);

  // ---- The display (PellinorDisplay.cpp), editor thread.
  EqBandEditor MakeBandEditor();
  // The display's options (and the editor's tooltips) from the parameters, under the instance
  // lock.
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
  static constexpr int kDisplayBands = pellinor::kBands;

  // ---- Members.
  PellinorMirrors mirror;
  int pluginLatency = 0;  // in host samples, what the host is told
  double setUpRate = 0.0;  // the rate of the last set-up
  MainMeters mainMeters;
  CSampleRing inputMeterDelay[2];  // the input meters' alignment with the latency
  LiteLoudnessMatcher matcher;
  int displayPeriod = 1, displayCounter = 0;  // host samples per editor frame
  ReferenceData reference;
  CSpectrumAnalyser preAnalyser, postAnalyser;  // before and after the bands
  // The deferred capture; editor thread only.
  int captureState = kCaptureIdle;
  int captureTicks = 0;
  HeapString capturePath;
  HeapString captureMessage;  // what the last capture came to
  // Set by processing and parameter changes, cleared by the refresh tick once it redrew.
  std::atomic<bool> displayUpdateDue{true};

  // The editor's band and view editing, and what it changes that the editor must show.
  EqBandEditor bandEditor;
  // What the editor's next refresh tick shows anew: the view and the greying of the display
  // controls, and the display's options.
  std::atomic<bool> editorViewDue{true}, scopeSettingsDue{true};
  std::atomic<bool> analyserShapeDue{false};  // "HiRes Analyzer" changed: ReshapeAnalysers
  // The view the display was last given, and whether a band changed since.
  EqShownView shownView;
  bool bandHandlesDue = true;  // under the instance lock
  // What the display's band responses read, copied under the lock before each paint.
  CEqBandFilter paintedFilters[pellinor::kBands];
  EqBandState paintedBands;
  double paintedRate = 48000.0;
  // Indices into the editor's control list, set by mode 0; the display and the analyser menu
  // also as pointers.
  int backgroundControl = -1, largeBackgroundControl = -1;
  int scopeControl = -1;
  IScope* scope = nullptr;
  IAnalyzerMenu* analyserMenu = nullptr;
  BandControlSet bandControls[pellinor::kBands];
  int curveToggleControls[5] = {-1, -1, -1, -1, -1};
  // EQ zoom out, EQ zoom in, frequency zoom out, frequency zoom in, view reset.
  int displayButtonControls[5] = {-1, -1, -1, -1, -1};
  int analyserResetControl = -1;
  // Per meter: bar, maximum marker, maximum text, over lamp.
  int meterControls[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

 private:
  void DeclareParameters();
  void ApplyEditorCommand(int index, EqChangeWork& work);
  void RunDueCapture();
};
