#pragma once
// Tesquel, the multi-standard meter: one object per instance, on the format wrapper of the build
// (FxWrapper.h). It measures its input as RMS level, EBU R128 loudness or dialogue-gated loudness
// (the type), applies the type's calibration gain to the audio that passes, publishes the
// measured values as the "OUT:" parameters when asked and keeps its editor's read-outs, meters,
// units and labels current.
//
// Threads: processing runs under the instance lock on the audio thread and feeds the meter of
// the current type. The meters are never read elsewhere: every 50 ms of audio (and after a change
// of settings, under the lock) what the editor shows is taken as one set of values and handed to
// the editor's refresh tick (displayHandover), which writes the controls; the output parameters
// go the same way to the host (OutputParameterService). The meters are set up again only for a
// new sample rate; a parameter change reconfigures them in place without allocating.
#include <atomic>

#include "dsp/loudness/WeightingBank.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/OutputParameterService.h"
#include "framework/core/TransportFollower.h"
#include "framework/formats/FxWrapper.h"
#include "products/Tesquel/TesquelDisplay.h"
#include "products/Tesquel/TesquelParameters.h"
#include "products/Tesquel/engine/DialogLoudnessMeter.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"
#include "products/Tesquel/engine/RmsLevelMeter.h"
#include "products/Tesquel/vector/VectorGraphicTable.h"

class IGraphics;

class Tesquel : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
public:
  static const char* const kChannelLayouts;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = tesquel::kParameterCount;
  static constexpr int32_t kVersion = 0x40304;
  static constexpr const char* kVersionText = "4.3.4";
  static constexpr const char* kBuildDate = "May  3 2020";
  static constexpr int kBaseWidth = 616, kBaseHeight = 352;
  static constexpr int kEditorFrameRate = 60;
  static constexpr double kMinScale = 0.5, kMaxScale = 3.0;
  // How often the meters, the read-outs and the output parameters are taken (ms of audio).
  static constexpr double kMeterPeriodMs = 50.0, kReadoutPeriodMs = 100.0, kOutputPeriodMs = 50.0;
  // What a meter takes of a sample at most: +120 dBFS. Beyond it the squares an hour of
  // measurement adds up could overflow, and an infinity would stay in the integrators.
  static constexpr double kInputBound = 1e6;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Tesquel(void* hostContext);
  ~Tesquel() override;

  // ---- IFxBase
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiOpened() override;
  void GuiClosing() override;
  void GuiRefreshTick(IBounds* bounds) override;
  // Mode 1: the graphics and the controls follow the current GUI scale; other modes nothing.
  void RebuildGui(int mode) override;
  void HelperThreadTick() override;
  void ActivationChanged(bool active) override;
  bool ShowAboutBox() override;
  void ReportOutputParameters(OutputParameterSink& sink) override;

  // ---- IFxPresetmanager
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // Mode 0 creates the editor's controls (once, with the instance) and scales them; mode 1
  // only scales them again; other modes do nothing.
  void BuildEditorLayout(IGraphics* graphics, int mode);

  // ---- The display operations (editor thread): they write what a set of readings shows into
  // the controls of the slots, each text only when it differs.
  void UpdateTypeDisplay(const tesquel::DisplayReadings& r);
  void UpdateChannelMeters(const tesquel::DisplayReadings& r);
  void UpdateChannelStrip(double heldDb, double maxDb, double over, int barControl, int textControl,
                          int lampControl);
  void UpdateReadouts(const tesquel::DisplayReadings& r);
  void SetReadoutText(int control, double value, double reference, bool relative, double minimum, bool present,
                      int decimals);
  // The set the editor shows last (its tick's copy).
  const tesquel::DisplayReadings& ShownReadings() const noexcept { return displayHandover.Current(); }

  // The window's size for the scale.
  int EditorWidth() const noexcept { return static_cast<int>(kBaseWidth * scaleX.load()); }
  int EditorHeight() const noexcept { return static_cast<int>(kBaseHeight * scaleY.load()); }

  const RmsLevelMeter& RmsMeter() const noexcept { return rmsMeter; }
  const EbuLoudnessMeter& EbuMeter() const noexcept { return ebuMeter; }
  const DialogLoudnessMeter& DialMeter() const noexcept { return dialMeter; }

  // "V4.3.4 Build: May  3 2020 VST3 x64".
  const char* VersionLabel() const noexcept { return versionLabel; }

  // The editor's controls that the display operations write; the layout builder fills them.
  // The editor's art (TesquelGraphics.h), made with the instance; touched only on the editor's
  // thread once the editor exists.
  VectorGraphicTable vectorGraphics;
  tesquel::ControlSlots slots;

  // ---- Settings, one per parameter that the operations read (plain values).
  int type = tesquel::kTypeRms, sync = 0, writeAutomation = 0;
  int rmsChannelConfig = 0, rmsMode = 0, rmsOffset = 0, rmsWeighting = 0;
  double rmsWindowMs = 600.0, rmsGainDb = 0.0, rmsRefLevel = -18.0;
  int ebuChannelConfig = 1, ebuOffset = 0;
  double ebuGainDb = 0.0, ebuRefLevel = -23.0;
  int dialChannelConfig = 1, dialOffset = 0, dialShortWindowMs = 3000;
  double dialGainDb = 0.0, dialRefLevel = -24.0;
  int resetSwitch = 0, tooltipsOn = 1, truePeakOn = 1, guiLayout = 1;
  double guiScale = 1.0;

private:
  void SetDefaults() noexcept;
  void DefineParameters();
  void SetupMeters() noexcept;
  void Reconfigure() noexcept;
  void ResetMeters() noexcept;
  void DesignWeighting() noexcept;
  bool StoreIfChanged(int index, double& setting) noexcept;
  bool StoreIfChanged(int index, int& setting) noexcept;
  void HandleAction(int code);
  void MatchGain(int code);
  void ApplyScale(double scale);
  bool MouseHeld() const noexcept;

  // What one block's segment of frames does to the meter of the type and the outputs.
  void ProcessFrames(double** inputs, double** outputs, int start, int frames, int inCount, int outCount, double gain,
                     bool measuring) noexcept;
  bool Measuring() noexcept;
  // The current type's measurement into the set for the editor: the channel strips, the read-outs.
  void TakeChannelStrips() noexcept;
  void TakeReadouts() noexcept;
  void TakeSettings() noexcept;
  // The set as it stands, for the editor (the audio thread, or a change under the lock).
  void PublishDisplay() noexcept;
  // The current type's output parameters to the host.
  void WriteOutputParameters() noexcept;

  double dspSampleRate = 0.0;
  int dspBlockSize = -1;
  RmsLevelMeter rmsMeter;
  EbuLoudnessMeter ebuMeter;
  DialogLoudnessMeter dialMeter;
  WeightingBank weighting;  // the RMS type's six channels
  int meterPeriod = 1, readoutPeriod = 1, outputPeriod = 1;
  int meterCounter = 0, readoutCounter = 0, outputCounter = 0;
  TransportFollower transport;  // "Sync" measures while the host plays
  bool inChange = false;

  tesquel::DisplayReadings captured;
  MeterHandover<tesquel::DisplayReadings> displayHandover;
  tesquel::DisplayReadings shownLayout;  // what the type's texts and groups show now
  bool layoutShown = false;
  OutputParameterService outputs;

  // Editor state: the scale the window follows, and what waits for the refresh tick.
  std::atomic<double> scaleX{1.0}, scaleY{1.0};
  std::atomic<bool> resizePending{false};
  std::atomic<int> tooltipRequest{-1};  // -1 none, else the state to give the editor's tooltips
  bool editorSized = false, editorOpen = false;

  char versionLabel[96] = {};
};
