// Construction, the set-up for a rate and block size, the stages an "OS Mode" change chooses
// between, restarts and the latency.
#include "products/Kestrow/Kestrow.h"

#include <algorithm>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/ProductEditor.h"
#include "products/Corvith/dsp/OversamplingLatency.h"

using namespace kestrow;

const char* const Kestrow::kChannelLayouts = "1-1 2-2";
const char* const Kestrow::kEffectName = "Kestrow";
const int32_t Kestrow::kUniqueId = FourCharCode("QV32");

namespace {

// Every parameter is a host parameter, and the RTAS build refreshes them all after a preset.
constexpr IFxWrapperExtras kExtras{Kestrow::kNumParameters, 0};

// The host id the Part's activation rule names: "wavelab".
constexpr int kWavelabHost = 29;

}  // namespace

Kestrow::Kestrow(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), kInitialLatency, false, true, false, kExtras) {
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  hostRate = sampleRate;
  hostBlockSize = blockSize;
  inputCount = NumInputs();
  outputCount = NumOutputs();
  work.reset(new (std::nothrow) double[size_t(6) * kSliceFrames]);
  DeclareParameters();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  // A default preset's values reach the fields before the stages are set up from them.
  SetUpProductPresets(this, *this, kPresetParameterTable);
  SetUpForSampleRate();
  BuildEditor(editor);
  PushParametersToGui();
}

Kestrow::~Kestrow() = default;

void Kestrow::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  int longest = 0;
  for (int i = 0; i < KestrowStage::kFactorCount; ++i) {
    KestrowStage& stage = stages[i];
    stage.Build(KestrowStage::FactorAt(i), hostRate, hostBlockSize);
    longest = std::max(longest, ComputeLatency(stage));
  }
  rmsMeter.Init(100.0, 600.0, hostRate);
  rmsMeter.SetWindow(600.0);
  rmsMeter.SetMode(RmsLevelMeter::kSum);
  ebuMeter.SetSampleRate(hostRate);
  dialogMeter.SetSampleRate(hostRate, 3000.0);
  transportGate = true;
  for (CSampleRing& ring : dryRing) ring.Allocate(std::max(longest, 1), 0);
  ReserveLatency(longest);  // the bypass line's too: an "OS Mode" change then allocates nothing
  SelectStage(settings.factor);
}

void Kestrow::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  // A block or a change holding the lock leaves the idle stages to a later tick (or to the change
  // that takes one).
  if (!instanceLock.TryEnter()) return;
  for (int i = 0; i < KestrowStage::kFactorCount; ++i) {
    if (i == stageIndex || !stages[i].ran) continue;
    stages[i].Clear();
    stages[i].ran = false;
  }
  instanceLock.Leave();
}

void Kestrow::SelectStage(int factor) noexcept {
  stageIndex = KestrowStage::Index(factor);
  KestrowStage& stage = stages[stageIndex];
  if (stage.ran) stage.Clear();
  stage.ran = true;
  meterPeriod = std::max(1, int(stage.factor * hostRate * kMeterPeriodMs * 0.001));
  meterCounter = 0;
  latencySamples = ComputeLatency(stage);
  for (CSampleRing& ring : dryRing) ring.SetLength(latencySamples);
  UpdateEngine();
  ReportLatencyToHost(latencySamples);
}

int Kestrow::ComputeLatency(const KestrowStage& stage) const noexcept {
  const OversamplingChain& chain = stage.chain;
  const CResamplerChain* firstDown =
      chain.Ready() && chain.outputCount > 0 ? chain.resampling.downChains[0].Get() : nullptr;
  // The limiter's latency is a whole number of host samples at every factor.
  return GetOversamplingLatency(stage.factor, firstDown) + stage.engine.LatencySamples() / stage.factor;
}

void Kestrow::UpdateEngine() noexcept {
  const KestrowSettings& s = settings;
  const int factor = stages[stageIndex].factor;
  const int window = int(s.characterPercent / 100.0 * KestrowStage::kWindow * 0.5);
  MultiChannelLimiter& engine = stages[stageIndex].engine;
  engine.SetParameters(0.0, s.driveMode ? s.ceilingDb : s.thresholdDb, s.ceilingDb, s.attackPercent, s.releaseMs,
                       s.autoRelease, 0, 4, window, s.dynamicsPercent / 100.0 * 3.0,
                       s.truePeak ? MultiChannelLimiter::kTruePeak : MultiChannelLimiter::kSamplePeak, factor);
  ResetMeters();
}

void Kestrow::ResetMeters() noexcept {
  stages[stageIndex].engine.ResetTruePeakMeters();
  hostRateClip[0] = hostRateClip[1] = false;
  PublishMeterReadings();  // the editor shows the rest at once, whether audio follows or not
}

void Kestrow::ResetLoudnessMeters() noexcept {
  rmsMeter.Reset();
  ebuMeter.Reset();
  dialogMeter.Reset();
}

void Kestrow::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  inputCount = NumInputs();
  outputCount = NumOutputs();
  // Hosts reset often: at the same rate and block size every delay and envelope keeps its history.
  if (sampleRate == hostRate && blockSize == hostBlockSize) return;
  hostRate = sampleRate;
  hostBlockSize = blockSize;
  SetUpForSampleRate();
  // A set-up comes before the blocks it is for: what a host asks from here on is their delay.
  ApplyRequestedLatencyInBlock();
}

void Kestrow::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  stages[stageIndex].Clear();
  for (CSampleRing& ring : dryRing) ring.Clear();
  ResetLoudnessMeters();
  meterCounter = 0;
  hostRateClip[0] = hostRateClip[1] = false;
  PublishMeterReadings();
}

void Kestrow::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  if (active && HostId() == kWavelabHost && settings.loudnessSync != 0) ResetLoudnessMeters();
  IFxWrapper::ActivationChanged(active);
}

void Kestrow::ReportLatencyToHost(int latency) {
  ReportLatencyForHost(latency, kLatencyAtOnceHosts);
  requestedLatency = latency;
}
