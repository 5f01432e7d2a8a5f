// The audio process (at 1x through the module chain on the host's arrays, at 2x and 4x through
// the oversampling chain), the reset for a new rate or block size, the change of the
// oversampling factor and the latency that reaches the host.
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
}

void Brivant::ChangeOversampling(int newFactor) {
  if (newFactor == factor) return;
  factor = newFactor;
  SelectOversamplingFactor(oversamplingChains, factor);
  ApplyAllParameters();
  ResetMeters();
}

void Brivant::RefreshLatency() {
  latencySamples = OversamplerLatency() + LookAheadLatency();
  if (LookAheadProcessingSamples() != alignedDelay) AlignDelayRings();
  // Some hosts hear of it at once; every host's queries answer it from the end of the next block.
  ReportLatencyForHost(latencySamples, kLatencyAtOnceHosts);
  requestedLatency = latencySamples;
}
