#pragma once
// Morvane, the dynamic spectral equaliser: one object per plug-in instance, built on the format
// wrapper of the build (FxWrapper.h). MorvaneMono is this class built with QF_MONO: its own
// layouts, effect name, product text and identifier, so neither reads the other's state.
#include <atomic>

#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/dsp/CMABStore.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/IFxGUIScale.h"
#include "products/Morvane/MorvaneParameters.h"

class IControl;
class IGraphics;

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
  void ActivationChanged(bool active) override;
  bool WriteState(IStateBuffer* chunk) override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  bool ReservedQuery() override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- Set-up for the processing rate, the maximum block size, the oversampling factor and the
  // quality mode that the online or offline settings give.
  void ApplyProcessingMode();
  void SetUpForSampleRate(double rate, int maxBlockSize, int factor, int quality);
  static int OversamplingFactor(int osMode) noexcept;  // 0 1, 1 2, 2 4, 3 8, else 1

  // The editor's controls, built once (mode 0): the preset bar, the A/B switch and its copy
  // buttons, of which only the one for the shown setting is visible (RefreshAbControls).
  void BuildEditorLayout(IGraphics* graphics, int mode);
  void RefreshAbControls();

  // ---- Members.
  MorvaneMirrors mirror;
  BandViewState bands;

  // Processing set-up as the last reset or activation left it.
  double processingRate = 0.0;
  int maxBlockSize = 0;
  int oversampling = 1;
  int quality = 1;
  int numInputsConnected = 0, numOutputsConnected = 0;
  double** bufferSets[kBufferSets] = {};  // kBufferChannels channels of maxBlockSize doubles each
  double editorFrameRate = kEditorFrameRate;
  double refreshPeriodMs = 1000.0 / kEditorFrameRate;
  int32_t latencySamples = 0;  // what the processing adds at the host rate

  // The editor.
  std::atomic<bool> editorOpen{false};  // written on the GUI thread, read by the audio thread
  int presetMenuControl = -1;
  int abSwitchControl = -1;
  int copyAtoBControl = -1, copyBtoAControl = -1;

 private:
  void DeclareParameters();
  void SetStoreFlags();
  void RegisterAbEntries();
  void FreeBufferSets() noexcept;
};
