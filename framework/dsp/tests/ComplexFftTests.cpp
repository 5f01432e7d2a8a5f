/*
 * Tests an in-place, unscaled complex FFT on interleaved real and imaginary doubles, together with
 * its twiddle tables and its output order. The forward transform leaves its bins permuted:
 * FftPermutedIndex gives the position of a standard bin, and the inverse expects its input in that
 * same order. A forward and an inverse pass therefore return N times the signal without any
 * reordering. Results are compared with a direct DFT up to 2048 points, and with impulses,
 * constants, exponentials and round trips at sizes up to kFftMaxSize.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/ComplexFft.h"
#include "framework/dsp/tests/DftReference.h"

namespace {

using dftref::Complex;

std::vector<int> AllSizes() { return dftref::PowersOfTwo(2, kFftMaxSize); }

// Each test runs in a process of its own, so this one makes the first call of the process: the
// threads race to build the tables and every one of them must see them complete.
TEST(ComplexFft, ThreadsStartingTogetherAllSeeCompleteTables) {
  constexpr int kThreads = 8;
  constexpr int kSize = kFftMaxSize;
  std::vector<std::vector<double>> data(kThreads, std::vector<double>(2 * kSize, 0.0));
  // -2 is neither a position nor the -1 that FftPermutedIndex returns for bad arguments, so a slot
  // that was not written stands out.
  std::vector<int> positions(kThreads, -2);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      std::vector<double>& d = data[t];
      for (int k = 0; k < kSize; ++k) {  // e^(+2 pi i k / N): all of it in standard bin 1
        d[2 * k] = std::cos(2 * std::numbers::pi * k / kSize);
        d[2 * k + 1] = std::sin(2 * std::numbers::pi * k / kSize);
      }
      // Odd threads enter through the index lookup and even ones through the transform, so both
      // entry points meet tables that may still be under construction.
      if (t % 2) positions[t] = FftPermutedIndex(kSize, 1);
      FftComplexTransform(d.data(), kSize, 0);
    });
  for (auto& th : threads) th.join();
  const int peak = FftPermutedIndex(kSize, 1);
  for (int t = 0; t < kThreads; ++t) {
    if (t % 2) {
      EXPECT_EQ(positions[t], peak);
    }
    double worst = 0;
    for (int p = 0; p < kSize; ++p) {
      // The N samples add up in phase in bin 1, giving N + 0i there and zero elsewhere, as nothing
      // is scaled.
      const double expected = p == peak ? kSize : 0.0;
      worst = std::max({worst, std::fabs(data[t][2 * p] - expected), std::fabs(data[t][2 * p + 1])});
    }
    EXPECT_LT(worst, 1e-7) << "thread " << t;
  }
}

TEST(ComplexFft, TwiddleTablesHoldCosineAndSine) {
  FftInitTables();
  for (int n = 16; n <= kFftMaxSize; n *= 2) {
    const double* t = FftTwiddleTable(n);
    // The tables cover a quarter turn below 1024 and an eighth from there on: 3 entries for n =
    // 16, 127 for n = 1024. The angle k = 0 is not stored, so entry k sits at pair k - 1.
    const int entries = n < 1024 ? n / 4 - 1 : n / 8 - 1;
    EXPECT_EQ(FftTwiddleEntries(n), entries);
    // Samples the table in about seven steps. The max keeps the step at 1 for n = 16, where 3 / 7
    // is 0 and the loop would not advance.
    for (int k = 1; k <= entries; k += std::max(1, entries / 7)) {
      EXPECT_DOUBLE_EQ(t[2 * (k - 1)], std::cos(2 * std::numbers::pi * k / n)) << n << " " << k;
      EXPECT_DOUBLE_EQ(t[2 * (k - 1) + 1], std::sin(2 * std::numbers::pi * k / n)) << n << " " << k;
    }
  }
  // Pair 65534 is k = 65535, and the + 1 picks its sine. The lookup is inside the table only while
  // kFftMaxSize is at least 524288, since n / 8 - 1 must reach 65535.
  const double before = FftTwiddleTable(kFftMaxSize)[2 * 65534 + 1];
  FftInitTables();
  EXPECT_EQ(FftTwiddleTable(kFftMaxSize)[2 * 65534 + 1], before);
}

TEST(ComplexFft, InvalidSizesLeaveTheDataAlone) {
  std::vector<double> data = dftref::RandomSignal(2 * 4096, 3);
  const std::vector<double> before = data;
  // None of these is a power of two from 2 to kFftMaxSize. The last is also larger than the 4096
  // points in data, so it has to be turned away before any sample is touched.
  for (int size : {0, 1, 3, 6, 12, 1000, -8, 2 * kFftMaxSize})
    for (int inverse : {0, 1}) FftComplexTransform(data.data(), size, inverse);
  EXPECT_EQ(data, before);
  FftComplexTransform(nullptr, 64, 0);
}

TEST(ComplexFft, OutputOrderOfTheSmallSizes) {
  const int order4[] = {0, 2, 1, 3};
  // Not plain bit reversal, which would end in 3, 7: the last two entries are swapped.
  const int order8[] = {0, 4, 2, 6, 1, 5, 7, 3};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(FftReverseIndex(p, 4), order4[p]);
  for (int p = 0; p < 8; ++p) EXPECT_EQ(FftReverseIndex(p, 8), order8[p]);
  EXPECT_EQ(FftReverseIndex(1, 2), 1);

  // The points are 1+2i and 5-3i: their sum is 6-i and their difference -4+5i. The inverse then
  // gives 2+4i and 10-6i, twice the input.
  double two[] = {1.0, 2.0, 5.0, -3.0};
  FftComplexTransform(two, 2, 0);
  EXPECT_EQ(std::vector<double>(two, two + 4), (std::vector<double>{6.0, -1.0, -4.0, 5.0}));
  FftComplexTransform(two, 2, 1);
  EXPECT_EQ(std::vector<double>(two, two + 4), (std::vector<double>{2.0, 4.0, 10.0, -6.0}));
}

TEST(ComplexFft, PermutationSlicesArePermutations) {
  for (int n : AllSizes()) {
    std::vector<char> seen(n, 0);
    EXPECT_EQ(FftPermutedIndex(n, 0), 0);
    for (int j = 0; j < n; ++j) {
      const int p = FftPermutedIndex(n, j);
      // In range and not seen before, n times over, makes the mapping a permutation.
      ASSERT_TRUE(p >= 0 && p < n && !seen[p]) << n << " " << j;
      seen[p] = 1;
      // Position p holds the positive-exponent bin (N - j) mod N.
      ASSERT_EQ(FftReverseIndex(p, n), (n - j) & (n - 1)) << n << " " << j;
    }
  }
  EXPECT_EQ(FftPermutedIndex(16, 16), -1);
  EXPECT_EQ(FftPermutedIndex(16, -1), -1);
  EXPECT_EQ(FftPermutedIndex(24, 0), -1);
  EXPECT_EQ(FftPermutedIndex(2 * kFftMaxSize, 0), -1);
}

TEST(ComplexFft, PermutationTableHoldsEveryPermutedIndex) {
  for (int n : AllSizes()) {
    const int32_t* table = FftPermutationTable(n);
    if (n < 16) {
      EXPECT_EQ(table, nullptr) << n;
      continue;
    }
    // Must stop the test here, as the loop below reads through the pointer.
    ASSERT_NE(table, nullptr) << n;
    for (int j = 0; j < n; ++j) ASSERT_EQ(table[j], FftPermutedIndex(n, j)) << n << " " << j;
  }
  for (int n : {0, 1, 24, 1000, -16, 2 * kFftMaxSize}) EXPECT_EQ(FftPermutationTable(n), nullptr) << n;
}

TEST(ComplexFft, ForwardThroughThePermutationIsTheStandardDft) {
  for (int n = 2; n <= 2048; n *= 2) {
    const std::vector<double> raw = dftref::RandomSignal(2 * n, n + 1);
    std::vector<Complex> x(n);
    for (int i = 0; i < n; ++i) x[i] = Complex(raw[2 * i], raw[2 * i + 1]);
    // The sign -1 selects the standard forward DFT. The direct sums cost n squared steps, which is
    // why this test ends at 2048 points.
    const std::vector<Complex> expected = dftref::Dft(x, -1);
    std::vector<double> data = raw;
    FftComplexTransform(data.data(), n, 0);
    double worst = 0;
    for (int j = 0; j < n; ++j) {
      const int p = FftPermutedIndex(n, j);
      worst = std::max(worst, std::abs(Complex(data[2 * p], data[2 * p + 1]) - expected[j]));
    }
    EXPECT_LT(worst, 1e-13 * n) << n;

    // The inverse takes standard bins placed at their positions to N x the signal.
    std::vector<double> spectrum(2 * n);
    for (int j = 0; j < n; ++j) {
      const int p = FftPermutedIndex(n, j);
      spectrum[2 * p] = expected[j].real();
      spectrum[2 * p + 1] = expected[j].imag();
    }
    FftComplexTransform(spectrum.data(), n, 1);
    worst = 0;
    for (int i = 0; i < 2 * n; ++i) worst = std::max(worst, std::fabs(spectrum[i] - n * raw[i]));
    // The output is N times the signal, so the allowed error carries one more factor of n than the
    // forward check.
    EXPECT_LT(worst, 1e-13 * n * n) << n;
  }
}

TEST(ComplexFft, ImpulsesConstantsAndExponentialsAtEverySize) {
  for (int n : AllSizes()) {
    std::vector<double> impulse(2 * n, 0.0);
    impulse[0] = 1.0;
    FftComplexTransform(impulse.data(), n, 0);
    // An impulse at sample 0 gives exactly 1 in all bins, so the check can use == and does not
    // depend on the output order.
    for (int p = 0; p < n; ++p) ASSERT_TRUE(impulse[2 * p] == 1.0 && impulse[2 * p + 1] == 0.0) << n << " " << p;

    std::vector<double> constant(2 * n, 0.0);
    for (int p = 0; p < n; ++p) constant[2 * p] = 1.0;
    FftComplexTransform(constant.data(), n, 0);
    EXPECT_NEAR(constant[0], n, 1e-9);
    double worst = 0;
    // Starts at 1 to include the imaginary part of bin 0, which sits at position 0 at all sizes.
    for (int i = 1; i < 2 * n; ++i) worst = std::max(worst, std::fabs(constant[i]));
    EXPECT_LT(worst, 1e-9) << n;

    if (n < 16) continue;
    for (int sign : {1, -1}) {
      std::vector<double> d(2 * n);
      for (int k = 0; k < n; ++k) {
        d[2 * k] = std::cos(2 * std::numbers::pi * k / n);
        d[2 * k + 1] = sign * std::sin(2 * std::numbers::pi * k / n);
      }
      FftComplexTransform(d.data(), n, 0);
      // The conjugate exponential (sign -1) turns the other way and lands in bin n - 1.
      const int peak = FftPermutedIndex(n, sign == 1 ? 1 : n - 1);
      worst = 0;
      for (int p = 0; p < n; ++p)
        worst = std::max({worst, std::fabs(d[2 * p] - (p == peak ? n : 0.0)), std::fabs(d[2 * p + 1])});
      EXPECT_LT(worst, 1e-13 * n) << n << " sign " << sign;
    }
  }
}

TEST(ComplexFft, InverseOfForwardAndParsevalAtEverySize) {
  for (int n : AllSizes()) {
    const std::vector<double> x = dftref::RandomSignal(2 * n, 11 * n);
    std::vector<double> d = x;
    FftComplexTransform(d.data(), n, 0);
    double energyTime = 0, energyFrequency = 0;
    for (int i = 0; i < 2 * n; ++i) {
      energyTime += x[i] * x[i];
      energyFrequency += d[i] * d[i];
    }
    // Without scaling, the spectrum holds n times the energy of the signal. The sum runs over all
    // positions, so the permutation does not matter.
    EXPECT_NEAR(energyFrequency / (n * energyTime), 1.0, 1e-13) << n;
    FftComplexTransform(d.data(), n, 1);
    double worst = 0;
    for (int i = 0; i < 2 * n; ++i) worst = std::max(worst, std::fabs(d[i] / n - x[i]));
    // The bound grows with the number of doublings: 4e-14 times log2(n), so 4e-13 for n = 1024.
    EXPECT_LT(worst, 1e-14 * std::log2(n) * 4) << n;
  }
}

}  // namespace
