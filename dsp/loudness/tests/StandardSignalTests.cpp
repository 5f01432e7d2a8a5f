// EBU Tech 3341 (loudness, true peak) and Tech 3342 (loudness range) test signals, synthesised,
// at 44.1, 48 and 96 kHz; each also measured by libebur128 on the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "dsp/loudness/tests/MeterRig.h"
#include "dsp/loudness/tests/StandardSignals.h"

namespace {
constexpr double kSilence = -std::numeric_limits<double>::infinity();

// The documents' tolerance for loudness, and the distance allowed from libebur128: our read-outs
// are rounded to 0.1 and sit 0.02 dB above BS.1770 (the weighting's offset).
constexpr double kTolerance = 0.1 + 1e-9;
constexpr double kAgainstReference = 0.1;

class Tech3341 : public ::testing::TestWithParam<double> {};
class Tech3342 : public ::testing::TestWithParam<std::tuple<double, int>> {};
}  // namespace

// Cases 1 and 2: a steady stereo sine reads its level on every scale.
TEST_P(Tech3341, SteadySineReadsItsLevel) {
  for (double level : {-23.0, -33.0}) {
    MeterRig rig(GetParam(), kStereo);
    rig.Play(Stereo({{20.0, level}}));
    LoudnessMeter& m = rig.Meter();
    EXPECT_NEAR(m.GetMomentaryLoudness(), level, kTolerance);
    EXPECT_NEAR(m.GetShortTermLoudness(), level, kTolerance);
    EXPECT_NEAR(m.GetIntegratedLoudness(), level, kTolerance);
    EXPECT_NEAR(m.GetMomentaryLoudness(), rig.ReferenceMomentary(), kAgainstReference);
    EXPECT_NEAR(m.GetShortTermLoudness(), rig.ReferenceShortTerm(), kAgainstReference);
    EXPECT_NEAR(m.GetIntegratedLoudness(), rig.ReferenceIntegrated(), kAgainstReference);
  }
}

// Cases 3 to 6 (kGatedCases): the programme reads -23 LUFS.
class Tech3341Gated : public ::testing::TestWithParam<std::tuple<double, int>> {};

TEST_P(Tech3341Gated, ProgrammeReadsMinus23) {
  const auto [rate, index] = GetParam();
  const GatedCase& c = kGatedCases[index];
  MeterRig rig(rate, c.layout);
  rig.Play(c.signal);
  EXPECT_TRUE(rig.Meter().HasIntegratedLoudness());
  EXPECT_NEAR(rig.Meter().GetIntegratedLoudness(), -23.0, kTolerance) << c.name;
  EXPECT_NEAR(rig.Meter().GetIntegratedLoudness(), rig.ReferenceIntegrated(), kAgainstReference) << c.name;
}

// Cases 9 and 12: tone bursts whose period equals the window read a constant -23 once the
// window has filled, whatever the hop's alignment.
TEST_P(Tech3341, BurstsReadConstantWindowLoudness) {
  struct Case {
    double loud, soft;
    bool shortTerm;
  };
  for (const Case c : {Case{1.34, 1.66, true}, Case{0.18, 0.22, false}}) {
    MeterRig rig(GetParam(), kStereo);
    const double period = c.loud + c.soft;
    rig.Play(Stereo({{c.loud, -20.0}, {c.soft, -30.0}}));
    for (int i = 0; i < 4; ++i) {
      // Sample the read-out at every hop within a further period.
      for (int hop = 0; hop < static_cast<int>(period * 10.0 + 0.5); ++hop) {
        const double t0 = 0.1 * hop, t1 = std::min(period, t0 + 0.1);
        std::vector<Segment> part;
        if (t0 < c.loud) part.push_back({std::min(t1, c.loud) - t0, {-20.0, -20.0}});
        if (t1 > c.loud) part.push_back({t1 - std::max(t0, c.loud), {-30.0, -30.0}});
        rig.Play(part);
        const double shown = c.shortTerm ? rig.Meter().GetShortTermLoudness() : rig.Meter().GetMomentaryLoudness();
        ASSERT_NEAR(shown, -23.0, kTolerance) << "period " << i << " hop " << hop;
      }
    }
  }
}

// Cases 15 to 22 (kTruePeakCases): the true peak reads within +0.2 / -0.4 dB of the sine's peak.
TEST_P(Tech3341, TruePeakOfInterSampleSines) {
  const double fs = GetParam();
  for (const TruePeakCase& c : kTruePeakCases) {
    MeterRig rig(fs, kStereo, LoudnessMeter::kGate10, true, EBUR128_MODE_TRUE_PEAK);
    rig.SetTruePeakMode(1);
    PlayTruePeakCase(c, fs, [&rig](double v) {
      const double frame[2] = {v, v};
      rig.Frame(frame);
    });
    const double tp = rig.Meter().GetMaxTruePeak();
    EXPECT_LE(tp, c.peakDb + 0.2) << "fs/" << c.fraction << " at " << c.phaseDeg;
    EXPECT_GE(tp, c.peakDb - 0.4) << "fs/" << c.fraction << " at " << c.phaseDeg;
    // libebur128 interpolates with another filter; both read within the documents' window.
    EXPECT_NEAR(tp, rig.ReferenceTruePeakDb(), 0.4) << "fs/" << c.fraction << " at " << c.phaseDeg;
  }
}

// Tech 3342 cases 1 to 4 (kRangeCases): the range spans the whole programme.
TEST_P(Tech3342, RangeOfLevelSteps) {
  const auto [rate, index] = GetParam();
  const RangeCase& c = kRangeCases[index];
  MeterRig rig(rate, kStereo);
  rig.Play(c.signal);
  LoudnessMeter& m = rig.Meter();
  EXPECT_TRUE(m.HasLoudnessRange());
  EXPECT_NEAR(m.GetLoudnessRange(), c.range, 1.0);
  EXPECT_EQ(m.GetLoudnessRange(), m.GetProgramLoudnessRange());
  EXPECT_NEAR(m.GetLoudnessRange(), rig.ReferenceRange(), 0.2);
  EXPECT_NEAR(m.GetLoudnessRangeHigh() - m.GetLoudnessRangeLow(), m.GetLoudnessRange(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Rates, Tech3341, ::testing::Values(44100.0, 48000.0, 96000.0));
INSTANTIATE_TEST_SUITE_P(Rates, Tech3341Gated,
                         ::testing::Combine(::testing::Values(44100.0, 48000.0, 96000.0), ::testing::Range(0, 4)));
INSTANTIATE_TEST_SUITE_P(Rates, Tech3342,
                         ::testing::Combine(::testing::Values(44100.0, 48000.0, 96000.0), ::testing::Range(0, 4)));
