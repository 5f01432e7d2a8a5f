#pragma once
// Cavrel, the needle meter: one or two needles in peak, RMS, EBU loudness, VU or peak-programme
// ballistics over the stereo pair, one side, the mid or the side signal; the audio passes through
// after the needles' input gains. One object per plug-in instance, built on the format wrapper
// of the build (FxWrapper.h); no latency; the state is the sectioned chunk with the label in its
// closing section.
#include <atomic>
#include <cstdint>

#include "dsp/channelstrip/LinkedParameterPair.h"
#include "framework/core/HeapString.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/IParamCurve.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/TextHandover.h"
#include "framework/dsp/CLevelMeter.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IFxGUIScale.h"
#include "products/Cavrel/CavrelParameters.h"

// A needle's meter channel: the framework's level meter, whose peak-programme mode Cavrel's PPM
// needle uses.
using CNeedleMeter = CLevelMeter;

// The plain value of every setting the meters and the editor read, kept by the parameter-change
// operation (whole numbers for the enumerations). The initial values are the declared defaults.
struct CavrelMirrors {
  int guiScale = 2;
  int layout = cavrel::kTwoNeedles;
  int meterMode = cavrel::kVu;
  int buttons = 1;
  int readouts = 1;
  int theme = cavrel::kWhite;
  int redNeedleMode = 2;
  double preGain[2] = {0, 0};  // left, right (dB)
  int processingMode = cavrel::kStereo;
  int processingMode1 = 0;
  double refLevel[5] = {0, -23, -12, -18, -18};  // Peak, EBU, RMS, VU, PPM (dB)
  double delayMs = 0;
  double framesPerSecond = 60;
  int gainLink = 1;
};

// What one editor frame shows of both needles, published by the audio thread once per display
// period (and by a reset of the meters): linear amplitudes, 1.0 full scale.
struct CavrelReadings {
  int32_t meterMode = cavrel::kVu;
  double level[2] = {};    // the needle's reading times its reference gain
  double maximum[2] = {};  // the largest reading since the meters were reset, likewise
  double held[2] = {};     // the peak-hold detector: the level held 2 s, then falling
  double lamp[2] = {};     // the over detector: 1 lit, fading to 0
};

class Cavrel : public IFxWrapper, public IFxPathes, public IFxPresetmanager, public IFxGUIScale {
 public:
  static constexpr int kNumParameters = cavrel::kNumParams;
  static constexpr const char* kChannelLayouts = "1-1 2-2";
  static constexpr const char* kEffectName = "Cavrel";
  static constexpr int32_t kVersion = 0x10017;  // 1.0.23
  static constexpr const char* kVersionText = "1.0.23";
  static constexpr int32_t kStateVersion = 3;  // of the sectioned state chunk
  static constexpr int kEditorWidth = 944, kEditorHeight = 308;
  static constexpr int kFactoryPresetCount = 10;
  static constexpr const char* kInitialLabel = "----------";
  // Input samples are held to this size (400 dB over full scale), and a sample that is not a
  // number is taken as silence: what the host sends never leaves a meter's sums or the gained
  // output unbounded.
  static constexpr double kLargestInput = 1e20;
  static const int32_t kUniqueId;

  // The editor's work that the parameter-change operation leaves for its refresh tick, as bits.
  enum EditorAction : int { kActionRescale = 1, kActionRebuild = 2, kActionFrameRate = 4, kActionVisibility = 8 };

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Cavrel(void* hostContext);
  ~Cavrel() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  bool WriteState(IStateBuffer* chunk) override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  bool ReservedQuery() override;

  // ---- IFxPresetmanager (CavrelPresets.cpp).
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;
  // The preset menu's "save as default": the settings as default.tps in folder, after the user
  // agreed to overwrite a valid one. Editor thread, without the instance lock: it asks the user.
  void SaveDefaultPreset(const char* folder);

  // ---- The meters (CavrelMeters.cpp), under the instance lock.
  // Both needles for the meter mode, the delay and the rate, and the two peak-hold detectors.
  void SetupBallistics() noexcept;
  // The display period for the frame rate, SetupBallistics and the over detectors.
  void UpdateMeterSetup() noexcept;
  // The needles, their maxima and the peak-hold detectors back to rest; the editor is shown so.
  void ResetMeters() noexcept;
  // The GUI-scale factor of the index (0 is 50 %, 14 is 400 %, others 100 %).
  void SetGuiScaleIndex(int index) noexcept { FactorForIndex(index); }
  // The reference level of the meter mode, in dB.
  double ReferenceLevel(int meterMode) const noexcept;
  // The over lamp's threshold for the meter mode, as a linear amplitude.
  double OverThreshold(int meterMode) const noexcept;
  void PublishReadings() noexcept;

  // ---- The audio path (CavrelProcess.cpp). nIn and nOut are the connected inputs and outputs.
  void ProcessMeters(double** inputs, double** outputs, int frames, int nIn, int nOut) noexcept;

  // ---- The editor (CavrelEditor.cpp, CavrelEditorRefresh.cpp), editor thread. It is built as its
  // window first opens: an instance whose editor never opens decodes no image.
  void GuiOpened() override;
  void GuiRefreshTick(IBounds* bounds) override;
  void RebuildGui(int mode) override;
  void GuiReleased() override;
  // Mode 0 builds every control for the theme and the layout; mode 1 rescales those there.
  void BuildEditor(IGraphics* graphics, int mode, int layout);
  // Which controls the layout, the switches, the meter mode and the red-needle mode show.
  void UpdateControlVisibility();
  // The readings handed over since the last tick (every time with force) on the needles, the
  // lamps and the read-outs.
  void RefreshMeterDisplay(bool force = false);
  // The setting of an editor parameter as the editor thread reads it (any thread may change it).
  int EditorSetting(int index, int top) const noexcept;
  // The window's size for the scale and the layout.
  int EditorWidth() const noexcept { return ScaledWidth(EditorSetting(cavrel::kGUILayout, 1) == cavrel::kOneNeedle); }
  int EditorHeight() const noexcept { return ScaledHeight(); }

  // ---- Members.
  CavrelMirrors mirror;
  CNeedleMeter needles[2];  // the first (left, mid or single) needle, the second (right or side)
  CPeakHoldDetector peakHold[2], overLamp[2];
  double meterRate = 0;
  int32_t meterBlockSize = 0;
  int displayPeriod = 800, displayCounter = 0;  // samples per editor frame, and since the last
  MeterHandover<CavrelReadings> meterHandover;  // to the editor's refresh tick
  // The needle positions of the scales: dB against the reference to 0..1 (VU also for the peak,
  // RMS and EBU modes).
  IParamCurve vuScale, ppmScale;
  HeapString label{kInitialLabel};  // under the instance lock
  TextHandover labelHandover;       // a label the state reader restored, for the editor's control
  LinkedParameterPair gainPair;     // "PreGain Left" and "PreGain Right" under "Gain Link"
  std::atomic<int> editorActions{0};

  // The editor's controls by their index in its list (-1 while not built), per instrument where
  // there are two. Editor thread only.
  struct EditorControls {
    int strip = -1;
    int background[2] = {-1, -1}, ppmBackground[2] = {-1, -1}, vuInset[2] = {-1, -1}, lamp[2] = {-1, -1};
    int currentLabel[2] = {-1, -1}, maxLabel[2] = {-1, -1};
    int readout[4] = {-1, -1, -1, -1};  // held and maximum of the first needle, then of the second
    int legend[2] = {-1, -1}, redNeedle[2] = {-1, -1}, needle[2] = {-1, -1};
    int guiScaleMenu = -1, processingMenu = -1, processingMenu1 = -1;
    int fpsCaption = -1, fpsButton = -1, linkSwitch = -1, matchButton = -1, label = -1;
    int referenceButtons[5] = {-1, -1, -1, -1, -1};  // RefLevel Peak, EBU, RMS, VU, PPM
    int secondFirst = -1;  // the second instrument's controls run from here to the list's end
  } controls;
  // The editor's state: opened once, and the theme, readings and texts its controls show.
  struct EditorShown {
    bool opened = false;
    int theme = -1;
    IArgbColour readoutColour, overColour;
    double roundedMaximum[2] = {-144, -144};
    HeapString label;  // what the label control was last given
  } shown;

  // Host blocks run through the needles in stretches of at most this many frames.
  static constexpr int kStretchFrames = 256;
  struct Stretch {
    double first[kStretchFrames], second[kStretchFrames];  // what each needle's channel measures
    double envelope[2][kStretchFrames];
  } stretch;

 private:
  void DeclareParameters();
  void ApplyParameter(int index, const IParamValue& parameter);
  // The user's "Gain Match": the needles' gains moved so that the louder maximum reads the
  // reference; nothing while nothing was measured since a reset.
  void MatchGains();
  // The largest reading since the reset of the needle, in dB against the reference, to 0.1 dB;
  // -144 for none.
  double RoundedMaximumDb(int needle) const noexcept;
  // Whether the change of index now applied is the user's press on the editor: a parameter edit
  // with the button held, or the press of the "Reset" areas, which report the index themselves.
  bool IsUsersPress(int index) const noexcept;
  static void EnterGain(IFxBase& plugin, int index, double value);

  bool inParameterChange = false;
};
