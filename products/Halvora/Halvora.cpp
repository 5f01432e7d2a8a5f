/*
 * Builds a meter instance, keeps its measurement chain in step with the host's sample rate and the
 * settings, and serves the open editor from the refresh tick. The constructor fixes an order:
 * defaults and parameters, the meter, the default preset, the engine, the editor's content and
 * finally the file thread. Host calls that touch the measurement take instanceLock, while fileLock
 * guards the export folder's text and the stop flag shared with the file thread. Work for the
 * editor is left as bits in editorUpdates, which the tick carries out.
 */
#include "products/Halvora/Halvora.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/core/ProductEditor.h"
#include "framework/graphics/vector/IFileSelectorControl_SVG.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"

using namespace halvora;

#if defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
const char* const Halvora::kChannelLayouts = "1-1 2-2 3-3 4-4 5-5 6-6 7-7 8-8";
#else
const char* const Halvora::kChannelLayouts = "1-1 2-2 3-3 4-4 5-5 6-6 7-7 8-8 9-9 10-10";
#endif

namespace {

constexpr IFxWrapperExtras kExtras{Halvora::kNumParameters, 0};

}  // namespace

Halvora::Halvora(void* hostContext, int historyCapacity)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, "Halvora", "", "Quenfield", kVersion,
                 FourCharCode("QV29"), FourCharCode("QVXL"), 0, false, true, false, kExtras),
      IFxGUIScale(kEditorWidth, kEditorHeight, 1.0, 0.5, 3.0, 10, kCompactWidthFactor) {
  histories[0].Setup(historyCapacity);
  histories[1].Setup(historyCapacity);
  storedHistory.Setup(historyCapacity);

  SetProductStrings("Quenfield", "Halvora", "2.0.5");
  xmlState = true;
  sectionedPresetVersion = kStateVersion;
  // These copies are what ResetProcessing compares against, so a host that repeats the same rate
  // and block size does not restart the measurement.
  dspSampleRate = sampleRate;
  hostBlockSize = blockSize;
  std::snprintf(versionText, sizeof versionText, "V%s Build: %s", "2.0.5", __DATE__);

  ApplyGuiScaleIndex(guiScaleIndex);
  SetDefaultSettings();
  DeclareParameters();

  IGraphicsWin* graphics = MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  IFxPathes::plugin = this;
  SetUpPaths("Halvora");
  {
    HeapString folder = ProductDataFolder();
    SetAutoExportFolder(folder.Get());
  }
  // Before the default preset: its values' changes reset and read the measurement.
  loudnessMeter = new LoudnessMeter();
  IFxPresetmanager::Setup(this, ProductDataFolder().Get(), FormatDataFolder().Get());
  for (int i = 0; i < kNumParameters; ++i) ParameterAt(i)->storeFlag = false;
  MarkPresetParameters();
  LoadDefaultPreset(true);
  RebuildPresetList(true);
  // Loading the preset may have changed both parameters, so the members are read back before the
  // scale is applied a second time and the layout is built.
  guiScaleIndex = static_cast<int>(ParameterAt(kGuiScale)->value);
  guiLayout = static_cast<int>(ParameterAt(kGuiLayout)->value);
  ApplyGuiScaleIndex(guiScaleIndex);

  // Needs the meter created above, and comes after the preset so that the engine starts from the
  // loaded settings.
  ReinitialiseDsp();

  // The editor's content, once for the life of the instance.
  shapeItems.Preallocate();
  BuildShapeItems();
  BuildEditorLayout(*graphics, 0);
  UpdateReadoutLabels();
  PushParametersToGui();
  UpdateControlGroups();
  DisplayRefresh();
  ApplyGraphSettings();
  // A plain store, not fetch_or: it drops bits such as the kUpdateRestart set by ReinitialiseDsp,
  // because the content has just been brought up to date, and leaves only the tooltips to the
  // first tick.
  editorUpdates.store(kUpdateTooltips);
  // Started last, since the thread works on this object and must not find it half built.
  fileThread = std::thread([this] { FileThreadMain(); });
}

Halvora::~Halvora() {
  {
    // Setting the flag under the mutex keeps a thread that waits on fileWake from testing it,
    // missing the change and then sleeping through the notification.
    std::lock_guard<std::mutex> hold(fileLock);
    fileThreadStop = true;
  }
  fileWake.notify_all();
  // The join comes before anything is freed, and destroying a std::thread that is still joinable
  // would terminate the process.
  if (fileThread.joinable()) fileThread.join();
  if (loudnessMeter) loudnessMeter->Destroy();
  delete loudnessMeter;
  limiter.Destroy();
}

void Halvora::SetDefaultSettings() {
  static constexpr double kMeterLevels[14] = {0, 0, -9, -18, -24, -30, -36, 0, 6, 0, -6, -18, -30, -60};
  std::memcpy(meterLevel, kMeterLevels, sizeof meterLevel);
  // Entry i belongs to parameter kGraphScroll + i, so with kGraphScroll at 29 the 1 at entry 10 is
  // parameter 39.
  static constexpr int kGraphDefaults[14] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  std::memcpy(graphSwitch, kGraphDefaults, sizeof graphSwitch);
  for (int& column : csvExport) column = 1;

  static constexpr struct {
    int direction;
    double level;
    int mode;
  } kAlerts[kAlertCount] = {
      {AlertTracker::kMinimum, -19, 0}, {AlertTracker::kMinimum, -19, 0}, {AlertTracker::kMinimum, -21, 0},
      {AlertTracker::kMinimum, -24, 0}, {AlertTracker::kMaximum, -17, 0}, {AlertTracker::kMaximum, -17, 0},
      {AlertTracker::kMaximum, -15, 0}, {AlertTracker::kMaximum, -12, 0}, {AlertTracker::kMaximum, -1, 2},
      {AlertTracker::kMaximum, -1, 2},  {AlertTracker::kMinimum, 15, 0},  {AlertTracker::kMinimum, 15, 0},
      {AlertTracker::kMinimum, 15, 0},  {AlertTracker::kMinimum, 15, 0},  {AlertTracker::kMinimum, 15, 0},
  };
  for (int f = 0; f < kAlertCount; ++f) {
    // Assigning a fresh tracker first also discards whatever state the old one had gathered.
    alerts[f] = AlertTracker{};
    alerts[f].direction = kAlerts[f].direction;
    alerts[f].threshold = kAlerts[f].level;
    alerts[f].mode = kAlerts[f].mode;
  }

  SetDefaultLoudnessMeterColours();
  SetDefaultPeakMeterColours();
  SetDefaultReadoutColours();
  // Runs after the three colour setters because it packs their result: R 255, G 128, B 0 gives
  // 16711680 + 32768 + 0 = 0xFF8000.
  for (int slot = 0; slot < kColourCount; ++slot)
    colourValue[slot] = colour[slot].R * 65536 + colour[slot].G * 256 + colour[slot].B;
}

double Halvora::ApplyGuiScaleIndex(int index) noexcept { return FactorForIndex(index); }

// The layout affects the width alone; EditorHeight depends only on the scale.
int Halvora::EditorWidth() const noexcept { return ScaledWidth(guiLayout == 0); }

int Halvora::EditorHeight() const noexcept { return ScaledHeight(); }

void Halvora::ResetProcessing() {
  // ReinitialiseDsp takes instanceLock again on the same thread, so the lock has to be re-entrant.
  IScopedLock lock(&instanceLock);
  // Rebuilding clears the live history, hence the test for a real change. A NaN rate on either
  // side counts as a change.
  if (sampleRate != dspSampleRate || std::isnan(sampleRate) || std::isnan(dspSampleRate) ||
      blockSize != hostBlockSize) {
    dspSampleRate = sampleRate;
    hostBlockSize = blockSize;
    ReinitialiseDsp();
  }
}

void Halvora::ReinitialiseDsp() {
  IScopedLock lock(&instanceLock);
  LiveHistory().Clear();
  // fetch_or keeps updates that are already waiting for the editor.
  editorUpdates.fetch_or(kUpdateRestart);
  loudnessMeter->Setup(dspSampleRate, slIntegrationTime, mlIntegrationTime, gatingMode);
  measureClock.sampleRate = dspSampleRate;
  measureClock.seconds = measureClock.minutes = measureClock.hours = 0.0;
  weightingFilters.Design(weightingMode, dspSampleRate, customLowCutFreq, customLowCutSlope, customHighCutFreq,
                          customHighCutSlope);
  for (int i = 0; i < 3; ++i) {
    // Periods are whole samples with any fraction cut off: at 44100 Hz, 50 ms gives 2205 and 100
    // ms gives 4410.
    tickPeriod[i] = static_cast<int>(kTickIntervalMs[i] * 0.001 * dspSampleRate);
    tickCounter[i] = 0;
  }
  limiter.SetSampleRate(dspSampleRate);
  // The limiter and its detector's mode may be switched from a host's audio thread: the bypass
  // line holds the longest delay they can ask for.
  ReserveLatency(limiter.WindowDelay() + PeakLimiter::kMaxHoldExtra);
  SetUpLimiter();
}

void Halvora::SetUpLimiter() noexcept {
  // A target of -70 is raised to -60, while -1 passes unchanged.
  const double ceiling = std::fmax(maxPeakTargetLevel, kLowestCeiling);
  limiter.SetParameters(0.0, ceiling, ceiling, 0.0, 0.0, 0.0, peakMode);
  limiter.Reset();
  // What the audio is delayed by: the limiter's window and its detector's delay, while it runs.
  latencySamples = enableLimiter != 0 && play != 0 ? limiter.LatencySamples() : 0;
  // Only a request, because this can run on the audio thread, where the host must not be called.
  requestedLatency = latencySamples;
}

// The values fill EngineSettings by position, so they must follow its member order; two swapped
// doubles would still compile.
Halvora::EngineSettings Halvora::CurrentEngineSettings() const noexcept {
  return {gatingMode,       slIntegrationTime, mlIntegrationTime, weightingMode,
          customLowCutFreq, customLowCutSlope, customHighCutFreq, customHighCutSlope};
}

// The caller takes before ahead of storing new values, otherwise the comparison finds no
// difference and the engine keeps its old set-up.
void Halvora::SetUpEngine(const EngineSettings& before) noexcept {
  const EngineSettings now = CurrentEngineSettings();
  if (now == before) return;
  // A change of gating or integration time reconfigures the meter. If only the weighting differs,
  // a reset is enough, since what was measured through the old filters no longer applies.
  if (!now.SameMeter(before)) loudnessMeter->Configure(slIntegrationTime, mlIntegrationTime, gatingMode);
  else loudnessMeter->Reset();
  weightingFilters.Design(weightingMode, dspSampleRate, customLowCutFreq, customLowCutSlope, customHighCutFreq,
                          customHighCutSlope);
}

void Halvora::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  // The audio in the limiter's look-ahead and the weighting's state go. The measurement runs on,
  // as a loudness meter's does across a host's restarts: the user's reset, the transport (with
  // "sync") and a standalone host's activation restart it.
  limiter.Clear();
  weightingFilters.ClearState();
}

void Halvora::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  // The base class hears of every change, including those that the test below ignores.
  IFxBase::ActivationChanged(active);
  // Only a host the table names "standalone" restarts the measurement on activation.
  constexpr int kStandaloneHost = 24;
  if (!active || sync != 1 || HostId() != kStandaloneHost) return;
  LiveHistory().Clear();
  loudnessMeter->Reset();
  measureClock.seconds = measureClock.minutes = measureClock.hours = 0.0;
  {
    IScopedLock lock(&instanceLock);
    ScrollGraphAgain();
  }
  editorUpdates.fetch_or(kUpdateRestart);
  weightingFilters.ClearState();
}

void Halvora::GuiOpened() {
  // Sizing happens once per instance; later changes of scale or layout go through GuiRefreshTick.
  if (editorSized || !editor) return;
  editor->Resize(EditorWidth(), EditorHeight(), 1);
  editorSized = true;
  // The resize above already used the current scale and layout, so a request made before opening
  // is spent.
  resizePending.store(false);
}

void Halvora::GuiRefreshTick(IBounds*) {
  // Until GuiOpened has sized the editor, the short-circuit leaves resizePending untouched.
  if (editorSized && resizePending.exchange(false) && editor) {
    // A new scale re-lays out the controls (rebuild mode 1), a new layout only the window (2).
    const int request = resizeRequest.exchange(0);
    if (request == 0 || request == 4) editor->Resize(EditorWidth(), EditorHeight(), request == 0 ? 1 : 2);
  }
  ServiceHost();
  ApplyEditorUpdates();
  ReportFailedAutoExports();
}

void Halvora::ReportFailedAutoExports() {
  const int failures = autoExportFailures.load();
  // Comparing totals lets one message cover several failures: with 2 shown and 5 counted, the user
  // sees a single box.
  if (!editor || failures == autoExportFailuresShown) return;
  // Recorded before the box opens, so a tick arriving while it is up finds nothing new to report.
  autoExportFailuresShown = failures;
  char text[sizeof autoExportFolder + 96];
  {
    // Held only while the folder is copied into text, so the file thread is not blocked for as
    // long as the user leaves the box open.
    std::lock_guard<std::mutex> hold(fileLock);
    std::snprintf(text, sizeof text, "The automatic export of the finished measurement could not be written to\n%s",
                  autoExportFolder);
  }
  editor->ShowMessageBox(text, "Halvora", 0);
}

void Halvora::HelperThreadTick() { ServiceHost(); }

void Halvora::ShowExportFolder() {
  // dynamic_cast yields null for a null pointer as well as for another control type, so one test
  // covers both.
  auto* text = editor ? dynamic_cast<ITextControl_SVG1*>(editor->GetControl(ui.exportFolderTextIndex)) : nullptr;
  if (!text) return;
  constexpr size_t kShown = 60;  // what the field holds at 12 points
  const size_t n = std::strlen(autoExportFolder);
  char shown[kShown + 1];
  // A long path keeps its end: for 100 characters the copy starts at offset 43, and "..." plus the
  // last 57 fill the 60 places.
  if (n <= kShown) std::snprintf(shown, sizeof shown, "%s", autoExportFolder);
  else std::snprintf(shown, sizeof shown, "...%s", autoExportFolder + n - (kShown - 3));
  text->SetTextIfChanged(shown);
}

void Halvora::TakeExportFolder() {
  HeapString chosen;
  if (ui.exportFolderSelector) ui.exportFolderSelector->GetSelectedFile(&chosen);
  if (chosen.GetLength() == 0) return;  // cancelled: the folder stays
  SetAutoExportFolder(chosen.Get());
  ShowExportFolder();
}

void Halvora::SetAutoExportFolder(const char* folder) noexcept {
  std::lock_guard<std::mutex> hold(fileLock);
  // Null becomes an empty folder, and a path longer than 1023 bytes is cut but still terminated.
  std::snprintf(autoExportFolder, sizeof autoExportFolder, "%s", folder ? folder : "");
}
