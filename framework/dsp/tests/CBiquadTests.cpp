#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

#include "framework/dsp/BiquadQCorrection.h"
#include "framework/dsp/CBiquad.h"
#include "framework/dsp/CBiquadWide.h"
#include "framework/core/WideInstructions.h"
#include "framework/dsp/tests/SignalProbe.h"

namespace {

constexpr double kFs = 48000;
constexpr double kNotchFloor = -100;  // "no signal" for the notch designs

struct DesignCase {
  int type;
  double f, gainDb, q;
  double expectedAtF;  // dB at the design frequency; kNotchFloor means "below it"
  double measuredUpTo;  // measured and evaluated responses agree up to this frequency
  double tolerance;     // dB, for that agreement
};

const double kQ = std::sqrt(0.5);
const double kMinus3 = probe::ToDb(kQ);

// Double-rate designs are evaluated as the section at 2 fs; what the step returns also carries the
// image folded back by the decimation, so they agree with their evaluation only well below Nyquist.
const DesignCase kCases[] = {
    {CBiquad::kPeak, 1000, 6, 2, 6, 23000, 1e-6},
    {CBiquad::kPeak, 3000, -9, 0.7, -9, 23000, 1e-6},
    {CBiquad::kHighPass, 1000, 0, kQ, kMinus3, 23000, 1e-6},
    {CBiquad::kLowPass, 1000, 0, kQ, kMinus3, 23000, 1e-5},
    {CBiquad::kLowPass, 5000, 0, 4, probe::ToDb(4), 23000, 1e-5},
    {CBiquad::kHighShelf, 2000, 8, kQ, 4, 23000, 1e-6},
    {CBiquad::kLowShelf, 300, -6, kQ, -3, 23000, 1e-6},
    {CBiquad::kBandPassPeakQ, 1000, 0, 3, probe::ToDb(3), 23000, 1e-6},
    {CBiquad::kBandPass, 1000, 0, 3, 0, 23000, 1e-6},
    {CBiquad::kNotch, 1000, 0, 2, kNotchFloor, 23000, 1e-4},
    {CBiquad::kAllPass, 1000, 0, 2, 0, 23000, 1e-6},
    {CBiquad::kNyquistPeak, 1000, 6, 1, 6, 23000, 1e-6},
    {CBiquad::kNyquistPeak, 15000, -12, 2, -12, 23000, 1e-6},
    {CBiquad::kNyquistBandPass, 2000, 0, 2, 0, 23000, 1e-6},
    {CBiquad::kNyquistNotch, 2000, 0, 2, kNotchFloor, 23000, 1e-4},
    {CBiquad::kLowPassDoubleRate, 1000, 0, kQ, kMinus3, 5000, 0.01},
    {CBiquad::kFirstOrderHighPass, 1000, 0, 1, kMinus3, 23000, 1e-6},
    {CBiquad::kFirstOrderLowPass, 1000, 0, 1, kMinus3, 23000, 1e-5},
    {CBiquad::kFirstOrderLowPassDoubleRate, 1000, 0, 1, kMinus3, 3000, 0.05},
    {CBiquad::kUnity, 1000, 0, 1, 0, 23000, 1e-9},
    {CBiquad::kMatchedPeak, 1000, 6, 2, 6, 23000, 1e-6},
    {CBiquad::kMatchedPeak, 12000, -10, 1, -10, 23000, 1e-6},
    {CBiquad::kMatchedHighPass, 1000, 0, kQ, kMinus3, 23000, 1e-6},
    {CBiquad::kMatchedLowPass, 1000, 0, kQ, kMinus3, 23000, 1e-5},
    {CBiquad::kMatchedBandPass, 1000, 0, 2, 0, 23000, 1e-6},
    {CBiquad::kGain, 1000, -7.5, 1, -7.5, 23000, 1e-9},
};

std::vector<double> Impulse(CBiquad& section) {
  return probe::ImpulseResponse([&](double x) { return section.ProcessSample(x); }, 1 << 14);
}

TEST(CBiquad, MeasuredResponseOfEveryDesignMatchesItsEvaluationAndItsStatedGain) {
  for (const DesignCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.f << " Hz");
    CBiquad section;
    section.Design(c.type, c.f, c.gainDb, c.q, kFs);
    const std::vector<double> h = Impulse(section);
    for (double f = 20; f < c.measuredUpTo; f *= 1.25) {
      const double evaluated = section.MagnitudeDb(f, kFs);
      if (evaluated < -80) continue;  // near a notch the measurement is all rounding
      EXPECT_NEAR(probe::GainDb(h, f, kFs), evaluated, c.tolerance) << "at " << f << " Hz";
    }
    const double atF = section.MagnitudeDb(c.f, kFs);
    if (c.expectedAtF == kNotchFloor) {
      EXPECT_LT(atF, kNotchFloor);
      EXPECT_LT(probe::GainDb(h, c.f, kFs), kNotchFloor + 20);
    } else {
      // The matched and double-rate forms follow the analog prototype, the others are exact.
      const bool analogLike = c.type >= CBiquad::kMatchedPeak || c.type == CBiquad::kLowPassDoubleRate ||
                              c.type == CBiquad::kFirstOrderLowPassDoubleRate;
      EXPECT_NEAR(atF, c.expectedAtF, analogLike ? 0.05 : 1e-9);
      EXPECT_NEAR(probe::GainDb(h, c.f, kFs), c.expectedAtF, analogLike ? 0.06 : 1e-4);
    }
  }
}

// Analog prototypes in the normalised frequency w = f / f0: squared magnitudes.
double AnalogPower(int type, double w, double gainDb, double q) {
  const double a = std::pow(10.0, gainDb / 40), w2 = w * w, d = (1 - w2) * (1 - w2);
  switch (type) {
    case CBiquad::kPeak:
    case CBiquad::kMatchedPeak:
      return (d + std::pow(w * a / q, 2)) / (d + std::pow(w / (a * q), 2));
    case CBiquad::kLowPass:
    case CBiquad::kMatchedLowPass:
      return 1 / (d + w2 / (q * q));
    case CBiquad::kHighPass:
    case CBiquad::kMatchedHighPass:
      return w2 * w2 / (d + w2 / (q * q));
    case CBiquad::kBandPass:
    case CBiquad::kMatchedBandPass:
      return (w2 / (q * q)) / (d + w2 / (q * q));
    case CBiquad::kNotch:
      return d / (d + w2 / (q * q));
    case CBiquad::kLowShelf:
      return a * a * (std::pow(a - w2, 2) + a * w2 / (q * q)) / (std::pow(1 - a * w2, 2) + a * w2 / (q * q));
    case CBiquad::kHighShelf:
      return a * a * (std::pow(1 - a * w2, 2) + a * w2 / (q * q)) / (std::pow(a - w2, 2) + a * w2 / (q * q));
    case CBiquad::kFirstOrderLowPass:
      return 1 / (1 + w2);
    case CBiquad::kFirstOrderHighPass:
      return w2 / (1 + w2);
    default:
      return 1;
  }
}

double AnalogDb(int type, double w, double gainDb, double q) {
  return 10 * std::log10(AnalogPower(type, w, gainDb, q));
}

TEST(CBiquad, BilinearDesignsEqualTheirAnalogPrototypeAtTheWarpedFrequency) {
  struct Prototype {
    int type;
    double f, gainDb, q;
  };
  const Prototype cases[] = {
      {CBiquad::kPeak, 1200, 9, 1.5},      {CBiquad::kPeak, 9000, -6, 0.5},
      {CBiquad::kLowPass, 1000, 0, kQ},    {CBiquad::kLowPass, 12000, 0, 3},
      {CBiquad::kHighPass, 200, 0, 0.5},   {CBiquad::kBandPass, 4000, 0, 2},
      {CBiquad::kNotch, 4000, 0, 2},       {CBiquad::kLowShelf, 250, 6, kQ},
      {CBiquad::kHighShelf, 6000, -8, 1},  {CBiquad::kFirstOrderLowPass, 500, 0, 1},
      {CBiquad::kFirstOrderHighPass, 3000, 0, 1},
  };
  for (const Prototype& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.f << " Hz");
    CBiquad section;
    section.Design(c.type, c.f, c.gainDb, c.q, kFs);
    const std::vector<double> h = Impulse(section);
    for (double f = 30; f < 23000; f *= 1.6) {
      const double w = std::tan(std::numbers::pi * f / kFs) / std::tan(std::numbers::pi * c.f / kFs);
      const double expected = AnalogDb(c.type, w, c.gainDb, c.q);
      if (expected < -80) continue;
      EXPECT_NEAR(probe::GainDb(h, f, kFs), expected, 1e-4) << "at " << f << " Hz";
    }
  }
}

TEST(CBiquad, MatchedDesignsMeetTheAnalogPrototypeAtTheDesignFrequencyAndStayNearItAtNyquist) {
  struct Prototype {
    int type;
    double f, gainDb, q;
  };
  // High design frequencies, where a bilinear design would be cramped towards Nyquist.
  const Prototype cases[] = {
      {CBiquad::kMatchedPeak, 8000, 9, 1},     {CBiquad::kMatchedPeak, 15000, -6, 0.7},
      {CBiquad::kMatchedLowPass, 10000, 0, kQ}, {CBiquad::kMatchedLowPass, 16000, 0, 0.4},
      {CBiquad::kMatchedHighPass, 9000, 0, 2}, {CBiquad::kMatchedBandPass, 12000, 0, 1.5},
  };
  for (const Prototype& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.f << " Hz");
    CBiquad section;
    section.Design(c.type, c.f, c.gainDb, c.q, kFs);
    const std::vector<double> h = Impulse(section);
    EXPECT_NEAR(probe::GainDb(h, c.f, kFs), AnalogDb(c.type, 1, c.gainDb, c.q), 0.02);
    // A bilinear low or high pass would read minus infinity or its plateau here.
    EXPECT_NEAR(probe::GainDb(h, kFs / 2, kFs), AnalogDb(c.type, kFs / 2 / c.f, c.gainDb, c.q), 3.5);
    if (c.type == CBiquad::kMatchedPeak || c.type == CBiquad::kMatchedLowPass) {
      EXPECT_NEAR(probe::GainDb(h, 0, kFs), 0, 1e-6);
    }
  }
}

// The response from the normalised coefficients in complex arithmetic: MagnitudeDb's expansion
// in sin^2 cancels near DC, where these cases lie.
double ResponseDb(const CBiquad& s, double f, double fs) {
  const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * f / fs);
  const CBiquad::Coefficients& k = s.norm;
  return probe::ToDb(std::abs((k.b0 + (k.b1 + k.b2 * z) * z) / (1.0 + (k.a1 + k.a2 * z) * z)));
}

TEST(CBiquad, MatchedDesignsKeepTheirShapeNearDcAtHighRatesAndWithExtremeQ) {
  struct Prototype {
    int type;
    double f, gainDb, q, fs;
  };
  // A high Q far below Nyquist (an oversampled detector) left the textbook sums of a1 and a2 with
  // rounding noise only; a deep cut with the lowest Q made an overflowing cosh times an
  // underflowing exponential. Both used to give errors of many dB or no number at all.
  const Prototype cases[] = {
      {CBiquad::kMatchedLowPass, 50, 0, 30, 384000},   {CBiquad::kMatchedLowPass, 50, 0, 30, 768000},
      {CBiquad::kMatchedLowPass, 100, 0, 3, 768000},   {CBiquad::kMatchedBandPass, 50, 0, 30, 768000},
      {CBiquad::kMatchedBandPass, 100, 0, 10, 768000}, {CBiquad::kMatchedHighPass, 50, 0, 30, 768000},
      {CBiquad::kMatchedPeak, 50, -48, 30, 768000},    {CBiquad::kMatchedPeak, 8000, -47, 0.01, 48000},
      {CBiquad::kMatchedPeak, 3300, -48, 0.01, 22050}, {CBiquad::kMatchedPeak, 16000, -30, 0.03, 48000},
  };
  for (const Prototype& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.f << " Hz, Q " << c.q << ", " << c.gainDb
                                    << " dB, " << c.fs << " Hz");
    CBiquad section;
    section.Design(c.type, c.f, c.gainDb, c.q, c.fs);
    EXPECT_NEAR(ResponseDb(section, c.f, c.fs), AnalogDb(c.type, 1, c.gainDb, c.q), 0.05);
    for (double ratio : {0.25, 4.0}) {
      if (ratio * c.f >= 0.1 * c.fs) continue;  // where the matched forms part from the prototype
      EXPECT_NEAR(ResponseDb(section, ratio * c.f, c.fs), AnalogDb(c.type, ratio, c.gainDb, c.q), 0.25) << ratio;
    }
  }
}

TEST(CBiquad, EveryDesignIsFiniteAndStableAtTheEndsOfFrequencyQAndGain) {
  for (double fs : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0}) {
    for (int type = 0; type <= CBiquad::kGain; ++type) {
      for (double f : {10.0, 50.0, 8000.0, 20000.0, 0.99 * fs / 2}) {
        for (double q : {0.01, 0.5, 30.0}) {
          for (double gain : {-48.0, -0.001, 0.0, 30.0}) {
            CBiquad s;
            s.Design(type, std::min(f, 0.99 * fs / 2), gain, q, fs);
            const CBiquad::Coefficients& k = s.norm;
            ASSERT_TRUE(std::isfinite(k.a1 + k.a2 + k.b0 + k.b1 + k.b2))
                << "type " << type << " f " << f << " Q " << q << " gain " << gain << " fs " << fs;
            // Both poles inside the unit circle: the stability triangle of a1 and a2.
            ASSERT_LT(std::abs(k.a2), 1.0) << "type " << type << " f " << f << " Q " << q << " fs " << fs;
            ASSERT_LT(std::abs(k.a1), 1.0 + k.a2) << "type " << type << " f " << f << " Q " << q << " fs " << fs;
          }
        }
      }
    }
  }
}

TEST(CBiquad, ANonFiniteHistoryIsClearedAndParametersThatAreNotNumbersGiveNoDesign) {
  CBiquad s;
  s.Design(CBiquad::kPeak, 1000, 6, 1, kFs);
  s.ProcessSample(0.5);
  EXPECT_FALSE(s.ClearNonFiniteState());
  EXPECT_NE(s.y1, 0.0);
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    s.ProcessSample(bad);
    EXPECT_FALSE(std::isfinite(s.ProcessSample(0.25)));
    EXPECT_TRUE(s.ClearNonFiniteState());
    CBiquad fresh;
    fresh.CopyFrom(s);
    for (int n = 0; n < 8; ++n) EXPECT_EQ(s.ProcessSample(0.1 * n), fresh.ProcessSample(0.1 * n));
  }
  s.Design(CBiquad::kPeak, std::nan(""), 6, 1, kFs);
  EXPECT_EQ(s.ProcessSample(1.0), CBiquad::kAntiDenormal);
  EXPECT_EQ(s.MagnitudeDb(1000, kFs), 0.0);
}

TEST(CBiquad, NyquistDesignsReachTheirAnalogPrototypeAtNyquist) {
  // Peak: (s^2 + s sqrt(G) w0 / Qc + w0^2) / (s^2 + s w0 / (Qc sqrt(G)) + w0^2); band pass and
  // notch: s dw or s^2 + w0^2 over s^2 + s dw + w0^2, dw = 2 atan(sin(w0 / 2) / Qc); s = j pi.
  struct Prototype {
    int type;
    double f, gainDb, q;
  };
  const Prototype cases[] = {
      {CBiquad::kNyquistPeak, 9000, 9, 1},      {CBiquad::kNyquistPeak, 16000, -6, 2},
      {CBiquad::kNyquistBandPass, 12000, 0, 1}, {CBiquad::kNyquistNotch, 14000, 0, 0.8},
  };
  for (const Prototype& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at " << c.f << " Hz");
    CBiquad section;
    section.Design(c.type, c.f, c.gainDb, c.q, kFs);
    const double w0 = 2 * std::numbers::pi * c.f / kFs, pi = std::numbers::pi;
    const double qc = c.q * BiquadQCorrection::Factor(int(c.f / kFs * 44100 - 10));
    const std::complex<double> s(0, pi);
    std::complex<double> h;
    if (c.type == CBiquad::kNyquistPeak) {
      const double g = std::pow(10.0, c.gainDb / 20);
      h = (s * s + s * std::sqrt(g) * w0 / qc + w0 * w0) / (s * s + s * w0 / (qc * std::sqrt(g)) + w0 * w0);
    } else {
      const double dw = 2 * std::atan(std::sin(w0 / 2) / qc);
      const std::complex<double> num = c.type == CBiquad::kNyquistBandPass ? s * dw : s * s + w0 * w0;
      h = num / (s * s + s * dw + w0 * w0);
    }
    const std::vector<double> measured = Impulse(section);
    EXPECT_NEAR(probe::GainDb(measured, kFs / 2, kFs), probe::ToDb(std::abs(h)), 1e-6);
    if (c.type == CBiquad::kNyquistPeak) {
      EXPECT_NEAR(probe::GainDb(measured, c.f, kFs), c.gainDb, 1e-6);
    }
  }
}

TEST(CBiquad, GainAndUnityPassSignalsThrough) {
  CBiquad gain, unity, mute;
  gain.Design(CBiquad::kGain, 1000, 0, 1, kFs);
  unity.Design(CBiquad::kUnity, 37, 0, 1, kFs);
  mute.Design(CBiquad::kGain, 1000, -144, 1, kFs);
  for (int n = 0; n < 100; ++n) {
    const double x = std::sin(0.1 * n);
    EXPECT_NEAR(gain.ProcessSample(x), x, 1e-15);
    EXPECT_NEAR(unity.ProcessSample(x), x, 1e-15);
    EXPECT_LE(std::fabs(mute.ProcessSample(x)), 1e-23);
  }
}

TEST(CBiquad, DesignAndCopyKeepTheHistoryAndAZeroLeadingTermGivesOnlyTheOffset) {
  CBiquad a, b;
  a.Design(CBiquad::kLowPass, 1000, 0, kQ, kFs);
  for (int n = 0; n < 10; ++n) a.ProcessSample(1.0);
  const double y1 = a.y1, x1 = a.x1;
  a.Design(CBiquad::kHighPass, 500, 0, kQ, kFs);
  EXPECT_EQ(a.y1, y1);
  EXPECT_EQ(a.x1, x1);

  b.ProcessSample(0.25);
  b.CopyFrom(a);
  EXPECT_EQ(b.type, CBiquad::kHighPass);
  EXPECT_EQ(b.norm.b0, a.norm.b0);
  EXPECT_NE(b.y1, a.y1);
  EXPECT_NEAR(b.x1, 0.25, 1e-20);

  CBiquad broken;
  broken.Design(99, 1000, 0, 1, kFs);
  EXPECT_EQ(broken.ProcessSample(1.0), CBiquad::kAntiDenormal);
}

TEST(CBiquad, PairStepEqualsTwoSingleSteps) {
  // Each design beside another one in the second lane, the double-rate designs included.
  const int n = int(std::size(kCases));
  for (int i = 0; i < n; ++i) {
    const DesignCase& c = kCases[i];
    const DesignCase& d = kCases[(i + 7) % n];
    CBiquad first, second, firstAlone, secondAlone;
    for (CBiquad* s : {&first, &firstAlone}) s->Design(c.type, c.f, c.gainDb, c.q, kFs);
    for (CBiquad* s : {&second, &secondAlone}) s->Design(d.type, d.f, d.gainDb, d.q, kFs);
    uint32_t seed = 7;
    for (int k = 0; k < 256; ++k) {
      seed = seed * 1664525u + 1013904223u;
      const double a = (int(seed >> 8) - (1 << 23)) / double(1 << 23), b = std::sin(0.3 * k);
      const cvec::V y = CBiquad::ProcessPair(first, second, cvec::V{a, b});
      ASSERT_EQ(y[0], firstAlone.ProcessSample(a)) << "type " << c.type << " sample " << k;
      ASSERT_EQ(y[1], secondAlone.ProcessSample(b)) << "type " << d.type << " sample " << k;
    }
    EXPECT_EQ(first.lastInput, firstAlone.lastInput);
    EXPECT_EQ(second.y2, secondAlone.y2);
  }
}

TEST(CBiquad, SeriesOverABlockGiveTheValuesOfSampleSteps) {
  // Every design of the table in series, the double-rate ones among them, for one channel and
  // for two channels (the second through the series in another order). One channel gives the
  // sample steps' values exactly; the pair's vector steps round their multiply-adds once each
  // (on processors that have them), so they stay within a rounding error of the signal's scale.
  constexpr double kRounding = 1e-12;
  const int n = int(std::size(kCases));
  std::vector<CBiquad> steps(n), series(n), left(n), right(n), rightSteps(n);
  for (int i = 0; i < n; ++i) {
    const DesignCase& c = kCases[i];
    const DesignCase& d = kCases[n - 1 - i];
    for (CBiquad* s : {&steps[i], &series[i], &left[i]}) s->Design(c.type, c.f, c.gainDb, c.q, kFs);
    for (CBiquad* s : {&right[i], &rightSteps[i]}) s->Design(d.type, d.f, d.gainDb, d.q, kFs);
  }
  // Runs of plain sections longer than a vector group's, with odd ones left over.
  for (int count : {1, 2, 3, 9, 15, n}) {
    std::vector<CBiquad*> one, l, r;
    for (int i = 0; i < count; ++i) {
      one.push_back(&series[i]);
      l.push_back(&left[i]);
      r.push_back(&right[i]);
    }
    std::vector<double> x(200), x0(200), x1(200);
    uint32_t seed = 11;
    for (size_t k = 0; k < x.size(); ++k) {
      seed = seed * 1664525u + 1013904223u;
      x[k] = x0[k] = (int(seed >> 8) - (1 << 23)) / double(1 << 23);
      x1[k] = std::sin(0.2 * double(k));
    }
    const std::vector<double> in = x, in1 = x1;
    for (int from = 0, length = 1; from < 200; from += length, length += 5) {
      const int frames = std::min(length, 200 - from);
      CBiquad::ProcessSeries(one.data(), count, x.data() + from, frames);
      CBiquad::ProcessSeriesPair(l.data(), r.data(), count, x0.data() + from, x1.data() + from, frames);
    }
    std::vector<double> expected(in.size()), expectedRight(in.size());
    double scale = 0, scaleRight = 0;
    for (size_t k = 0; k < in.size(); ++k) {
      expected[k] = in[k];
      expectedRight[k] = in1[k];
      for (int i = 0; i < count; ++i) {
        expected[k] = steps[i].ProcessSample(expected[k]);
        expectedRight[k] = rightSteps[i].ProcessSample(expectedRight[k]);
      }
      scale = std::max(scale, std::fabs(expected[k]));
      scaleRight = std::max(scaleRight, std::fabs(expectedRight[k]));
    }
    for (size_t k = 0; k < in.size(); ++k) {
      ASSERT_EQ(x[k], expected[k]) << count << " sections, sample " << k;
      ASSERT_NEAR(x0[k], expected[k], kRounding * scale) << count << " sections, sample " << k;
      ASSERT_NEAR(x1[k], expectedRight[k], kRounding * scaleRight) << count << " sections, sample " << k;
    }
    EXPECT_EQ(series[0].lastOutput, steps[0].lastOutput);
    EXPECT_NEAR(left[count - 1].y1, steps[count - 1].y1, kRounding * scale);
    EXPECT_NEAR(right[count - 1].y2, rightSteps[count - 1].y2, kRounding * scaleRight);
  }
}

TEST(CBiquad, DoubleRateSectionsOfOneTypeRunInBlocksWithTheSampleStepsBits) {
  // Each kind with the channels at their own frequency and Q, and one channel alone, in blocks of
  // uneven length, alone and after a plain section (which runs one sample ahead of it): every
  // sample and the history left as sample steps give them.
  for (int type : {CBiquad::kLowPassDoubleRate, CBiquad::kFirstOrderLowPassDoubleRate}) {
    for (int plain : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", plain sections before it " << plain);
      CBiquad left, right, mono, leftSteps, rightSteps;
      for (CBiquad* s : {&left, &mono, &leftSteps}) s->Design(type, 9000, 0, kQ, kFs);
      for (CBiquad* s : {&right, &rightSteps}) s->Design(type, 17000, 0, 1.3, kFs);
      CBiquad bellLeft, bellRight, bellMono, bellLeftSteps, bellRightSteps;
      for (CBiquad* s : {&bellLeft, &bellMono, &bellLeftSteps}) s->Design(CBiquad::kPeak, 3000, 9, 2, kFs);
      for (CBiquad* s : {&bellRight, &bellRightSteps}) s->Design(CBiquad::kPeak, 150, -6, 0.8, kFs);
      CBiquad* l[2] = {&bellLeft, &left};
      CBiquad* r[2] = {&bellRight, &right};
      CBiquad* m[2] = {&bellMono, &mono};
      const int skip = 1 - plain;
      std::vector<double> x0(300), x1(300), xm(300);
      uint32_t seed = 5;
      for (size_t k = 0; k < x0.size(); ++k) {
        seed = seed * 1664525u + 1013904223u;
        x0[k] = xm[k] = (int(seed >> 8) - (1 << 23)) / double(1 << 23);
        x1[k] = k == 40 ? 1.0 : std::sin(0.9 * double(k));
      }
      const std::vector<double> in0 = x0, in1 = x1;
      for (int from = 0, length = 1; from < 300; from += length, length += 7) {
        const int frames = std::min(length, 300 - from);
        CBiquad::ProcessSeriesPair(l + skip, r + skip, 1 + plain, x0.data() + from, x1.data() + from, frames);
        CBiquad::ProcessSeries(m + skip, 1 + plain, xm.data() + from, frames);
      }
      for (size_t k = 0; k < in0.size(); ++k) {
        const double u = plain ? bellLeftSteps.ProcessSample(in0[k]) : in0[k];
        const double v = plain ? bellRightSteps.ProcessSample(in1[k]) : in1[k];
        const double a = leftSteps.ProcessSample(u), b = rightSteps.ProcessSample(v);
        ASSERT_EQ(x0[k], a) << "sample " << k;
        ASSERT_EQ(x1[k], b) << "sample " << k;
        ASSERT_EQ(xm[k], a) << "sample " << k;
      }
      for (const CBiquad* s : {&left, &mono}) {
        EXPECT_EQ(s->x1, leftSteps.x1);
        EXPECT_EQ(s->x2, leftSteps.x2);
        EXPECT_EQ(s->y1, leftSteps.y1);
        EXPECT_EQ(s->y2, leftSteps.y2);
        EXPECT_EQ(s->lastInput, leftSteps.lastInput);
        EXPECT_EQ(s->lastOutput, leftSteps.lastOutput);
      }
      EXPECT_EQ(right.y1, rightSteps.y1);
      EXPECT_EQ(right.lastInput, rightSteps.lastInput);
      if (plain) {
        for (const CBiquad* s : {&bellLeft, &bellMono}) {
          EXPECT_EQ(s->y1, bellLeftSteps.y1);
          EXPECT_EQ(s->y2, bellLeftSteps.y2);
          EXPECT_EQ(s->x1, bellLeftSteps.x1);
        }
        EXPECT_EQ(bellRight.y1, bellRightSteps.y1);
      }
    }
  }
}

TEST(CBiquad, SeriesPairStaysWithinRoundingOfSampleStepsThroughLowNarrowBells) {
  // Twelve matched bells with their correction shelves, the lowest narrow and loud, where the
  // recursion carries a rounding furthest: a second of noise on the left and of a 22 Hz sine on
  // the right in blocks of 512, within 1e-9 of full scale (-180 dB) of the sample steps.
  struct Bell {
    double f, gainDb, q;
  };
  const Bell bells[] = {{20, 18, 8},    {25, -18, 10}, {31, 12, 4},  {40, -12, 6},   {60, 18, 10},  {90, -9, 2},
                        {150, 6, 1},    {400, -6, 1},  {1200, 9, 3}, {4000, -9, 2},  {9000, 6, 1},  {16000, -6, 1}};
  std::vector<CBiquad> left;
  for (const Bell& b : bells) {
    CBiquad peak, shelf;
    peak.Design(CBiquad::kMatchedPeak, b.f, b.gainDb, b.q, kFs);
    shelf.Design(CBiquad::kHighShelf, b.f, 0.05, 0.3, kFs);
    left.push_back(peak);
    left.push_back(shelf);
  }
  std::vector<CBiquad> right = left, leftSteps = left, rightSteps = left;
  std::vector<CBiquad*> l, r;
  for (size_t i = 0; i < left.size(); ++i) {
    l.push_back(&left[i]);
    r.push_back(&right[i]);
  }
  const int n = int(kFs);
  std::vector<double> x0(static_cast<size_t>(n)), x1(x0.size());
  uint32_t seed = 7;
  for (size_t k = 0; k < x0.size(); ++k) {
    seed = seed * 1664525u + 1013904223u;
    x0[k] = 0.5 * (int(seed >> 8) - (1 << 23)) / double(1 << 23);
    x1[k] = 0.5 * std::sin(2 * std::numbers::pi * 22 * double(k) / kFs);
  }
  std::vector<double> e0 = x0, e1 = x1;
  for (int from = 0; from < n; from += 512)
    CBiquad::ProcessSeriesPair(l.data(), r.data(), int(l.size()), x0.data() + from, x1.data() + from,
                               std::min(512, n - from));
  for (size_t k = 0; k < x0.size(); ++k) {
    for (size_t i = 0; i < left.size(); ++i) {
      e0[k] = leftSteps[i].ProcessSample(e0[k]);
      e1[k] = rightSteps[i].ProcessSample(e1[k]);
    }
    ASSERT_NEAR(x0[k], e0[k], 1e-9) << "noise, sample " << k;
    ASSERT_NEAR(x1[k], e1[k], 1e-9) << "sine, sample " << k;
  }
}

TEST(CBiquad, SeriesPairOverBlocksOfEveryLengthGivesOneLongBlocksBitsWithinRoundingOfSampleSteps) {
  // Pairs of series over blocks of 1 to 300 samples, so that blocks start and end in a group's
  // fill, its plain steps and its ring at every phase, short blocks with the input one step
  // ahead and long ones with it two: the same bits as one long block, histories included, and
  // within 1e-9 of the signal's scale (-180 dB) of the sample steps. Low bells with their
  // correction shelves in series of 24, 16, 14, 8 and 6 (eight-lane groups of three, four and
  // two, four-lane ones of one and three), and low-passes.
  auto bells = [](int count) {
    std::vector<CBiquad> sections;
    for (int i = 0; i < count / 2; ++i) {
      CBiquad peak, shelf;
      peak.Design(CBiquad::kMatchedPeak, 25.0 * std::pow(1.8, i), i % 2 ? -9 : 12, 2 + i % 5, kFs);
      shelf.Design(CBiquad::kHighShelf, 25.0 * std::pow(1.8, i), 0.05, 0.3, kFs);
      sections.push_back(peak);
      sections.push_back(shelf);
    }
    return sections;
  };
  std::vector<CBiquad> lowPasses(12);
  for (CBiquad& s : lowPasses) s.Design(CBiquad::kLowPass, 30, 0, kQ, kFs);
  for (const std::vector<CBiquad>& sections : {bells(24), bells(16), bells(14), bells(8), bells(6), lowPasses}) {
    const int count = int(sections.size());
    std::vector<CBiquad> left = sections, right(sections.rbegin(), sections.rend());
    std::vector<CBiquad> leftLong = left, rightLong = right, leftSteps = left, rightSteps = right;
    auto pointers = [](std::vector<CBiquad>& v) {
      std::vector<CBiquad*> p;
      for (CBiquad& s : v) p.push_back(&s);
      return p;
    };
    std::vector<CBiquad*> l = pointers(left), r = pointers(right), ll = pointers(leftLong), rl = pointers(rightLong);
    constexpr int n = 6000;
    std::vector<double> x0(n), x1(n);
    uint32_t seed = 3;
    for (int k = 0; k < n; ++k) {
      seed = seed * 1664525u + 1013904223u;
      x0[k] = 0.5 * (int(seed >> 8) - (1 << 23)) / double(1 << 23);
      x1[k] = 0.5 * std::sin(2 * std::numbers::pi * 21 * k / kFs);
    }
    std::vector<double> long0 = x0, long1 = x1, e0 = x0, e1 = x1;
    for (int from = 0, length = 1; from < n; from += length, length = length % 300 + 7)
      CBiquad::ProcessSeriesPair(l.data(), r.data(), count, x0.data() + from, x1.data() + from,
                                 std::min(length, n - from));
    CBiquad::ProcessSeriesPair(ll.data(), rl.data(), count, long0.data(), long1.data(), n);
    double scale = 0;
    for (int k = 0; k < n; ++k) {
      for (int i = 0; i < count; ++i) {
        e0[k] = leftSteps[size_t(i)].ProcessSample(e0[k]);
        e1[k] = rightSteps[size_t(i)].ProcessSample(e1[k]);
      }
      scale = std::max({scale, std::fabs(e0[k]), std::fabs(e1[k])});
    }
    const double bound = 1e-9 * scale;
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(x0[k], long0[k]) << count << " sections, left, sample " << k;
      ASSERT_EQ(x1[k], long1[k]) << count << " sections, right, sample " << k;
      ASSERT_NEAR(x0[k], e0[k], bound) << count << " sections, left, sample " << k;
      ASSERT_NEAR(x1[k], e1[k], bound) << count << " sections, right, sample " << k;
    }
    for (int i = 0; i < count; ++i) {
      const CBiquad &a = left[size_t(i)], &b = leftLong[size_t(i)], &c = rightSteps[size_t(i)];
      EXPECT_TRUE(a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2) << count << " sections, section " << i;
      EXPECT_NEAR(right[size_t(i)].y1, c.y1, bound) << count << " sections, section " << i;
      EXPECT_NEAR(right[size_t(i)].x2, c.x2, bound) << count << " sections, section " << i;
    }
  }
}

TEST(CBiquad, EightLaneStepsGiveTheFourLaneStepsBits) {
  // Each lane computes the same step at either width, so every run of plain sections (groups of
  // two, three and four eight-lane vectors, with four-lane ones after) gives the same bits and
  // leaves the same history, over blocks of any length.
  if (!UseWidestInstructions()) GTEST_SKIP() << "no AVX-512F here";
  std::vector<CBiquad> sections;
  for (const DesignCase& c : kCases) {
    CBiquad s;
    s.Design(c.type, c.f, c.gainDb, c.q, kFs);
    if (!s.twoSteps) sections.push_back(s);
  }
  for (int count : {8, 10, 12, 14, 16, 22}) {
    std::vector<CBiquad> l4(sections.begin(), sections.begin() + count), r4(l4.rbegin(), l4.rend());
    std::vector<CBiquad> l8 = l4, r8 = r4;
    std::vector<CBiquad*> pl4, pr4, pl8, pr8;
    for (int i = 0; i < count; ++i) {
      pl4.push_back(&l4[size_t(i)]);
      pr4.push_back(&r4[size_t(i)]);
      pl8.push_back(&l8[size_t(i)]);
      pr8.push_back(&r8[size_t(i)]);
    }
    std::vector<double> a0(300), a1(300);
    uint32_t seed = 5;
    for (size_t k = 0; k < a0.size(); ++k) {
      seed = seed * 1664525u + 1013904223u;
      a0[k] = (int(seed >> 8) - (1 << 23)) / double(1 << 23);
      a1[k] = std::cos(0.07 * double(k));
    }
    std::vector<double> b0 = a0, b1 = a1;
    for (int from = 0, length = 1; from < 300; from += length, length += 7) {
      const int frames = std::min(length, 300 - from);
      biquadwide::ProcessSeriesPair(pl4.data(), pr4.data(), count, a0.data() + from, a1.data() + from, frames, false);
      biquadwide::ProcessSeriesPair(pl8.data(), pr8.data(), count, b0.data() + from, b1.data() + from, frames, true);
    }
    for (size_t k = 0; k < a0.size(); ++k) {
      ASSERT_EQ(a0[k], b0[k]) << count << " sections, sample " << k;
      ASSERT_EQ(a1[k], b1[k]) << count << " sections, sample " << k;
    }
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(l4[size_t(i)].y1, l8[size_t(i)].y1);
      EXPECT_EQ(r4[size_t(i)].x2, r8[size_t(i)].x2);
    }
  }
}

TEST(BiquadQCorrection, PassesThroughItsMeasuredRowsAndRisesSmoothly) {
  const int rows[] = {0, 2205, 4410, 6615, 8820, 11025, 13230, 15435, 17640, 19845, 22040};
  const double factors[] = {0.951, 0.960, 0.979, 1.004, 1.036, 1.077, 1.131, 1.210, 1.327, 1.521, 1.886};
  for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(BiquadQCorrection::Factor(rows[i]), factors[i]);
  double previous = BiquadQCorrection::Factor(0);
  for (int row = 1; row < BiquadQCorrection::kRows; ++row) {
    const double v = BiquadQCorrection::Factor(row);
    ASSERT_GE(v, previous) << row;
    ASSERT_LE(v - previous, 0.002) << row;  // no steps beyond the three-decimal rounding
    previous = v;
  }
  EXPECT_EQ(BiquadQCorrection::Factor(-5), 0.951);
  EXPECT_EQ(BiquadQCorrection::Factor(30000), 1.886);
}

}  // namespace
