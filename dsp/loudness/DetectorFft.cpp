/*
 * Runs a forward transform in place as passes of butterflies on ever smaller blocks, then puts the
 * bit-reversed result in natural order, with one 1024-point twiddle table serving the three sizes.
 */
#include "dsp/loudness/DetectorFft.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "platform/os/Once.h"

namespace {
constexpr int kMaxSize = 1024;

// cos and sin of -2 pi k / 1024; a stage of size m steps through them with stride 1024 / m.
struct Twiddles {
  float cosine[kMaxSize / 2];
  float sine[kMaxSize / 2];
};
Twiddles gTwiddles;
platform::OnceInit gTwiddlesOnce;

void BuildTwiddles() {
  for (int k = 0; k < kMaxSize / 2; ++k) {
    const double a = -2.0 * std::numbers::pi * k / kMaxSize;
    gTwiddles.cosine[k] = static_cast<float>(std::cos(a));
    gTwiddles.sine[k] = static_cast<float>(std::sin(a));
  }
}
}  // namespace

void DetectorFftPrepare() noexcept { gTwiddlesOnce.Run(BuildTwiddles); }

int DetectorFft(float* re, float* im, int n) noexcept {
  if (n != 256 && n != 512 && n != 1024) return -1;
  DetectorFftPrepare();
  for (int m = n; m >= 2; m >>= 1) {
    const int half = m / 2;
    // For m = 256 the stride is 4, so j = 1 reads entry 4, whose angle is -2 pi / 256.
    const int stride = kMaxSize / m;
    for (int start = 0; start < n; start += m) {
      for (int j = 0; j < half; ++j) {
        const int a = start + j, b = a + half;
        const float wr = gTwiddles.cosine[j * stride], wi = gTwiddles.sine[j * stride];
        const float dr = re[a] - re[b], di = im[a] - im[b];
        re[a] += re[b];
        im[a] += im[b];
        re[b] = dr * wr - di * wi;
        im[b] = dr * wi + di * wr;
      }
    }
  }
  // j counts in bit-reversed order: for n = 256 it runs 128, 64, 192 as i runs 1, 2, 3. Swapping
  // only when i < j exchanges each pair once; without the test a second swap would undo the first.
  for (int i = 1, j = 0; i < n; ++i) {
    int bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
  }
  return 0;
}
