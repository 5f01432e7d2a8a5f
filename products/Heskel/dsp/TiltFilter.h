#pragma once
// The tilt equaliser's filter path: the wet kernels (the tilt, per channel as the channel mode
// asks) in a low-latency FFT convolver, and the dry path, the input delayed as long, so that the
// two can be mixed sample by sample.
//
// Kernels are designed from a plain TiltDesign into TiltKernels on any thread away from the
// audio (DesignTiltKernels allocates and transforms); TiltFilter::Install puts them to work
// without allocating: partitions of the running plan go into the running convolver, the signal
// running on; a new length or phase comes as a whole convolver, primed, and both paths restart
// from silence at the new delay. What Install replaced stays in the kernels, to be freed where
// they were made.
#include <cstdint>
#include <memory>

#include "framework/dsp/CLowLatencyConvolver.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/dsp/ConvolverImpulse.h"

// What a tilt design depends on. Channel modes: 0 Stereo (one design on both channels), 1 Left
// and 3 Mid (channel 0 designed), 2 Right and 4 Side (channel 1); the other channel passes.
struct TiltDesign {
  double rate = 44100.0;
  int32_t length = 512;  // N, a power of two from 512 to kMaxLength
  bool linearPhase = true;
  bool limitSpectrum = false;
  int32_t channelMode = 0;
  double tiltDb = 0.0;
  double centreHz = 1000.0;
  bool wholeConvolver = true;  // a new plan or phase: the convolver is built whole
};

// The latency of kernels of that length and phase in the filter's convolver: half its first
// stage's transform, which no kernel length changes, and the kernel's centre in linear phase.
constexpr int TiltLatency(int32_t length, bool linearPhase) noexcept {
  constexpr int kConvolverLatency = 512 / 4;
  return kConvolverLatency + (linearPhase ? length / 2 : 0);
}

struct TiltKernels {
  TiltDesign design;
  double unitGain = 1.0;
  int32_t length = 0;  // of the arrays below
  std::unique_ptr<double[]> kernel[2];
  ConvolverImpulse impulse;
  CLowLatencyConvolver::Kernels partitions;
  std::unique_ptr<CLowLatencyConvolver> convolver;

  // What an Install left behind, freed (the design thread's tidying).
  void ReleaseReplaced() noexcept { convolver.reset(), partitions = {}; }
};

// The kernels of the design: both channels unit impulses, the designed ones tilted, rotated by
// N / 2 in linear phase (so the untilted channel is a pure delay like the tilted one), with the
// design's partitions for the running plan or its whole convolver. False when memory is short.
bool DesignTiltKernels(const TiltDesign& design, TiltKernels& kernels) noexcept;

class TiltFilter {
 public:
  static constexpr int kMaxLength = 32768;
  // Every plan's first stage takes blocks of this many samples, whatever the host's: the
  // convolver's latency (half its first transform) is the same for every kernel length.
  static constexpr int kPlanBlock = 128;
  static constexpr int kPlanFirstSize = 512;
  static_assert(TiltLatency(0, false) == kPlanFirstSize / 4);
  // The most one Process call may take.
  static constexpr int kMaxFrames = 512;

  // The dry rings, once; false when memory is short.
  bool Allocate() noexcept;
  // Kernels in force: the partitions of the running plan, or a whole convolver. False, nothing
  // changed, for partitions of another plan or kernels without either.
  bool Install(TiltKernels& kernels) noexcept;
  bool Ready() const noexcept { return convolver != nullptr && dry[0].capacity > 0; }
  // Whether kernels of the design fit the running plan and phase (else they come whole).
  bool Runs(int32_t length, bool linear) const noexcept { return Ready() && length == kernelLength && linear == linearPhase; }

  // The delay of both paths: the convolver's latency, and N / 2 in linear phase.
  int Latency() const noexcept { return latency; }
  double UnitGain() const noexcept { return unitGain; }
  int32_t KernelLength() const noexcept { return kernelLength; }
  bool LinearPhase() const noexcept { return linearPhase; }

  // n <= kMaxFrames samples of two channels: in (the wet path's input) through the convolver
  // into wet, dryIn delayed by the latency into dry (in place allowed). Returns how many wet
  // samples the convolver had; they belong to the last of the n frames (the dry ones too).
  int Process(const double* const* in, const double* const* dryIn, double* const* wet, double* const* dry,
              int n) noexcept;
  // Both paths silent, kernels and delay as they are.
  void Clear() noexcept;

 private:
  void Prime() noexcept;

  std::unique_ptr<CLowLatencyConvolver> convolver;
  CSampleRing dry[2];
  int latency = 0;
  int32_t kernelLength = 0;
  bool linearPhase = true;
  double unitGain = 1.0;
};

