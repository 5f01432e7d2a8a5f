#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/PackedRealDft.h"
#include "framework/dsp/RealDftSetup.h"
#include "framework/dsp/tests/DftReference.h"

namespace {

using dftref::Complex;

struct TableSet {
  // For n = 1024 this gives 25 ints and 513 doubles. The zeros matter: ip[0] and ip[1] hold the
  // sizes of the tables built so far, and 0 makes the first transform build them.
  explicit TableSet(int n) : ip(3 + static_cast<int>(std::sqrt(n / 2.0)), 0), w(n / 2 + 1, 0.0) {}
  std::vector<int> ip;
  std::vector<double> w;
};

// Reverses the low bits of value for a count that is a power of two: with count 8, 1 gives 4 and 6
// gives 3. A count of 1 gives 0.
int BitReverse(int value, int count) {
  int r = 0;
  for (int bit = 1; bit < count; bit <<= 1, value >>= 1) r = (r << 1) | (value & 1);
  return r;
}

TEST(PackedRealDft, TwoAndFourPoints) {
  TableSet t(4);
  double two[] = {3.0, 5.0};
  PackedRealDft(2, 1, two, t.ip.data(), t.w.data());
  EXPECT_EQ(two[0], 8.0);
  EXPECT_EQ(two[1], -2.0);
  PackedRealDft(2, -1, two, t.ip.data(), t.w.data());
  EXPECT_EQ(two[0], 3.0);  // n/2 = 1 times the input
  EXPECT_EQ(two[1], 5.0);

  TableSet u(4);
  double four[] = {1.0, 2.0, 4.0, 8.0};
  PackedRealDft(4, 1, four, u.ip.data(), u.w.data());
  EXPECT_EQ(four[0], 15.0);
  // The second entry is the bin at n/2, the sum with alternating signs, which is real like bin 0.
  EXPECT_EQ(four[1], 1 - 2 + 4 - 8.0);
  EXPECT_EQ(four[2], 1 - 4.0);
  EXPECT_EQ(four[3], 2 - 8.0);  // plus-sine: I[1] = x1 - x3
  PackedRealDft(4, -1, four, u.ip.data(), u.w.data());
  // The input times n/2 = 2.
  const double expected[] = {2.0, 4.0, 8.0, 16.0};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(four[i], expected[i]);
}

TEST(PackedRealDft, SinusoidsLandInTheirBins) {
  const int n = 512;
  TableSet t(n);
  // 255 is the last bin below n/2 = 256, which is packed differently.
  for (int m : {1, 3, 100, 255}) {
    std::vector<double> c(n), s(n);
    for (int j = 0; j < n; ++j) {
      c[j] = std::cos(2 * std::numbers::pi * m * j / n);
      s[j] = std::sin(2 * std::numbers::pi * m * j / n);
    }
    PackedRealDft(n, 1, c.data(), t.ip.data(), t.w.data());
    PackedRealDft(n, 1, s.data(), t.ip.data(), t.w.data());
    for (int i = 0; i < n; ++i) {
      // A cosine of 3 periods gives 256 at entry 6, and a sine of 3 periods gives +256 at entry 7,
      // positive because of the plus-sine sums.
      EXPECT_NEAR(c[i], i == 2 * m ? n / 2.0 : 0.0, 1e-11) << m << " " << i;
      EXPECT_NEAR(s[i], i == 2 * m + 1 ? n / 2.0 : 0.0, 1e-11) << m << " " << i;
    }
  }
}

TEST(PackedRealDft, MatchesTheDefiningSums) {
  for (int n = 2; n <= 4096; n *= 2) {
    TableSet t(n);
    const std::vector<double> x = dftref::RandomSignal(n, n);
    // The sign of +1 matches the plus-sine convention, so the imaginary parts compare without a
    // change of sign.
    const std::vector<Complex> bins = dftref::Dft(std::vector<Complex>(x.begin(), x.end()), 1);
    std::vector<double> a = x;
    PackedRealDft(n, 1, a.data(), t.ip.data(), t.w.data());
    // Entry 1 is compared with bin n/2, not with the imaginary part of bin 0. At n = 2 these two
    // are the whole spectrum.
    double worst = std::max(std::fabs(a[0] - bins[0].real()), std::fabs(a[1] - bins[n / 2].real()));
    for (int k = 1; k < n / 2; ++k)
      worst = std::max({worst, std::fabs(a[2 * k] - bins[k].real()), std::fabs(a[2 * k + 1] - bins[k].imag())});
    EXPECT_LT(worst, 1e-13 * n) << n;
  }
}

TEST(PackedRealDft, InverseScaledByTwoOverNReturnsTheInput) {
  for (int n = 2; n <= (1 << 20); n *= 2) {
    TableSet t(n);
    const std::vector<double> x = dftref::RandomSignal(n, 5 * n);
    std::vector<double> a = x;
    PackedRealDft(n, 1, a.data(), t.ip.data(), t.w.data());
    double energy = 0;  // Parseval over the packed bins
    // Bins 1 .. n/2 - 1 count twice, as each also stands for its mirror bin n - k; the two end
    // bins count once. The total is n times the energy in time.
    for (int k = 1; k < n / 2; ++k) energy += 2 * (a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1]);
    energy += a[0] * a[0] + (n > 1 ? a[1] * a[1] : 0);
    double timeEnergy = 0;
    for (double v : x) timeEnergy += v * v;
    EXPECT_NEAR(energy / (n * timeEnergy), 1.0, 1e-12) << n;
    PackedRealDft(n, -1, a.data(), t.ip.data(), t.w.data());
    double worst = 0;
    for (int i = 0; i < n; ++i) worst = std::max(worst, std::fabs(a[i] * 2.0 / n - x[i]));
    EXPECT_LT(worst, 1e-13 * std::log2(n) + 1e-15) << n;
  }
}

TEST(PackedRealDft, TablesAreBuiltOnceAndHoldTheQuarterCircle) {
  const int n = 1024;
  TableSet t(n);
  std::vector<double> a = dftref::RandomSignal(n, 1);
  PackedRealDft(n, 1, a.data(), t.ip.data(), t.w.data());
  // The twiddles fill w[0 .. 255] and the split table follows at w + 256.
  const int nw = n / 4, nc = n / 4;
  ASSERT_EQ(t.ip[0], nw);
  ASSERT_EQ(t.ip[1], nc);
  // Twiddle part: nw/2 values e^(i q pi / nw) in bit-reversed order of q.
  for (int p = 0; p < nw / 2; ++p) {
    // For p = 1 the reversed index is 64 of 128, so the angle is 64 pi / 256 = pi / 4 and both
    // values are 0.7071.
    const double angle = BitReverse(p, nw / 2) * std::numbers::pi / nw;
    EXPECT_NEAR(t.w[2 * p], std::cos(angle), 1e-15) << p;
    EXPECT_NEAR(t.w[2 * p + 1], std::sin(angle), 1e-15) << p;
  }
  // Split part: halved cosines from the front, halved sines from the back.
  const double* split = t.w.data() + nw;
  // The first entry is the exception, a cosine that is not halved.
  EXPECT_DOUBLE_EQ(split[0], std::cos(std::numbers::pi / 4));
  EXPECT_DOUBLE_EQ(split[nc / 2], 0.5 * std::cos(std::numbers::pi / 4));
  for (int j = 1; j < nc / 2; ++j) {
    // The two halves fill towards each other: j = 1 sets entry 1 to half of cos(pi / 512) and
    // entry 255 to half of sin(pi / 512).
    EXPECT_NEAR(split[j], 0.5 * std::cos(j * std::numbers::pi / (2 * nc)), 1e-16) << j;
    EXPECT_NEAR(split[nc - j], 0.5 * std::sin(j * std::numbers::pi / (2 * nc)), 1e-16) << j;
  }

  const std::vector<int> ipBefore(t.ip.begin(), t.ip.begin() + 2);
  const std::vector<double> wBefore = t.w;
  PackedRealDft(n, -1, a.data(), t.ip.data(), t.w.data());
  PackedRealDft(n, 1, a.data(), t.ip.data(), t.w.data());
  EXPECT_EQ(t.ip[0], ipBefore[0]);
  EXPECT_EQ(t.ip[1], ipBefore[1]);
  EXPECT_EQ(t.w, wBefore);

  // A shorter length runs on the longer tables; a longer one rebuilds them.
  std::vector<double> s = dftref::RandomSignal(256, 2);
  const std::vector<double> sCopy = s;
  PackedRealDft(256, 1, s.data(), t.ip.data(), t.w.data());
  // The size stays 256 although 256 points need only 64, so nothing was rebuilt.
  EXPECT_EQ(t.ip[0], nw);
  PackedRealDft(256, -1, s.data(), t.ip.data(), t.w.data());
  for (int i = 0; i < 256; ++i) ASSERT_NEAR(s[i] / 128, sCopy[i], 1e-14);
  TableSet big(4 * n);
  // The larger set starts with the sizes and values of the 1024-point tables, so the transform has
  // to notice that they are too short for 4096 points.
  big.ip = t.ip;
  big.ip.resize(3 + static_cast<int>(std::sqrt(2.0 * n)));
  std::copy(t.w.begin(), t.w.end(), big.w.begin());
  std::vector<double> b(4 * n, 1.0);
  PackedRealDft(4 * n, 1, b.data(), big.ip.data(), big.w.data());
  EXPECT_EQ(big.ip[0], n);
  EXPECT_EQ(big.ip[1], n);
  // The sum of 4096 ones shows that the rebuilt tables work.
  EXPECT_NEAR(b[0], 4 * n, 1e-9);
}

TEST(RealDftSetup, PoolHandsOutOneSetPerUserAndReusesReturnedOnes) {
  CRealDftSetup* a = AcquireRealDftSetup(10);
  CRealDftSetup* b = AcquireRealDftSetup(10);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->order, 10);
  EXPECT_EQ(a->size, 1024);
  EXPECT_EQ(a->scale, 2.0 / 1024);
  // A fresh set has no tables yet. The pool is shared by the process, so this holds only while
  // nothing earlier has transformed with a set of order 10.
  EXPECT_EQ(a->ip[0], 0);
  EXPECT_EQ(a->w[511], 0.0);
  std::vector<double> x = dftref::RandomSignal(1024, 9), y = x;
  PackedRealDft(a->size, 1, y.data(), a->ip, a->w);
  PackedRealDft(a->size, -1, y.data(), a->ip, a->w);
  for (int i = 0; i < 1024; ++i) ASSERT_NEAR(y[i] * a->scale, x[i], 1e-14);
  ReleaseRealDftSetup(a);
  // b is still out, so the set just returned is the one to be handed over again.
  EXPECT_EQ(AcquireRealDftSetup(10), a);  // built tables come back with it
  EXPECT_EQ(a->ip[0], 256);
  CRealDftSetup* other = AcquireRealDftSetup(3);
  EXPECT_NE(other, a);
  // Orders outside the pool's range give null, and releasing null below is accepted.
  EXPECT_EQ(AcquireRealDftSetup(31), nullptr);
  EXPECT_EQ(AcquireRealDftSetup(-1), nullptr);
  ReleaseRealDftSetup(nullptr);
  ReleaseRealDftSetup(a);
  ReleaseRealDftSetup(b);
  ReleaseRealDftSetup(other);

  // Threads taking and returning sets never share one.
  std::vector<std::thread> threads;
  // Each thread writes only its own counter, and the counters are read after the joins, so they
  // need no lock.
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        CRealDftSetup* s = AcquireRealDftSetup(6);
        // Finding the mark on arrival means that another thread still holds this set.
        if (!s || s->ip[1] == -7) ++failures[t];
        s->ip[1] = -7;  // a mark only its holder may see
        // Gives the other threads a chance to run while the mark is in place.
        std::this_thread::yield();
        if (s->ip[1] != -7) ++failures[t];
        // The mark must go before the release, or the next holder would count it as a failure.
        s->ip[1] = 0;
        ReleaseRealDftSetup(s);
      }
    });
  for (auto& th : threads) th.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(failures[t], 0);
}

}  // namespace
