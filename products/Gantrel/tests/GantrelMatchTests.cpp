// "Match" and the limiter against libebur128: programmes of known loudness matched to delivery
// targets in each mode end at the target as libebur128 measures the output; the ceiling holds the
// output's true peak (BS.1770-4 Annex 2); the read-outs' texts and colours; a match with nothing
// measured, or not pressed by the user, changes nothing.
#include <ebur128.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "dsp/loudness/tests/MeterRig.h"
#include "dsp/loudness/tests/SyntheticSpeech.h"
#include "platform/os/testing/RunLength.h"
#include "products/Gantrel/tests/GantrelTesting.h"

namespace {

using namespace gantrel;
using namespace product_signals;

constexpr double kRate = 48000;
// The match's reading over 20 s: the meter's first partial blocks, which read low, then weigh
// under 0.03 LU. The output is measured over 5 s.
constexpr size_t kSeconds = 20, kCheckSeconds = 5;
// Under a sanitizer only the first of the targets.
constexpr size_t kTargets = platform::RunLength(3, 1);

struct Loudness {
  double integrated, truePeakDb;
};

// libebur128's integrated loudness and true peak of a stereo pair.
Loudness Measure(const Channels& x, size_t from = 0) {
  LoudnessReference reference(kRate, {"L", "R"}, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  for (size_t i = from; i < x[0].size(); ++i) {
    const double frame[2] = {x[0][i], x[1][i]};
    reference.Add(frame);
  }
  return {reference.Integrated(), reference.TruePeakDb()};
}

Channels Scaled(Channels x, double gain) {
  for (auto& c : x)
    for (double& v : c) v *= gain;
  return x;
}

// A programme at the given loudness as libebur128 reads it.
Channels AtLoudness(const Channels& programme, double lufs) {
  return Scaled(programme, GantrelTest::Linear(lufs - Measure(programme).integrated));
}

// Noise, two independent channels.
Channels NoiseProgramme() { return {Noise(kSeconds * 48000, 11, 0.5), Noise(kSeconds * 48000, 12, 0.5)}; }

// Noise with a loud 2 kHz burst every half second, its peaks some 20 dB over its loudness.
Channels BurstProgramme() {
  Channels x = NoiseProgramme();
  for (auto& c : x)
    for (size_t i = 0; i < c.size(); ++i)
      if (i % 24000 < 480) c[i] = 0.1 * c[i] + 6.0 * std::sin(2 * 3.141592653589793 * 2000 * double(i) / kRate);
  return x;
}

// The programme played, matched, and its first seconds played again: the output of that pass.
Channels MatchedOutput(Gantrel& plugin, const Channels& in, size_t seconds = kCheckSeconds) {
  RunBlocks(plugin, in, 2, 512);
  plugin.Match();
  Channels again = in;
  for (auto& c : again) c.resize(std::min(c.size(), seconds * 48000));
  return RunBlocks(plugin, again, 2, 512);
}

class GantrelMatch : public GantrelTest {};

TEST_F(GantrelMatch, EbuIntegratedProgrammesEndAtTheTarget) {
  for (double programme : {-30.0, -18.0}) {
    const Channels in = AtLoudness(NoiseProgramme(), programme);
    const double targets[] = {-23.0, -16.0, -14.0};
    for (size_t t = 0; t < kTargets; ++t) {
      const double target = targets[t];
      SCOPED_TRACE(testing::Message() << programme << " to " << target);
      GantrelPtr plugin = MakeAt(kRate);
      Set(*plugin, kTargetLevel, target);
      const Loudness out = Measure(MatchedOutput(*plugin, in));
      EXPECT_NEAR(out.integrated, target, 0.1);
      EXPECT_NEAR(plugin->settings.matchGainDb, target - programme, 0.15);
      EXPECT_LE(out.truePeakDb, -1.0 + 0.2);
    }
  }
}

// A match from a gain already set: "relative" reaches the target; "absolute" takes the reading
// as it stands and lands the old gain off it (kept as the product has always done).
TEST_F(GantrelMatch, RelativeReachesTheTargetFromAnyGainAbsoluteLandsTheGainOff) {
  const Channels in = AtLoudness(NoiseProgramme(), -30);
  for (int mode : {kMatchRelative, kMatchAbsolute}) {
    GantrelPtr plugin = MakeAt(kRate);
    Set(*plugin, kMatchMode, mode);
    Set(*plugin, kMatchGain, 4);
    const Loudness out = Measure(MatchedOutput(*plugin, in));
    // Measured at -26 after the 4 dB: relative gives 7 dB, absolute 3 dB.
    EXPECT_NEAR(plugin->settings.matchGainDb, mode == kMatchRelative ? 7 : 3, 0.15) << mode;
    EXPECT_NEAR(out.integrated, mode == kMatchRelative ? -23 : -27, 0.1) << mode;
  }
}

// The limiter holds a programme whose bursts the match would take over the ceiling: the output's
// true peak stays within 0.2 dB of -1 dBTP and its loudness lands under the target by what the
// limiter took.
TEST_F(GantrelMatch, TheLimiterHoldsTheCeilingOverALoudProgramme) {
  const Channels in = AtLoudness(BurstProgramme(), -18);
  double largest = -144, reading = 0;
  for (double ceiling : {-1.0, -2.0}) {
    GantrelPtr plugin = MakeAt(kRate);
    Set(*plugin, kTargetLevel, -14);
    Set(*plugin, kCeiling, ceiling);
    const Loudness out = Measure(MatchedOutput(*plugin, in));
    EXPECT_LE(out.truePeakDb, ceiling + 0.2) << ceiling;
    EXPECT_GT(out.truePeakDb, ceiling - 0.5) << ceiling;
    EXPECT_LT(out.integrated, -14.0) << ceiling;
    EXPECT_GT(out.integrated, -16.0) << ceiling;
    // The plug-in's own true-peak read-out says the same.
    plugin->UpdateReadouts();
    EXPECT_NEAR(Readouts(*plugin).truePeak, out.truePeakDb, 0.3) << ceiling;
    if (ceiling == -1.0) largest = out.truePeakDb, reading = out.integrated;
  }
  RecordProperty("largest_true_peak_dbtp", testing::PrintToString(largest));
  RecordProperty("held_programme_lufs", testing::PrintToString(reading));
}

// "RMS IL" on a tone: each channel's sine ends at the amplitude whose summed power reads the
// target (SUM mode: two channels of amplitude a read 20 log10(a)); "Dialog" on synthetic speech
// ends at the target as the dialogue meter reads it afresh.
TEST_F(GantrelMatch, RmsOnAToneAndDialogueOnSpeechEndAtTheTarget) {
  {
    GantrelPtr plugin = MakeAt(kRate);
    Set(*plugin, kMeasureMode, kRmsIl);
    Set(*plugin, kTargetLevel, -20);
    const std::vector<double> tone = Tone(kCheckSeconds * 48000, 997, 0.02);
    const Channels out = MatchedOutput(*plugin, {tone, tone});
    EXPECT_NEAR(Db(Amplitude(out[0], 4800, 997)), -20, 0.1);
    EXPECT_NEAR(plugin->ModeReading().value, -20, 0.1);
  }
  {
    SyntheticSpeech talker(kRate);
    std::vector<double> speech(kSeconds * 48000);
    for (double& v : speech) v = 0.2 * talker.Next();
    GantrelPtr plugin = MakeAt(kRate);
    Set(*plugin, kMeasureMode, kDialog);
    Set(*plugin, kTargetLevel, -27);
    // The reading afresh over the whole programme, as the match's was.
    MatchedOutput(*plugin, {speech, speech}, kSeconds);
    ASSERT_TRUE(plugin->ModeReading().Valid());
    EXPECT_NEAR(plugin->ModeReading().value, -27, 0.1);
  }
}

// Nothing measured yet (or again, right after a match reset the meters): "Match" changes
// nothing. Host automation of "Match" never matches; only the user's press does.
TEST_F(GantrelMatch, AMatchWithoutAReadingOrAPressChangesNothing) {
  GantrelPtr plugin = MakeAt(kRate);
  plugin->Match();
  EXPECT_EQ(plugin->settings.matchGainDb, 0);
  const Channels in = AtLoudness(NoiseProgramme(), -26);
  RunBlocks(*plugin, in, 2, 512);
  Set(*plugin, kMatch, 1);
  Set(*plugin, kMatch, 0);
  EXPECT_EQ(plugin->settings.matchGainDb, 0);
  plugin->Match();
  EXPECT_NEAR(plugin->settings.matchGainDb, 3, 0.15);
  const double gain = plugin->settings.matchGainDb;
  plugin->Match();
  EXPECT_EQ(plugin->settings.matchGainDb, gain);
  EXPECT_EQ(plugin->ParameterAt(kMatchGain)->value, gain);
}

// The read-outs: on target amber, 1 LU away grey; "--- " before anything is measured, "-inf "
// below the floor, each with its trailing blank; the true peak grey more than 1 dB under the
// ceiling, amber on it.
TEST_F(GantrelMatch, ReadoutsShowTheValuesInTheirClosenessColours) {
  const IArgbColour amber(255, 244, 189, 47), grey(255, 180, 180, 180);
  EXPECT_EQ(Gantrel::ClosenessColour(1), amber);
  EXPECT_EQ(Gantrel::ClosenessColour(0), grey);
  EXPECT_EQ(Gantrel::ClosenessColour(Gantrel::Closeness(-1.0)), grey);
  EXPECT_EQ(Gantrel::ClosenessColour(Gantrel::Closeness(0.5)), IArgbColour(255, 212, 184, 113));

  GantrelPtr plugin = MakeAt(kRate);
  GantrelReadouts r = Readouts(*plugin);
  EXPECT_STREQ(r.loudnessText, "--- ");
  EXPECT_STREQ(r.truePeakText, "--- ");
  // A tone the meter reads at -20.0: on target, and 1 LU off it.
  const std::vector<double> tone = Tone(kCheckSeconds * 48000, 997, Linear(-20));
  struct Case {
    double target;
    IArgbColour colour;
  } cases[] = {{-20.0, amber}, {-21.0, grey}, {-19.0, grey}};
  Set(*plugin, kMeasureMode, kRmsIl);
  RunBlocks(*plugin, {tone, tone}, 2, 512);
  for (const Case& k : cases) {
    Set(*plugin, kTargetLevel, k.target);
    plugin->UpdateReadouts();
    r = Readouts(*plugin);
    ASSERT_NEAR(r.loudness, -20.0, 0.05);
    EXPECT_STREQ(r.loudnessText, "-20.0");
    EXPECT_EQ(r.loudnessColour, k.colour) << k.target;
  }
  // The sine's true peak, -20 dBTP, is 19 dB under the ceiling: grey; a ceiling of -20 is on it.
  EXPECT_STREQ(r.truePeakText, "-20.0");
  EXPECT_EQ(r.truePeakColour, grey);
  Set(*plugin, kCeiling, -20);
  RunBlocks(*plugin, {tone, tone}, 2, 512);
  EXPECT_EQ(Readouts(*plugin).truePeakColour.R, amber.R);

  // Under the absolute gate the integrator holds no block: "--- "; the short-term maximum of a
  // passage under the floor has a value, but "-inf ".
  GantrelPtr quiet = MakeAt(kRate), quieter = MakeAt(kRate);
  const std::vector<double> faint = Tone(4 * 48000, 997, Linear(-75)), fainter = Tone(4 * 48000, 997, Linear(-150));
  RunBlocks(*quiet, {faint, faint}, 2, 512);
  EXPECT_STREQ(Readouts(*quiet).loudnessText, "--- ");
  Set(*quieter, kMeasureMode, kEbuSlMax);
  RunBlocks(*quieter, {fainter, fainter}, 2, 512);
  EXPECT_STREQ(Readouts(*quieter).loudnessText, "-inf ");
  const std::vector<double> silence(48000, 0.0);
  GantrelPtr silent = MakeAt(kRate);
  Set(*silent, kMeasureMode, kRmsSlMax);
  RunBlocks(*silent, {silence, silence}, 2, 512);
  r = Readouts(*silent);
  EXPECT_STREQ(r.loudnessText, "-inf ");
  EXPECT_STREQ(r.truePeakText, "-inf ");
  char text[16];
  // As printf's "+%.1lf" and "%.1lf" write them, and "0.0" for exactly 0.
  for (auto [value, expected] : {std::pair{0.0, "0.0"}, {3.04, "+3.0"}, {-23.0, "-23.0"}, {0.04, "+0.0"},
                                 {-0.04, "-0.0"}, {59.96, "+60.0"}, {-144.0, "-144.0"}, {-9.95001, "-10.0"}}) {
    Gantrel::FormatNumber(value, text, sizeof text);
    EXPECT_STREQ(text, expected);
  }
}

// With the limiter off its meters hear nothing: the true peak follows the output through the
// EBU meter's true-peak stage instead of freezing at its last value.
TEST_F(GantrelMatch, TheTruePeakFollowsTheOutputWithTheLimiterOff) {
  GantrelPtr plugin = MakeAt(kRate);
  const std::vector<double> soft = Tone(24000, 997, Linear(-30)), loud = Tone(24000, 997, Linear(-10));
  RunBlocks(*plugin, {soft, soft}, 2, 512);
  EXPECT_NEAR(Readouts(*plugin).truePeak, -30, 0.2);
  Set(*plugin, kLimiter, 0);
  RunBlocks(*plugin, {loud, loud}, 2, 512);
  EXPECT_NEAR(Readouts(*plugin).truePeak, -10, 0.2);
  Set(*plugin, kResetMeter, 1);  // a host's, not the user's press: nothing resets
  EXPECT_NEAR(plugin->OutputTruePeakDb(), -10, 0.2);
  plugin->ResetAllMeters();
  EXPECT_EQ(plugin->OutputTruePeakDb(), -144);
}

}  // namespace
