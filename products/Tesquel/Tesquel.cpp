#include "products/Tesquel/Tesquel.h"

#include <cmath>
#include <cstdio>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/core/ProductEditor.h"
#include "products/Tesquel/vector/TesquelGraphics.h"

using namespace tesquel;

const char* const Tesquel::kChannelLayouts = "1-1 2-2 4-4 5-5 6-6";
const int32_t Tesquel::kUniqueId = FourCharCode("QV24");

namespace {

constexpr IFxWrapperExtras kExtras{Tesquel::kNumParameters, 0};
// The host table's "wavelab": its activation restarts a synchronised measurement.
constexpr int kWaveLabHost = 29;
constexpr double kLowestRate = 1.0, kHighestRate = 1e6;

}  // namespace

Tesquel::Tesquel(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, "Tesquel", "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras) {
  xmlState = true;
  SetProductStrings("Quenfield", "Tesquel", kVersionText);
  SetDefaults();
  DefineParameters();

  IGraphicsWin* graphics = MakeProductEditor(this, kBaseWidth, kBaseHeight, kEditorFrameRate);
  graphics->tooltips = true;
  std::snprintf(versionLabel, sizeof versionLabel, "V%s Build: %s %s%s", kVersionText, kBuildDate, FormatName(),
                ArchitectureName());

  SetUpProductPresets(this, *this, kPresetParameterTable);
  // The default preset may have brought a scale.
  guiScale = ParameterAt(kGuiScale)->value;
  scaleX.store(guiScale);
  scaleY.store(guiScale);
  graphics->width = EditorWidth();
  graphics->height = EditorHeight();
  graphics->CreateDrawBitmaps();
  tesquel::BuildGraphics(vectorGraphics);
  vectorGraphics.SetScale(guiScale, guiScale);
  BuildEditorLayout(graphics, 0);

  dspSampleRate = sampleRate > kLowestRate && sampleRate <= kHighestRate ? sampleRate : 44100.0;
  dspBlockSize = blockSize;
  SetupMeters();

  PushParametersToGui();
  IScopedLock lock(&instanceLock);
  TakeSettings();
  PublishDisplay();
}

Tesquel::~Tesquel() {
  ebuMeter.Destroy();
  dialMeter.Destroy();
}

void Tesquel::SetDefaults() noexcept {
  type = kTypeRms, sync = 0, writeAutomation = 0;
  rmsChannelConfig = 0, rmsMode = 0, rmsWindowMs = 600.0, rmsGainDb = 0.0, rmsRefLevel = -18.0, rmsOffset = 0;
  rmsWeighting = 0;
  ebuChannelConfig = 1, ebuGainDb = 0.0, ebuRefLevel = -23.0, ebuOffset = 0;
  dialChannelConfig = 1, dialGainDb = 0.0, dialRefLevel = -24.0, dialOffset = 0, dialShortWindowMs = 3000;
  resetSwitch = 0;
  guiScale = 1.0, guiLayout = 1, tooltipsOn = 1, truePeakOn = 1;
}

void Tesquel::SetupMeters() noexcept {
  const double rate = dspSampleRate;
  meterPeriod = std::max(1, static_cast<int>(kMeterPeriodMs * 0.001 * rate));
  readoutPeriod = std::max(1, static_cast<int>(kReadoutPeriodMs * 0.001 * rate));
  outputPeriod = std::max(1, static_cast<int>(kOutputPeriodMs * 0.001 * rate));
  meterCounter = readoutCounter = outputCounter = 0;
  rmsMeter.Init(10.0, 10000.0, rate);
  rmsMeter.SetWindow(rmsWindowMs);
  rmsMeter.SetMode(rmsMode);
  ebuMeter.SetSampleRate(rate);
  dialMeter.SetSampleRate(rate, dialShortWindowMs);
  DesignWeighting();
}

void Tesquel::DesignWeighting() noexcept { weighting.Design(rmsWeighting, dspSampleRate, 300.0, 0, 3400.0, 0); }

void Tesquel::ResetMeters() noexcept {
  rmsMeter.Reset();
  ebuMeter.Reset();
  dialMeter.Reset();
  weighting.ClearState();
}

void Tesquel::Reconfigure() noexcept {
  rmsMeter.SetWindow(rmsWindowMs);
  rmsMeter.SetMode(rmsMode);
  // The rate stands: a new short window takes no memory (SetSampleRate would allocate).
  dialMeter.SetShortWindow(dialShortWindowMs);
  ResetMeters();
  DesignWeighting();
  TakeSettings();
  TakeChannelStrips();
  TakeReadouts();
  PublishDisplay();
}

void Tesquel::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  // Only a new rate sets the meters up again: a new block size keeps the measurement. A rate the
  // meters cannot take keeps the set-up there is.
  if (sampleRate != dspSampleRate && sampleRate >= kLowestRate && sampleRate <= kHighestRate) {
    dspSampleRate = sampleRate;
    SetupMeters();
    TakeSettings();
    TakeChannelStrips();
    TakeReadouts();
    PublishDisplay();
  }
  dspBlockSize = blockSize;
}

void Tesquel::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  // What the weighting still holds of the audio before goes; the measurement runs on across a
  // host's restart, as a meter's does (a reset, the transport with "Sync" and a new gain restart it).
  weighting.ClearState();
}

void Tesquel::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  IFxBase::ActivationChanged(active);
  if (active && sync == 1 && HostId() == kWaveLabHost) ResetMeters();
}

void Tesquel::GuiOpened() {
  if (editor && !editorSized) {
    editor->Resize(EditorWidth(), EditorHeight(), 1);
    resizePending.store(false);
  }
  editorSized = true;
  editorOpen = true;
}

void Tesquel::GuiClosing() { editorOpen = false; }

void Tesquel::GuiRefreshTick(IBounds*) {
  outputs.Send(*this);
  if (!editorSized || !editor) return;
  if (resizePending.exchange(false)) editor->Resize(EditorWidth(), EditorHeight(), 1);
  if (const int tips = tooltipRequest.exchange(-1); tips >= 0) editor->tooltips = tips != 0;
  if (!displayHandover.Fetch() && layoutShown) return;
  const DisplayReadings& r = displayHandover.Current();
  if (!layoutShown || !r.SameLayout(shownLayout)) UpdateTypeDisplay(r);
  UpdateChannelMeters(r);
  UpdateReadouts(r);
}

void Tesquel::HelperThreadTick() {
  outputs.Send(*this);
  IFxWrapper::HelperThreadTick();
}

void Tesquel::ReportOutputParameters(OutputParameterSink& sink) { outputs.Report(*this, sink); }

bool Tesquel::ShowAboutBox() {
  // The box is modal: it waits for the user without the instance lock, which the audio needs.
  if (!editor) return true;
  char text[256];
  std::snprintf(text, sizeof text, "Publisher: %s\nBuild: %s\nVersion: %s\nFormat: %s\nArchitecture: %s", "Quenfield",
                kBuildDate, kVersionText, FormatName(), ArchitectureName());
  editor->ShowMessageBox(text, "Tesquel", 0);
  return true;
}

bool Tesquel::MouseHeld() const noexcept { return editor && editor->mouseDown; }
