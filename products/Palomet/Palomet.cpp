#include "products/Palomet/Palomet.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/MainWidthSideChain.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace palomet;

#if defined(QF_MONO)
const int32_t Palomet::kUniqueId = FourCharCode("QV22");
#else
const int32_t Palomet::kUniqueId = FourCharCode("QVPD");
#endif

namespace {

// The side chain beside the main inputs, for the build's format and channel count.
constexpr IFxWrapperExtras kExtras{0, kMainWidthSideChain};

}  // namespace

Palomet::Palomet(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 2, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, false, false, kExtras),
      scope{LoudnessScopeHistory{}, LoudnessScopeWindow(kScopePeriodMs)} {
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  MakeProductEditor(this, kEditorWidth, kEditorHeight, 0);
  SetUpPaths();
  BuildEditor(editor);
  SetUpForSampleRate();

  // The scope's windows and switches from their parameters' defaults (the level window's offset
  // starts at the top).
  for (int index = kScopeXScale; index <= kScopeScreenOn; ++index) ApplyParameterChange(index);

  MakePresetFromNamedParams("Default", 0, nullptr);
  AddResetPreset();
  PushParametersToGui();
  PublishScope();
}

Palomet::~Palomet() = default;

void Palomet::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  engine.SetUp(storedRate);
  scopePeriod = std::max(1, int32_t(kScopePeriodMs * 0.001 * storedRate));
  automationPeriod = std::max(1, int32_t(kAutomationPeriodMs * 0.001 * storedRate));
  scopeCounter = automationCounter = 0;
  latencySamples = LatencySamples();
  requestedLatency = latencySamples;  // the next block's, whether it processes or not
  // "PreDelay" may change on a host's audio thread: the bypass line holds its longest.
  ReserveLatency(engine.LongestDelaySamples());
}

void Palomet::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  if (sampleRate == storedRate && blockSize == storedBlockSize) return;
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  SetUpForSampleRate();
}

void Palomet::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  engine.ClearHistory();
  scopeCounter = automationCounter = 0;
}

void Palomet::RestartRide() noexcept {
  engine.RestartRide();
  scope.history.Clear();
  PublishScope();
}

void Palomet::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  IFxWrapper::ActivationChanged(active);
  // This host starts its transport without a transport start the block would see.
  constexpr int kWavelabHostId = 29;
  if (active && sync == 1 && HostId() == kWavelabHostId) RestartRide();
}

void Palomet::ReportLatencyToHost(int samples) { ReportLatencyForHost(samples, kLatencyAtOnceHosts); }

int Palomet::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }
