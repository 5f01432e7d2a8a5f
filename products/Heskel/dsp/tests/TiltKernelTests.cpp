#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "products/Heskel/dsp/TiltKernel.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The kernel's response at bin k of its length, by the plain DFT sum.
double MagnitudeAtBin(const std::vector<double>& h, int k) {
  std::complex<double> sum = 0;
  const int n = int(h.size());
  for (int m = 0; m < n; ++m) sum += h[size_t(m)] * std::polar(1.0, -2 * kPi * double(k) * m / n);
  return std::abs(sum);
}

std::vector<double> Kernel(int n, double tiltDb, double centreHz, bool limit, bool linear, double rate = 44100,
                           double* unitGain = nullptr) {
  std::vector<double> h(static_cast<size_t>(n));
  FillUnitImpulse(h.data(), n);
  EXPECT_TRUE(BuildZeroPhaseKernel(h.data(), n, limit, tiltDb, centreHz, rate, linear, unitGain));
  return h;
}

TEST(TiltKernel, AFlatTiltLeavesTheUnitImpulseInEitherPhase) {
  for (bool linear : {true, false}) {
    double unitGain = 0;
    const std::vector<double> h = Kernel(512, 0.0, 1000, false, linear, 44100, &unitGain);
    EXPECT_NEAR(h[0], 1.0, 1e-12) << linear;
    for (size_t i = 1; i < h.size(); ++i) ASSERT_NEAR(h[i], 0.0, 1e-12) << linear << " " << i;
    EXPECT_NEAR(unitGain, 1.0, 1e-15);
  }
}

// 1 kHz at 44.1 kHz in 512 bins is bin 11: an octave above it gains 2, bin 5 gains 5/11.
TEST(TiltKernel, SixDecibelsAnOctaveAroundTheCentreBin) {
  const std::vector<double> h = Kernel(512, 6.0, 1000, false, true);
  const struct {
    int bin;
    double gain;
  } cases[] = {{11, 1.0}, {22, 2.0}, {44, 4.0}, {5, 5.0 / 11}, {1, 1.0 / 11}, {0, 1.0 / 11}, {256, 256.0 / 11}};
  for (const auto& c : cases) EXPECT_NEAR(MagnitudeAtBin(h, c.bin), c.gain, 1e-9) << c.bin;
  // Zero phase: symmetric about index 0.
  for (int m = 1; m < 256; ++m) ASSERT_NEAR(h[size_t(m)], h[size_t(512 - m)], 1e-12) << m;
  // A negative tilt mirrors it.
  const std::vector<double> down = Kernel(512, -6.0, 1000, false, true);
  EXPECT_NEAR(MagnitudeAtBin(down, 22), 0.5, 1e-9);
  EXPECT_NEAR(MagnitudeAtBin(down, 5), 11.0 / 5, 1e-9);
}

TEST(TiltKernel, TheLimitOnlyCutsAndACentreAboveNyquistCutsEverything) {
  const int n = 1024;
  const struct {
    double tilt, centre;
    bool limit;
    double below, above;  // the gains at bins 4 and 400 of 1024 at 48 kHz (centre 1 kHz: bin 21)
  } cases[] = {
      {6, 1000, true, 4.0 / 21, 1.0},      // the boost above the centre held at 1
      {-6, 1000, true, 1.0, 21.0 / 400},   // the boost below it held at 1
      {6, 40000, false, 4.0 / 853, 400.0 / 853},  // every bin below the centre: all cut
      {-6, 40000, true, 1.0, 1.0},          // and with the limit, a negative tilt leaves it flat
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tilt);
    SCOPED_TRACE(c.centre);
    const std::vector<double> h = Kernel(n, c.tilt, c.centre, c.limit, true, 48000);
    EXPECT_NEAR(MagnitudeAtBin(h, 4), c.below, 1e-9);
    EXPECT_NEAR(MagnitudeAtBin(h, 400), c.above, 1e-9);
    if (c.limit) {
      for (int k = 0; k <= n / 2; k += 7) ASSERT_LE(MagnitudeAtBin(h, k), 1.0 + 1e-9) << k;
    }
  }
}

TEST(TiltKernel, ACentreBelowTheFirstBinIsTheFirstBin) {
  // 10 Hz at 44.1 kHz in 512 bins is below bin 1: bin 1 is the centre, bin 2 an octave up.
  const std::vector<double> h = Kernel(512, 6.0, 10, false, true);
  EXPECT_NEAR(MagnitudeAtBin(h, 1), 1.0, 1e-9);
  EXPECT_NEAR(MagnitudeAtBin(h, 2), 2.0, 1e-9);
  EXPECT_NEAR(MagnitudeAtBin(h, 0), 1.0, 1e-9);
}

TEST(TiltKernel, MinimumPhaseKeepsTheMagnitudeAndStartsAtOnce) {
  const int n = 8192;
  const std::vector<double> linear = Kernel(n, 6.0, 1000, false, true, 48000);
  const std::vector<double> minimum = Kernel(n, 6.0, 1000, false, false, 48000);
  for (int k = 1; k <= n / 2; k = k * 3 / 2 + 1)
    EXPECT_NEAR(20 * std::log10(MagnitudeAtBin(minimum, k) / MagnitudeAtBin(linear, k)), 0.0, 0.05) << k;
  // Its energy is at its start, where the zero-phase kernel's is split about index 0.
  double head = 0, total = 0;
  for (int m = 0; m < n; ++m) {
    total += minimum[size_t(m)] * minimum[size_t(m)];
    if (m < 64) head += minimum[size_t(m)] * minimum[size_t(m)];
  }
  EXPECT_GT(head / total, 0.99);
  EXPECT_GT(std::abs(minimum[0]), 1.0);  // a high shelf's first tap carries its top gain's share
}

// The unit-gain divisor is the mean of the tilted magnitudes over bins 0 to N / 2.
TEST(TiltKernel, TheUnitGainIsTheMeanGain) {
  for (double tilt : {6.0, -3.0}) {
    double unitGain = 0;
    const int n = 512;
    const std::vector<double> h = Kernel(n, tilt, 1000, false, true, 44100, &unitGain);
    double sum = 0;
    for (int k = 0; k <= n / 2; ++k) sum += MagnitudeAtBin(h, k);
    EXPECT_NEAR(unitGain, sum / (n / 2 + 1), 1e-9) << tilt;
  }
}

TEST(TiltKernel, RefusesWhatItCannotDesign) {
  std::vector<double> h(4, 7.0);
  EXPECT_FALSE(BuildZeroPhaseKernel(h.data(), 1, false, 6, 1000, 44100, true, nullptr));
  EXPECT_FALSE(BuildZeroPhaseKernel(nullptr, 512, false, 6, 1000, 44100, true, nullptr));
  EXPECT_FALSE(BuildZeroPhaseKernel(h.data(), 4, false, 6, 1000, 0, true, nullptr));
  EXPECT_EQ(h, std::vector<double>(4, 7.0));
}

}  // namespace
