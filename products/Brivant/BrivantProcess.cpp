// The audio process (at 1x through the module chain on the host's arrays, at 2x and 4x through
// the oversampling chain), the reset for a new rate or block size, the change of the
// oversampling factor (the chain it leaves reset on the background tick) and the latency that
// reaches the host.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "products/Brivant/Brivant.h"

using namespace brivant;

namespace {

// The resampling filters' transition width (per cent of the cut-off) and stop-band attenuation.
constexpr OversamplingDesign kBrivantOversampling{4.0, 63.5};

}  // namespace

void Brivant::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0) return;
  // A latency a parameter change made holds from the end of this block.
  if (latencySamples != latency.load(std::memory_order_relaxed)) requestedLatency = latencySamples;
  int inConnected = 0, outConnected = 0;
  for (int i = 0; i < NumInputs(); ++i) inConnected += InputConnected(i);
  for (int i = 0; i < NumOutputs(); ++i) outConnected += OutputConnected(i);
  // The side-chain inputs are read only while a module listens to them.
  const int nIn = std::min(SideChainInUse() ? inConnected : outConnected, NumInputs());
  const int nOut = outConnected;
  PrepareChain(nOut);
  Oversampling().Process(inputs, outputs, frames, [&](const double* const* in, double* const* out, int32_t n) {
    RunModuleChain(in, out, n, nIn, nOut);
  });
  HoldCeilings(outputs, frames, nOut);
  PublishHostGainReduction();
}

void Brivant::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  // Hosts reset often: the same rate and block size keep every filter, envelope and delay.
  if (sampleRate == hostRate && blockSize == hostBlockSize) return;
  hostRate = sampleRate;
  hostBlockSize = blockSize;
  SetUpForSampleRate();
}

void Brivant::RateModules::Clear() noexcept {
  for (BrivantEq& e : eq) {
    for (int side = 0; side < 2; ++side) {
      e.highPass[side].Clear();
      e.lowPass[side].Clear();
      for (int b = 0; b < kEqBands; ++b) {
        e.band[b][side].Reset();
        e.solo[b][side].Reset();
      }
    }
  }
  for (CSideChainFilter& filter : sideChain) filter.Clear();
  for (CStripDeesser& d : deesser) d.Clear();
  for (CStripLimiter& l : limiter) l.Clear();
}

void Brivant::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  rateModules[ChainIndex(factor)].Clear();
  for (CStripCompressor& c : compressor) c.Clear();
  for (CStripGate& g : gate) g.Clear();
  for (CStripSaturator& s : saturator) s.Clear();
  levelMatch.Clear();
  for (CSampleRing& ring : bypassRing) ring.Clear();
  for (CSampleRing& ring : alignmentPad) ring.Clear();
  for (SoloDelay& delay : soloDelay) delay.Clear();
  ResetOversamplingChain(Oversampling());
  for (ModuleMeter& meter : mainMeter) meter.Clear();
  for (CPeakHoldDetector& detector : gainDetector) detector.Clear();
  meterRefreshCounter = 0;
  hostGainReductionDb.store(0.0, std::memory_order_relaxed);
  PublishMeterReadings();  // the editor shows the silence whether audio follows or not
}

void Brivant::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  DesignRateModules();
  ApplyAllParameters();
  SetUpOversampling();
  latencySamples = OversamplerLatency() + LookAheadLatency();
  requestedLatency = latencySamples;
}

void Brivant::SetUpOversampling() {
  CreateOversamplingChains(oversamplingChains, hostRate, hostBlockSize, inputCount, outputCount, factor,
                           kBrivantOversampling);
  // The look-ahead at any factor stays within its rings' capacity.
  ReserveLatency(LongestOversamplingLatency(oversamplingChains) + kAlignmentCapacity);
}

void Brivant::ChangeOversampling(int newFactor) {
  if (newFactor == factor) return;
  factor = newFactor;
  SelectOversamplingFactor(oversamplingChains, factor);
  ApplyAllParameters();
  ResetMeters();
}

void Brivant::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  ResetIdleOversamplingChains(oversamplingChains);
  // A block or a change holding the lock leaves the idle modules to a later tick (or to the
  // change that takes them).
  if (!instanceLock.TryEnter()) return;
  for (int i = 0; i < 3; ++i) {
    if (i == ChainIndex(factor) || !rateModules[i].ran) continue;
    rateModules[i].Clear();
    rateModules[i].ran = false;
  }
  instanceLock.Leave();
}

void Brivant::RefreshLatency() {
  latencySamples = OversamplerLatency() + LookAheadLatency();
  if (LookAheadProcessingSamples() != alignedDelay) AlignDelayRings();
  // Some hosts hear of it at once; every host's queries answer it from the end of the next block.
  ReportLatencyForHost(latencySamples, kLatencyAtOnceHosts);
  requestedLatency = latencySamples;
}
