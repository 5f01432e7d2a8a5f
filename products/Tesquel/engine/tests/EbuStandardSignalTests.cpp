// The EBU meter on EBU Tech 3341 and Tech 3342's synthesised signals at 44.1, 48 and 96 kHz, and
// beside libebur128 on a minute of noise bursts and of a music-like mixture.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/loudness/tests/ProgrammeSignals.h"
#include "dsp/loudness/tests/StandardSignals.h"
#include "products/Tesquel/engine/tests/EngineRig.h"

namespace {
// The documents' tolerance for loudness; the read-outs are rounded to 0.1.
constexpr double kTolerance = 0.1 + 1e-9;
const double kRates[] = {44100.0, 48000.0, 96000.0};

// The five channels of case 6 take their places in the six-channel layout, the LFE silent.
int ConfigOf(const std::vector<const char*>& layout) {
  return layout.size() == 2 ? kLoudnessStereo : kLoudnessFiveOne;
}

class EbuTech3341 : public ::testing::TestWithParam<double> {};
}  // namespace

// Cases 1 and 2: a steady stereo sine reads its level on every scale, the maxima too; cases 3 to 6
// read -23 LUFS integrated, case 6 (five channels) also momentary and short-term.
TEST_P(EbuTech3341, CasesOneToSix) {
  const double fs = GetParam();
  for (double level : {-23.0, -33.0}) {
    EngineRig<EbuLoudnessMeter> rig(fs, kLoudnessStereo, kStereo);
    rig.Play(Stereo({{20.0, level}}));
    const EbuLoudnessMeter& m = rig.Get();
    for (double v : {m.Momentary().GetLoudness(), m.ShortTerm().GetLoudness(), m.Integrated().GetLoudness(),
                     m.Momentary().GetMaxLoudness(), m.ShortTerm().GetMaxLoudness()})
      EXPECT_NEAR(v, level, kTolerance) << fs;
  }
  for (const GatedCase& c : kGatedCases) {
    EngineRig<EbuLoudnessMeter> rig(fs, ConfigOf(c.layout), c.layout);
    rig.Play(c.signal);
    const EbuLoudnessMeter& m = rig.Get();
    EXPECT_TRUE(m.HasIntegratedLoudness());
    EXPECT_NEAR(m.Integrated().GetLoudness(), -23.0, kTolerance) << c.name << " at " << fs;
    if (c.layout.size() == 5) {
      EXPECT_NEAR(m.Momentary().GetLoudness(), -23.0, kTolerance) << fs;
      EXPECT_NEAR(m.ShortTerm().GetLoudness(), -23.0, kTolerance) << fs;
    }
  }
}

// Cases 15 to 22: the true peak within +0.2 / -0.4 dB of the sine's peak, with the true peak on;
// with it off the meter reads none.
TEST_P(EbuTech3341, TruePeakCases) {
  const double fs = GetParam();
  for (const TruePeakCase& c : kTruePeakCases) {
    EngineRig<EbuLoudnessMeter> rig(fs, kLoudnessStereo, kStereo);
    rig.SetTruePeak(true);
    PlayTruePeakCase(c, fs, [&rig](double v) {
      const double frame[2] = {v, v};
      rig.Frame(frame);
    });
    const double tp = rig.Get().GetMaxTruePeak();
    EXPECT_LE(tp, c.peakDb + 0.2) << "fs/" << c.fraction << " at " << c.phaseDeg << ", " << fs;
    EXPECT_GE(tp, c.peakDb - 0.4) << "fs/" << c.fraction << " at " << c.phaseDeg << ", " << fs;
  }
  EngineRig<EbuLoudnessMeter> rig(fs, kLoudnessStereo, kStereo);
  rig.Play(Stereo({{0.2, 0.0}}));
  EXPECT_EQ(rig.Get().GetMaxTruePeak(), -144.0);
}

// Tech 3342 cases 1 to 4 within 1 LU: the range covers the whole measurement, where one over
// the last 3 s of short-term values would read 0 in the first.
TEST_P(EbuTech3341, Tech3342Cases) {
  const double fs = GetParam();
  for (const RangeCase& c : kRangeCases) {
    EngineRig<EbuLoudnessMeter> rig(fs, kLoudnessStereo, kStereo);
    rig.Play(c.signal);
    EXPECT_TRUE(rig.Get().HasLoudnessRange());
    EXPECT_NEAR(rig.Get().Range().GetRange(), c.range, 1.0) << c.range << " at " << fs;
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, EbuTech3341, ::testing::ValuesIn(kRates));

// A minute of programme beside libebur128: momentary and short-term every 5 s and integrated at
// the end within 0.1 LU, the range within 0.2 LU, stereo and 5.1 (the signals' comments say why
// their levels hold for seconds).
struct ProgrammeCase {
  const char* signal;
  double fs;
  int config;
};
class EbuBesideLibebur128 : public ::testing::TestWithParam<ProgrammeCase> {};

TEST_P(EbuBesideLibebur128, MinuteOfProgramme) {
  const ProgrammeCase c = GetParam();
  const std::vector<const char*> fiveOne = {"L", "R", "C", "LFE", "Ls", "Rs"};
  const std::vector<const char*>& names = c.config == kLoudnessStereo ? kStereo : fiveOne;
  const int n = static_cast<int>(names.size());
  const std::vector<double> x =
      std::string(c.signal) == "bursts" ? NoiseBursts(c.fs, n, 60.0) : MusicLike(c.fs, n, 60.0);
  EngineRig<EbuLoudnessMeter> rig(c.fs, c.config, names,
                                  EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA);
  const size_t step = static_cast<size_t>(std::lround(5.0 * c.fs)) * n;
  for (size_t at = 0; at < x.size(); at += step) {
    rig.Frames(std::vector<double>(x.begin() + at, x.begin() + std::min(x.size(), at + step)));
    const EbuLoudnessMeter& m = rig.Get();
    const double seconds = static_cast<double>(at + step) / n / c.fs;
    // Silence reads -144 here.
    EXPECT_NEAR(m.Momentary().GetLoudness(), std::max(rig.Reference().Momentary(), -144.0), 0.1) << seconds;
    EXPECT_NEAR(m.ShortTerm().GetLoudness(), std::max(rig.Reference().ShortTerm(), -144.0), 0.1) << seconds;
  }
  const EbuLoudnessMeter& m = rig.Get();
  EXPECT_NEAR(m.Integrated().GetLoudness(), rig.Reference().Integrated(), 0.1);
  EXPECT_NEAR(m.Range().GetRange(), rig.Reference().Range(), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Programmes, EbuBesideLibebur128,
                         ::testing::Values(ProgrammeCase{"bursts", 44100.0, kLoudnessStereo},
                                           ProgrammeCase{"music", 48000.0, kLoudnessStereo},
                                           ProgrammeCase{"bursts", 48000.0, kLoudnessFiveOne},
                                           ProgrammeCase{"music", 96000.0, kLoudnessFiveOne}));
