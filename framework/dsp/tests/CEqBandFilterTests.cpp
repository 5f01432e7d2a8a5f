#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/tests/PoleCheck.h"

namespace {

constexpr double kFs = 48000.0;
constexpr double kPi = std::numbers::pi;

// Gain in dB of the running band at f: a least-squares fit of the settled output to the sine and
// cosine of the tone.
double MeasureDb(CEqBandFilter& band, double f) {
  band.Reset();
  const int settle = 8000, measure = 4000;
  const double w = 2 * kPi * f / kFs;
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (int n = 0; n < settle + measure; ++n) {
    const double y = band.ProcessSample(std::sin(w * n));
    if (n < settle) continue;
    const double sn = std::sin(w * n), cn = std::cos(w * n);
    ss += sn * sn; sc += sn * cn; cc += cn * cn; ys += y * sn; yc += y * cn;
  }
  const double det = ss * cc - sc * sc;
  return 20 * std::log10(std::hypot((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det));
}

TEST(CEqBandFilter, RunningBandMatchesItsResponseForEveryTypeAndSlope) {
  for (int type = -1; type <= 16; ++type) {
    for (int slope : {0, 1, 4, 15}) {
      CEqBandFilter band;
      band.Setup(type, 1000.0, 6.0, 1.2, slope, kFs, false, false);
      for (double f : {150.0, 1000.0, 4000.0}) {
        const double expected = band.ResponseDb(f, kFs);
        if (expected < -120) continue;  // below the rounding of the test tone
        // The double-rate first-order section of an odd "A-High Cut" holds its input for the
        // second step, which its closed-form response (at half the frequency) leaves out.
        const double tolerance = type == 2 && slope % 2 == 0 ? 0.02 * std::abs(expected) + 0.01 : 1e-3;
        EXPECT_NEAR(MeasureDb(band, f), expected, tolerance) << "type " << type << " slope " << slope << " f " << f;
      }
    }
  }
}

struct ShapeCase {
  int type;
  double f, gain, q;
  int slope;
  double at;        // frequency of the check
  double expected;  // dB
  double tolerance;
};

TEST(CEqBandFilter, EachBandTypeHasItsShape) {
  const ShapeCase cases[] = {
      {0, 1000, 9, 1, 0, 1000, 9, 0.05},        // A-Peak: the gain at its frequency
      {0, 1000, 9, 1, 0, 20, 0, 0.01},          // and flat away from it
      {1, 1000, 0, 0.7071, 0, 8000, -0.06, 0.02},  // A-Low Cut of order 1 passes the top
      {2, 1000, 0, 0.7071, 1, 100, 0, 0.01},    // A-High Cut passes the bottom
      {3, 200, -8, 0.7071, 0, 20, -8, 0.05},    // A-Low Shelf
      {4, 5000, 5, 0.7071, 0, 20000, 5, 0.1},   // A-High Shelf
      {5, 1000, 6, 0.7071, 0, 20000, 6, 0.1},   // A-Tilt Shelf: +g at the top
      {5, 1000, 6, 0.7071, 0, 20, -6, 0.1},     // and -g at the bottom
      {6, 1000, 3, 1, 0, 1000, 0, 0.01},        // A-Flat Tilt: tilted about 1 kHz
      {7, 2000, 0, 2, 15, 2000, 0, 0.05},       // A-Band Pass peaks at 0 dB
      {8, 2000, 0, 2, 0, 1000, -0.5, 0.5},      // A-Notch: narrow
      {9, 3000, -7, 0.7, 3, 3000, -7, 1e-6},    // D-Peak
      {10, 500, 0, 0.7, 3, 500, -3.0103, 1e-6}, // D-Low Cut: Butterworth -3 dB at the cut-off
      {11, 500, 0, 0.7, 7, 500, -3.0103, 1e-6}, // D-High Cut
      {11, 500, 0, 1.4, 0, 500, -3.0103 + 6.0206, 1e-3},  // with the resonance Q / 0.7 = 2: +6 dB
      {12, 300, 10, 1, 5, 10, 10, 1e-3},        // D-Low Shelf
      {13, 300, 10, 1, 5, 300, 5, 1e-6},        // D-High Shelf: half its gain at the cut-off
      {14, 1000, 4, 1, 2, 20, -4, 1e-3},        // D-Tilt Shelf
      {14, 1000, 4, 1, 2, 20000, 4, 1e-3},
      {15, 1000, 0, 2, 4, 1000, 0, 1e-6},       // D-Band Pass
      {16, 1000, -4.5, 1, 0, 12345, -4.5, 1e-9},  // Gain
  };
  for (const auto& c : cases) {
    CEqBandFilter band;
    band.Setup(c.type, c.f, c.gain, c.q, c.slope, kFs, false, false);
    EXPECT_NEAR(band.ResponseDb(c.at, kFs), c.expected, c.tolerance) << "type " << c.type << " at " << c.at;
  }
  CEqBandFilter notch;
  notch.Setup(8, 2000.0, 0.0, 2.0, 0, kFs, false, false);
  EXPECT_LT(notch.ResponseDb(2000.0, kFs), -100.0);
}

TEST(CEqBandFilter, CutSlopesFallSixDbPerOctavePerOrder) {
  for (int type : {1, 2, 10, 11}) {
    const bool low = type == 1 || type == 10;
    const bool kit = type >= 10;
    for (int slope = 0; slope <= 15; ++slope) {
      const int order = slope + 1;
      // Low cuts at 1 kHz, high cuts at 100 Hz, so that both octaves keep clear of 0 Hz and Nyquist.
      const double fc = low ? 1000.0 : 100.0;
      CEqBandFilter band;
      band.Setup(type, fc, 0.0, kit ? 0.7 : 0.7071, slope, kFs, false, false);
      // One octave where the asymptote is reached; the kit designs' response is floored at
      // -144 dB, so their octave moves in as the order grows.
      const double far = kit ? std::min(16.0, std::pow(2.0, 23.0 / order)) : 16.0;
      const double near = far / 2;
      const double db1 = band.ResponseDb(low ? fc / near : fc * near, kFs);
      const double db2 = band.ResponseDb(low ? fc / far : fc * far, kFs);
      EXPECT_NEAR(db1 - db2, 6.0206 * order, kit ? 0.01 * 6.0206 * order : 0.06) << "type " << type << " slope " << slope;
      if (kit) {
        // Exactly the Butterworth magnitude on the pre-warped axis.
        auto butterworth = [&](double f) {
          const double x = std::tan(kPi * f / kFs) / std::tan(kPi * fc / kFs);
          return -10 * std::log10(1 + std::pow(low ? 1 / x : x, 2 * order));
        };
        EXPECT_NEAR(db1, butterworth(low ? fc / near : fc * near), 1e-6);
        EXPECT_NEAR(db2, butterworth(low ? fc / far : fc * far), 1e-6);
      }
    }
  }
}

TEST(CEqBandFilter, SectionCountsFollowTheSlope) {
  struct { int type, slope, count; bool firstOrder; } cases[] = {
      {1, 0, 0, true}, {1, 1, 1, false}, {1, 15, 8, false}, {2, 4, 2, true}, {7, 15, 16, false}, {8, 3, 4, false},
  };
  for (const auto& c : cases) {
    CEqBandFilter band;
    band.Setup(c.type, 1000.0, 0.0, 0.7071, c.slope, kFs, false, false);
    EXPECT_EQ(band.sectionCount, c.count) << "type " << c.type << " slope " << c.slope;
    EXPECT_EQ(!band.evenOrder, c.firstOrder);
  }
  // Sixteen identical sections: sixteen times one section's response.
  CEqBandFilter one, sixteen;
  one.Setup(7, 1000.0, 0.0, 2.0, 0, kFs, false, false);
  sixteen.Setup(7, 1000.0, 0.0, 2.0, 15, kFs, false, false);
  EXPECT_NEAR(sixteen.ResponseDb(1500, kFs), 16 * one.ResponseDb(1500, kFs), 1e-9);
}

TEST(CEqBandFilter, FlatTiltOffsetFollowsTheFrequency) {
  CEqBandFilter band;
  band.Setup(6, 1000.0, 3.0, 1.0, 0, kFs, false, false);
  EXPECT_DOUBLE_EQ(band.tiltOffsetDb, 0.0);
  band.Setup(6, 100.0, 3.0, 1.0, 0, kFs, false, false);
  EXPECT_NEAR(band.tiltOffsetDb, 4.0, 1e-12);
  EXPECT_NEAR(band.outputGain, std::pow(10.0, 4.0 / 20), 1e-12);
}

TEST(CEqBandFilter, SetupHoldsTheFrequencyInsideTheBand) {
  CEqBandFilter band;
  band.Setup(3, 30000.0, 3.0, 1.0, 0, 44100.0, false, false);
  EXPECT_DOUBLE_EQ(band.frequency, 21829.5);
  band.Setup(3, 5.0, 3.0, 1.0, 0, 44100.0, false, false);
  EXPECT_DOUBLE_EQ(band.frequency, 10.0);
  band.Setup(17, 1000.0, 3.0, 1.0, 0, 44100.0, false, false);
  EXPECT_EQ(band.type, 0);
}

TEST(CEqBandFilter, PeakCorrectionRestoresTheTopAndCanBeSkipped) {
  CEqBandFilter corrected, plain;
  corrected.Setup(0, 12000.0, 12.0, 1.0, 0, 44100.0, false, false);
  plain.Setup(0, 12000.0, 12.0, 1.0, 0, 44100.0, true, false);
  EXPECT_TRUE(corrected.correctionOn);
  EXPECT_FALSE(plain.correctionOn);
  // The same peak designed at four times the rate is the reference near Nyquist.
  CBiquad reference;
  reference.Design(CBiquad::kMatchedPeak, 12000.0, 12.0, 1.0, 4 * 44100.0);
  const double top = 0.99 * 44100 / 2;
  const double want = reference.MagnitudeDb(top, 4 * 44100.0);
  const double correctedError = std::abs(corrected.ResponseDb(top, 44100.0) - want);
  const double plainError = std::abs(plain.ResponseDb(top, 44100.0) - want);
  EXPECT_LT(correctedError, 0.5 * plainError) << correctedError << " " << plainError;
  EXPECT_NEAR(plain.ResponseDb(1000.0, 44100.0), plain.sections[0].MagnitudeDb(1000.0, 44100.0), 1e-12);
}

TEST(CEqBandFilter, DLowCutResonanceIsFlatBelowQ07AtTheGentlestSlope) {
  CEqBandFilter low, nominal;
  low.Setup(10, 400.0, 0.0, 0.5, 0, kFs, false, false);
  nominal.Setup(10, 400.0, 0.0, 0.7, 0, kFs, false, false);
  for (double f : {50.0, 400.0, 3000.0}) EXPECT_NEAR(low.ResponseDb(f, kFs), nominal.ResponseDb(f, kFs), 1e-12);
}

TEST(CEqBandFilter, SmoothingGlidesWithAOneSecondTimeScale) {
  CEqBandFilter band;
  // The first smoothed set-up starts at its target: a glide up from 0 Hz would be no filter at all.
  band.Setup(1, 1000.0, 0.0, 0.7071, 3, kFs, false, true);
  EXPECT_DOUBLE_EQ(band.smoothFrequency.state, 1000.0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(std::isfinite(band.ProcessSample(std::sin(0.01 * i))));

  band.Setup(1, 2000.0, 0.0, 0.7071, 3, kFs, false, true);
  for (int i = 1; i < int(kFs); ++i) band.ProcessSample(0.0);
  // One second leaves exp(-2 pi) of the step.
  EXPECT_NEAR(band.smoothFrequency.state, 2000.0 - 1000.0 * std::exp(-2 * kPi), 0.01);
  EXPECT_TRUE(band.smoothFrequency.moving);
  CEqBandFilter reference;
  reference.Setup(1, band.smoothFrequency.state, 0.0, 0.7071, 3, kFs, false, false);
  EXPECT_NEAR(band.ResponseDb(800, kFs), reference.ResponseDb(800, kFs), 1e-9);
  for (int i = 0; i < 3 * int(kFs); ++i) band.ProcessSample(0.0);
  EXPECT_FALSE(band.smoothFrequency.moving);
}

// A restart ends a glide: the band then plays as one designed at its targets without smoothing,
// for section and kit realisations alike, whether the glide was under way or had stopped within
// its threshold short of them; a band at its targets is left as it is.
TEST(CEqBandFilter, EndGlidePlaysTheTargetDesign) {
  for (const int samples : {300, 6 * int(kFs)}) {
    for (int type : {0, 3, 11, 13}) {
      SCOPED_TRACE(samples);
      CEqBandFilter gliding, target;
      gliding.Setup(type, 500.0, -6.0, 0.7, 1, kFs, false, true);
      gliding.Setup(type, 4000.0, 9.0, 2.0, 1, kFs, false, true);
      for (int i = 0; i < samples; ++i) gliding.ProcessSample(std::sin(0.02 * i));
      ASSERT_EQ(gliding.smoothFrequency.moving, samples == 300) << "type " << type;
      ASSERT_NE(gliding.smoothFrequency.state, 4000.0) << "type " << type;
      gliding.EndGlide();
      gliding.Reset();
      target.Setup(type, 4000.0, 9.0, 2.0, 1, kFs, false, false);
      EXPECT_FALSE(gliding.smoothFrequency.moving || gliding.smoothGain.moving || gliding.smoothQ.moving);
      for (int i = 0; i < 500; ++i) {
        const double x = std::sin(0.3 * i) + (i == 0 ? 1.0 : 0.0);
        ASSERT_EQ(gliding.ProcessSample(x), target.ProcessSample(x)) << "type " << type << " sample " << i;
      }
    }
  }
  CEqBandFilter still;
  still.Setup(0, 1000.0, 6.0, 1.0, 0, kFs, false, true);
  const double before = still.sections[0].norm.b0;
  still.EndGlide();
  EXPECT_EQ(still.sections[0].norm.b0, before);
}

TEST(CEqBandFilter, ResetClearsTheHistoryOfEveryRealisation) {
  for (int type : {0, 2, 7, 11, 14}) {
    CEqBandFilter band;
    band.Setup(type, 1000.0, 6.0, 1.0, 5, kFs, false, false);
    const double first = band.ProcessSample(1.0);
    for (int i = 0; i < 10; ++i) band.ProcessSample(0.3);
    band.Reset();
    EXPECT_DOUBLE_EQ(band.ProcessSample(1.0), first) << "type " << type;
  }
  // A kit design that ran and was left for another type keeps its history until the reset, which
  // clears it too: taking the type back after the reset starts from silence.
  for (auto [kitType, other] : {std::pair{11, 0}, {14, 9}, {12, 2}, {9, 10}}) {
    CEqBandFilter band;
    band.Setup(kitType, 1000.0, 6.0, 1.0, 5, kFs, false, false);
    const double first = band.ProcessSample(1.0);
    for (int i = 0; i < 10; ++i) band.ProcessSample(0.3);
    band.Setup(other, 1000.0, 6.0, 1.0, 5, kFs, false, false);
    band.ProcessSample(0.3);
    band.Reset();
    band.Setup(kitType, 1000.0, 6.0, 1.0, 5, kFs, false, false);
    EXPECT_DOUBLE_EQ(band.ProcessSample(1.0), first) << "type " << kitType << " after " << other;
  }
  // So do the sections of a longer cascade left for a design of fewer sections, the reset
  // coming after either.
  for (auto [longType, shortType] : {std::pair{8, 0}, {7, 5}, {1, 2}, {2, 6}}) {
    for (const bool resetBeforeLeaving : {false, true}) {
      CEqBandFilter band, fresh;
      band.Setup(longType, 1000.0, 6.0, 1.0, 15, kFs, false, false);
      fresh.Setup(longType, 1000.0, 6.0, 1.0, 15, kFs, false, false);
      band.Reset();
      for (int i = 0; i < 10; ++i) band.ProcessSample(0.3);
      band.Setup(shortType, 1000.0, 6.0, 1.0, 1, kFs, false, false);
      band.ProcessSample(0.3);
      if (resetBeforeLeaving) band.Reset();
      band.Setup(longType, 1000.0, 6.0, 1.0, 15, kFs, false, false);
      if (!resetBeforeLeaving) band.Reset();
      for (int i = 0; i < 64; ++i) {
        const double x = i == 0 ? 1.0 : 0.0;
        ASSERT_EQ(band.ProcessSample(x), fresh.ProcessSample(x))
            << "type " << longType << " after " << shortType << ", sample " << i;
      }
    }
  }
}

// Uniform noise of the given peak from a seed.
std::vector<double> Noise(size_t n, uint32_t seed, double peak) {
  std::vector<double> noise(n);
  for (double& v : noise) {
    seed = seed * 1664525u + 1013904223u;
    v = peak * (int(seed >> 8) - (1 << 23)) / double(1 << 23);
  }
  return noise;
}

// A gliding band renews its design only as often as its response needs: at every sample of the
// glide its response stays within 0.05 dB of a design made at that sample's smoothed values (where
// that design's response is above -60 dB: a deep stop band moves by more, unheard), for each kind
// of band at the ends of its travel, run in blocks; its last design is the one a design every
// sample ends with. The fastest part of each glide is checked at every sample, the rest at every
// 29th.
TEST(CEqBandFilter, AGlideStaysWithinFiveHundredthsOfADbOfADesignEverySample) {
  struct GlideCase {
    int32_t type, slope;
    double f0, f1, g0, g1, q0, q1;
  };
  const GlideCase cases[] = {
      {0, 0, 1000, 1000, 6, -6, 1, 1},        {0, 0, 200, 3000, 12, 12, 4, 4},
      {0, 0, 10, 20000, 6, 6, 0.7, 0.7},      {0, 0, 2000, 2000, -9, -9, 0.5, 8},
      {0, 0, 8000, 150, -24, 18, 2, 0.3},     {3, 0, 100, 1000, -12, 12, 0.7, 0.7},
      {4, 0, 6000, 2000, 9, -9, 1.5, 0.5},    {5, 0, 300, 3000, 8, -8, 0.7, 0.7},
      {6, 0, 100, 5000, -6, 6, 1, 1},         {1, 3, 30, 500, 0, 0, 0.7, 2},
      {2, 7, 20000, 2000, 0, 0, 0.7, 0.7},    {7, 1, 500, 2000, 0, 0, 2, 2},
      {9, 3, 400, 4000, 6, -6, 1, 2},         {10, 7, 40, 400, 0, 0, 0.7, 0.7},
      {12, 3, 200, 800, -10, 10, 0.7, 0.7},   {14, 2, 1000, 300, 6, -6, 0.7, 0.7},
      {15, 2, 700, 2800, 0, 0, 1, 3},         {16, 0, 1000, 1000, -20, 12, 1, 1},
  };
  std::vector<double> grid;
  for (double f = 20; f < 20000; f *= 1.5) grid.push_back(f);
  const std::vector<double> noise = Noise(4096, 9, 0.5);
  for (const GlideCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.f0 << " Hz " << c.g0 << " dB");
    CEqBandFilter band, reference;
    band.Setup(c.type, c.f0, c.g0, c.q0, c.slope, kFs, false, true);
    band.Setup(c.type, c.f1, c.g1, c.q1, c.slope, kFs, false, true);
    reference = band;
    CEqBandFilter stepwise = band;
    auto moving = [](const CEqBandFilter& b) {
      return b.smoothFrequency.moving || b.smoothGain.moving || b.smoothQ.moving;
    };
    double worst = 0;
    int n = 0, block = 1;
    std::vector<double> x(64);
    while (moving(band) && n < 5 * int(kFs)) {
      // Blocks of 1 to 28 samples; a block of one at each sample checked.
      const bool everySample = n < int(0.15 * kFs);
      block = everySample || n % 29 == 28 ? 1 : 1 + (block * 7 + 3) % 28;
      std::copy_n(noise.begin() + n % 4000, block, x.begin());
      band.ProcessBlock(x.data(), block);
      n += block;
      ASSERT_TRUE(std::isfinite(x[size_t(block - 1)]));
      if (block != 1 || !moving(band)) continue;
      reference.Design(c.type, band.smoothFrequency.state, band.smoothGain.state, band.smoothQ.state, c.slope, kFs);
      for (double f : grid) {
        const double expected = reference.ResponseDb(f, kFs);
        if (expected > -60) worst = std::max(worst, std::abs(band.ResponseDb(f, kFs) - expected));
      }
    }
    EXPECT_LT(worst, 0.05);
    ASSERT_FALSE(moving(band)) << "still gliding";
    // Sample by sample to the glide's end: the design in force then is the one made at the last
    // moving state.
    double lastMoving[3] = {};
    for (int i = 0; moving(stepwise); ++i) {
      double v = noise[size_t(i % 4000)];
      stepwise.ProcessBlock(&v, 1);
      if (moving(stepwise))
        lastMoving[0] = stepwise.smoothFrequency.state, lastMoving[1] = stepwise.smoothGain.state,
        lastMoving[2] = stepwise.smoothQ.state;
    }
    reference.Design(c.type, lastMoving[0], lastMoving[1], lastMoving[2], c.slope, kFs);
    for (double f : grid) EXPECT_EQ(stepwise.ResponseDb(f, kFs), reference.ResponseDb(f, kFs));
  }
}

// Every band type at the ends of a product's frequency, Q and gain ranges, at every rate a host
// offers (8 to 768 kHz) and at the rates an oversampled detector runs at, a band's frequency
// above the Nyquist frequency among them: every section's poles inside the unit circle, and noise
// in, only finite numbers out.
TEST(CEqBandFilter, EveryTypeStaysFiniteAtTheEndsOfFrequencyQAndGain) {
  const std::vector<double> noise = Noise(2048, 3, 0.5);
  for (double fs : {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 64000.0, 96000.0, 192000.0,
                    384000.0, 768000.0}) {
    for (int type = -1; type <= 16; ++type) {
      for (int slope : {0, 15}) {
        for (double f : {50.0, 8000.0, 20000.0}) {
          for (double q : {0.01, 30.0}) {
            for (double gain : {-48.0, 30.0}) {
              CEqBandFilter band;
              band.Setup(type, f, gain, q, slope, fs, false, false);
              ASSERT_TRUE(pole_check::PolesInside(band)) << "type " << type << " slope " << slope << " f " << f
                                                         << " Q " << q << " gain " << gain << " fs " << fs;
              int nonFinite = 0;
              for (double x : noise) nonFinite += !std::isfinite(band.ProcessSample(x));
              ASSERT_EQ(nonFinite, 0) << "type " << type << " slope " << slope << " f " << f << " Q " << q << " gain "
                                      << gain << " fs " << fs;
            }
          }
        }
      }
    }
  }
}

TEST(CEqBandFilter, ANonFiniteStateIsClearedOnceABlockForEveryRealisation) {
  for (int type = -1; type <= 16; ++type) {
    CEqBandFilter band, fresh;
    for (CEqBandFilter* b : {&band, &fresh}) b->Setup(type, 1000.0, 6.0, 1.0, 3, kFs, false, false);
    for (int i = 0; i < 64; ++i) band.ProcessSample(std::sin(0.1 * i));
    EXPECT_FALSE(band.ClearNonFiniteState()) << "type " << type;
    band.ProcessSample(std::numeric_limits<double>::infinity());
    // Gain 0 dB does not wash a NaN out: the history stays poisoned until it is cleared.
    band.Setup(type, 1000.0, 0.0, 1.0, 3, kFs, false, false);
    fresh.Setup(type, 1000.0, 0.0, 1.0, 3, kFs, false, false);
    EXPECT_FALSE(std::isfinite(band.ProcessSample(0.5))) << "type " << type;
    EXPECT_TRUE(band.ClearNonFiniteState()) << "type " << type;
    for (int i = 0; i < 64; ++i) ASSERT_EQ(band.ProcessSample(std::sin(0.2 * i)), fresh.ProcessSample(std::sin(0.2 * i)));
  }
}

// Blocks give sample steps' values exactly: every type and slope, one channel and a pair (the pair
// also with two different designs), smoothing and blocks of one frame included.
TEST(CEqBandFilter, BlocksGiveTheValuesOfSampleStepsForEveryType) {
  constexpr double kRounding = 1e-12;
  const std::vector<double> noise = Noise(700, 9, 1.0);
  for (int type = -1; type <= 16; ++type) {
    for (int slope : {0, 1, 4, 15}) {
      for (bool smoothing : {false, true}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " slope " << slope << " smoothing " << smoothing);
        CEqBandFilter steps[2], block, pair[2], other;
        for (CEqBandFilter* band : {&steps[0], &steps[1], &block, &pair[0], &pair[1]})
          band->Setup(type, 1500.0, 5.0, 1.3, slope, kFs, false, smoothing);
        other.Setup(type == 4 ? 3 : 4, 700.0, -3.0, 0.9, 0, kFs, false, false);
        CEqBandFilter otherSteps = other;
        std::vector<double> one = noise, left = noise, right(noise.rbegin(), noise.rend());
        for (int from = 0, length = 1; from < int(noise.size()); from += length, length = length * 2 + 1) {
          const int n = std::min(length, int(noise.size()) - from);
          block.ProcessBlock(one.data() + from, n);
          CEqBandFilter::ProcessBlockPair(pair[0], pair[1], left.data() + from, right.data() + from, n);
        }
        // One channel exactly; a pair's series within rounding of the noise's scale (1).
        for (size_t i = 0; i < noise.size(); ++i) {
          const double expected = steps[0].ProcessSample(noise[i]);
          ASSERT_EQ(one[i], expected) << i;
          ASSERT_NEAR(left[i], expected, kRounding) << i;
          ASSERT_NEAR(right[i], steps[1].ProcessSample(noise[noise.size() - 1 - i]), kRounding) << i;
        }
        // Two channels of different designs, one per lane.
        std::vector<double> a = noise, b(noise.rbegin(), noise.rend());
        CEqBandFilter fresh;
        fresh.Setup(type, 1500.0, 5.0, 1.3, slope, kFs, false, smoothing);
        CEqBandFilter freshSteps = fresh;
        CEqBandFilter::ProcessBlockPair(fresh, other, a.data(), b.data(), int(noise.size()));
        for (size_t i = 0; i < noise.size(); ++i) {
          ASSERT_NEAR(a[i], freshSteps.ProcessSample(noise[i]), kRounding) << i;
          ASSERT_NEAR(b[i], otherSteps.ProcessSample(noise[noise.size() - 1 - i]), kRounding) << i;
        }
      }
    }
  }
}

// A glide over blocks gives its sample steps' values exactly, from its start through the steady
// part of its designs' period to its end: the blocks skip along its clear stretches.
TEST(CEqBandFilter, AGlideOverBlocksGivesTheValuesOfSampleStepsToItsEnd) {
  struct GlideCase {
    int32_t type, slope;
    double f0, f1, g0, g1, q0, q1;
  };
  const GlideCase cases[] = {
      {0, 0, 1000, 1000, 6, -6, 1, 1}, {1, 3, 30, 500, 0, 0, 0.7, 2}, {4, 0, 6000, 2000, 9, -9, 1.5, 0.5},
      {9, 3, 400, 4000, 6, -6, 1, 2},
  };
  const std::vector<double> noise = Noise(4096, 5, 0.5);
  for (const GlideCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    CEqBandFilter block, steps;
    for (CEqBandFilter* band : {&block, &steps}) {
      band->Setup(c.type, c.f0, c.g0, c.q0, c.slope, kFs, false, true);
      band->Setup(c.type, c.f1, c.g1, c.q1, c.slope, kFs, false, true);
    }
    std::vector<double> x(700);
    int n = 0;
    for (int length = 1; (block.IsGliding() || steps.IsGliding()) && n < 4 * int(kFs); n += length) {
      length = 1 + (length * 13 + 5) % 600;
      for (int i = 0; i < length; ++i) x[size_t(i)] = noise[size_t((n + i) % 4000)];
      block.ProcessBlock(x.data(), length);
      for (int i = 0; i < length; ++i)
        ASSERT_EQ(x[size_t(i)], steps.ProcessSample(noise[size_t((n + i) % 4000)])) << "sample " << n + i;
    }
    EXPECT_GT(n, int(kFs)) << "a glide of over a second";
    EXPECT_FALSE(block.IsGliding());
    EXPECT_EQ(block.smoothFrequency.state, steps.smoothFrequency.state);
    EXPECT_EQ(block.smoothGain.state, steps.smoothGain.state);
    EXPECT_EQ(block.smoothQ.state, steps.smoothQ.state);
  }
}

TEST(MapBandTypeToCurveType, MenuIndicesMapToBandCodes) {
  const int cases[][2] = {{0, 0}, {1, 1}, {8, 8}, {9, 16}, {10, 9}, {16, 15}, {17, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(MapBandTypeToCurveType(c[0]), c[1]) << c[0];
}

}  // namespace
