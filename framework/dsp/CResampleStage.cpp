#include "framework/dsp/CResampleStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <utility>

#include "framework/dsp/ComplexMultiply.h"
#include "framework/dsp/PackedRealDft.h"
#include "framework/dsp/RealDftSetup.h"

CResampleStage::CResampleStage(CResampleKernel* k, int32_t m, double phase) noexcept
    : kernel(k), mode(m) {
  if (!kernel) return;
  upShift = mode == kUp ? 1 : 0;
  blockLength = kernel->BlockLength();
  const double position = (upShift + 1) * phase + kernel->fractionalDelay;
  latency = kernel->kernelDelay + blockLength + int32_t(position);
  fractionalPhase = position - std::trunc(position);
  if (mode == kDown) fractionalPhase *= 0.5;
  keptParity = latency & 1;
  tables = AcquireRealDftSetup(kernel->order + 1);
  if (!tables) return;
  if (mode != kSameRate && !(halfTables = AcquireRealDftSetup(kernel->order))) return;
  const int32_t half = blockLength / 2;
  if (mode == kDown && keptParity) {
    oddTurns = new (std::nothrow) double[size_t(blockLength)];
    if (!oddTurns) return;
    for (int32_t i = 0; i < half; ++i) {
      oddTurns[2 * i] = std::cos(std::numbers::pi * i / blockLength);
      oddTurns[2 * i + 1] = std::sin(std::numbers::pi * i / blockLength);
    }
  }
  history = new (std::nothrow) double[size_t(upShift ? half : blockLength)]();
  finished = new (std::nothrow) double[2 * size_t(blockLength)]();
  double* frame = new (std::nothrow) double[2 * size_t(blockLength)]();
  if (history && finished && frame) current = frame;
  else delete[] frame;
  Clear();
}

CResampleStage::~CResampleStage() {
  ReleaseSharedResampleKernel(kernel);
  delete[] current;
  delete[] finished;
  delete[] history;
  delete[] oddTurns;
  ReleaseRealDftSetup(tables);
  ReleaseRealDftSetup(halfTables);
}

void CResampleStage::Clear() noexcept {
  if (history) std::fill(history, history + (blockLength >> upShift), 0.0);
  freeSpace = blockLength;
  toSkip = latency;
}

void CResampleStage::ClearTo(Position at) noexcept {
  if (!Ready()) return;
  std::fill(history, history + (blockLength >> upShift), 0.0);
  std::fill(current, current + 2 * blockLength, 0.0);
  std::fill(finished, finished + 2 * blockLength, 0.0);
  freeSpace = at.freeSpace;
  toSkip = at.toSkip;
}

void CResampleStage::PushInput(const double* input, int32_t p, int32_t n) noexcept {
  if (upShift) {
    // The stuffed zeros are never stored; the gain of two makes up for their share of the power.
    double* to = current + (p >> 1);
    for (int32_t j = 0; j < n >> 1; ++j) to[j] = 2 * input[j];
    return;
  }
  std::memcpy(current + p, input, sizeof(double) * size_t(n));
}

void CResampleStage::MultiplyByKernel() noexcept {
  const int32_t last = 2 * blockLength - 2;
  const double* k = kernel->spectrum;
  current[0] *= k[0];  // DC and Nyquist are real
  current[1] *= k[1];
  ComplexMultiply(current + 2, current + 2, k + 2, blockLength - 2);
  const double re = current[last] * k[last] - current[last + 1] * k[last + 1];
  current[last + 1] = current[last] * k[last + 1] + current[last + 1] * k[last];
  current[last] = re;
}

void CResampleStage::Convolve() noexcept {
  const int32_t L = blockLength;
  if (upShift) {
    // The frame's L points (this block's samples, then the last block's) in L; the 2L spectrum
    // of the stuffed frame repeats their bins: bin k of 2L is bin k mod L, conjugated above L / 2.
    const int32_t half = L / 2;
    std::memcpy(current + half, history, sizeof(double) * size_t(half));
    std::memcpy(history, current, sizeof(double) * size_t(half));
    PackedRealDft(L, 1, current, halfTables->ip, halfTables->w);
    for (int32_t b = half + 1; b < L; ++b) {
      current[2 * b] = current[2 * (L - b)];
      current[2 * b + 1] = -current[2 * (L - b) + 1];
    }
    current[L] = current[1];
    current[L + 1] = 0;
    current[1] = current[0];
  } else {
    std::memcpy(current + L, history, sizeof(double) * size_t(L));
    std::memcpy(history, current, sizeof(double) * size_t(L));
    PackedRealDft(2 * L, 1, current, tables->ip, tables->w);
  }
  MultiplyByKernel();
  if (mode != kDown) {
    PackedRealDft(2 * L, -1, current, tables->ip, tables->w);
    std::swap(current, finished);
    return;
  }
  // The kept outputs y[2m + parity] are the L-point inverse of the bins folded onto their
  // alias above L: Y[k] + Y[k + L], or for the odd ones (Y[k] - Y[k + L]) turned back by half a
  // sample; Y[k + L] is the conjugate of Y[L - k]. Bin k and L - k are folded in place.
  const int32_t half = L / 2;
  if (!keptParity) {
    const double dc = current[0], top = current[1];
    current[0] = dc + top;
    current[1] = 2 * current[L];
    for (int32_t b = 1; b < half; ++b) {
      current[2 * b] += current[2 * (L - b)];
      current[2 * b + 1] -= current[2 * (L - b) + 1];
    }
  } else {
    const double dc = current[0], top = current[1];
    current[0] = dc - top;
    current[1] = 2 * current[L + 1];
    for (int32_t b = 1; b < half; ++b) {
      const double re = current[2 * b] - current[2 * (L - b)];
      const double im = current[2 * b + 1] + current[2 * (L - b) + 1];
      const double c = oddTurns[2 * b], s = oddTurns[2 * b + 1];
      current[2 * b] = re * c + im * s;
      current[2 * b + 1] = im * c - re * s;
    }
  }
  PackedRealDft(L, -1, current, halfTables->ip, halfTables->w);
  std::swap(current, finished);
}

int32_t CResampleStage::Emit(double* out, int32_t p, int32_t n) noexcept {
  const int32_t skipped = std::min(toSkip, n);
  toSkip -= skipped;
  p += skipped;
  n -= skipped;
  if (mode != kDown) {
    std::memcpy(out, finished + p, sizeof(double) * size_t(n));
    return n;
  }
  // Position q of the kept parity is finished[q / 2].
  const int32_t first = p + ((p ^ keptParity) & 1);
  const int32_t kept = first < p + n ? (p + n - first + 1) / 2 : 0;
  std::memcpy(out, finished + first / 2, sizeof(double) * size_t(kept));
  return kept;
}

int32_t CResampleStage::Process(const double* input, double* output, int32_t count) noexcept {
  int32_t n = count << upShift;
  int32_t produced = 0;
  while (n > 0) {
    const int32_t fill = blockLength - freeSpace;
    const int32_t m = std::min(n, freeSpace);
    PushInput(input, fill, m);
    produced += Emit(output + produced, fill, m);
    n -= m;
    freeSpace -= m;
    if (freeSpace > 0) break;
    Convolve();
    input += m >> upShift;
    freeSpace = blockLength;
  }
  return produced;
}
