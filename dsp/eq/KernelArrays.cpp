#include "dsp/eq/KernelArrays.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "framework/dsp/ComplexFft.h"
#include "framework/dsp/Windows.h"

void RotateArrayCircular(double* a, int n, int shift) noexcept {
  if (n < 2) return;
  const int k = ((shift % n) + n) % n;
  if (k == 0) return;
  std::rotate(a, a + (n - k), a + n);
}

bool MakeLinearPhaseKernel(double* kernel, int n) noexcept {
  if (n < 1 || n > kFftMaxSize) return false;
  int p = 2;
  while (p < n) p *= 2;
  std::unique_ptr<double[]> buffer(new (std::nothrow) double[2 * size_t(p)]());
  if (!buffer) return false;
  double* c = buffer.get();
  for (int i = 0; i < n; ++i) c[2 * i] = kernel[i];
  FftInitTables();
  FftComplexTransform(c, p, 0);
  // The transform's own order does not matter here: every position becomes its magnitude, and
  // the inverse (unscaled, hence the 1 / p) takes that order back.
  for (int i = 0; i < p; ++i) {
    c[2 * i] = std::hypot(c[2 * i], c[2 * i + 1]) / p;
    c[2 * i + 1] = 0;
  }
  FftComplexTransform(c, p, 1);
  // The zero-phase kernel is even about index 0 of its p points; its n points around that
  // centre go to n / 2 and its neighbours. Reading from the middle of the p points instead
  // would miss the centre whenever p is larger than n.
  for (int i = 0; i < n; ++i) kernel[i] = c[2 * ((i - n / 2 + p) % p)];
  // An even length leaves the first point without a partner past the end: kept, it would be an
  // echo before the centre alone wherever the response still rings half a kernel away.
  if (n % 2 == 0) kernel[0] = 0.0;
  return true;
}

void ApplyKernelWindow(double* kernel, int n, int kind) noexcept {
  double* const kernels[1] = {kernel};
  ApplyKernelWindow(kernels, 1, n, kind);
}

void ApplyKernelWindow(double* const* kernels, int count, int n, int kind) noexcept {
  if (n < 1 || kind < 0 || kind > 2) return;
  // The window's cosines cost more than the products: one window serves every kernel.
  const std::unique_ptr<double[]> w(kind == 0 ? MakeWindow(2 * n, 11, 0) : MakeWindow(n, 7, 0));
  if (!w) return;
  for (int k = 0; k < count; ++k) {
    double* kernel = kernels[k];
    switch (kind) {
      case 0:
        for (int i = 0; i < n; ++i) kernel[i] *= w[n + i];
        break;
      case 1:
        for (int i = 0; i < n; ++i) kernel[i] *= w[i];
        break;
      default: {
        const int h = n / 2;
        for (int i = 0; i < h; ++i) {
          kernel[i] *= w[h + i];
          kernel[h + i] *= w[i];
        }
      }
    }
  }
}

void ResampleMagnitudeLinear(const double* src, int srcCount, double x, double* dst, int dstCount, double y) noexcept {
  if (dstCount <= 0) return;
  if (srcCount == dstCount) {
    std::copy(src, src + srcCount, dst);
    return;
  }
  const double step = x / y;
  double position = 0;
  int i = 0;
  if (step > 0 && std::isfinite(step))
    for (; i < dstCount && position < srcCount; ++i, position += step) {
      const int j = int(position);
      const double f = position - j;
      dst[i] = step * ((1 - f) * src[j] + (j + 1 < srcCount ? f * src[j + 1] : 0.0));
    }
  std::fill(dst + i, dst + dstCount, 0.0);
}
