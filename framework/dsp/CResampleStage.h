#pragma once
// One FFT-convolution stage of a resampler chain: same-rate low pass (mode 0), doubling by zero
// stuffing (mode 1) or halving after the low pass (mode 2). Blocks of L samples are convolved with
// the shared kernel in transforms of 2L; a block's output leaves one block later, and the stage
// swallows its latency worth of output after a clear, so that what it returns is aligned with
// what it was given. A doubling transforms only its L / 2 input samples (the stuffed zeros make
// the 2L spectrum that of L points, repeated) and a halving inverts only the outputs it keeps (the
// kept half of 2L outputs is the inverse of L folded bins), each with transforms of L. A doubling
// or halving with a short kernel convolves in the time domain instead, as polyphase filters (the
// kernel's even and odd taps on the input's samples, or on its even and odd samples), with the
// same block held back. An FFT stage may transform in single precision instead (floatTransforms):
// the frame, spectra and outputs in floats, convolved by CFloatRealDft with the kernel's float
// spectrum; its output then stays within a few parts in ten million of the double form's.
#include <cstdint>

#include "framework/dsp/CResampleKernel.h"
#include "framework/dsp/OwningHolder.h"

class CFloatRealDft;
struct CRealDftSetup;

struct CResampleStage {
  enum Mode : int32_t { kSameRate = 0, kUp = 1, kDown = 2 };

  CResampleKernel* kernel = nullptr;  // one reference, held from construction to destruction
  CRealDftSetup* tables = nullptr;    // for transforms of 2L, from the pool
  CRealDftSetup* halfTables = nullptr;  // for transforms of L (doubling and halving)
  int32_t mode = kSameRate;
  int32_t upShift = 0;
  int32_t blockLength = 0;  // L
  int32_t latency = 0;      // in samples at the stage's filtering rate
  double fractionalPhase = 0;
  // The previous input block (L doubles; the L / 2 samples of a doubling).
  double* history = nullptr;
  double* current = nullptr;   // the frame being filled, 2L doubles
  double* finished = nullptr;  // the last convolved frame, 2L doubles (a halving's kept outputs)
  // A halving keeps the outputs of the stream positions of the latency's parity; for the odd
  // ones its folded bins are turned by e^(-i pi k / L), cosine and sine of k = 0 .. L / 2 - 1.
  double* oddTurns = nullptr;
  int32_t keptParity = 0;
  int32_t freeSpace = 0;
  int32_t toSkip = 0;

  // The time-domain form: the even taps then the odd ones, each reversed (a doubling's twice
  // as large); per input phase (one when doubling) a line of the input's samples, lineStart the
  // index of its first, since the clear, at the stage's input rate (halving: of the phase's).
  static constexpr int32_t kMostDirectTaps = 64;
  bool direct = false;
  double* phaseTaps = nullptr;
  double* lines[2] = {};
  double* rows = nullptr;  // two chunks' rows
  int32_t lineLength = 0;
  int32_t lineHistory = 0;
  int64_t lineStart = 0;
  int64_t streamPosition = 0;  // samples at the filtering rate since the clear

  // The single-precision form: transforms of 2L and L; the frame (its second half the previous
  // block: 2L floats, L for a doubling, whose L / 2 samples fill each half), a spectrum and a
  // scratch area of 2L each, the convolved outputs (2L, a halving's kept L), and a halving's
  // turns for the odd positions (cosines then sines, L / 2 each), all in one allocation.
  const CFloatRealDft* floatDft = nullptr;
  const CFloatRealDft* floatHalfDft = nullptr;
  float* floatFrame = nullptr;
  float* floatSpectrum = nullptr;
  float* floatScratch = nullptr;
  float* floatFinished = nullptr;
  float* floatTurns = nullptr;

  // A stage of mode on a kernel of kernelDelay, blockLength and fractionalDelay that starts at
  // phase: its latency and the phase it hands to the stage after it.
  struct Placement {
    int32_t latency;
    double phase;
  };
  static Placement Place(int32_t kernelDelay, int32_t blockLength, double fractionalDelay, int32_t mode,
                         double phase) noexcept;

  // Takes over the caller's reference to kernel. Ready() tells whether the buffers were had.
  // floatTransforms asks for the single-precision form; a time-domain stage stays in double.
  CResampleStage(CResampleKernel* kernel, int32_t mode, double phase, bool floatTransforms = false) noexcept;
  ~CResampleStage();
  CResampleStage(const CResampleStage&) = delete;
  CResampleStage& operator=(const CResampleStage&) = delete;

  // Where a stage stands in its stream: the counters a clear and the samples since leave.
  struct Position {
    int32_t freeSpace;
    int32_t toSkip;
  };

  bool Ready() const noexcept {
    if (direct) return rows != nullptr;
    return floatDft ? floatFrame != nullptr : current != nullptr;
  }
  void Clear() noexcept;
  Position Where() const noexcept { return {freeSpace, toSkip}; }
  // Every sample forgotten and the stage at a position it reached on silence after a clear: as
  // that clear and silence leave it (silence convolves to silence), without convolving anything.
  void ClearTo(Position at) noexcept;

  // Goes on from where `from` stands, as if it had been given from's samples since its clear:
  // its history, its frames and outputs still to be emitted, and its position. False, and
  // nothing changed, unless both are ready and filter alike (kernel, mode and precision).
  bool TakeStreamOf(const CResampleStage& from) noexcept;
  // Both ready, with one kernel, mode and form: what TakeStreamOf asks.
  bool FiltersAlike(const CResampleStage& other) const noexcept;

  // Writes count samples (stuffed samples for mode 1) at fill position p of the current frame.
  void PushInput(const double* input, int32_t position, int32_t count) noexcept;
  // Filters count input samples into output. Returns the number of output samples (count, twice
  // count or half of it, less what a clear still has to swallow). The output area must hold
  // count << upShift samples.
  int32_t Process(const double* input, double* output, int32_t count) noexcept;

private:
  // The outputs of frame positions p .. p + n, less what is still to swallow (and, halving, the
  // positions of the other parity), into out; returns how many.
  int32_t Emit(double* out, int32_t p, int32_t n) noexcept;
  void Convolve() noexcept;
  void MultiplyByKernel() noexcept;
  bool SetUpFloat() noexcept;
  void ConvolveFloat() noexcept;
  // ClearTo's work in either precision: the last block's `held` samples, the frame up to `fill`
  // and the outputs from `fill` on.
  template <typename Sample>
  void ClearUnwritten(Sample* frame, Sample* past, Sample* out, int32_t fill, int32_t held) const noexcept;
  bool SetUpDirect() noexcept;
  void RestartLines() noexcept;
  // Keeps the lines' last lineHistory samples at their start when n more would not fit.
  void MakeRoomInLines(int32_t n) noexcept;
  int32_t ProcessDirect(const double* input, double* output, int32_t count) noexcept;
  // One chunk (count fits the rows): returns the outputs written.
  int32_t DoubleDirect(const double* input, double* output, int32_t count) noexcept;
  int32_t HalveDirect(const double* input, double* output, int32_t count) noexcept;
};

using ResampleStageHolder = OwningHolder<CResampleStage>;
