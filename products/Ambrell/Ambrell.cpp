// Construction, the reset and the set-up for a rate: the engine, the latency of its look-ahead
// and the periods of the meter and automation ticks.
#include "products/Ambrell/Ambrell.h"

#include <algorithm>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/MainWidthSideChain.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace ambrell;

#if defined(QF_MONO)
const int32_t Ambrell::kUniqueId = FourCharCode("QV21");
#else
const int32_t Ambrell::kUniqueId = FourCharCode("QV14");
#endif

namespace {

// The side chain beside the main inputs, for the build's format and channel count.
constexpr IFxWrapperExtras kExtras{0, kMainWidthSideChain};

}  // namespace

Ambrell::Ambrell(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, false, false, kExtras) {
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  plainStateMustFit = true;
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  DeclareParameters();
  BuildEditorLayout(MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate));
  // A saved default preset's values reach the settings before the engine reads them.
  SetUpProductPresets(this, *this, kPresetParameterTable);
  InitEngine();
  PushParametersToGui();
  UpdateControlStates();
}

Ambrell::~Ambrell() = default;

void Ambrell::InitEngine() {
  // The look-ahead's lines are sized here, once, for the framework's first rate, whatever rate a
  // format knows already: 441 samples at every rate, and the latency reported says so.
  engine.InitMeters(kLookAheadSizingRate);
  SetUpForSampleRate();
}

void Ambrell::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  if (sampleRate == storedRate && blockSize == storedBlockSize) return;
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  SetUpForSampleRate();
}

void Ambrell::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  const AmbrellSettings& s = settings;
  engine.Setup(s.preFilter, s.lowCutHz, s.highCutHz, s.preDelay, s.attackMs, s.releaseMs, storedRate);
  latencySamples = engine.ActivePreDelay();
  requestedLatency = latencySamples;  // the next block's, whether it processes or not
  // "PreDelay" may be switched on from a host's audio thread: its line is the bypass line's too.
  ReserveLatency(engine.PreDelayCapacity());
  meterPeriod = std::max(1, int(kMeterPeriodMs * 0.001 * storedRate));
  automationPeriod = std::max(1, int(kAutomationPeriodMs * 0.001 * storedRate));
  meterCounter = automationCounter = 0;
}

void Ambrell::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  engine.ClearHistory();
  meterCounter = automationCounter = 0;
}

void Ambrell::HelperThreadTick() {
  outputs.Send(*this);
  IFxWrapper::HelperThreadTick();
}

void Ambrell::GuiRefreshTick(IBounds*) {
  outputs.Send(*this);
  ShowMeterReadings();
}

void Ambrell::ReportOutputParameters(OutputParameterSink& sink) { outputs.Report(*this, sink); }
