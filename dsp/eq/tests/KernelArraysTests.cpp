#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/eq/KernelArrays.h"
#include "framework/dsp/CBiquad.h"

namespace {

using Vec = std::vector<double>;

// Magnitude in dB of the kernel's frequency response at f (of rate fs).
double ResponseDb(const Vec& h, double f, double fs) {
  std::complex<double> sum = 0;
  for (size_t i = 0; i < h.size(); ++i) sum += h[i] * std::polar(1.0, -2 * std::numbers::pi * f / fs * double(i));
  return 20 * std::log10(std::abs(sum));
}

// The impulse response of an equaliser band: a boost and a cut around 1 kHz, decayed long
// before n / 2 samples.
Vec BandKernel(int n) {
  CBiquad boost, cut;
  boost.Design(CBiquad::kPeak, 1000, 9, 1.2, 48000);
  cut.Design(CBiquad::kHighShelf, 6000, -6, 0.7, 48000);
  Vec h(n);
  for (int i = 0; i < n; ++i) h[i] = cut.ProcessSample(boost.ProcessSample(i == 0 ? 1.0 : 0.0));
  return h;
}

// A narrow bell at 100 Hz whose ringing outlasts the kernels it is cut to.
Vec RingingKernel(int n) {
  CBiquad bell;
  bell.Design(CBiquad::kPeak, 100, 12, 20, 48000);
  Vec h(n);
  for (int i = 0; i < n; ++i) h[i] = bell.ProcessSample(i == 0 ? 1.0 : 0.0);
  return h;
}

TEST(RotateArrayCircular, MovesElementsTowardsTheEndByAnyShift) {
  const struct {
    int shift;
    Vec expected;
  } rows[] = {{-1, {2, 3, 1}}, {3, {1, 2, 3}}, {0, {1, 2, 3}}, {1, {3, 1, 2}}, {-4, {2, 3, 1}}, {7, {3, 1, 2}}};
  for (const auto& row : rows) {
    Vec a = {1, 2, 3};
    RotateArrayCircular(a.data(), 3, row.shift);
    EXPECT_EQ(a, row.expected) << row.shift;
  }
  Vec one = {5};
  RotateArrayCircular(one.data(), 1, 3);
  EXPECT_EQ(one, Vec{5});
}

TEST(MakeLinearPhaseKernel, IsSymmetricAboutTheMiddleAndKeepsTheMagnitude) {
  // Lengths that are not powers of two transform at the next one; the centre must still be found.
  // An even length's first point has no partner past the end: it must be silent, also where the
  // response still rings at the kernel's end.
  for (int n : {2048, 1000, 4097}) {
    for (bool ringing : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << (ringing ? " ringing" : ""));
      const Vec original = ringing ? RingingKernel(n) : BandKernel(n);
      Vec h = original;
      ASSERT_TRUE(MakeLinearPhaseKernel(h.data(), n));
      int peak = 0;
      for (int i = 0; i < n; ++i)
        if (std::fabs(h[i]) > std::fabs(h[peak])) peak = i;
      EXPECT_EQ(peak, n / 2);
      for (int k = 1; k <= n / 2; ++k) ASSERT_NEAR(n / 2 + k < n ? h[n / 2 + k] : 0.0, h[n / 2 - k], 1e-12) << k;
      if (ringing) continue;
      for (double f = 20; f < 20000; f *= 1.25)
        ASSERT_NEAR(ResponseDb(h, f, 48000), ResponseDb(original, f, 48000), 0.01) << f;
    }
  }
}

TEST(MakeLinearPhaseKernel, UnitImpulsePeaksInTheMiddleAndBadLengthsAreRefused) {
  Vec h(8, 0.0);
  h[0] = 1;
  ASSERT_TRUE(MakeLinearPhaseKernel(h.data(), 8));
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(h[i], i == 4 ? 1.0 : 0.0, 1e-15) << i;
  Vec single = {-0.5};
  ASSERT_TRUE(MakeLinearPhaseKernel(single.data(), 1));
  EXPECT_DOUBLE_EQ(single[0], 0.5);
  Vec untouched = {1, 2};
  EXPECT_FALSE(MakeLinearPhaseKernel(untouched.data(), 0));
  EXPECT_FALSE(MakeLinearPhaseKernel(untouched.data(), (1 << 19) + 1));
  EXPECT_EQ(untouched, (Vec{1, 2}));
}

TEST(ApplyKernelWindow, ScalesByTheChosenWindowShape) {
  constexpr int n = 64;
  const auto hann = [](int i, int count) { return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (count - 1)); };
  {
    Vec k(n, 1.0);
    ApplyKernelWindow(k.data(), n, 0);
    const double first = std::pow(hann(n, 2 * n), 2);
    EXPECT_NEAR(k[0], first, 1e-12);
    EXPECT_GT(k[0], 0.999);
    EXPECT_NEAR(k[n - 1], 0.0, 1e-12);
    for (int i = 1; i < n; ++i) EXPECT_LE(k[i], k[i - 1]);  // the falling half
  }
  {
    Vec k(n, 2.0);
    ApplyKernelWindow(k.data(), n, 1);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(k[i], 2 * hann(i, n), 1e-12);
  }
  {
    Vec k(n, 1.0);
    ApplyKernelWindow(k.data(), n, 2);
    for (int i = 0; i < n / 2; ++i) {
      EXPECT_NEAR(k[i], hann(n / 2 + i, n), 1e-12);
      EXPECT_NEAR(k[n / 2 + i], hann(i, n), 1e-12);
    }
    EXPECT_GT(k[0], 0.99);  // index 0 is where a kernel centred there peaks
  }
  for (int kind : {3, -1}) {
    Vec k(n, 1.0);
    ApplyKernelWindow(k.data(), n, kind);
    EXPECT_EQ(k, Vec(n, 1.0));
  }
}

TEST(ApplyKernelWindow, SeveralKernelsTakeTheWindowEachWouldAlone) {
  constexpr int n = 96;
  for (int kind : {0, 1, 2}) {
    Vec a(n), b(n), c(n);
    for (int i = 0; i < n; ++i) {
      a[size_t(i)] = std::sin(0.3 * i);
      b[size_t(i)] = 1.0 / (1 + i);
      c[size_t(i)] = i % 3 - 1.0;
    }
    Vec alone[3] = {a, b, c};
    for (Vec& k : alone) ApplyKernelWindow(k.data(), n, kind);
    double* const together[3] = {a.data(), b.data(), c.data()};
    ApplyKernelWindow(together, 3, n, kind);
    EXPECT_EQ(a, alone[0]) << "kind " << kind;
    EXPECT_EQ(b, alone[1]) << "kind " << kind;
    EXPECT_EQ(c, alone[2]) << "kind " << kind;
  }
}

TEST(ResampleMagnitudeLinear, CopiesEqualCountsAndInterpolatesOthers) {
  const Vec src = {1, 2, 3, 4};
  Vec dst(4, -1);
  ResampleMagnitudeLinear(src.data(), 4, 48000, dst.data(), 4, 44100);
  EXPECT_EQ(dst, src);

  // Half the step: midpoints between the source points, scaled by the ratio 0.5; positions past
  // the last point interpolate towards nothing, and those past the end are 0.
  Vec fine(10, -1);
  ResampleMagnitudeLinear(src.data(), 4, 1, fine.data(), 10, 2);
  EXPECT_EQ(fine, (Vec{0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 1.0, 0, 0}));
  Vec coarse(3, -1);
  ResampleMagnitudeLinear(src.data(), 4, 2, coarse.data(), 3, 1);
  EXPECT_EQ(coarse, (Vec{2, 6, 0}));
  for (double y : {0.0, -1.0, std::nan("")}) {
    Vec silent(3, -1);
    ResampleMagnitudeLinear(src.data(), 4, 1, silent.data(), 3, y);
    EXPECT_EQ(silent, Vec(3, 0.0)) << y;
  }
}

}  // namespace
