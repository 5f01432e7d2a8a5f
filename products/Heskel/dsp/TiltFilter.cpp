/*
 * Turns a tilt design into kernels ready to run, and runs them beside a dry path of equal delay. A
 * design fills two kernels, copies them into an impulse and ends with either a whole primed
 * convolver or bare partitions for the one already running. Install chooses its path by whether it
 * finds a convolver. Allocate has to succeed before Install, and until a whole convolver has gone
 * in, Process yields no wet samples.
 */
#include "products/Heskel/dsp/TiltFilter.h"

#include <algorithm>
#include <new>

#include "dsp/eq/KernelArrays.h"
#include "products/Heskel/dsp/TiltKernel.h"

namespace {

constexpr int kConvolverLatency = TiltLatency(0, false);

// Prepares the impulse in one of two forms: loaded into the convolver given, or as partitions when
// that is null. A convolver reporting any latency but 128 counts as failed, since TiltLatency and
// the dry delay are built on that figure.
bool Plan(const TiltKernels& kernels, CLowLatencyConvolver* whole, CLowLatencyConvolver::Kernels* partitions) noexcept {
  const int n = kernels.length;
  if (whole)
    return whole->LoadImpulse(kernels.impulse, 2 * n, TiltFilter::kPlanFirstSize, 0, 0, TiltFilter::kPlanBlock,
                              false) == kConvolverLatency &&
           whole->StageCount() > 0;
  return CLowLatencyConvolver::PrepareKernels(*partitions, kernels.impulse, 2 * n, TiltFilter::kPlanFirstSize,
                                              TiltFilter::kPlanBlock, false);
}

}  // namespace

bool DesignTiltKernels(const TiltDesign& design, TiltKernels& kernels) noexcept {
  const int n = std::clamp(int(design.length), 2, TiltFilter::kMaxLength);
  kernels.design = design;
  if (kernels.length != n) {
    // Zero while the arrays are replaced: if an allocation fails, the next design sees a length
    // that does not match and allocates again.
    kernels.length = 0;
    for (auto& k : kernels.kernel) {
      k.reset(new (std::nothrow) double[size_t(n)]);
      if (!k) return false;
    }
    kernels.length = n;
  }
  double* left = kernels.kernel[0].get();
  double* right = kernels.kernel[1].get();
  FillUnitImpulse(left, n);
  FillUnitImpulse(right, n);
  kernels.unitGain = 1.0;
  auto tilt = [&](double* values) {
    return BuildZeroPhaseKernel(values, n, design.limitSpectrum, design.tiltDb, design.centreHz, design.rate,
                                design.linearPhase, &kernels.unitGain);
  };
  // One tilt runs per design, so unitGain comes from a single kernel. Stereo copies the left
  // result, which spares a second transform and keeps both channels identical.
  switch (design.channelMode) {
    case 1:
    case 3:
      if (!tilt(left)) return false;
      break;
    case 2:
    case 4:
      if (!tilt(right)) return false;
      break;
    default:
      if (!tilt(left)) return false;
      std::copy_n(left, n, right);
      break;
  }
  // The tilted kernel comes back centred on index 0, with half of it wrapped to the end. For N =
  // 512 the rotation moves the centre to 256, which with the convolver's 128 gives the latency of
  // 384.
  if (design.linearPhase) {
    RotateArrayCircular(left, n, n / 2);
    RotateArrayCircular(right, n, n / 2);
  }
  kernels.impulse.SetChannelCount(2);
  if (kernels.impulse.SetLength(n) != n) return false;
  std::copy_n(left, n, kernels.impulse.Samples(0));
  std::copy_n(right, n, kernels.impulse.Samples(1));
  if (!design.wholeConvolver) {
    kernels.convolver.reset();
    return Plan(kernels, nullptr, &kernels.partitions);
  }
  kernels.partitions = {};
  kernels.convolver.reset(new (std::nothrow) CLowLatencyConvolver);
  if (!kernels.convolver || !Plan(kernels, kernels.convolver.get(), nullptr)) return false;
  // Silence of its latency ahead of the signal: every block's output is then ready in the call
  // that brings its input, so the delay holds whatever blocks follow.
  const double* silence[2] = {nullptr, nullptr};
  kernels.convolver->PushInput(silence, kConvolverLatency, 2);
  return true;
}

bool TiltFilter::Allocate() noexcept {
  // Room for the longest delay, 128 + 16384 = 16512 samples, so a later change of length fits the
  // rings.
  const int capacity = TiltLatency(kMaxLength, true);
  return dry[0].Allocate(capacity, 0) && dry[1].Allocate(capacity, 0);
}

bool TiltFilter::Install(TiltKernels& kernels) noexcept {
  if (dry[0].capacity == 0) return false;
  const TiltDesign& d = kernels.design;
  // Only a whole convolver may change length, phase and delay. Partitions leave the dry rings
  // alone, and a refusal returns before unitGain is touched.
  if (kernels.convolver) {
    convolver.swap(kernels.convolver);
    kernelLength = kernels.length;
    linearPhase = d.linearPhase;
    latency = TiltLatency(kernelLength, linearPhase);
    for (CSampleRing& ring : dry) ring.SetLength(latency);
  } else if (!Runs(kernels.length, d.linearPhase) || !convolver->SwapKernels(kernels.partitions)) {
    return false;
  }
  unitGain = kernels.unitGain;
  return true;
}

void TiltFilter::Prime() noexcept {
  const double* silence[2] = {nullptr, nullptr};
  // Clearing also drops the silence pushed at design time, so it has to be pushed again or the
  // first blocks would come up short.
  convolver->Clear();
  convolver->PushInput(silence, kConvolverLatency, 2);
}

void TiltFilter::Clear() noexcept {
  if (!Ready()) return;
  Prime();
  for (CSampleRing& ring : dry) ring.SetLength(latency);
}

int TiltFilter::Process(const double* const* in, const double* const* dryIn, double* const* wet, double* const* dryOut,
                        int n) noexcept {
  n = std::clamp(n, 0, kMaxFrames);
  for (int ch = 0; ch < 2; ++ch) {
    if (dryOut[ch] != dryIn[ch]) std::copy_n(dryIn[ch], n, dryOut[ch]);
    // The dry rings run even before a convolver is there.
    dry[ch].ProcessBlock(dryOut[ch], n);
  }
  if (!Ready()) return 0;
  convolver->PushInput(in, n, 2);
  const int k = convolver->ProcessAvailable(n, false);
  const double* const* w = convolver->OutputReadPointers();
  // Wet samples are set against the end of the block: 300 ready out of 512 would start at index
  // 212, and the caller silences what lies before.
  for (int ch = 0; ch < 2; ++ch) std::copy_n(w[ch], k, wet[ch] + (n - k));
  convolver->ConsumeOutput(k);
  return k;
}
