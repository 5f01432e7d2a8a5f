/*
 * Checks ButterworthDesign from two sides: the response computed from the coefficients is compared
 * with the analog magnitude formula, and the running filter is measured with sine tones and
 * compared with that response. AnalogPower and MeasureWithSine supply the reference values, and
 * kSettings the parameters that several tests share. The remaining tests cover pole stability,
 * what Setup and Reset do to the history, recovery from a NaN, and pair processing, mostly by
 * comparing with a second design of the same setting.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dspfilters/ButterworthDesign.h"

namespace {

using platform::ButterworthDesign;
using platform::ButterworthKind;
using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kFs = 48000.0;

// Takes a magnitude, hence the factor 20; powers from AnalogPower need 10 instead. Zero gives
// minus infinity.
double Db(double linear) { return 20.0 * std::log10(linear); }

// The values go to Setup unchanged, so their meaning depends on the kind: value3 is a gain for the
// low and high shelf but a width for the band kinds, and only the band shelf reads value4, as its
// gain.
struct Setting {
  ButterworthKind kind;
  double frequency;
  double value3;
  double value4;
};

// The analog Butterworth magnitude (power) on the pre-warped axis, written from the filters'
// definitions rather than from their poles.
double AnalogPower(const Setting& s, int n, double f) {
  // The bilinear transform maps f to tan(pi f / fs) up to a constant factor, which cancels because
  // only ratios of w and wc are used below. f must stay under fs/2, where the tangent has its
  // pole.
  const double w = std::tan(kPi * f / kFs);
  const double wc = std::tan(kPi * s.frequency / kFs);
  const double n2 = 2.0 * n;
  auto lowPass = [&](double x) { return 1.0 / (1.0 + std::pow(x, n2)); };
  // Power is g squared at x = 0, g at x = 1 and 1 far above. For 12 dB, g is 3.98, so the curve
  // passes 12 dB, 6 dB at the cut-off and 0 dB.
  auto lowShelf = [&](double x, double gainDb) {
    const double g = std::pow(10.0, gainDb / 20.0);
    return (g + std::pow(x, n2)) / (1.0 / g + std::pow(x, n2));
  };
  // Zero at the centre and 1 at both band edges, which maps the band onto the low-pass axis. For
  // low and high pass value3 is 0, so the divisor is infinite and the result 0; those cases do not
  // read it.
  const double bandX = std::abs(w * w - wc * wc) / (w * wc / s.value3);
  switch (s.kind) {
    case ButterworthKind::kLowPass: return lowPass(w / wc);
    case ButterworthKind::kHighPass: return lowPass(wc / w);
    case ButterworthKind::kLowShelf: return lowShelf(w / wc, s.value3);
    case ButterworthKind::kHighShelf: return lowShelf(wc / w, s.value3);
    case ButterworthKind::kBandPass: return lowPass(bandX);
    case ButterworthKind::kBandStop: return lowPass(1.0 / bandX);
    case ButterworthKind::kBandShelf: return lowShelf(bandX, s.value4);
  }
  return 0.0;
}

// Columns are kind, frequency, value3 and value4. The frequencies reach close to both ends of the
// range, and the shelves include boosts and cuts.
const Setting kSettings[] = {
    {ButterworthKind::kLowPass, 1000.0, 0, 0},     {ButterworthKind::kLowPass, 20.0, 0, 0},
    {ButterworthKind::kLowPass, 18000.0, 0, 0},    {ButterworthKind::kHighPass, 1000.0, 0, 0},
    {ButterworthKind::kHighPass, 15.0, 0, 0},      {ButterworthKind::kHighPass, 21000.0, 0, 0},
    {ButterworthKind::kLowShelf, 300.0, 12.0, 0},  {ButterworthKind::kLowShelf, 5000.0, -18.0, 0},
    {ButterworthKind::kHighShelf, 3000.0, 9.0, 0}, {ButterworthKind::kHighShelf, 60.0, -24.0, 0},
    {ButterworthKind::kBandPass, 1000.0, 2.0, 0},  {ButterworthKind::kBandPass, 40.0, 0.3, 0},
    {ButterworthKind::kBandPass, 19000.0, 8.0, 0}, {ButterworthKind::kBandStop, 2000.0, 1.5, 0},
    {ButterworthKind::kBandStop, 100.0, 10.0, 0},  {ButterworthKind::kBandShelf, 800.0, 1.0, 12.0},
    {ButterworthKind::kBandShelf, 12000.0, 4.0, -15.0}, {ButterworthKind::kBandShelf, 30.0, 0.5, 6.0},
};

TEST(ButterworthDesign, ResponseIsTheWarpedAnalogMagnitudeForEveryKindAndOrder) {
  for (const Setting& s : kSettings) {
    for (int order = 1; order <= 16; ++order) {
      ButterworthDesign design(s.kind);
      design.Setup(kFs, order, s.frequency, s.value3, s.value4);
      for (int i = 0; i <= 240; ++i) {
        // 241 points spaced evenly in log frequency from 5 Hz to 23990 Hz, just short of the 24000
        // Hz limit; i = 120 falls near 346 Hz.
        const double f = 5.0 * std::pow(23990.0 / 5.0, i / 240.0);
        const double expected = 10.0 * std::log10(AnalogPower(s, order, f));
        const double got = Db(std::abs(design.Response(f / kFs)));
        // So deep in the stop band rounding decides the exact value, so only an upper bound is
        // checked. A response of exactly zero becomes minus infinity and passes.
        if (expected < -250.0) {
          EXPECT_LT(got, -240.0);
          continue;
        }
        ASSERT_NEAR(got, expected, 1e-6 + 1e-7 * std::abs(expected))
            << "kind " << int(s.kind) << " fc " << s.frequency << " order " << order << " f " << f;
      }
    }
  }
}

// Complex gain of the running filter at one frequency, by a least-squares fit of the settled
// output to the sine and cosine of the test tone.
Complex MeasureWithSine(ButterworthDesign& design, double f) {
  // Callers measure several tones with one design, so the tail of the previous tone must go first.
  design.Reset();
  const int settle = 12000, measure = 12000;
  const double w = 2.0 * kPi * f / kFs;
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (int n = 0; n < settle + measure; ++n) {
    double x = std::sin(w * n);
    // Process works in place: x is the input before the call and the output after it.
    double* channel[1] = {&x};
    design.Process(1, channel);
    if (n < settle) continue;
    const double sn = std::sin(w * n), cn = std::cos(w * n);
    ss += sn * sn; sc += sn * cn; cc += cn * cn; ys += x * sn; yc += x * cn;
  }
  // Solves the normal equations for y = a sin + b cos. Keeping the cross term sc means the window
  // need not hold a whole number of periods. The gain is a + ib, since the imaginary part of (a +
  // ib)e^(iwn) is exactly that sum.
  const double det = ss * cc - sc * sc;
  return {(ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det};
}

TEST(ButterworthDesign, SinesMeetMinusThreeDbAtTheCutOffAndSixDbPerOctavePerOrder) {
  const double fc = 1000.0;
  const double wc = std::tan(kPi * fc / kFs);
  // Inverse of the pre-warping: ratio 8 above 1000 Hz gives about 7379 Hz, not 8000.
  auto warpedFrequency = [&](double ratio) { return std::atan(ratio * wc) * kFs / kPi; };
  for (ButterworthKind kind : {ButterworthKind::kLowPass, ButterworthKind::kHighPass}) {
    for (int order = 1; order <= 16; ++order) {
      ButterworthDesign design(kind);
      design.Setup(kFs, order, fc);
      EXPECT_NEAR(Db(std::abs(MeasureWithSine(design, fc))), -3.0103, 1e-3) << "order " << order;
      // One octave on the pre-warped axis, placed where the asymptote has been reached but the
      // far tone is still well above the rounding of the test signal.
      const double r = order <= 4 ? 8.0 : order <= 8 ? 4.0 : 2.0;
      const bool low = kind == ButterworthKind::kLowPass;
      const double near = Db(std::abs(MeasureWithSine(design, warpedFrequency(low ? r : 1.0 / r))));
      const double far = Db(std::abs(MeasureWithSine(design, warpedFrequency(low ? 2.0 * r : 0.5 / r))));
      const double slope = near - far;
      const double n2 = 2.0 * order;
      // The exact ratio of the two low-pass powers at r and 2r; a high pass gives the same through
      // its reciprocal ratios.
      EXPECT_NEAR(slope, 10.0 * std::log10((1.0 + std::pow(2.0 * r, n2)) / (1.0 + std::pow(r, n2))), 1e-3)
          << "order " << order << " kind " << int(kind);
      // The asymptote is only approached: order 1 with r = 8 gives 10 log10(257/65) = 5.970 dB,
      // inside the 1% allowed around 6.0206.
      EXPECT_NEAR(slope, 6.0206 * order, 0.01 * 6.0206 * order) << "order " << order;
    }
  }
}

// Compares complex values, so phase is checked as well, which the magnitude test above cannot see.
TEST(ButterworthDesign, RunningFilterMatchesItsComplexResponse) {
  for (const Setting& s : kSettings) {
    if (s.frequency < 200.0) continue;  // rings for longer than the test tone settles
    for (int order : {1, 2, 5, 16}) {
      ButterworthDesign design(s.kind);
      design.Setup(kFs, order, s.frequency, s.value3, s.value4);
      for (double f : {50.0, 700.0, 3100.0, 17000.0}) {
        const Complex expected = design.Response(f / kFs);
        if (std::abs(expected) < 1e-6) continue;  // measured below the tone's own rounding
        const Complex got = MeasureWithSine(design, f);
        EXPECT_NEAR(std::abs(got - expected), 0.0, 1e-7 * std::max(1.0, std::abs(expected)))
            << "kind " << int(s.kind) << " fc " << s.frequency << " order " << order << " f " << f;
      }
    }
  }
}

TEST(ButterworthDesign, EverySectionIsStableAtExtremeSettings) {
  const double rates[] = {22050.0, 44100.0, 192000.0};
  for (double fs : rates) {
    for (int kind = 0; kind <= int(ButterworthKind::kBandShelf); ++kind) {
      for (int order : {1, 2, 15, 16}) {
        for (double fraction : {1e-4, 1e-2, 0.3, 0.4999}) {
          for (double value : {0.1, 1.0, 40.0}) {
            ButterworthDesign design(static_cast<ButterworthKind>(kind));
            // The same value serves as width or as shelf gain in dB, depending on the kind; 24 dB
            // is read by the band shelf alone.
            design.Setup(fs, order, fraction * fs, value, 24.0);
            for (int i = 0; i < design.SectionCount(); ++i) {
              const auto& sec = design.Section(i);
              // Jury's conditions for a second-order denominator.
              EXPECT_LT(std::abs(sec.A2()), 1.0);
              // For a first-order section A2 is 0, and this reduces to the single pole lying
              // inside the unit circle.
              EXPECT_LT(std::abs(sec.A1()), 1.0 + sec.A2());
            }
          }
        }
      }
    }
  }
}

TEST(ButterworthDesign, ResetRestartsFromSilenceAndSetupKeepsHistory) {
  ButterworthDesign design(ButterworthKind::kLowPass);
  design.Setup(kFs, 7, 500.0);
  auto impulse = [&](std::vector<double>& out) {
    out.assign(64, 0.0);
    out[0] = 1.0;
    double* channel[1] = {out.data()};
    design.Process(64, channel);
  };
  std::vector<double> first, second;
  impulse(first);
  impulse(second);  // the tail of the first impulse is still ringing
  EXPECT_GT(std::abs(second[0] - first[0]), 0.0);
  design.Reset();
  impulse(second);
  for (int i = 0; i < 64; ++i) ASSERT_DOUBLE_EQ(first[i], second[i]);

  // A new cut-off takes effect at once, without clearing the ringing state.
  design.Setup(kFs, 7, 2000.0);
  // With zero input, anything that comes out stems from the kept history; the bound is far above
  // the 1e-24 that each section adds.
  double x = 0.0;
  double* channel[1] = {&x};
  design.Process(1, channel);
  EXPECT_GT(std::abs(x), 1e-12);
}

// A reset clears every section that ran since the last one, also those a lower order set up
// since then leaves unused: back at the high order, the filter starts from silence as a new one.
TEST(ButterworthDesign, AResetClearsTheSectionsOfAnEarlierHigherOrder) {
  for (const Setting& s : kSettings) {
    auto impulse = [](ButterworthDesign& design) {
      std::vector<double> out(48, 0.0);
      out[0] = 1.0;
      double* channel[1] = {out.data()};
      design.Process(48, channel);
      return out;
    };
    ButterworthDesign fresh(s.kind), used(s.kind);
    fresh.Setup(kFs, 16, s.frequency, s.value3, s.value4);
    used.Setup(kFs, 16, s.frequency, s.value3, s.value4);
    impulse(used);
    // The short run at order 2 leaves the upper sections holding order-16 history, which Reset
    // must still clear although they are no longer in use.
    used.Setup(kFs, 2, s.frequency, s.value3, s.value4);
    impulse(used);
    used.Reset();
    used.Setup(kFs, 16, s.frequency, s.value3, s.value4);
    EXPECT_EQ(impulse(used), impulse(fresh)) << int(s.kind) << " at " << s.frequency << " Hz";
  }
}

// The section count starts at 0, so the cascade must act as the identity. The sample is compared
// with a tolerance that leaves room for a bias like the one in Df2Section.
TEST(ButterworthDesign, BeforeSetupItPassesTheSignal) {
  ButterworthDesign design(ButterworthKind::kBandShelf);
  EXPECT_EQ(design.Response(0.1), Complex(1.0, 0.0));
  EXPECT_NEAR(design.ProcessSample(0.25), 0.25, 1e-20);
}

TEST(ButterworthDesign, ANonFiniteHistoryIsResetOnceABlock) {
  for (ButterworthKind kind : {ButterworthKind::kLowPass, ButterworthKind::kBandShelf}) {
    ButterworthDesign design(kind), fresh(kind);
    for (ButterworthDesign* d : {&design, &fresh}) d->Setup(kFs, 7, 1000.0, 2.0, 6.0);
    for (int n = 0; n < 32; ++n) design.ProcessSample(std::sin(0.1 * n));
    EXPECT_FALSE(design.ClearNonFiniteState());
    design.ProcessSample(std::nan(""));
    // The input is finite again, but the recursion feeds the NaN back from the history.
    EXPECT_FALSE(std::isfinite(design.ProcessSample(0.5)));
    EXPECT_TRUE(design.ClearNonFiniteState());
    for (int n = 0; n < 32; ++n) ASSERT_EQ(design.ProcessSample(std::sin(0.2 * n)), fresh.ProcessSample(std::sin(0.2 * n)));
  }
}

TEST(ButterworthDesign, APairOfChannelsGivesWhatEachGivesAlone) {
  for (int order : {1, 2, 5, 16}) {
    ButterworthDesign left(ButterworthKind::kBandShelf), right(ButterworthKind::kBandShelf);
    for (ButterworthDesign* d : {&left, &right}) d->Setup(kFs, order, 900.0, 1.5, -7.0);
    // Copied after Setup and before the first sample, so both sets start with equal coefficients
    // and history.
    ButterworthDesign leftAlone = left, rightAlone = right;
    std::vector<double> x0(300), x1(300);
    for (int n = 0; n < 300; ++n) {
      x0[n] = std::sin(0.05 * n * n);
      x1[n] = std::cos(0.3 * n);
    }
    const std::vector<double> in0 = x0, in1 = x1;
    // Blocks of 1, 8, 15, 22 and so on start at 0, 1, 9, 24; the last is cut to the 39 samples
    // left. This carries history across blocks of odd and even length.
    for (int from = 0, length = 1; from < 300; from += length, length += 7)
      ButterworthDesign::ProcessPair(left, right, x0.data() + from, x1.data() + from, std::min(length, 300 - from));
    for (int n = 0; n < 300; ++n) {
      ASSERT_EQ(x0[n], leftAlone.ProcessSample(in0[n])) << "order " << order << " sample " << n;
      ASSERT_EQ(x1[n], rightAlone.ProcessSample(in1[n])) << "order " << order << " sample " << n;
    }
  }
}

}  // namespace
