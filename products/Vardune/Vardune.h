#pragma once
// Vardune, the six-band dynamic equaliser with side chain: one object per plug-in instance, built
// on the format wrapper of the build (FxWrapper.h).
//
// Threads: the host's audio thread runs the blocks under the instance lock; every parameter
// change (the host's, the editor's, a state or preset load) runs under the same lock. What the
// editor shows of the audio (band and main meters, the bands' live curves) the audio thread
// publishes through meter hand-overs; what it shows of the settings (the bands' static and range
// curves and their states) the parameter changes publish the same way. The editor reads only
// what it fetched, never the band records or the value mirrors.
#include <atomic>
#include <cstdint>

#include "dsp/eq/LiteLoudnessMatcher.h"
#include "dsp/eq/OversamplingChain.h"
#include "dsp/eq/display/EqBandEditor.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/dsp/CResonantBandPass.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/MainMeters.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IFxGUIScale.h"
#include "products/Vardune/VarduneParameters.h"
#include "products/Vardune/dsp/DynamicBand.h"

// The band parameters as the processing reads them, rounded as the parameter changes keep them.
struct VarduneBands {
  int active[vardune::kBands];
  int lastActive[vardune::kBands];  // the mode a band switched back on returns to
  int type[vardune::kBands];
  int channelMode[vardune::kBands];
  double frequency[vardune::kBands];
  double q[vardune::kBands];
  double makeup[vardune::kBands];
  double threshold[vardune::kBands];
  double ratio[vardune::kBands];
  double attack[vardune::kBands];
  double release[vardune::kBands];
  double range[vardune::kBands];
  int solo[vardune::kBands];
  int sideChain[vardune::kBands];  // "ExtSC"
};

// One member per parameter outside the bands, kept equal to it by the parameter-change operation
// (whole numbers for integers and enumerations). The initial values are the declared defaults.
struct VarduneMirrors {
  int guiScale = 2;
  int oversampling = 1;  // the factor of "OS Mode"
  int ab = 1;
  int analyzerMode = 0;
  double fScale = 100, fOffset = 30, gScale = 100, dbOffset = 0, slope = 0;
  int preFilterSpectrum = 1, sidechainSpectrum = 0, postFilterSpectrum = 1;
  int hold = 0;
  int analyzerShowGrid = 1;
  int showPreFilterCurves = 0;
  int linkEq = 1;
  double eqScale = 100;
  double outputGain = 0;
  double analyzerSpeed = 1000;
  int showMusicalNote = 0;
  int eqCheatSheet = 0;
  int showCurve[5] = {1, 0, 0, 0, 0};  // all, left, right, mid, side
  int smoothSpectrumCurve = 0;
  int showOnlySelectedCurve = 0;
  int showMax = 0;
  int averaging = 0, live = 1;  // from "Analyzer Speed": its maximum averages
  int hiResAnalyzer = 0;
  int frequencyTracking = 0;
  int spectrogramMode = 0;
  int predictivePostSpectrum = 0;
  int largeScope = 0;
  double mix = 100;
  int toggleTooltips = 1;
  int grMeterMode = 0;
  int mainMeterMode = 0;
  int mainChannelMode = 0;
  int fennickLiteMode = 0;
  int monitor = 0;
  int deltaSpectrum = 0;
};

class Vardune : public IFxWrapper, public IFxPresetmanager, public IFxPathes, public IFxGUIScale {
 public:
  // What the build declares to the host.
  static const char* const kChannelLayouts;
  static constexpr int kNumParameters = vardune::kNumParams;
  static constexpr int32_t kVersion = (3 << 16) | (1 << 8) | 3;  // 3.1.3
  static constexpr const char* kVersionText = "3.1.3";
  static constexpr int kEditorWidth = 1060, kEditorHeight = 696;
  static constexpr int kEditorFrameRate = 60;
  static constexpr int kOfflineFrameRate = 6;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Vardune(void* hostContext);
  ~Vardune() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiOpened() override;
  void HelperThreadTick() override;
  void GuiRefreshTick(IBounds* bounds) override;
  void RebuildGui(int mode) override;

  // ---- The editor (on the editor's thread). Mode 0 builds every control into the empty editor,
  // mode 1 rescales them to the GUI scale. RefreshDisplayControls shows the compact or the large
  // view, moves the display and the zoom buttons with it and greys what the settings leave idle,
  // from the settings the editor was handed.
  void BuildEditorLayout(IGraphics* graphics, int mode);
  void RefreshDisplayControls();
  // The six band columns: frame, Active, Solo, ExtSC, Type, ChMode, Freq, Q, Makeup, Threshold,
  // Ratio, Attack, Release, Range, then the meter group (input meter, its peak marker, the
  // threshold marker, the gain-reduction meter, its peak marker, the two read-outs, the mode menu).
  struct DynamicBandControlSet {
    static constexpr int kCount = 22;
    enum : int { kFrame = 0, kActiveSwitch = 1, kFirstMeter = 14, kInputMeter = 14, kInputMarker, kThresholdMarker,
                 kGrMeter, kGrMarker, kMaxInputText, kMaxGrText, kMeterModeMenu };
    int control[kCount];
  };
  // Every control index that later code changes; -1 until the layout made it.
  struct EditorControlIndices {
    int background = -1, backgroundLarge = -1;
    int bandFrame[vardune::kBands];
    DynamicBandControlSet band[vardune::kBands];
    int bandMeter[vardune::kBands][7];
    int allFilters[12];
    int zoom[5];  // EQ zoom out, EQ zoom in, frequency zoom out, frequency zoom in, view reset
    int showCurve[5];
    int analyserReset = -1;
    int display = -1;
    int mainMeter[8];  // bar, marker, read-out, over LED; first meter then second
    EditorControlIndices() noexcept;
  } controls;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- Set-up (under the instance lock, never during a block).
  // Bands, meters, analysers and the oversampling chain for the core's rate and the factor.
  void SetUpForSampleRate();
  // In host samples: what the oversampling chain delays the signal by.
  int LatencySamples() const noexcept;

  // ---- Audio path (audio thread). A block of any length runs in slices of kSliceFrames host
  // samples, so that no buffer depends on the host's block size; the band chain runs on at most
  // kChainFrames samples at a time.
  static constexpr int kSliceFrames = 1024;
  static constexpr int kChainFrames = 4096;
  static constexpr int kMaxInputs = 4, kMaxOutputs = 2;
  static constexpr int kAnalyserDelayCapacity = 131072;
  void ProcessSlice(double** in, double** out, int frames, int inputs, int outputs) noexcept;
  // The routing of the main and side-chain inputs and the six bands in series, with the mix:
  // at the host rate or inside the oversampling chain.
  void ProcessBandChain(const double* const* in, double* const* out, int frames, int inputs, int outputs) noexcept;

  // ---- What the editor shows, fetched on the editor's thread.
  // One editor frame of the meters, in linear units as the audio thread measured them: per band
  // its detector envelope and maximum and its gain with meter ballistics and its deepest (or,
  // below a ratio of 1, highest) gain since the last reset; the main meters in dB (-1e9 for
  // silence) and their clip lamps. Published about 60 times a second of audio, never offline.
  struct MeterReadings {
    struct Band {
      double envelope = 0, maximum = 0, gain = 1, heldGain = 1;
    } band[vardune::kBands];
    double levelDb[2] = {-1e9, -1e9};
    double maximumDb[2] = {-1e9, -1e9};
    double clipLamp[2] = {};
  };
  MeterHandover<MeterReadings> meterHandover;
  // What the editor shows of the bands' settings and curves: per band whether it takes part in
  // the curves, its threshold, its coefficient sets at the makeup (fixed), at its fullest move
  // (range) and at the gain of the last sample (live), and its detector filter, all at the
  // processing rate; "AB" and "GR Meter Mode". Published by every parameter change and with
  // each set of meter readings.
  struct BandDisplay {
    struct Band {
      int active = 0, solo = 0, channelMode = 0;
      double threshold = 0;
      CStripEqBand::Coefficients fixed, range, live;
      CBiquad::Coefficients detector{};
    } band[vardune::kBands];
    double rate = 0;
    int ab = 1, grMeterMode = 0;
  };
  MeterHandover<BandDisplay> bandDisplay;
  // A band's meters as the editor draws them (bars 0..1 of their controls, dB and texts), from
  // the last readings and settings fetched: the detector level and its maximum on -60..+12 dB,
  // the threshold marker on -60..0 dB, the gain with meter ballistics and its held extreme
  // scaled by "GR Meter Mode" (x2 for 6 dB, x4 for 3 dB). While "AB" is 0 the meters rest.
  struct BandMeterView {
    double level = 0, maximum = 0, threshold = 0, gain = 0, heldGain = 0;
    double levelDb = -144, gainDb = 0, heldGainDb = 0;  // unscaled
    double dialGainDb = 0, dialHeldGainDb = 0;          // scaled as the meter, for the display's dial
    char maximumText[16] = {}, heldGainText[16] = {};
  };
  static BandMeterView MakeBandMeterView(const MeterReadings::Band& readings, double thresholdDb, int ab,
                                         int grMeterMode) noexcept;
  // A main meter (0 the first, 1 the second): its level bar, maximum bar, maximum text and lamp.
  struct MainMeterView {
    double level = 0, maximum = 0, lamp = 0;
    char maximumText[16] = {};
  };
  static MainMeterView MakeMainMeterView(const MeterReadings& readings, int side) noexcept;
  // The display's response callback and the calls around its reads of the curves: a band's
  // detector-filter curve (band >= 0), or the sum of the bands taking part on a channel mode
  // (band -1) of one curve kind (0 live, 1 fixed, 2 range; a static band's range is its fixed
  // curve). Reads the set BeginCurveRead fetched.
  double BandResponseDb(double frequency, int channelMode, int band, int curveKind) const noexcept;
  static double BandResponseCallback(void* plugin, double frequency, int channelMode, int band, int curveKind);
  static void BeginCurveRead(void* plugin);
  // The end of a read: the set stays the editor's until its next fetch, so nothing waits on it.
  static void EndCurveRead(void* plugin);
  // What the editor shows of the settings: the value mirrors, the band parameters and the rate,
  // published by every parameter change and set-up; the editor's tick takes them into the
  // display (ShowDisplaySettings) and never reads the mirrors themselves.
  struct DisplaySettings {
    VarduneMirrors view;
    VarduneBands bands;
    double rate = 44100;
  };
  MeterHandover<DisplaySettings> displaySettings;
  // Requests from the editor that the audio thread carries out at the start of its next block:
  // a bit per band whose meters restart, and one for the main meters.
  static constexpr uint32_t kMainMeterReset = 1u << vardune::kBands;
  std::atomic<uint32_t> meterResetRequests{0};
  void RequestBandMeterReset(uint32_t bandMask) noexcept;

  // ---- The editor's commands (codes above the parameters, run by ApplyParameterChange) and the
  // band handlers they and the display call, on the display's selected band. Every change is the
  // user's edit, entered through the editor, so the host records it; the parameter change it
  // causes returns at once (the command's is running), so each one copies the value read back
  // into the band mirrors as that change would. Each reports what it changed.
  enum Command : int {
    kCommandDisplay = 122,
    kCommandPresetSaved = 123,
    kCommandSaveDefault = 124,
    kCommandToggleAllStaticDynamic = 125,
    kCommandResetAnalyzerView = 127,
    kCommandResetSpectra = 128,
    kCommandAllFrequencies = 129,
    kCommandAllQs = 130,
    kCommandAllGains = 131,
    kCommandAllThresholds = 132,
    kCommandThresholdsFromMaxima = 133,
    kCommandAllRatios = 134,
    kCommandAllAttacks = 135,
    kCommandAttacksFromFrequencies = 136,
    kCommandAllReleases = 137,
    kCommandReleasesFromFrequencies = 138,
    kCommandAllRanges = 139,
    kCommandBandMeters = 140,  // per band b: 140 + 3b max input, 141 + 3b max gain reduction, 142 + 3b threshold
    kCommandInputMaximum = 160,
    kCommandInputOver = 161,
    kCommandOutputMaximum = 164,
    kCommandOutputOver = 165,
    kCommandEqZoomOut = 166,
    kCommandEqZoomIn = 167,
    kCommandFrequencyZoomOut = 168,
    kCommandFrequencyZoomIn = 169,
    kCommandViewReset = 170,
  };
  // The controls that send commands with a movement: the group drag buttons (by code from
  // kCommandAllFrequencies) and the bands' threshold sliders; -1 until the editor layout makes them.
  struct CommandSenders {
    int groupButton[kCommandAllRanges - kCommandAllFrequencies + 1];
    int thresholdSlider[vardune::kBands];
    CommandSenders() noexcept {
      for (int& i : groupButton) i = -1;
      for (int& i : thresholdSlider) i = -1;
    }
  } senders;
  // The display the gestures come from (the editor layout attaches it; null while none).
  IScope* display = nullptr;
  void AttachDisplay(IScope* scope) noexcept;
  // The EQ display over the bounds, in the dynamic form, wired to the bands the editor shows, the
  // curves, the dial values and the analysers, and attached. The caller adds it to the editor.
  static constexpr double kLowestDisplayFrequency = 10, kHighestDisplayFrequency = 30000;
  IScope* MakeDisplay(const IBounds& bounds);
  // The display's dB offset: the spectrum level axis moves down by it.
  static void SetScopeDbOffset(IScope* scope, double db) noexcept;

  enum BandMenuCommand : int {
    kMenuToggleActive = 0,  // the title entry
    kMenuType = 1,
    kMenuChannel = 2,
    kMenuDynamic = 3,
    kMenuSolo = 4,
    kMenuReset = 5,
    kMenuInvertGain = 6,
    kMenuInvertAllGains = 7,
    kMenuMoveOut = 8,
  };
  EqBandEdit RunBandMenuCommand(int command, int argument);
  // Off, or back on to the mode it had (static when it had none).
  EqBandEdit ToggleSelectedBandActive();
  // Static and dynamic swap; an off band stays off.
  EqBandEdit ToggleSelectedBandDynamic();
  // Every setting but Active, Solo and ExtSC to its default.
  EqBandEdit ResetSelectedBand();
  // The reset, then the top of the frequency range and off, to come back static.
  EqBandEdit MoveSelectedBandOut();
  // By the display's vertical drag or wheel step (fine: a tenth); a threshold's band turns dynamic.
  EqBandEdit DragBandThreshold(bool fine);
  EqBandEdit DragBandRange(bool fine);
  EqBandEdit WheelBandThreshold(bool fine);
  EqBandEdit WheelBandRange(bool fine);
  // Listening to the display's pointer: frequency at most 22000 Hz, level at most 30 dB.
  void StartBandListen();
  void StopBandListen();
  // A band's times for its frequency (clamped to 10..10000 Hz), in ms: 35 and 80 at 50 Hz, 1 and
  // 2 at 10 kHz.
  static double AutoAttackForFrequency(double frequency) noexcept;
  static double AutoReleaseForFrequency(double frequency) noexcept;

  // ---- Members.
  VarduneMirrors mirror;
  VarduneBands bands;
  // The bands' types as the display and the band editing know them: the shared shape codes.
  static int DisplayTypeCode(int type) noexcept;
  int displayType[vardune::kBands];
  // The display's band and view edits over the band parameters, the mirrors and the view.
  EqBandEditor bandEditor{MakeBandEditor()};
  // The bands set up at the rate for each factor (1, 2, 4), and each band change sets up all
  // three: an OS Mode change selects the factor's and clears them, designing nothing under the
  // lock. band is the current factor's.
  DynamicBand bandsAt[3][vardune::kBands];
  DynamicBand* band = bandsAt[0];

  // Processing set-up: the host rate the last set-up used, and the block size.
  double processingRate = 44100;
  int processingBlockSize = 0;
  int32_t latencySamples = 0;
  int refreshPeriodSamples = 1;
  int refreshCounter = 0;
  // Band listen: a resonant band pass per channel on the chain while the user listens.
  bool listenOn = false;
  double listenDamping = 0.5, listenFrequency = 10, listenGainDb = 0;
  struct ListenSection {
    CResonantBandPass design;
    double s1 = 0, s2 = 0;
  } listen[2];
  void SetUpListen() noexcept;
  CSpectrumAnalyser preAnalyser, sideChainAnalyser, postAnalyser;
  MainMeters mainMeters;
  LiteLoudnessMatcher levelMatch;
  // A chain per factor, built at set-up: an "OS Mode" change selects one, and the background
  // tick resets the one it left.
  OversamplingChainSet oversampling;
  CSampleRing deltaDelay[2];  // the input delayed by the latency, for the delta monitor
  // Work channels, made once: the host's inputs and outputs of a slice, the band chain's pair.
  double** inputCopy = nullptr;   // kMaxInputs of kSliceFrames
  double** outputCopy = nullptr;  // kMaxOutputs of kSliceFrames
  double** chainCopy = nullptr;   // kMaxOutputs of kChainFrames
  // Set by every parameter change; the editor's refresh tick clears it.
  std::atomic<bool> displayDataChanged{true};
  std::atomic<bool> analyserShapeDue{false};  // "HiRes Analyzer" changed: ReshapeAnalysers
  // The editor thread's own: the bands as the display draws them (from the fetched settings) and
  // the dial's values per band (from the fetched meters).
  VarduneBands shownBands{};
  struct DialValues {
    double detectorDb[vardune::kBands], thresholdDb[vardune::kBands], gainDb[vardune::kBands],
        heldGainDb[vardune::kBands];
  } dial{};
  // Settings and meters into the display, on the editor's thread.
  void ShowDisplaySettings();
  void ShowBandMeters();
  // The band and main meters' controls from the fetched readings.
  void ShowMeterControls();

 private:
  EqBandEditor MakeBandEditor();
  void DeclareParameters();
  void InitialiseBands() noexcept;
  void SetUpBand(int b) noexcept;
  void SetUpMeters() noexcept;
  void SetUpAnalyser(CSpectrumAnalyser& analyser, bool delayed) noexcept;
  int AnalyserBins() const noexcept { return mirror.hiResAnalyzer ? 16384 : 4096; }
  // A "HiRes Analyzer" change: analysers of the new shape are built on the editor's refresh tick,
  // away from the instance lock, and swapped in under it, the display relinked before the old
  // arrays are freed (it paints from them on that thread). Editor thread.
  void ReshapeAnalysers();
  // The display's spectra read from the analysers as they are. Under the instance lock.
  void LinkDisplayToAnalysers() noexcept;
  void ApplyAnalyserDelay() noexcept;
  void ApplyAnalyserDecay() noexcept;
  void BuildOversamplingChains();
  // The latency of the selected chain, and what lines up with the output following it.
  void FollowOversamplingLatency() noexcept;
  void ApplyBandParameterChange(int index, bool& bandsChanged);
  // The user's edit of a band setting (plain value), copied into the mirrors; the value read back.
  double EnterBandSetting(int band, int setting, double plain);
  // The mirrors of a setting the shared band editing entered.
  void FollowBandSetting(int band, int setting);
  void MakeBandDynamic(int band);
  int BandMode(int band) const noexcept;  // Active as the parameter holds it
  // Codes above the parameters; what they changed of the bands goes to the finish.
  void RunCommand(int code, EqBandEdit& edit);
  EqBandEdit DispatchDisplayEvent();
  void StepActiveBands(int code, EqBandEdit& edit);
  void MoveThresholdBySlider(int band, EqBandEdit& edit);
  // A wheel notch on a band's threshold slider, in the threshold's normalised range.
  static constexpr double kThresholdWheelStep = 0.01;
  // The display's axis under the pointer zoomed by its wheel or drag step.
  void ZoomView();
  void ResetBandMeters() noexcept;
  bool AnyBandUsesSideChain() const noexcept;
  void FeedAnalysers(CSpectrumAnalyser& analyser, bool on, double* const* x, int frames, int channels) noexcept;
  void CountRefresh(int frames) noexcept;
  void PublishMeterReadings() noexcept;
  void PublishCurves() noexcept;
  void PublishDisplaySettings() noexcept;
  static void DisplayPrePaint(void* plugin, IGraphics* graphics);
  void FreeBuffers() noexcept;

  bool mInParameterChange = false;  // the re-entry flag of ApplyParameterChange
};
