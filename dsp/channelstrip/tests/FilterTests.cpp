#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/channelstrip/CButterworthFilter.h"
#include "dsp/channelstrip/CLoudnessDetectorFilter.h"
#include "dsp/channelstrip/CSideChainFilter.h"
#include "dsp/channelstrip/CStripBandFilter.h"
#include "dsp/channelstrip/CStripCutFilter.h"
#include "dsp/channelstrip/CStripEqBand.h"
#include "dsp/channelstrip/tests/SineFit.h"
#include "framework/dsp/tests/PoleCheck.h"

namespace {

using strip_test::kFs;
using strip_test::SineGainDb;

double BandGainDb(int type, double f, double gain, double q, int slope, double at, bool correctionOff = true) {
  CStripBandFilter band;
  band.Setup(type, f, gain, q, slope, kFs, correctionOff, false);
  return SineGainDb([&](double x) { return band.ProcessSample(x); }, at);
}

struct BandCase {
  int type;
  double f, gain, q;
  int slope;
  double at, expected, tolerance;
};

TEST(CStripBandFilter, EachBandTypeMeetsItsDesignPoints) {
  const BandCase cases[] = {
      {0, 1000, 9, 1, 0, 1000, 9, 0.05},         // matched peak: its gain at its frequency
      {0, 1000, 9, 1, 0, 30, 0, 0.02},           // and flat far below
      {1, 1000, 0, 0.7071, 0, 1000, -3.01, 0.05},  // matched high-pass: -3 dB at the cut-off
      {1, 1000, 0, 0.7071, 3, 1000, -12.04, 0.2},  // four sections: four times that
      {1, 1000, 0, 0.7071, 0, 125, -36.1, 0.3},  // 12 dB per octave below
      {2, 1000, 0, 0.7071, 0, 1000, -3.01, 0.05},
      {2, 1000, 0, 0.7071, 0, 8000, -36.1, 1.0},
      {3, 1000, 6, 0.7071, 0, 20000, 6, 0.1},    // high shelf: the gain at the top
      {3, 1000, 6, 0.7071, 0, 20, 0, 0.02},
      {4, 1000, 6, 0.7071, 0, 20, 6, 0.02},      // low shelf: the gain at the bottom
      {5, 1000, 0, 2, 0, 1000, 0, 0.05},         // band-pass: unity at the centre
      {5, 1000, 0, 2, 0, 100, -26, 1.0},
      {7, 1000, 0, 0.7071, 2, 3000, 0, 0.01},    // all-pass: flat everywhere
      {8, 1000, 6, 0.7071, 0, 20000, 6, 0.1},    // tilt: +gain at the top
      {8, 1000, 6, 0.7071, 0, 20, -6, 0.05},     // -gain at the bottom
      {9, 1000, 8, 2, 1, 1000, 8, 0.05},         // Butterworth band shelf: its gain at the centre
      {9, 1000, 8, 2, 1, 50, 0, 0.05},
      {10, 1000, 0, 1, 1, 1000, -3.01, 0.05},    // Butterworth high-pass order 4
      {10, 1000, 0, 1, 1, 500, -24.1, 0.2},      // 24 dB per octave
      {11, 1000, 0, 1, 0, 1000, -3.01, 0.05},
      {12, 1000, 6, 1, 0, 20000, 6, 0.05},
      {13, 1000, 6, 1, 0, 20, 6, 0.05},
      {14, 1000, 0, 2, 0, 1000, 0, 0.05},
      {15, 1000, 0, 2, 0, 1000, -60, 60},        // band-stop: deep at the centre
      {15, 1000, 0, 2, 0, 20, 0, 0.05},
      {16, 1000, 6, 1, 0, 20, -6, 0.05},         // Butterworth tilt
      {16, 1000, 6, 1, 0, 20000, 6, 0.05},
      {17, 1000, 0, 1, 0, 3000, 0, 1e-6},        // composite tilt at 0 dB: flat
      {18, 1000, 6, 1, 0, 1000, 6, 0.02},        // 18, 19, 23: a cookbook peak
      {19, 1000, 6, 1, 0, 1000, 6, 0.02},
      {23, 1000, 6, 1, 0, 1000, 6, 0.02},
      {20, 1000, 0, 0.7071, 0, 1000, -3.01, 0.05},  // first-order high-pass
      {20, 1000, 0, 0.7071, 0, 125, -18.2, 0.2},    // 6 dB per octave
      {21, 1000, 0, 0.7071, 0, 1000, -3.01, 0.1},
      {22, 1000, 8, 2, 1, 1000, 8, 0.05},        // band shelf of order 2
  };
  for (const BandCase& c : cases) {
    const double db = BandGainDb(c.type, c.f, c.gain, c.q, c.slope, c.at);
    if (c.expected <= -60)
      EXPECT_LT(db, -40) << "type " << c.type;
    else
      EXPECT_NEAR(db, c.expected, c.tolerance) << "type " << c.type << " slope " << c.slope << " at " << c.at;
  }
}

TEST(CStripBandFilter, CompositeTiltLevelFollowsTheBandFrequency) {
  // The shelves stay at 1 kHz; the frequency sets the level (log10 1000 - log10 f) 4/3 gain.
  const double at1000 = BandGainDb(17, 1000, 6, 1, 0, 2000);
  const double at100 = BandGainDb(17, 100, 6, 1, 0, 2000);
  EXPECT_NEAR(at100 - at1000, 4.0 / 3.0 * 6, 1e-6);
}

TEST(CStripBandFilter, PeakCorrectionRestoresTheTopAtTheHostRate) {
  // Near Nyquist a matched peak departs from the same design at four times the rate; the
  // correction shelf takes it most of the way back. Only type 0 with correction on runs it.
  const double plain = BandGainDb(0, 12000, 9, 1, 0, 0.49 * kFs, true);
  const double corrected = BandGainDb(0, 12000, 9, 1, 0, 0.49 * kFs, false);
  CBiquad atFourTimes;
  atFourTimes.Design(CBiquad::kMatchedPeak, 12000, 9, 1, 4 * kFs);
  const double reference = atFourTimes.MagnitudeDb(0.49 * kFs, 4 * kFs);
  EXPECT_LT(std::abs(corrected - reference), 0.5 * std::abs(plain - reference));
  EXPECT_NEAR(BandGainDb(18, 1000, 6, 1, 0, 1000, false), 6, 0.02);
}

TEST(CStripBandFilter, FrequencyIsHeldInsideTheRate) {
  CStripBandFilter band;
  band.Setup(1, 30000, 0, 0.7071, 0, kFs, true, false);
  EXPECT_DOUBLE_EQ(band.frequency, 0.495 * kFs);
  band.Setup(1, 2, 0, 0.7071, 0, kFs, true, false);
  EXPECT_DOUBLE_EQ(band.frequency, 10);
}

TEST(CStripBandFilter, WithoutSmoothingProcessingNeverRedesigns) {
  CStripBandFilter band;
  band.Setup(0, 1000, 6, 1, 0, kFs, true, false);
  band.frequency = 5000;  // a target that only a smoothed band would move to
  const CBiquad::Coefficients before = band.sections[0].raw;
  for (int n = 0; n < 1000; ++n) band.ProcessSample(n % 7 * 0.1);
  EXPECT_EQ(band.sections[0].raw.b0, before.b0);
  EXPECT_EQ(band.sections[0].raw.a1, before.a1);
}

TEST(CStripBandFilter, UnknownKitModePassesTheInput) {
  CStripBandFilter band;
  band.Setup(1, 1000, 0, 0.7071, 0, kFs, true, false);
  band.kit = 2;
  EXPECT_DOUBLE_EQ(band.ProcessSample(0.25), 0.25);
}

TEST(CStripBandFilter, SmoothingGlidesToTheTargetAndStopsWithinItsThreshold) {
  CStripBandFilter band;
  band.Setup(0, 1000, 0, 1, 0, kFs, true, true);
  band.Setup(0, 1000, 12, 1, 0, kFs, true, true);
  for (int n = 0; n < int(2 * kFs); ++n) band.ProcessSample(0);
  // One time constant is 1000 ms / 2 pi; the design stops within 1 dB of the target.
  EXPECT_FALSE(band.smoothGain.moving);
  // The last design was made when the gain was still 1 dB short of the target.
  const double db = SineGainDb([&](double x) { return band.ProcessSample(x); }, 1000);
  EXPECT_GT(db, 10.99);
  EXPECT_LT(db, 12.0);
}

// A bell or shelf at 0 dB passes its input as it stands, and when its gain moves it goes on as a
// band that had been filtering all along (here: one a billionth of a dB off 0 dB, so stepped).
TEST(CStripBandFilter, FlatBandPassesTheInputAndResumesSeamlessly) {
  struct Case {
    int32_t type;
    bool correctionOff;
  } cases[] = {{0, false}, {0, true}, {3, true}, {4, true}, {8, true}, {18, true}};
  for (const Case& c : cases) {
    for (bool pair : {false, true}) {
      CStripBandFilter flat[2], stepped[2];
      for (int ch = 0; ch < 2; ++ch) {
        flat[ch].Setup(c.type, 1000, 0, 0.8, 1, kFs, c.correctionOff, false);
        stepped[ch].Setup(c.type, 1000, 1e-9, 0.8, 1, kFs, c.correctionOff, false);
      }
      auto run = [&](CStripBandFilter (&band)[2], double a, double b) {
        if (pair) return CStripBandFilter::ProcessPair(band[0], band[1], cvec::V{a, b});
        const double left = band[0].ProcessSample(a);
        return cvec::V{left, band[1].ProcessSample(b)};
      };
      for (int n = 0; n < 2000; ++n) {
        if (n == 1000)
          for (CStripBandFilter* band : {&flat[0], &flat[1], &stepped[0], &stepped[1]})
            band->Setup(c.type, 1000, 6, 0.8, 1, kFs, c.correctionOff, false);
        const double a = 0.6 * std::sin(0.031 * n) + 0.2, b = 0.4 * std::cos(0.17 * n);
        const cvec::V got = run(flat, a, b), want = run(stepped, a, b);
        if (n < 1000) {
          ASSERT_EQ(got[0], a) << c.type << " sample " << n;
          ASSERT_EQ(got[1], b) << c.type << " sample " << n;
        }
        ASSERT_NEAR(got[0], want[0], 1e-8) << c.type << " pair " << pair << " sample " << n;
        ASSERT_NEAR(got[1], want[1], 1e-8) << c.type << " pair " << pair << " sample " << n;
      }
    }
  }
}

// A stereo step over both channels' filters gives what each channel's own step gives.
template <class Pair, class Left, class Right>
void ExpectPairEqualsSingles(Pair&& pair, Left&& left, Right&& right, const char* what) {
  uint32_t seed = 3;
  for (int n = 0; n < 512; ++n) {
    seed = seed * 1664525u + 1013904223u;
    double a = (int(seed >> 8) - (1 << 23)) / double(1 << 23), b = 0.5 * std::sin(0.05 * n);
    const double wantA = left(a), wantB = right(b);
    pair(a, b);
    ASSERT_EQ(a, wantA) << what << " sample " << n;
    ASSERT_EQ(b, wantB) << what << " sample " << n;
  }
}

// A reset forgets every section that ran since the last one: a band that ran a long cascade (or
// the tilt's ninth section, or the composite tilt's four), then a short design (a bell or shelf
// at 0 dB first, whose input every section takes as it leaves 0 dB), plays the long one after a
// reset as a fresh band does, whether the reset came before or after it took the long one back.
TEST(CStripBandFilter, AResetForgetsEverySectionThatRanSinceTheLast) {
  const struct { int32_t longType, longSlope, shortType; } cases[] = {
      {1, 7, 0}, {8, 0, 2}, {17, 0, 3}, {20, 7, 21}, {7, 7, 4}, {5, 3, 22}};
  for (const auto& c : cases) {
    for (int variant = 0; variant < 4; ++variant) {
      const bool resetBeforeTakingBack = variant & 1, resetAtZeroDb = variant & 2;
      CStripBandFilter band, fresh;
      band.Setup(c.longType, 1000, 6, 0.8, c.longSlope, kFs, false, false);
      fresh.Setup(c.longType, 1000, 6, 0.8, c.longSlope, kFs, false, false);
      band.Reset();
      for (int n = 0; n < 10; ++n) band.ProcessSample(0.3);
      band.Setup(c.shortType, 1000, 0, 0.8, 0, kFs, false, false);
      if (resetAtZeroDb) band.Reset();
      band.ProcessSample(0.4);
      band.Setup(c.shortType, 1000, 6, 0.8, 0, kFs, false, false);
      band.ProcessSample(0.5);
      if (resetBeforeTakingBack) band.Reset();
      band.Setup(c.longType, 1000, 6, 0.8, c.longSlope, kFs, false, false);
      if (!resetBeforeTakingBack) band.Reset();
      for (int n = 0; n < 64; ++n) {
        const double x = n == 0 ? 1.0 : 0.0;
        ASSERT_EQ(band.ProcessSample(x), fresh.ProcessSample(x))
            << "type " << c.longType << " after " << c.shortType << ", variant " << variant << ", sample " << n;
      }
    }
  }
}

TEST(CStripBandFilter, PairStepEqualsEachChannelAlone) {
  struct Case {
    int32_t left, right, slope;
    bool correctionOff, smoothing;
  } cases[] = {{0, 0, 1, false, false},  {0, 0, 1, true, false}, {1, 1, 3, true, false}, {8, 8, 0, true, false},
               {17, 17, 0, true, false}, {9, 9, 1, true, false}, {0, 3, 0, false, false}, {7, 7, 2, true, true},
               {21, 21, 1, true, false}};
  for (const Case& c : cases) {
    CStripBandFilter l, r, lAlone, rAlone;
    for (CStripBandFilter* f : {&l, &lAlone}) f->Setup(c.left, 1000, 6, 1.2, c.slope, kFs, c.correctionOff, c.smoothing);
    for (CStripBandFilter* f : {&r, &rAlone}) f->Setup(c.right, 1010, 5.9, 1.1, c.slope, kFs, c.correctionOff, c.smoothing);
    ExpectPairEqualsSingles([&](double& a, double& b) {
                              const cvec::V y = CStripBandFilter::ProcessPair(l, r, cvec::V{a, b});
                              a = y[0];
                              b = y[1];
                            },
                            [&](double a) { return lAlone.ProcessSample(a); },
                            [&](double b) { return rAlone.ProcessSample(b); }, "band pair");
  }
}

TEST(CStripBandFilter, BandsRunAsOneSeriesOverABlockGiveTheirSampleSteps) {
  // A cut, a corrected bell, a flat shelf that leaves 0 dB half way, a tilt of two shelves and a
  // first-order cut: the series of those that give one, the flat one holding its input, in
  // blocks of changing lengths.
  CStripBandFilter blockBands[4], sampleBands[4];
  CStripCutFilter blockCut, sampleCut;
  for (CStripCutFilter* cut : {&blockCut, &sampleCut}) cut->Setup(CStripCutFilter::kHighPass, 80, 0, 0.7, 2, kFs, false, false);
  for (CStripBandFilter (*bands)[4] : {&blockBands, &sampleBands}) {
    (*bands)[0].Setup(0, 1000, 6, 1.2, 1, kFs, false, false);
    (*bands)[1].Setup(3, 8000, 0, 0.7, 1, kFs, false, false);
    (*bands)[2].Setup(8, 500, 3, 0.7, 0, kFs, false, false);
    (*bands)[3].Setup(21, 12000, 0, 0.7, 0, kFs, false, false);
  }
  std::vector<double> x(4000);
  for (size_t n = 0; n < x.size(); ++n) x[n] = std::sin(0.01 * double(n * n % 997)) * 0.7;
  std::vector<double> block = x, sample = x;
  for (size_t start = 0, length = 1; start < x.size(); start += length, length = length * 3 % 401 + 1) {
    const int n = int(std::min(length, x.size() - start));
    if (start >= 2000 && blockBands[1].gain == 0)
      for (CStripBandFilter* band : {&blockBands[1], &sampleBands[1]}) band->Setup(3, 8000, 4, 0.7, 1, kFs, false, false);
    for (int i = 0; i < n; ++i) {
      double& v = sample[start + size_t(i)];
      v = sampleCut.ProcessSample(v);
      for (CStripBandFilter& band : sampleBands) v = band.ProcessSample(v);
    }
    double* at = block.data() + start;
    CBiquad* series[16];
    int count = blockCut.AppendSeries(series);
    ASSERT_EQ(count, 2);
    for (CStripBandFilter& band : blockBands) {
      const int more = band.AppendSeries(series + count);
      ASSERT_GE(more, 0);
      if (more > 0) {
        count += more;
        continue;
      }
      CBiquad::ProcessSeries(series, count, at, n);
      count = 0;
      band.HoldBlockInput(at, n);
    }
    CBiquad::ProcessSeries(series, count, at, n);
  }
  for (size_t n = 0; n < x.size(); ++n) ASSERT_EQ(block[n], sample[n]) << "at " << n;
  CStripBandFilter tilt, smooth;
  tilt.Setup(17, 1000, 3, 0.7, 0, kFs, true, false);
  smooth.Setup(0, 1000, 3, 0.7, 0, kFs, true, true);
  CBiquad* series[16];
  EXPECT_EQ(tilt.AppendSeries(series), -1);
  EXPECT_EQ(smooth.AppendSeries(series), -1);
}

TEST(CStripCutFilter, PairStepEqualsEachChannelAlone) {
  for (int32_t slope : {0, 2, 5}) {
    CStripCutFilter l, r, lAlone, rAlone;
    for (CStripCutFilter* f : {&l, &lAlone}) f->Setup(CStripCutFilter::kHighPass, 90, 0, 0.7, slope, kFs, false, false);
    for (CStripCutFilter* f : {&r, &rAlone}) f->Setup(CStripCutFilter::kHighPass, 95, 0, 0.7, slope, kFs, false, false);
    ExpectPairEqualsSingles([&](double& a, double& b) {
                              const cvec::V y = CStripCutFilter::ProcessPair(l, r, cvec::V{a, b});
                              a = y[0];
                              b = y[1];
                            },
                            [&](double a) { return lAlone.ProcessSample(a); },
                            [&](double b) { return rAlone.ProcessSample(b); }, "cut pair");
  }
}

TEST(CStripCutFilter, SlopeIndexGivesSixToFortyEightDbPerOctave) {
  const double slopes[] = {6, 12, 18, 24, 36, 48};
  for (int kind : {CStripCutFilter::kHighPass, CStripCutFilter::kLowPass}) {
    for (int i = 0; i < 6; ++i) {
      CStripCutFilter cut;
      cut.Setup(kind, 1000, 0, 0.7071, i, kFs, true, false);
      // Deep in the stop band, one octave apart.
      const double near = kind == CStripCutFilter::kHighPass ? 62.5 : 6000;
      const double far = kind == CStripCutFilter::kHighPass ? 31.25 : 12000;
      const double dNear = SineGainDb([&](double x) { return cut.ProcessSample(x); }, near);
      const double dFar = SineGainDb([&](double x) { return cut.ProcessSample(x); }, far);
      // The matched low-pass forms steepen towards Nyquist; the high-passes keep their slope.
      const double tolerance = kind == CStripCutFilter::kHighPass ? 0.6 : 0.5 * slopes[i];
      EXPECT_NEAR(dNear - dFar, slopes[i], tolerance) << "kind " << kind << " slope index " << i;
    }
  }
  CStripCutFilter off;
  off.Setup(CStripCutFilter::kHighPass, 1000, 0, 0.7071, 6, kFs, true, false);
  EXPECT_FALSE(off.firstOn || off.secondOn);
  EXPECT_DOUBLE_EQ(off.ProcessSample(0.5), 0.5);
}

// The two slopes of the small strip's cut filters: first order, -3.01 dB at the corner whatever
// the Q; second order at Q 0.7, the Q itself at the corner (-3.1 dB), then 12 dB per octave.
TEST(CStripCutFilter, SixAndTwelveDbCornersAndSlopes) {
  struct Case {
    int kind, slopeIndex;
    double at, expectedDb, tolerance;
  } cases[] = {
      {CStripCutFilter::kHighPass, 0, 100, -3.01, 0.01},
      {CStripCutFilter::kHighPass, 0, 25, -12.3, 0.05},  // two octaves down: 10 log10(1 + 16)
      {CStripCutFilter::kHighPass, 1, 100, 20 * std::log10(0.7), 0.01},
      {CStripCutFilter::kHighPass, 1, 25, -24.1, 0.1},
      {CStripCutFilter::kLowPass, 0, 100, -3.01, 0.01},
      {CStripCutFilter::kLowPass, 1, 100, 20 * std::log10(0.7), 0.01},
  };
  for (const Case& c : cases) {
    CStripCutFilter cut;
    cut.Setup(c.kind, 100, 0, 0.7, c.slopeIndex, kFs, true, false);
    EXPECT_NEAR(SineGainDb([&](double x) { return cut.ProcessSample(x); }, c.at), c.expectedDb, c.tolerance)
        << "kind " << c.kind << " slope index " << c.slopeIndex << " at " << c.at;
  }
}

TEST(CSideChainFilter, FiltersOnlyTheEnabledCutsAndChannels) {
  CSideChainFilter sc;
  sc.lowCutOn = 1;
  sc.lowCutSlope = 3;
  sc.lowCutFrequency = 500;
  sc.highCutSlope = 0;
  sc.highCutFrequency = 2000;
  sc.Setup(kFs);
  double b = 0;
  const double dbA = SineGainDb(
      [&](double x) {
        double a = x;
        b = x;
        sc.Process(a, b, false);
        return a;
      },
      100);
  EXPECT_LT(dbA, -50);
  double a = 0.3;
  b = 0.3;
  sc.Process(a, b, false);
  EXPECT_DOUBLE_EQ(b, 0.3);
  // Both channels, and the high cut once it is on.
  sc.highCutOn = 1;
  const double dbB = SineGainDb(
      [&](double x) {
        double a2 = x, b2 = x;
        sc.Process(a2, b2, true);
        return b2;
      },
      8000);
  EXPECT_NEAR(dbB, -12.3, 0.6);  // first order, two octaves up
}

TEST(CStripEqBand, GainOfEachShapeAtItsDesignPoint) {
  struct Case {
    int shape;
    double at, gainDb;
  } cases[] = {{CStripEqBand::kPeak, 5000, -9}, {CStripEqBand::kLowShelf, 20, 6}, {CStripEqBand::kHighShelf, 20000, -6}};
  for (const Case& c : cases) {
    CStripEqBand band;
    band.sampleRate = kFs;
    band.Design(c.shape, 5000, 0.7071, c.gainDb, -12);
    const double viaDb = SineGainDb([&](double x) { return band.ComputeCoefficientsDb(x, c.gainDb, true); }, c.at);
    EXPECT_NEAR(viaDb, c.gainDb, 0.1) << "shape " << c.shape;
    band.Clear();
    const double g = std::pow(10.0, c.gainDb / 20);
    const double viaFactor = SineGainDb([&](double x) { return band.ComputeCoefficients(x, g, true); }, c.at);
    EXPECT_NEAR(viaFactor, c.gainDb, 0.1) << "shape " << c.shape;
  }
}

TEST(CStripEqBand, SmallGainsAreRaisedToATenthOfADbAndZeroIsFlat) {
  CStripEqBand band, follower;
  band.sampleRate = follower.sampleRate = kFs;
  band.Design(CStripEqBand::kPeak, 5000, 1, 0, 0);
  EXPECT_NEAR(SineGainDb([&](double x) { return band.ComputeCoefficientsDb(x, 0.0, true); }, 5000), 0, 1e-9);
  band.Clear();
  EXPECT_NEAR(SineGainDb([&](double x) { return band.ComputeCoefficientsDb(x, 0.05, true); }, 5000), 0.1, 1e-3);
  // The follower runs the leader's coefficients on its own history.
  EXPECT_NEAR(SineGainDb([&](double x) { return follower.ProcessWith(x, band, true); }, 5000), 0.1, 1e-3);
  EXPECT_EQ(band.ComputeCoefficientsDb(1.0, 3.0, false), 0.0);
}

TEST(CStripEqBand, PairStepEqualsTheBandAndItsFollower) {
  CStripEqBand first, second, firstAlone, follower;
  for (CStripEqBand* b : {&first, &second, &firstAlone, &follower}) b->Design(CStripEqBand::kHighShelf, 6000, 0.7, -3, -9);
  int n = 0;
  ExpectPairEqualsSingles(
      [&](double& a, double& b) {
        first.ComputeCoefficients(0, 0.5 + 0.001 * n++, false);
        const cvec::V y = CStripEqBand::ProcessPair(first, second, cvec::V{a, b});
        a = y[0];
        b = y[1];
      },
      [&](double a) { return firstAlone.ComputeCoefficients(a, 0.5 + 0.001 * n, true); },
      [&](double b) { return follower.ProcessWith(b, firstAlone, true); }, "dynamic band pair");
}

// A run's gains worked out two at a time in lanes give each gain's coefficients as a gain alone
// gives them, bit for bit, in either lane and for the odd one left at the end.
TEST(CStripEqBand, ARunsCoefficientsInLanesAreEachGainsOwn) {
  const double gains[] = {1e-6, 0.0631, 0.5, 1, 1.0000001, 3.98, 15.85, 1e3, 0.25};
  constexpr int kCount = int(std::size(gains));
  for (int shape : {CStripEqBand::kLowShelf, CStripEqBand::kPeak, CStripEqBand::kHighShelf}) {
    for (double f : {20.0, 3000.0, 23000.0}) {
      CStripEqBand band;
      band.sampleRate = kFs;
      band.Design(shape, f, 2.5, 6, -18);
      for (int count : {kCount, kCount - 1, 1}) {
        CStripEqBand::Coefficients run[kCount];
        band.CoefficientsFor(gains, run, count);
        for (int i = 0; i < count; ++i) {
          CStripEqBand::Coefficients alone;
          band.CoefficientsFor(gains[i], alone);
          const double got[] = {run[i].b0, run[i].b1, run[i].b2, run[i].a0, run[i].a1, run[i].a2};
          const double want[] = {alone.b0, alone.b1, alone.b2, alone.a0, alone.a1, alone.a2};
          for (int k = 0; k < 6; ++k)
            ASSERT_EQ(got[k], want[k]) << "shape " << shape << " at " << f << " Hz, gain " << gains[i]
                                       << " of " << count << ", coefficient " << k;
        }
      }
    }
  }
}

TEST(CStripEqBand, CoefficientsFollowANewDesignOrAGainInDbAtAnUnchangedFactor) {
  CStripEqBand band, fresh;
  band.Design(CStripEqBand::kPeak, 1000, 1, 0, 0);
  band.ComputeCoefficients(0, 2.0, false);
  band.Design(CStripEqBand::kPeak, 4000, 1, 0, 0);
  band.ComputeCoefficients(0, 2.0, false);
  fresh.Design(CStripEqBand::kPeak, 4000, 1, 0, 0);
  fresh.ComputeCoefficients(0, 2.0, false);
  EXPECT_EQ(band.active.a1, fresh.active.a1);
  EXPECT_EQ(band.active.b0, fresh.active.b0);
  band.ComputeCoefficientsDb(0, 12, false);
  band.ComputeCoefficients(0, 2.0, false);
  EXPECT_EQ(band.active.b0, fresh.active.b0);
}

TEST(CStripEqBand, DesignHoldsFrequencyAndQ) {
  CStripEqBand band;
  band.Design(CStripEqBand::kPeak, 0.5, 0.01, 0, 0);
  EXPECT_EQ(band.frequency, 1);
  EXPECT_EQ(band.q, 0.1);
  band.Design(CStripEqBand::kPeak, 30000, 1, 0, 0);
  EXPECT_EQ(band.frequency, 20000);
}

TEST(CStripEqBand, StaysBelowNyquistAndStableAtLowRates) {
  // 20 kHz lies above Nyquist at 22.05 kHz, where every shape's design would be unstable.
  for (int shape : {CStripEqBand::kLowShelf, CStripEqBand::kPeak, CStripEqBand::kHighShelf}) {
    CStripEqBand band;
    band.sampleRate = 22050;
    band.Design(shape, 20000, 0.7, 12, -12);
    EXPECT_DOUBLE_EQ(band.frequency, 0.99 * 22050 / 2) << "shape " << shape;
    double largest = 0;
    for (int n = 0; n < 20000; ++n) {
      const double y = band.ComputeCoefficients(n % 2 ? 0.5 : -0.5, 3.0, true);
      largest = std::max(largest, std::fabs(y));
    }
    EXPECT_LT(largest, 10.0) << "shape " << shape;
  }
}

// Every filter of the strips stays stable at every rate a host offers, 8 to 768 kHz, times every
// factor, whatever frequency it is set to, one above the Nyquist frequency among them: each band
// type and slope, each cut slope (as bands and as the side chains' cuts), each dynamic band shape
// at every gain it may take, with every section's poles inside the unit circle and only finite
// numbers coming out of noise.
TEST(ChannelStripFilters, EveryDesignIsStableAtEveryRateAndFactor) {
  std::vector<double> rates;
  for (double rate : {8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 192000.0, 768000.0})
    for (int factor : {1, 2, 4}) rates.push_back(rate * factor);
  std::vector<double> noise(1024);
  uint32_t seed = 5;
  for (double& x : noise) x = ((seed = seed * 1664525u + 1013904223u) >> 8) / double(1 << 24) - 0.5;
  auto finite = [&](auto&& step) {
    for (double x : noise)
      if (!std::isfinite(step(x))) return false;
    return true;
  };
  for (double fs : rates) {
    for (double f : {10.0, 1000.0, 20000.0, 30000.0}) {
      const std::string where = " at " + std::to_string(f) + " Hz, fs " + std::to_string(fs);
      for (int type = 0; type <= 23; ++type) {
        for (int slope : {0, 7}) {
          for (double gain : {-24.0, 24.0}) {
            CStripBandFilter band;
            band.Setup(type, f, gain, 4, slope, fs, false, false);
            ASSERT_TRUE(pole_check::PolesInside(band)) << "type " << type << " slope " << slope << where;
            ASSERT_TRUE(finite([&](double x) { return band.ProcessSample(x); })) << "type " << type << where;
          }
        }
      }
      for (int kind : {CStripCutFilter::kHighPass, CStripCutFilter::kLowPass}) {
        for (int slope = 0; slope <= 5; ++slope) {
          CSideChainFilter sideChain;
          sideChain.lowCutOn = sideChain.highCutOn = 1;
          sideChain.lowCutSlope = sideChain.highCutSlope = slope;
          sideChain.lowCutFrequency = sideChain.highCutFrequency = f;
          sideChain.Setup(fs);
          CStripCutFilter cut;
          cut.Setup(kind, f, 0, 0.7071, slope, fs, true, false);
          for (const CStripCutFilter* filter : {&cut, &sideChain.lowCutA, &sideChain.highCutA})
            ASSERT_TRUE(pole_check::PolesInside(filter->first) && pole_check::PolesInside(filter->second))
                << "cut " << kind << " slope " << slope << where;
          ASSERT_TRUE(finite([&](double x) { return cut.ProcessSample(x); })) << "cut " << kind << where;
        }
      }
      for (int shape : {CStripEqBand::kLowShelf, CStripEqBand::kPeak, CStripEqBand::kHighShelf}) {
        CStripEqBand band;
        band.sampleRate = fs;
        band.Design(shape, f, 4, 24, -24);
        for (double gainDb : {-24.0, 0.0, 24.0}) {
          CStripEqBand::Coefficients c;
          band.CoefficientsFor(std::pow(10.0, gainDb / 20), c);
          ASSERT_TRUE(pole_check::PolesInside(c.a1, c.a2)) << "dynamic band " << shape << " " << gainDb << " dB" << where;
        }
      }
    }
  }
}

TEST(CButterworthFilter, QOfEachPair) {
  CButterworthFilter f;
  f.Setup(CButterworthFilter::kLowPass, 1000, 0, kFs);
  for (const CBiquad& s : f.sections) EXPECT_DOUBLE_EQ(s.raw.a0, f.sections[0].raw.a0);
  f.Setup(CButterworthFilter::kLowPass, 1000, 7, kFs);
  for (int k = 1; k < 8; ++k) EXPECT_NE(f.sections[2 * k].raw.a0, f.sections[2 * k - 2].raw.a0);
  // Order 16 Butterworth: -3.01 dB at the cut-off, 96 dB per octave beyond.
  EXPECT_NEAR(SineGainDb([&](double x) { return f.ProcessSample(x); }, 1000), -3.01, 0.05);
  EXPECT_LT(SineGainDb([&](double x) { return f.ProcessSample(x); }, 2000), -90);
}

// A restart clears a filter's history and keeps its design: a cleared filter plays as a new one
// of the same set-up, sample for sample, squared as in a crossover (the bank: CrossoverBankTests).
TEST(CButterworthFilter, ClearForgetsTheSignalAndKeepsTheDesign) {
  for (int kind : {CButterworthFilter::kHighPass, CButterworthFilter::kLowPass}) {
    CButterworthFilter played, fresh;
    played.Setup(kind, 3000, 3, kFs);
    fresh.Setup(kind, 3000, 3, kFs);
    uint32_t state = 5;
    for (int i = 0; i < 4000; ++i) {
      state = state * 1664525u + 1013904223u;
      played.Process(static_cast<double>(state >> 8) / 8388608.0 - 1.0, 3);
    }
    played.Clear();
    for (int i = 0; i < 2000; ++i) {
      const double x = std::sin(0.37 * i) + (i == 0 ? 1.0 : 0.0);
      ASSERT_EQ(played.Process(x, 3), fresh.Process(x, 3)) << "kind " << kind << " sample " << i;
    }
  }
}

TEST(CCrossoverBank, EachPairSumsFlat) {
  const double at[9] = {200, 1000, 3000, 8000, 1000, 3000, 200, 8000, 8000};
  for (int orderIndex : {0, 1, 3, 7}) {
    CCrossoverBank bank;
    bank.Setup(200, 1000, 3000, 8000, orderIndex, kFs);
    for (int p = 0; p < 9; ++p) {
      CButterworthFilter& hp = bank.filters[2 * p];
      CButterworthFilter& lp = bank.filters[2 * p + 1];
      EXPECT_EQ(hp.sections[0].type, CBiquad::kHighPass);
      EXPECT_EQ(lp.sections[0].type, CBiquad::kLowPass);
      // The squared pair is a Linkwitz-Riley split: the bands add up to an all-pass.
      for (double f : {0.5 * at[p], at[p], 2 * at[p]}) {
        hp.Clear();
        lp.Clear();
        bank.Setup(200, 1000, 3000, 8000, orderIndex, kFs);
        const double db =
            SineGainDb([&](double x) { return hp.Process(x, orderIndex) + lp.Process(x, orderIndex); }, f);
        EXPECT_NEAR(db, 0, 0.1) << "order index " << orderIndex << " pair " << p << " at " << f;
      }
      // Each band alone is -6 dB at the crossover.
      EXPECT_NEAR(SineGainDb([&](double x) { return lp.Process(x, orderIndex); }, at[p]), -6.02, 0.1);
    }
  }
}

// A filter poisoned by an infinity keeps giving no numbers, whatever follows, until its
// ClearNonFiniteState (once a block) finds it; from then on it runs as a fresh one.
template <class Filter, class Step>
void ExpectRecoversFromNonFinite(const Filter& designed, Step step, const char* what) {
  SCOPED_TRACE(what);
  Filter filter = designed, fresh = designed;
  for (int n = 0; n < 64; ++n) step(filter, std::sin(0.3 * n));
  EXPECT_FALSE(filter.ClearNonFiniteState());
  step(filter, std::numeric_limits<double>::infinity());
  for (int n = 0; n < 8; ++n) EXPECT_FALSE(std::isfinite(step(filter, 0.25)));
  EXPECT_TRUE(filter.ClearNonFiniteState());
  for (int n = 0; n < 64; ++n) ASSERT_EQ(step(filter, std::sin(0.2 * n)), step(fresh, std::sin(0.2 * n))) << n;
}

TEST(ChannelStripFilters, EachClearsANonFiniteStateAndThenRunsAsNew) {
  for (int type : {0, 1, 8, 9, 10, 16, 17, 22}) {
    CStripBandFilter band;
    band.Setup(type, 1000, 6, 1, 2, kFs, false, false);
    ExpectRecoversFromNonFinite(band, [](CStripBandFilter& f, double x) { return f.ProcessSample(x); },
                                ("strip band type " + std::to_string(type)).c_str());
  }
  CStripCutFilter cut;
  cut.Setup(CStripCutFilter::kHighPass, 200, 0, 0.7071, 2, kFs, true, false);
  ExpectRecoversFromNonFinite(cut, [](CStripCutFilter& f, double x) { return f.ProcessSample(x); }, "cut filter");
  CSideChainFilter sideChain;
  sideChain.lowCutOn = sideChain.highCutOn = 1;
  sideChain.lowCutFrequency = 100;
  sideChain.highCutFrequency = 5000;
  sideChain.Setup(kFs);
  ExpectRecoversFromNonFinite(
      sideChain,
      [](CSideChainFilter& f, double x) {
        double a = x, b = -x;
        f.Process(a, b, true);
        return a + b;
      },
      "side-chain filter");
  CButterworthFilter butterworth;
  butterworth.Setup(CButterworthFilter::kLowPass, 3000, 3, kFs);
  ExpectRecoversFromNonFinite(butterworth, [](CButterworthFilter& f, double x) { return f.Process(x, 3); },
                              "Butterworth filter");
  CStripEqBand eq;
  eq.Design(CStripEqBand::kPeak, 4000, 2, 6, 6);
  ExpectRecoversFromNonFinite(eq, [](CStripEqBand& f, double x) { return f.ComputeCoefficientsDb(x, 4, true); },
                              "de-esser band");
  CLoudnessDetectorFilter detector;
  detector.Setup(0.1, kFs, 4);
  ExpectRecoversFromNonFinite(
      detector,
      [](CLoudnessDetectorFilter& f, double x) {
        f.ProcessPair(x, 0.5 * x);
        return f.Level();
      },
      "loudness detector");
}

}  // namespace
