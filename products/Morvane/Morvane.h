#pragma once
// Morvane, the dynamic spectral equaliser: one object per plug-in instance, built on the format
// wrapper of the build (FxWrapper.h). MorvaneMono is this class built with QF_MONO: its own
// layouts, effect name, product text and identifier, so neither reads the other's state.
#include <atomic>
#include <cmath>
#include <memory>

#include "dsp/eq/BandAudition.h"
#include "dsp/eq/LiteLoudnessMatcher.h"
#include "dsp/eq/display/EqBandEditor.h"
#include "framework/core/BuildHandover.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/ParameterMarks.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/CMABStore.h"
#include "framework/dsp/CResonantBandPass.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/MainMeters.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IFxGUIScale.h"
#include "products/Morvane/MorvaneEngine.h"
#include "products/Morvane/MorvaneParameters.h"

class IAnalyzerMenu;
class IControl;
class IGraphics;
class IScope;

// The band parameters as the processing and the editor read them: one entry per band.
struct BandViewState {
  int active[morvane::kBands];
  int curveType[morvane::kBands];  // MapBandTypeToCurveType of the band's "Type"
  int channelMode[morvane::kBands];
  double gain[morvane::kBands];
  double frequency[morvane::kBands];
  double q[morvane::kBands];
  int slope[morvane::kBands];
  int solo[morvane::kBands];
};

// One member per parameter outside the bands, kept equal to the parameter by the parameter-change
// operation (whole numbers for enumerations). The initial values are the declared defaults.
struct MorvaneMirrors {
  int guiScale = 2;
  int osMode = 0;
  int ab = 0;
  int filterMode = 0;
  double outputGain = 0.0;
  double vrdThreshold = 0.0;
  double vrdAttack = 25.0;
  double vrdRelease = 25.0;
  double vrdSelectivity = 85.0;
  double vrdSlope = 3.0;
  int vrdQuality = 1;
  double vrdMix = 100.0;
  double vrdChannelLink = 75.0;
  int scToggle = 0;
  int scMonitorToggle = 0;
  double vrdGrStrength = 1.0;
  double vrdMaxGr = -90.0;
  int vrdQualityOffline = 0;
  int osModeOffline = 0;
  int linkQualityToRate = 0;
  int parameterAb = 0;
  int analyzerSource = 0;
  int mainMeterMode = 0;
  int mainMeterChannelMode = 0;
  int fennickLiteMode = 0;
  int deltaMonitor = 0;
  int currentFilterNr = 6;
  int showFilterParameter = 1;
  int eqCheatSheet = 0;
  int toggleTooltips = 1;
  double eqScale = 36.0;
  double gScale = 36.0;
  int showSpectrumSlope = 1;
};

// A ring that delays a monitor, meter or delta signal by the plug-in latency, so that it lines up
// with the processed output.
using MonitorDelayLine = CSampleRing;

class Morvane : public IFxWrapper, public IFxPresetmanager, public IFxPathes, public IFxGUIScale, public CMABStore {
 public:
  // What the build declares to the host.
  static const char* const kChannelLayouts;
  static const char* const kEffectName;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = morvane::kNumParams;
  static constexpr int32_t kVersion = (1 << 16) | (3 << 8) | 1;  // 1.3.1
  static constexpr const char* kVersionText = "1.3.1";
  static constexpr int32_t kStateVersion = 4;  // of the sectioned state chunk
  static constexpr int kEditorWidth = 872, kEditorHeight = 450;
  static constexpr int kEditorFrameRate = 60;
  static constexpr int kOfflineFrameRate = 6;
  static constexpr int kBufferSets = 7, kBufferChannels = 4;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Morvane(void* hostContext);
  ~Morvane() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ApplyParameterChange(int index) override;
  void GuiOpened() override;
  void GuiClosing() override;
  void EditorIdle() override;
  void GuiRefreshTick(IBounds* bounds) override;
  void RebuildGui(int mode) override;
  void ActivationChanged(bool active) override;
  void ClearProcessingHistory() override;
  bool WriteState(IStateBuffer* chunk) override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  bool ReservedQuery() override;
  // Builds the engine a processing-mode change asked for, then the base's tick.
  void HelperThreadTick() override;
  // The engine asked for and not yet taken up, built here.
  void CompleteDeferredBuilds() override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- Audio path. The framework calls ProcessAudioBlock under the instance lock; a block of
  // any length is processed in slices of at most kSliceFrames, so the DSP's buffers never depend
  // on the host's block size.
  static constexpr int kSliceFrames = MorvaneEngine::kSliceFrames;
  static constexpr int kRingCapacity = 32768;  // longest latency the monitor rings align
  static constexpr int kAnalyserBins = 4096;
  static constexpr int kAnalyserDelayCapacity = 131072;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void ProcessDsp(double** inputs, double** outputs, int frames) noexcept;
  void ProcessBands(double** inputs, double** outputs, double** monitor, double** audition, int frames, int inputCount,
                    int outputCount) noexcept;
  // The detector pair through the detector banks (at the processing rate) or the monitor banks
  // (at the host rate), bands in series, band 1 first; unfiltered while "AB" is on.
  void FilterDetector(const double* const* in, double* const* out, int frames) noexcept;
  void FilterMonitorSignal(const double* const* in, double* const* out, int frames) noexcept;
  void ProcessAudition(const double* const* in, double* const* out, int frames) noexcept;
  void FeedInputMeters(double** in, int frames, int channels) noexcept;
  void FeedOutputMeters(double** out, int frames, int channels) noexcept;
  void ApplyLevelMatch(double** in, double** out, int frames, int channels) noexcept;
  void ApplyDeltaMonitor(double** in, double** out, int frames, int channels) noexcept;
  void ApplyOutputGain(double** out, int frames, int channels) noexcept;
  void FeedInputAnalyser(double** in, int frames, int channels) noexcept;
  void FeedOutputAnalyser(double** out, int frames, int channels) noexcept;

  // ---- Set-up for the processing rate, the oversampling factor and the quality mode that the
  // online or offline settings give. All of it runs under the instance lock, never during a block.
  void InitDsp();
  void ApplyProcessingMode();
  // The engine the processing mode asks for now: the online or the offline settings.
  MorvaneEngineSetting ProcessingModeSetting();
  void SetUpForSampleRate(double rate, int maxBlockSize, int factor, int quality);
  // Rebuilds the oversampler and the engine for factor and quality in place; what was asked for
  // before is outdated.
  void SetUpEngine(int factor, int quality);
  // A processing-mode change while blocks run in real time: the engine for it is built on the
  // background tick without the instance lock (BuildRequestedEngine) and taken up at the start of
  // a block (TakeRequestedEngine), or by the tick while no block holds the lock, so that no host
  // call keeps a block waiting for a build and back-to-back blocks never keep the engine out.
  // Until then the blocks run the engine they had, with its latency; a host call outside real
  // time builds it itself (CompleteDeferredBuilds).
  void RequestEngine(const MorvaneEngineSetting& setting);
  void BuildRequestedEngine();
  void TakeRequestedEngine() noexcept;
  void ConfigureDynamics();
  // Designs band b (or every band for -1) of the detector and monitor banks, or of the curve banks.
  void DesignProcessingBands(int band, bool resetAfterDesign) noexcept;
  void DesignCurveBands(int band) noexcept;
  int ComputeLatency() const noexcept;  // in host samples, of the engine and the oversampler
  void ReportLatency(int samples);
  void ReportLatencyOnActivation(int samples);
  static int OversamplingFactor(int osMode) noexcept;  // 0 1, 1 2, 2 4, 3 8, else 1

  // ---- What the editor and its scope call (GUI thread).
  // Transforms the queued analyser samples and computes the display curves, both under the
  // instance lock; does nothing while the editor is closed. The scope calls it before every paint.
  void ProcessAnalysers();
  static void AnalyserTick(void* plugin) { static_cast<Morvane*>(plugin)->ProcessAnalysers(); }
  // The EQ curve in dB at frequency: one band's response, or for band -1 the sum of the bands
  // taking part on channel mode (0 both, 1 left or mid, 2 right or side). Reads the curve banks:
  // for a caller that holds the instance lock or is the only one to use the instance.
  static double BandResponseCallback(void* plugin, double frequency, int channelMode, int band);
  // The same from paintedCurves, which the graph's pre-paint copies under the instance lock: the
  // graph asks for responses only while it paints, so a paint takes the lock once, not once a
  // response, while a host's reset may be redesigning the banks.
  static double PaintedResponseCallback(void* plugin, double frequency, int channelMode, int band);
  void TakePaintedCurves();
  // Re-configures both analysers once the editor is built: the input one delayed by the
  // latency, so that both spectra show the same moment. The scope then reads each analyser's
  // displayFrequencies, averageCurve, liveCurve and holdCurve (displayCount points).
  void ApplyAnalyserSettings();
  // The engine's read-outs, each a single value the editor reads at any time.
  double GainReductionReadout() const noexcept { return gainReductionReadout.load(std::memory_order_relaxed); }
  double SlopeReadout() const noexcept { return slopeReadout.load(std::memory_order_relaxed); }
  // What one editor frame shows of the main meters (mainMeters.meterA the input, meterB the
  // output): dB as the meters give them (-1e9 for silence), and the clip lamps (above 0: a clip
  // within the last 3 s). The audio thread publishes a set once per editor frame of audio
  // (about 60 a second, never while rendering offline), which is also what tells the refresh
  // tick that display data is due.
  using MeterReadings = MainMeterReadings;
  MeterHandover<MeterReadings> meterHandover;
  // The frequency audition: a resonant band pass of the detector on the outputs while the user
  // holds the mouse on the scope (frequency at most 22000 Hz, gain at most 30 dB).
  void StartAudition(double frequency, double gainDb);
  void StopAudition();
  // Greys the Slope, Gain and Q controls of the band (every band when negative) whose type does
  // not use them.
  void UpdateBandControlGreying(int band);

  // ---- The editor (MorvaneEditor.cpp): built once in mode 0, rescaled in place in mode 1.
  void BuildEditorLayout(IGraphics* graphics, int mode);
  // Visibility and greying from the parameters: the band panel, the meters, the A/B copy buttons.
  void RefreshDisplayControls();
  void RefreshAbControls();
  // The display settings of the graph from the parameters: zooms, cheat sheet, read-outs.
  void ApplyScopeSettings();
  // Both zooms of the graph from "GScale": the two scales are linked.
  void ApplyScopeZoom();
  // The graph's two spectra read the analysers' arrays (the input one as the first source, the
  // output one as the second); relinked before every paint, as a set-up may leave nothing to
  // show. A set-up for another rate keeps the arrays where they are.
  void LinkScopeToAnalysers();
  static void ScopePrePaint(void* plugin, IGraphics* graphics);
  // What the editor shows of a parameter change (the parameter-change operation's last step);
  // off the editor thread only marked, for the tick.
  void EditorParameterChanged(int index);
  // A command code's press: the editor's own handler runs with the button held. Codes come
  // from the controls directly, never from a host.
  bool UserPressHeld() const noexcept;
  void UpdateMeterDisplays();
  // Copies the engine's two read-outs into the scope and redraws it; unless always, only when a
  // read-out moved, so a host's idle calls cost nothing while no audio runs.
  void RefreshScope(bool always);

  // ---- Band editing on the graph (MorvaneBandEditing.cpp), run for code 132 on the GUI thread.
  EqBandEdit DispatchScopeEvent();
  void ApplyBandEditResult(const EqBandEdit& result);
  // A normalised value entered through the editor as one whole edit for the host (the graph and
  // the buttons that report codes are bound to no parameter, so the editor opens none); the
  // value read back.
  double EnterAsEdit(int index, double normalised);
  void ScrollEqScale();
  void ScrollGainScale();
  void StepEqScale(bool down);
  void StepGainScale(bool down);

  // ---- Members.
  MorvaneMirrors mirror;
  BandViewState bands;
  // The graph's band and scale edits over the band parameters, the band view and the two scales.
  EqBandEditor bandEditor{MakeBandEditor()};

  // Processing set-up as the last reset or activation left it. The rate is set under the instance
  // lock and also read by the editor's refresh tick without it.
  std::atomic<double> processingRate{0.0};
  int maxBlockSize = 0;
  int oversampling = 1;
  int quality = 1;
  int numInputsConnected = 0, numOutputsConnected = 0;
  // kSliceFrames doubles per channel, kBufferChannels channels each, by role.
  enum BufferSet : int { kInputCopy, kOutputCopy, kDetector, kMidSide, kMidSideOutput, kMonitor, kAudition };
  double** bufferSets[kBufferSets] = {};
  double editorFrameRate = kEditorFrameRate;
  double refreshPeriodMs = 1000.0 / kEditorFrameRate;
  int refreshPeriodSamples = 1;
  int refreshCounter = 0;
  int32_t latencySamples = 0;  // what the processing adds at the host rate
  // A block has run since the last reset or activation: a processing-mode change is then built
  // away from the lock; before, nothing waits for it and it is set up at once.
  bool blocksRunning = false;
  // A processing-mode change made while rendering offline, applied at the next reset or
  // activation, or at the next parameter change once the render is over.
  bool processingModePending = false;

  // DSP. Banks by channel (0 left or mid, 1 right or side) and band.
  CEqBandFilter detectorBank[2][morvane::kBands];  // at the processing rate, feed the engine
  CEqBandFilter monitorBank[2][morvane::kBands];   // at the host rate, feed the side-chain monitor
  bool processingBanksClear = false;               // the two banks reset, nothing run through since
  CEqBandFilter curveBank[2][morvane::kBands];     // at twice the host rate, draw the EQ curve
  // What the graph paints the EQ curve from (GUI thread only): channel 0 of the curve banks, the
  // band states and the rate, as the last pre-paint found them.
  struct PaintedCurves {
    CEqBandFilter bank[morvane::kBands];
    BandViewState bands;
    double rate = 0.0;
  } paintedCurves;
  AuditionSection audition[4];                     // 0 and 2 in series for channel 0, 1 and 3 for 1
  bool auditionOn = false;
  double auditionFrequency = 1000.0, auditionGain = 0.0;
  static constexpr double kAuditionDamping = 0.5;
  // Swapped whole for another processing mode (RequestEngine); only under the instance lock.
  std::unique_ptr<MorvaneEngine> engine{std::make_unique<MorvaneEngine>()};
  // The engines a processing-mode change asks for while blocks run, on their way to the block.
  BuildHandover<MorvaneEngineSetting, std::unique_ptr<MorvaneEngine>> engineHandover;
  // The engine's read-outs as the last block left them, for the editor, which reads them without
  // the lock while an engine may be swapped.
  std::atomic<double> gainReductionReadout{1.0}, slopeReadout{0.0};
  MainMeters mainMeters;
  LiteLoudnessMatcher levelMatch{8.685889638065037};  // the level difference in dB: 20 / ln 10
  int levelMatchMode = -1, levelMatchLength = -1;  // what the matcher was set up for
  MonitorDelayLine inputMeterDelay[2], deltaDelay[2], monitorDelay[2], auditionDelay[2];
  CSpectrumAnalyser inputAnalyser, outputAnalyser;
  std::atomic<bool> analysersIdle{true};  // while the editor is closed: nothing is analysed

  // The editor.
  std::atomic<bool> editorOpen{false};  // written on the GUI thread, read by the audio thread
  // Set by every parameter change; the editor clears it when it has redrawn what depends on the
  // mirrors (band handles, EQ curve, selected band).
  std::atomic<bool> displayDataChanged{true};
  // Parameters a host changed off the editor thread, for the tick to show.
  ParameterMarks<kNumParameters> editorMarks;
  // Indices into the editor's control list, set by mode 0.
  int backgroundControl = -1;
  int presetMenuControl = -1;
  int abSwitchControl = -1;
  int copyAtoBControl = -1, copyBtoAControl = -1;
  int scopeControl = -1;
  IScope* scope = nullptr;
  IAnalyzerMenu* analyserMenu = nullptr;
  int bandControls[morvane::kBands][8] = {};  // on/off, solo, type, channel, slope, gain, frequency, Q
  int filterPanelControl = -1, filterNumberMenuControl = -1, previousFilterControl = -1, nextFilterControl = -1;
  int showFilterControl = -1;
  int meterControls[2][4] = {};  // bar, peak marker, maximum text, peak LED

 private:
  EqBandEditor MakeBandEditor();
  void DeclareParameters();
  void RegisterAbEntries();
  void FreeBufferSets() noexcept;
  void SetUpMeters();
  // What follows the engine: latency, detector band designs and the engine's settings.
  // Allocates nothing: a block runs it when it takes an engine up.
  void FollowEngine(bool newProcessingRate) noexcept;
  void ApplyEditorFrameRate(bool offline);
  void WriteMonitorOutputs(double** outputs, int frames, int outputCount) noexcept;
  void CountRefresh(int frames) noexcept;
  void PublishMeterReadings() noexcept;
  void RenewLevelMatch();
  void DesignAudition() noexcept;
  void ApplyBandParameterChange(int index);
  void ClearProcessingBanks() noexcept;
  // A change of "OS Mode", a quality mode or "Link Quality to SRate": the engine and the
  // latency follow at once online; while rendering offline at the next safe point.
  void ChangeProcessingMode();
};
