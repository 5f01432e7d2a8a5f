#include "framework/dsp/CResampleStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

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
  tables = AcquireRealDftSetup(kernel->order + 1);
  if (!tables) return;
  history = new (std::nothrow) double[blockLength]();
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
  ReleaseRealDftSetup(tables);
}

void CResampleStage::Clear() noexcept {
  if (history) std::fill(history, history + blockLength, 0.0);
  freeSpace = blockLength;
  toSkip = latency;
  decimationPhase = 0;
}

void CResampleStage::ClearTo(Position at) noexcept {
  if (!Ready()) return;
  std::fill(history, history + blockLength, 0.0);
  std::fill(current, current + 2 * blockLength, 0.0);
  std::fill(finished, finished + 2 * blockLength, 0.0);
  freeSpace = at.freeSpace;
  toSkip = at.toSkip;
  decimationPhase = at.decimationPhase;
}

void CResampleStage::PushInput(const double* input, int32_t p, int32_t n) noexcept {
  double* back = current + blockLength;
  if (upShift) {
    for (int32_t j = 0; j < n; j += 2) {
      const double x = 2 * input[j >> 1];
      back[p + j] = history[p + j];
      back[p + j + 1] = history[p + j + 1];
      history[p + j] = current[p + j] = x;
      history[p + j + 1] = current[p + j + 1] = 0;
    }
    return;
  }
  for (int32_t j = 0; j < n; ++j) {
    back[p + j] = history[p + j];
    history[p + j] = current[p + j] = input[j];
  }
}

void CResampleStage::Convolve() noexcept {
  const int32_t n = 2 * blockLength;
  PackedRealDft(n, 1, current, tables->ip, tables->w);
  const double* k = kernel->spectrum;
  current[0] *= k[0];  // DC and Nyquist are real
  current[1] *= k[1];
  for (int32_t i = 2; i < n; i += 2) {
    const double re = current[i] * k[i] - current[i + 1] * k[i + 1];
    const double im = current[i] * k[i + 1] + current[i + 1] * k[i];
    current[i] = re;
    current[i + 1] = im;
  }
  PackedRealDft(n, -1, current, tables->ip, tables->w);
  std::swap(current, finished);
}

int32_t CResampleStage::Process(const double* input, double*& output, int32_t count) noexcept {
  int32_t n = count << upShift;
  int32_t produced = 0;
  double* out = output;
  while (n > 0) {
    const int32_t fill = blockLength - freeSpace;
    const int32_t m = std::min(n, freeSpace);
    PushInput(input, fill, m);
    std::memcpy(out + produced, finished + fill, sizeof(double) * size_t(m));
    produced += m;
    n -= m;
    freeSpace -= m;
    if (freeSpace > 0) break;
    Convolve();
    input += m >> upShift;
    freeSpace = blockLength;
  }
  if (toSkip > 0) {
    const int32_t dropped = std::min(toSkip, produced);
    toSkip -= dropped;
    produced -= dropped;
    output += dropped;
    out = output;
  }
  if (mode == kDown) {
    const int32_t kept = (produced - decimationPhase + 1) / 2;
    for (int32_t i = 0; i < kept; ++i) out[i] = out[decimationPhase + 2 * i];
    decimationPhase = (decimationPhase + produced) & 1;
    return kept;
  }
  return produced;
}
