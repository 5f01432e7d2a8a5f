#pragma once
// The matching equaliser's two FFT convolution paths: the matched (wet) path through the kernel
// of the difference curve, and the dry path through a unit impulse at the same delay, so that
// the two stay aligned sample for sample in either phase and can be mixed.
//
// A match is designed from a plain copy of what it depends on (MatchInputs, taken under the
// instance lock) into MatchKernels on any thread away from the audio; the audio thread puts
// kernels of the running plan to work with Install, which neither allocates nor transforms.
// SetUp builds the convolvers themselves (set-up, outside real time).
#include <cstdint>

#include "framework/dsp/CLowLatencyConvolver.h"
#include "framework/dsp/ConvolverImpulse.h"
#include "products/Lurasol/match/BuiltInReferences.h"
#include "products/Lurasol/match/MatchDesign.h"

// What a match depends on: the rate, the phase, the capture (when there is one) on the
// analyser's band grid and the reference it is matched to.
struct MatchInputs {
  double rate = 44100.0;
  bool linear = false;
  bool capture = false;
  double captured[kMatchBandCount] = {};
  double captureFrequencies[kMatchBandCount] = {};
  double reference[kMatchBandCount] = {};
  double referenceFrequencies[kMatchBandCount] = {};
};

struct MatchKernels {
  uint64_t generation = 0;  // the owner's count of the inputs they follow
  double rate = 0.0;
  bool linear = false;
  SpectrumCurve difference;  // dB, on the capture's grid; flat without a capture
  ConvolverImpulse wetImpulse, dryImpulse;
  CLowLatencyConvolver::Kernels wet, dry;
};

// The difference curve, both kernels and their stages; false (the kernels unusable) when memory
// is short. Allocates and transforms: never on the audio thread.
bool DesignMatchKernels(const MatchInputs& inputs, MatchKernels& kernels) noexcept;

class MatchEngine {
public:
  // The convolvers are planned for blocks of this size whatever the host's, so that their
  // latency, kEngineLatency, is one a host can read before it sets up: primed with that much
  // silence, each host block's output is ready in the call that brings its input.
  static constexpr int kPlannedBlock = 512;
  static constexpr int kEngineLatency = 512;

  // Both convolvers built anew from kernels, primed so that the delay is the latency whatever
  // blocks come. Outside real time.
  bool SetUp(const MatchKernels& kernels) noexcept;
  // Kernels in exchange for the running ones, the signal running on (from silence when the
  // phase changes); false, nothing changed, before SetUp. Audio thread.
  bool Install(MatchKernels& kernels) noexcept;
  // The delay of both paths in samples: the convolvers' latency, and the linear-phase
  // kernel's centre.
  int Latency() const noexcept { return engineLatency + (linear ? kLinearPhaseDelay : 0); }
  int EngineLatency() const noexcept { return engineLatency; }
  bool Ready() const noexcept { return ready; }

  // Two channels of n samples of finite input into out (which may be in): (1 - wetShare) dry +
  // wetGain wetShare wet, each path delayed by Latency().
  void Process(const double* const* in, double* const* out, int n, double wetShare, double wetGain) noexcept;
  // Both paths silent, the delay as it was.
  void Clear() noexcept;

private:
  void Prime() noexcept;

  CLowLatencyConvolver wet, dry;
  int engineLatency = 0;
  bool linear = false;
  bool ready = false;
};
