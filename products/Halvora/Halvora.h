#pragma once
// Halvora, the loudness and true-peak meter: one object per instance, on the format wrapper of
// the build (FxWrapper.h). It owns the measurement chain (the weighting of ten channels, the gated meter,
// the look-ahead limiter), the live and the stored history, fifteen alert trackers and one
// member per setting that the parameter-change operation keeps current.
//
// Threads: processing runs under the instance lock on the audio thread and never calls the host
// or touches a file. A changed latency is requested, so the block that follows makes it the one
// hosts read. What else it owes the host (output parameters, "Graph Scroll" after a restart)
// waits for ServiceHost, which the editor's timer and background thread call:
// the output values as one set (OutputParameterService, which a wrapper with a real-time path for
// read-outs, VST3, takes after the block instead), the rest in atomic flags. "Graph Scroll" is
// stored by the restart itself and told only while no one has stored it since.
// Automatic exports are written by the instance's own file thread.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "dsp/loudness/AlertTracker.h"
#include "dsp/loudness/ElapsedClock.h"
#include "dsp/loudness/LoudnessHistory.h"
#include "dsp/loudness/LoudnessMeter.h"
#include "dsp/loudness/LoudnessScale.h"
#include "dsp/loudness/MultiChannelLimiter.h"
#include "dsp/loudness/WeightingBank.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/OutputParameterService.h"
#include "framework/formats/FxWrapper.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/core/IFxGUIScale.h"
#include "framework/graphics/vector/VectorShapeTable.h"
#include "products/Halvora/HalvoraChannels.h"
#include "products/Halvora/HalvoraEditorControls.h"
#include "products/Halvora/HalvoraExports.h"
#include "products/Halvora/HalvoraParameters.h"

class IControl;
class IGraphics;

class Halvora : public IFxWrapper, public IFxPathes, public IFxPresetmanager, public IFxGUIScale {
public:
  static const char* const kChannelLayouts;
  static constexpr int kNumParameters = halvora::kParameterCount;
  static constexpr int32_t kVersion = (2 << 16) | (0 << 8) | 5;  // 2.0.5
  static constexpr int kEditorWidth = 832, kEditorHeight = 446;
  static constexpr int kEditorFrameRate = 60;
  static constexpr int kHistoryCapacity = 864000;  // 24 hours at ten entries a second
  static constexpr int32_t kStateVersion = 1;
  static constexpr int32_t kProductSectionVersion = 2;
  static constexpr double kCompactWidthFactor = 19.0 / 52.0;
  // The limiter's ceiling may not reach the floor of the scale: its linear threshold would be 0.
  static constexpr double kLowestCeiling = -60.0;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  // historyCapacity is the tests' way to a small history; hosts always get the full one.
  explicit Halvora(void* hostContext, int historyCapacity = kHistoryCapacity);
  ~Halvora() override;

  // ---- IFxBase
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiOpened() override;
  void GuiRefreshTick(IBounds* bounds) override;
  void HelperThreadTick() override;
  void ActivationChanged(bool active) override;
  bool WriteState(IStateBuffer* buffer) override;
  void ReportOutputParameters(OutputParameterSink& sink) override;
  int ReadState(const IStateBuffer* buffer, int pos) override;
  int ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) override;
  void RebuildGui(int mode) override;

  // ---- IFxPresetmanager
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // Hands the host what processing left for it: the output parameters, "Graph Scroll" after a
  // transport restart and a changed latency. Never on the audio thread.
  void ServiceHost();
  // Waits until the file thread has written every export asked for so far (tests, shutdown).
  void WaitForExports();

  // The factor of a "GUI Scale" index (unclamped); scaleX and scaleY take it clamped.
  double ApplyGuiScaleIndex(int index) noexcept;
  int EditorWidth() const noexcept;
  int EditorHeight() const noexcept;

  // Exports of the live history as it stands: the settings are copied under the lock, the file
  // is written outside it. False when the file could not be written.
  bool ExportMeasurementCsv(const char* path);
  bool ExportSummaryLog(const char* path);

  // Colour schemes (false: the file could not be opened or was not of the format).
  bool SaveLoudnessMeterColours(const char* path) const;
  bool SavePeakMeterColours(const char* path) const;
  bool SaveReadoutColours(const char* path) const;
  bool LoadLoudnessMeterColours(const char* path);
  bool LoadPeakMeterColours(const char* path);
  bool LoadReadoutColours(const char* path);
  void SetDefaultLoudnessMeterColours() noexcept;
  void SetDefaultPeakMeterColours() noexcept;
  void SetDefaultReadoutColours() noexcept;

  const LoudnessMeter& Meter() const noexcept { return *loudnessMeter; }
  const LoudnessHistory& LiveHistory() const noexcept { return histories[liveIndex.load()]; }
  LoudnessHistory& LiveHistory() noexcept { return histories[liveIndex.load()]; }
  const LoudnessHistory& StoredHistory() const noexcept { return storedHistory; }
  LoudnessHistory& StoredHistory() noexcept { return storedHistory; }
  const AlertTracker& Alert(int family) const noexcept { return alerts[family]; }
  const char* LastExportFolder() const noexcept { return autoExportFolder; }
  // Automatic exports of which a file could not be written, since the instance was made.
  int AutoExportFailures() const noexcept { return autoExportFailures.load(); }
  void SetAutoExportFolder(const char* folder) noexcept;

  // ---- Editor. Its controls exist from construction to destruction; their state changes on
  // the GUI thread only: parameter changes leave what the editor must follow in
  // editorUpdates, and the refresh tick carries it out.
  // buildMode 0 creates every control (once, from the constructor), 1 lays them out again for
  // new scale factors, any other mode changes nothing.
  void BuildEditorLayout(IGraphics& surface, int buildMode);
  void UpdateControlGroups();
  void UpdateReadoutLabels();
  // The meter displays, scales, units and readout looks brought in line with the settings.
  void DisplayRefresh();
  // What one refresh of the readouts and bar meters shows: taken on the audio thread (and under
  // the instance lock after a change of settings) and handed to the editor's tick through
  // readoutHandover, which formats it without the lock. The settings the texts follow come with
  // the figures; the lamps are states (the latches are the trackers' own, set when taken).
  struct EditorReadouts {
    enum Lamp : int { kILLamp, kSLLamp, kMLLamp, kRangeLamp, kPeakLamp, kLamps };
    int gatingMode = 0, loudnessRangeMode = 0, peakMode = 0, timerMode = 0;
    double referenceOffset = 0.0;
    bool measuring = false;
    int clock[4] = {};  // hours, minutes, seconds, tenths of the measured or the host's time
    bool hasIL = false, programHasIL = false, hasLRA = false, programHasLRA = false;
    bool slReady = false, mlReady = false, speech = false;
    double il = kFloorDb, programIL = kFloorDb, sl = kFloorDb, slMax = kFloorDb, ml = kFloorDb, mlMax = kFloorDb;
    double dialoguePercentage = 0.0;
    double lra = 0.0, lraLow = kFloorDb, lraHigh = kFloorDb, programLRA = 0.0;
    double plr = 0.0, psr = 0.0, psrMin = 0.0, peakMax = kFloorDb;  // the true or the sample peak
    double lamp[kLamps] = {};  // 0 off, 1/3 above the maximum, 2/3 within, 1 below the minimum
    int ilCount = 0, slCount = 0, peakCount = 0;
    bool slOver = false, mlOver = false;
    double plrThreshold = 0.0, psrThreshold = 0.0;
    double channelLevel[halvora::kMeterChannels] = {}, channelPeakHold[halvora::kMeterChannels] = {};
    double channelMaxLevel[halvora::kMeterChannels] = {};
    bool channelOver[halvora::kMeterChannels] = {};
  };
  // A set taken now, for the editor's next tick (the audio thread takes one every display period).
  void PublishReadouts();
  void RefreshReadouts(const EditorReadouts& readouts);
  void RefreshMeters(const EditorReadouts& readouts);
  void ShowReadoutValue(int controlIndex, double value, double offset, double floor, bool valid, const char* suffix,
                        int decimals);
  const halvora::EditorControls& Controls() const noexcept { return ui; }
  VectorShapeTable shapeItems;
  IFontStyle textStyles[6];
  // The paths last chosen in the editor's selectors: CSV export, log export, unused, readout
  // colours, meter colours.
  HeapString filePaths[5];
  std::atomic<int> resizeRequest{0};  // 0 after a change of "GUI Scale", 4 after "GUI Layout"

  // ---- Settings, one per parameter that the operations read (plain values).
  int guiScaleIndex = 2, guiLayout = 1, tooltipsEnabled = 1;
  int play = 1, sync = 0, writeAutomationData = 0;
  double preGainDb = 0.0, preGainFactor = 1.0;
  int displayMode = 0, setupMode = 0, setupPage = 0;
  int graphTimescale = 2, distributionDisplayMode = 2;
  int graphSwitch[14] = {};  // by parameter index - kGraphScroll (29..42; 40 unused)
  int channelConfig = 0, channelRouting = 1, lmChannelCalcMode = 2, lmUnitMode = 0;
  double referenceOffset = 0.0;
  int weightingMode = 0;
  double customLowCutFreq = 300.0;
  int customLowCutSlope = 0;
  double customHighCutFreq = 16000.0;
  int customHighCutSlope = 0;
  double ilTargetLevel = -18.0, maxPeakTargetLevel = -1.0;
  int gatingMode = 0;
  double slIntegrationTime = 3000.0, mlIntegrationTime = 600.0;
  int loudnessRangeMode = 2, peakMode = 0, timerMode = 0;
  int enableLimiter = 0;
  double meterLevel[14] = {};  // "LM Over Level" .. "LM Min Level", then the peak meter's seven
  int lmScale = 0, peakScale = 0;
  int exportDecimalFormat = 0, exportCsvDataSeparator = 0, autoExportLogCsv = 0;
  int csvExport[halvora::kCsvColumnCount] = {};
  int colourValue[halvora::kColourCount] = {};  // packed 0xRRGGBB, by colour slot
  IArgbColour colour[halvora::kColourCount];
  IArgbColour graphAlertColour1, graphAlertColour2;

  // ---- Measurement state.
  double dspSampleRate = 44100.0;
  int hostBlockSize = 0;
  int latencySamples = 0;
  bool hostPlaying = false;
  bool isMeasuring = false;
  char versionText[64] = {};

  // The colour slot of a colour parameter, -1 for any other index.
  static int ColourSlot(int paramIndex) noexcept;

private:
  enum EditorUpdate : unsigned {
    kUpdateGroups = 1, kUpdateDisplay = 2, kUpdateGraph = 4, kUpdateRestart = 8, kUpdateTooltips = 16
  };
  // File work a command leaves for after the parameter-change operation let go of the lock.
  // "Store IL/SL to memory" too: the copy of the first count entries of source, whose read
  // scope the command took under the lock.
  struct DeferredFileJob {
    enum Kind : int { kNone, kWriteCsv, kWriteLog, kReportReadFailure, kReportWriteFailure, kStoreHistory };
    int kind = kNone;
    HeapString path;
    const LoudnessHistory* source = nullptr;
    int count = 0;
  };
  void BuildShapeItems();
  void RecolourReadoutLooks() noexcept;
  void BuildMainView(IGraphics& surface);
  void BuildSetupPages(IGraphics& surface);
  void ClearControlGroups();
  void SetControlGroupHidden(const std::vector<int>& group, bool hidden);
  // Adds the control, gives it the tooltip and appends its index to the group; the index.
  int AddEditorControl(IGraphics& surface, IControl* control, const char* tooltip = nullptr,
                       std::vector<int>* group = nullptr);
  void NoteEditorChange(int index) noexcept;
  void ApplyEditorUpdates();
  // Tells the user, from the refresh tick, that an automatic export could not be written.
  void ReportFailedAutoExports();
  // The automatic exports' folder on the set-up page, its end kept when it is long.
  void ShowExportFolder();
  // After the folder dialog: a chosen folder becomes the automatic exports' folder.
  void TakeExportFolder();
  // The updates the settings asked for, carried out under the instance lock when it is free
  // (0 when it is not: they wait for the next tick).
  unsigned FollowSettings();
  void ApplyGraphSettings();
  void HandleGraphCommand();
  void ShiftLoudnessScale(int command);
  void RunColourFileCommand(int code);
  void DeferFileJob(int kind, const char* path);
  void RunDeferredFileJob(const DeferredFileJob& job);
  void PushReadoutColours();

  void DeclareParameters();
  void MarkPresetParameters() noexcept;
  void SetDefaultSettings();
  void ReinitialiseDsp();
  void SetUpLimiter() noexcept;
  // The settings the loudness engine is set up from; a change of any of them changes the measure.
  struct EngineSettings {
    int gating;
    double shortTermMs, momentaryMs;
    int weighting;
    double lowCutHz;
    int lowCut24;
    double highCutHz;
    int highCut24;
    bool SameMeter(const EngineSettings& o) const noexcept {
      return gating == o.gating && shortTermMs == o.shortTermMs && momentaryMs == o.momentaryMs;
    }
    bool operator==(const EngineSettings&) const = default;
  };
  EngineSettings CurrentEngineSettings() const noexcept;
  // Sets the engine up for the current settings after a change from before: what the change
  // touches, and the measurement starts again. Settings that arrived unchanged do nothing.
  void SetUpEngine(const EngineSettings& before) noexcept;
  void SetPreGain(double db) noexcept;
  void ResetMeasurement() noexcept;
  void ReloadAlerts(int family) noexcept;
  void StoreSetting(int index, double value) noexcept;
  void HandleParameter(int index);
  void HandleCommand(int code);
  void OrderMeterLevel(int index);
  void LoudnessMatch(int code);
  void PushColourGroup(int firstSlot, int count);
  bool MouseHeld() const noexcept;
  void SetThroughControls(int index, double plain);

  void MakeHistoryEntry() noexcept;
  void UpdateAlerts(double dialoguePercentage) noexcept;
  void CaptureOutputs() noexcept;
  // Takes the editor's set (under the instance lock) and publishes it.
  void CaptureReadouts() noexcept;
  void RestartOnTransport() noexcept;
  // The graph scrolls again after a restart: "Graph Scroll" on at once, the host told later.
  // Under the instance lock.
  void ScrollGraphAgain() noexcept;
  double DialoguePercentage() const noexcept;

  void CaptureExportSettings(halvora::ExportSettings* out) const noexcept;
  void FileThreadMain();
  void WriteAutoExport();

  LoudnessMeter* loudnessMeter = nullptr;
  ElapsedClock measureClock, hostClock;
  WeightingBank weightingFilters;  // the ten channels' weighting, side by side
  MultiChannelLimiter limiter;
  // Two live histories: a transport restart with automatic export hands the finished one to the
  // file thread and measures on into the other.
  LoudnessHistory histories[2];
  std::atomic<int> liveIndex{0};
  LoudnessHistory storedHistory;
  AlertTracker alerts[halvora::kAlertCount];

  static constexpr double kTickIntervalMs[3] = {1000.0 / 60.0, 50.0, 100.0};
  int tickPeriod[3] = {}, tickCounter[3] = {};
  bool inParameterChange = false;
  halvora::EditorControls ui;
  std::atomic<unsigned> editorUpdates{0};
  DeferredFileJob deferredFileJob;

  // The output parameters' plain values, kept whole by the audio thread (a capture outside the
  // dialogue mode leaves the dialogue outputs as they were) and published to the host as one set.
  double capturedOutputs[halvora::kOutputCount] = {};
  OutputParameterService outputs;
  EditorReadouts capturedReadouts;
  MeterHandover<EditorReadouts> readoutHandover;
  // The store count "Graph Scroll" had after the restart turned it on (IParamValue::Revision),
  // for ServiceHost to tell the host while it still holds; -1 when nothing is to be told.
  std::atomic<int64_t> graphScrollToTell{-1};

  // The automatic export of a finished measurement: its history, settings and trackers.
  halvora::ExportSettings autoExportSettings;
  std::atomic<int> autoExportHistory{-1};  // index into histories, -1 when none waits
  char autoExportFolder[1024] = {};
  std::mutex fileLock;
  // One copy into the stored history at a time (it runs after the command let go of the lock).
  std::mutex storeLock;
  std::condition_variable fileWake;
  bool fileThreadStop = false;
  std::atomic<int> exportsRequested{0}, exportsDone{0};
  std::atomic<int> autoExportFailures{0};
  int autoExportFailuresShown = 0;  // the editor's: the failures it has told the user of
  std::thread fileThread;
};
