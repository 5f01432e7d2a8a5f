#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/FloatRealDft.h"
#include "framework/dsp/PackedRealDft.h"
#include "framework/dsp/tests/DftReference.h"

namespace {

using dftref::Complex;

// A random signal held exactly in floats, so that the references transform the same values.
std::vector<double> FloatSignal(int n, unsigned seed) {
  std::vector<double> x = dftref::RandomSignal(static_cast<size_t>(n), seed);
  for (double& v : x) v = static_cast<float>(v);
  return x;
}

std::vector<float> Floats(const std::vector<double>& x) { return std::vector<float>(x.begin(), x.end()); }

Complex Bin(const std::vector<float>& spectrum, int k) {
  const int m = static_cast<int>(spectrum.size()) / 2;
  if (k == 0) return spectrum[0];
  if (k == m) return spectrum[m];
  return {spectrum[k], spectrum[m + k]};
}

// The error of a spectrum of x against reference bins, as a fraction of the L2 norm of x (the
// RMS of its bins): an input of n samples at full scale gives bins of about that size.
double SpectrumError(const std::vector<float>& spectrum, const std::vector<Complex>& reference, double norm) {
  double worst = 0.0;
  for (int k = 0; k <= static_cast<int>(spectrum.size()) / 2; ++k)
    worst = std::max(worst, std::abs(Bin(spectrum, k) - reference[k]));
  return worst / norm;
}

double Norm(const std::vector<double>& x) {
  double sum = 0.0;
  for (double v : x) sum += v * v;
  return std::sqrt(sum);
}

// Float rounding of about 2^-24 per pass over log2(n) passes: the worst bin, growing with the size,
// measured 8.1e-7 of the norm at 2^20 points (plain form; 6.6e-7 with the eight-lane radix-8
// passes); the bound leaves room for another instruction mix.
constexpr double kSpectrumBound = 1.5e-6;

TEST(FloatRealDft, MatchesTheDefiningSumsAtSmallSizes) {
  for (int n : dftref::PowersOfTwo(2, 128)) {
    const std::vector<double> x = FloatSignal(n, n);
    const std::vector<Complex> bins = dftref::Dft(std::vector<Complex>(x.begin(), x.end()), -1);
    const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
    ASSERT_NE(dft, nullptr);
    const std::vector<float> input = Floats(x);
    std::vector<float> spectrum(n), scratch(n);
    dft->Forward(input.data(), spectrum.data(), scratch.data());
    EXPECT_LT(SpectrumError(spectrum, bins, Norm(x)), kSpectrumBound) << n;
  }
}

// Every size against the double transform, there and back.
TEST(FloatRealDft, MatchesTheDoubleTransformAndInvertsAtEverySize) {
  for (int order = 1; (1 << order) <= CFloatRealDft::kMaxSize; ++order) {
    const int n = 1 << order;
    const std::vector<double> x = FloatSignal(n, 3 * n + 1);
    std::vector<double> packed = x;
    // Tables of its own, so that the process-wide pool stays as its own tests expect it.
    std::vector<int> ip(3 + static_cast<int>(std::sqrt(n / 2.0)), 0);
    std::vector<double> w(n / 2 + 1, 0.0);
    PackedRealDft(n, 1, packed.data(), ip.data(), w.data());
    // The packed double bins are R[k] + i I[k] of the plus-sine sums: X[k] = R[k] - i I[k].
    std::vector<Complex> bins(n / 2 + 1);
    bins[0] = packed[0];
    bins[n / 2] = packed[1];
    for (int k = 1; k < n / 2; ++k) bins[k] = {packed[2 * k], -packed[2 * k + 1]};

    const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
    ASSERT_NE(dft, nullptr);
    ASSERT_EQ(dft->Size(), n);
    const std::vector<float> input = Floats(x);
    std::vector<float> spectrum(n), scratch(n), back(n);
    dft->Forward(input.data(), spectrum.data(), scratch.data());
    const double norm = Norm(x);
    const double spectrumError = SpectrumError(spectrum, bins, norm);
    EXPECT_LT(spectrumError, kSpectrumBound) << n;
    dft->Inverse(spectrum.data(), back.data(), scratch.data());
    double signalError = 0.0;
    for (int j = 0; j < n; ++j) signalError = std::max(signalError, std::fabs(back[j] / n - x[j]));
    EXPECT_LT(signalError, 1.5e-6) << n;  // of a full-scale sample; measured 7.2e-7 at most
  }
}

// A block padded with zeros, which the transform neither reads nor adds: the same spectrum as
// the whole padded array's (up to the sign of a zero), whatever the memory past the block holds.
// Every size to 2^17: past it the plan only repeats its passes.
TEST(FloatRealDft, AZeroPaddedBlockTransformsAsThePaddedArrayAtEverySize) {
  for (int order = 1; order <= 17; ++order) {
    const int n = 1 << order;
    const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
    ASSERT_NE(dft, nullptr);
    std::vector<float> padded = Floats(FloatSignal(n, 5 * n + 2));
    std::fill(padded.begin() + n / 2, padded.end(), 0.0f);
    std::vector<float> block = padded;
    std::fill(block.begin() + n / 2, block.end(), std::numeric_limits<float>::quiet_NaN());
    std::vector<float> expected(n), spectrum(n), scratch(n);
    dft->Forward(padded.data(), expected.data(), scratch.data());
    dft->ForwardZeroPadded(block.data(), spectrum.data(), scratch.data());
    int differing = 0;
    for (int k = 0; k < n; ++k) differing += spectrum[k] == expected[k] ? 0 : 1;
    EXPECT_EQ(differing, 0) << n;
  }
}

// The overlap-add form at every size to 2^17: the bits of the inverse's first half added to the
// tail in double, and of its second half as the new tail; with no output, the tail alone.
TEST(FloatRealDft, AnOverlapAddInverseGivesTheInversesSamplesAddedToTheTail) {
  for (int order = 1; order <= 17; ++order) {
    const int n = 1 << order, h = n / 2;
    const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
    ASSERT_NE(dft, nullptr);
    const std::vector<float> spectrum = Floats(FloatSignal(n, 7 * n + 3));
    const std::vector<float> oldTail = Floats(FloatSignal(h, 9 * n + 4));
    std::vector<float> x(n), work(n), scratch(n);
    dft->Inverse(spectrum.data(), x.data(), scratch.data());
    for (const bool withOutput : {true, false}) {
      std::vector<float> tail = oldTail;
      std::vector<double> out(h, -7.0);
      dft->InverseOverlapAdd(spectrum.data(), tail.data(), withOutput ? out.data() : nullptr, work.data(),
                             scratch.data());
      int differing = 0;
      for (int j = 0; j < h; ++j) {
        const double expected = withOutput ? double(x[j]) + double(oldTail[j]) : -7.0;
        differing += out[j] == expected && tail[j] == x[h + j] ? 0 : 1;
      }
      EXPECT_EQ(differing, 0) << n << (withOutput ? "" : " without output");
    }
  }
}

// The overlap-add of a product at every size to 2^17: the bits of Multiply followed by the
// overlap-add inverse, also where the product is never stored; the end bins' product once as
// negative zeros, which Multiply stores as +0.
TEST(FloatRealDft, AnOverlapAddOfAProductGivesTheBitsOfTheStoredProductsInverse) {
  for (int order = 1; order <= 17; ++order) {
    const int n = 1 << order, h = n / 2;
    const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
    ASSERT_NE(dft, nullptr);
    std::vector<float> a = Floats(FloatSignal(n, 5 * n + 1));
    const std::vector<float> b = Floats(FloatSignal(n, 3 * n + 2));
    const std::vector<float> oldTail = Floats(FloatSignal(h, 9 * n + 4));
    for (const bool zeroEnds : {false, true}) {
      if (zeroEnds) a[0] = a[h] = -0.0f;
      std::vector<float> product(n), work(n), scratch(n), expectedTail = oldTail;
      std::vector<double> expected(h, -7.0);
      CFloatRealDft::Multiply(product.data(), a.data(), b.data(), n);
      dft->InverseOverlapAdd(product.data(), expectedTail.data(), expected.data(), work.data(), scratch.data());
      for (const bool withOutput : {true, false}) {
        std::vector<float> tail = oldTail;
        std::vector<double> out(h, -7.0);
        dft->InverseOverlapAddOfProduct(a.data(), b.data(), product.data(), tail.data(),
                                        withOutput ? out.data() : nullptr, work.data(), scratch.data());
        int differing = 0;
        for (int j = 0; j < h; ++j) {
          const bool same = std::signbit(tail[j]) == std::signbit(expectedTail[j]) && tail[j] == expectedTail[j];
          const double wanted = withOutput ? expected[j] : -7.0;
          differing += same && out[j] == wanted && std::signbit(out[j]) == std::signbit(wanted) ? 0 : 1;
        }
        EXPECT_EQ(differing, 0) << n << (zeroEnds ? " zero ends" : "") << (withOutput ? "" : " without output");
      }
    }
  }
}

TEST(FloatRealDft, RefusesSizesItDoesNotHave) {
  for (int n : {0, 1, 3, 48, CFloatRealDft::kMaxSize * 2, -8}) EXPECT_EQ(CFloatRealDft::OfSize(n), nullptr) << n;
  EXPECT_EQ(CFloatRealDft::OfSize(256), CFloatRealDft::OfSize(256));
}

// Products of spectra are circular convolutions: the end bins X[0] and X[n/2], packed together,
// must multiply as the real values they are.
TEST(FloatRealDft, ProductsOfSpectraGiveCircularConvolution) {
  for (int n : {8, 16, 64, 4096}) {
    const std::vector<double> x = FloatSignal(n, 11), h = FloatSignal(n, 12);
    std::vector<double> expected(n, 0.0);
    for (int t = 0; t < n; ++t)
      for (int k = 0; k < n; ++k) expected[t] += h[k] * x[(t - k + n) % n];
    const CFloatRealDft* dft = CFloatRealDft::OfSize(n);
    const std::vector<float> xf = Floats(x), hf = Floats(h);
    std::vector<float> sx(n), sh(n), product(n), scratch(n), y(n);
    dft->Forward(xf.data(), sx.data(), scratch.data());
    dft->Forward(hf.data(), sh.data(), scratch.data());
    CFloatRealDft::Multiply(product.data(), sx.data(), sh.data(), n);
    CFloatRealDft::MultiplyAdd(product.data(), sx.data(), sh.data(), n);  // twice the product
    dft->Inverse(product.data(), y.data(), scratch.data());
    double worst = 0.0, peak = 0.0;
    for (int t = 0; t < n; ++t) {
      worst = std::max(worst, std::fabs(y[t] / (2.0 * n) - expected[t]));
      peak = std::max(peak, std::fabs(expected[t]));
    }
    EXPECT_LT(worst / peak, 1e-6) << n;
  }
}

// Every kind of sample at every position of a vector and of the plain tail: what is not finite or
// below 2^-54 becomes 0, and only what is left above 1e-12 makes a block audible.
TEST(FloatRealDft, ConvertsDoublesFlushingWhatCannotBeTransformed) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double in;
    float out;
    bool audible;
  };
  const Case cases[] = {{0.5, 0.5f, true},       {-0.25, -0.25f, true},      {1e-12, 1e-12f, false},
                        {-2e-12, -2e-12f, true}, {0x1p-54, 0x1p-54f, false}, {0x1p-55, 0.0f, false},
                        {4.9e-324, 0.0f, false}, {inf, 0.0f, false},         {-inf, 0.0f, false},
                        {nan, 0.0f, false},      {0.0, 0.0f, false},         {1.0 / 3.0, 1.0f / 3.0f, true}};
  for (int n : {1, 7, 8, 13, 32}) {
    for (int at = 0; at < n; ++at) {
      for (const Case& c : cases) {
        std::vector<double> in(n, 0.0);
        in[at] = c.in;
        std::vector<float> out(n, 9.0f);
        EXPECT_EQ(CFloatRealDft::FromDoubles(in.data(), out.data(), n), c.audible)
            << c.in << " at " << at << " of " << n;
        for (int k = 0; k < n; ++k) EXPECT_EQ(out[k], k == at ? c.out : 0.0f) << c.in << " at " << at << " of " << n;
      }
    }
    // And back, with and without a signal added.
    std::vector<float> x(n);
    std::vector<double> add(n), sum(n), plain(n);
    for (int k = 0; k < n; ++k) {
      x[k] = 1.0f / static_cast<float>(k + 3);
      add[k] = 1.0 / (k + 7);
    }
    CFloatRealDft::ToDoubles(x.data(), add.data(), sum.data(), n);
    CFloatRealDft::ToDoubles(x.data(), nullptr, plain.data(), n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(sum[k], static_cast<double>(x[k]) + add[k]) << k;
      EXPECT_EQ(plain[k], static_cast<double>(x[k])) << k;
    }
    // A float addend sums as the same value held in a double does.
    std::vector<float> floatAdd(n);
    std::vector<double> heldAdd(n), floatSum(n);
    for (int k = 0; k < n; ++k) heldAdd[k] = floatAdd[k] = 1.0f / static_cast<float>(k + 5);
    CFloatRealDft::SumToDoubles(x.data(), floatAdd.data(), floatSum.data(), n);
    CFloatRealDft::ToDoubles(x.data(), heldAdd.data(), heldAdd.data(), n);
    EXPECT_EQ(floatSum, heldAdd) << n;
    CFloatRealDft::ToDoubles(x.data(), add.data(), add.data(), n);  // in place
    EXPECT_EQ(add, sum) << n;
  }
}

}  // namespace
