#pragma once
// The FIR filter modes of a twelve-band equaliser: the band chain's impulse responses (left, right,
// mid, side), minimum-phase as the bands give them or made linear-phase, run through two FFT
// convolvers, the left/right pair first and the mid/side pair after it; and the dry rings that
// keep a bypassed or auditioned signal aligned with the filtered one. While the mid/side kernels
// are a plain delay (no mid or side band shapes them), a ring of that delay stands in for their
// convolver, which restarts from the ring's history once they shape the signal again. Building and installing
// kernels allocate and belong to set-up; Process does not.
#include <cstdint>
#include <memory>

#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/CPartitionedConvolver.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/ConvolverImpulse.h"
#include "products/Pellinor/dsp/EqBandState.h"

// Filter modes: 0 "Zero Latency", 1 to 3 "MinimumPhase Eco", "High", "Max", 4 to 6 "LinearPhase
// Eco", "High", "Max".
constexpr bool IsFirMode(int32_t mode) noexcept { return mode >= 1 && mode <= 6; }
constexpr bool IsLinearPhaseMode(int32_t mode) noexcept { return mode >= 4 && mode <= 6; }
// The kernel size K of a FIR mode at an oversampling factor: 2048 ("Eco"), 4096 ("High") or
// 16384 ("Max") samples times the factor; 2048 for mode 0.
int32_t FirKernelSize(int32_t mode, int32_t factor) noexcept;

// The latency of a FIR mode's kernels of size K: K for each convolver, and the centre of both
// symmetric kernels (K) when linear-phase.
constexpr int32_t EqFirLatency(int32_t kernel, bool linearPhase) noexcept {
  return 2 * kernel + (linearPhase ? 2 * (kernel / 2) : 0);
}

struct EqFirStage {
  // The largest FIR latency, "LinearPhase Max" at factor 4, so that the dry signal stays aligned
  // in every mode.
  static constexpr int32_t kDryCapacity = 3 * 65536;
  enum Response : int32_t { kLeft, kRight, kMid, kSide };

  int32_t kernelSize = 2048;     // K: the convolvers' partition, and each one's latency
  int32_t impulseLength = 2048;  // N, the length of the four responses
  std::unique_ptr<double[]> responses[4];
  ConvolverImpulse pairImpulse, midSideImpulse;
  // Held by pointer, so that convolvers built elsewhere for a new kernel size take their place
  // whole.
  std::unique_ptr<CPartitionedConvolver> pairConvolver, midSideConvolver;
  int32_t latency = 0;  // at the processing rate: 2 K minimum-phase, 3 K linear-phase
  bool linearPhase = false;
  // A new kernel size or phase is in force (its latency, K and phase above) before its kernels
  // arrive: until then the dry rings give the input delayed by that latency.
  bool awaitingKernels = false;
  // Samples still due of the dry signal from before such kernels arrived in fresh convolvers,
  // which have seen none of it: the latency.
  int32_t dryHold = 0;
  CSampleRing dry[2];
  // The last 2 N samples the mid/side convolver was given (as left and right): the delay that
  // stands in for it, and the history it restarts from.
  CSampleRing pairHistory[2];
  // While the mid/side kernels are one impulse (within kMidSideDelayError of its height, summed
  // over their taps; the window leaves it a little below 1), its height: the ring gives the pair's
  // output delayed and scaled as their convolver would. 0 while the convolver runs.
  double midSideDelay = 0.0;
  static constexpr double kMidSideDelayError = 1e-7;

  // K and N = K, the four responses unit impulses, the convolvers and dry rings made once; false
  // when memory cannot be had (the stage as it was).
  bool Allocate(int32_t kernel) noexcept;
  // Kernels of size kernel and that phase from now on: their latency at once, the dry signal
  // until SwapEqFirKernels brings them. Allocates nothing.
  void AwaitKernels(int32_t kernel, bool phase) noexcept;
  // x0 and x1 in place, frames of each: filtered, through both convolvers (leading zeros where a
  // convolver has fewer samples ready); otherwise the input delayed by the latency through the dry
  // rings, while both convolvers are still fed and drained so that they stay in step.
  void Process(double* x0, double* x1, int32_t frames, bool filtered) noexcept;
  // Forgets the signal so far: the convolvers restarted from silence, the dry rings silent, no
  // dry signal due. The kernels, their latency and a wait for new ones stay; allocates nothing.
  void Clear() noexcept;

 private:
  // Both convolvers (or the pair and the delay) over the block; the dry rings untouched.
  void Convolve(double* const* x, int32_t frames, bool filtered) noexcept;
  // The pair's output of the block into the history, delayed by the mid/side kernels' delay.
  void DelayMidSide(double* const* x, int32_t frames) noexcept;
};

// The four responses of the bands that take part (EqBandRouting's rule), each band filtered by
// filtersA (left, mid) and filtersB (right, side), reset and designed here at rate with no
// smoothing (the caller designs them again for their own use): the left/right pass and the
// mid/side pass of a unit impulse, windowed by the falling half of a squared Hann window, and made
// linear-phase (symmetric about N / 2) when asked. channelModes gives each band's channel mode
// as the engine runs it.
void MakeEqImpulseResponses(EqFirStage& stage, const EqBandState& bands, const int32_t* channelModes,
                            CEqBandFilter* filtersA, CEqBandFilter* filtersB, double rate, bool linearPhase) noexcept;
// The same into four responses of n samples each.
void MakeEqImpulseResponses(double* const* responses, int32_t n, const EqBandState& bands, const int32_t* channelModes,
                            CEqBandFilter* filtersA, CEqBandFilter* filtersB, double rate, bool linearPhase) noexcept;
// The responses into the convolvers (FFT size 2 K); with resetConvolvers their channel layouts are
// rebuilt. When the latency changes, or with force, the latency is stored, the dry rings take it
// and both convolvers restart, primed with N samples of silence.
void InstallEqFirKernels(EqFirStage& stage, bool resetConvolvers, bool force, bool linearPhase) noexcept;

// The kernels of one set of band settings, built away from the stage (any thread, no lock) and
// handed to it whole: the four responses and both convolvers' partitions, or, for a stage that
// awaits kernels of a new size or phase, whole convolvers loaded and primed; with what they were
// built for. A swap leaves the stage's old ones here, to be reused or freed where builds run.
struct EqFirKernels {
  uint64_t generation = 0;  // the owner's count of the band settings they follow
  int32_t kernelSize = 0;
  double rate = 0.0;
  bool linearPhase = false;
  bool convolvers = false;  // built as whole convolvers
  double midSideDelay = 0.0;  // the mid/side kernels as a delay (EqFirStage::midSideDelay)
  std::unique_ptr<double[]> responses[4];
  ConvolverImpulse impulse;
  CPartitionedConvolver::Kernel pair, midSide;
  std::unique_ptr<CPartitionedConvolver> pairConvolver, midSideConvolver;
  CEqBandFilter filtersA[EqBandState::kBands], filtersB[EqBandState::kBands];
};

// The kernels of the bands for a stage of kernelSize at rate, as MakeEqImpulseResponses and
// InstallEqFirKernels make them, as whole convolvers with wholeConvolvers; false when memory
// cannot be had.
bool BuildEqFirKernels(EqFirKernels& kernels, const EqBandState& bands, const int32_t* channelModes,
                       int32_t kernelSize, double rate, bool linearPhase, bool wholeConvolvers) noexcept;
// The kernels into the stage in exchange for its own, when they were built for its kernel size
// and phase: nothing allocated or transformed. Partitions go into the running convolvers; whole
// convolvers end the stage's wait for kernels and start with its dry hold. False, nothing
// changed, otherwise.
bool SwapEqFirKernels(EqFirStage& stage, EqFirKernels& kernels) noexcept;
// The height of the impulse that the mid and side responses of n samples both are, at n / 2 when
// linear-phase; 0 when they are not such an impulse.
double EqMidSideDelay(const double* mid, const double* side, int32_t n, bool linearPhase) noexcept;
// The delay ring of that height in the mid/side convolver's place, or (for 0) the convolver back
// with the history of what it would have been given, so that the switch is seamless.
void FollowMidSideKernels(EqFirStage& stage, double delay) noexcept;
