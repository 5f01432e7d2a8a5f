// EBU Tech 3341 and 3342 signals through the product, read on its history entries and outputs.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/testing/HostCall.h"
#include "framework/core/testing/RandomAutomation.h"
#include "products/Halvora/HalvoraEntry.h"
#include "products/Halvora/tests/HalvoraRig.h"

using namespace halvora;

namespace {

const HistoryEntry& Last(const Halvora& fx) {
  const LoudnessHistory& h = fx.LiveHistory();
  return *h.At(h.Count() - 1);
}

struct IntegratedCase {
  const char* name;
  int channels, routing, config;
  std::vector<Level> levels;
  double integrated;
};
// Test lists show a case by its name rather than by its bytes, which hold addresses.
void PrintTo(const IntegratedCase& c, std::ostream* out) { *out << c.name; }

class Tech3341Integrated : public ::testing::TestWithParam<IntegratedCase> {};

TEST_P(Tech3341Integrated, ReadsOnTheHistoryAndTheOutputs) {
  const IntegratedCase& c = GetParam();
  HalvoraRig rig(c.channels);
  rig.Ebu(c.routing, c.config);
  rig.Set(kWriteAutomationData, 1);
  rig.Play(c.levels);
  const HistoryEntry& e = Last(*rig.fx);
  EXPECT_NEAR(e.integrated, c.integrated, 0.1);
  rig.fx->ServiceHost();
  EXPECT_NEAR(rig.fx->ParameterAt(kOutIL)->value, c.integrated, 0.1);
}

const double kInf = -INFINITY;
INSTANTIATE_TEST_SUITE_P(
    Cases, Tech3341Integrated,
    ::testing::Values(IntegratedCase{"case1", 2, 1, 0, {{20, {-23}}}, -23.0},
                      IntegratedCase{"case2", 2, 1, 0, {{20, {-33}}}, -33.0},
                      IntegratedCase{"case3", 2, 1, 0, {{10, {-36}}, {60, {-23}}, {10, {-36}}}, -23.0},
                      IntegratedCase{"case4", 2, 1, 0,
                                     {{10, {-72}}, {10, {-36}}, {60, {-23}}, {10, {-36}}, {10, {-72}}}, -23.0},
                      IntegratedCase{"case5", 2, 1, 0, {{20, {-26}}, {20.1, {-20}}, {20, {-26}}}, -23.0},
                      // 5.0 as L, R, C, Ls, Rs ("5.1 ITU" routing without its LFE signal).
                      IntegratedCase{"case6", 6, 15, 7, {{20, {-28, -28, -24, kInf, -30, -30}}}, -23.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tech3341, SteadySinesReadTheirLevelOnMomentaryAndShortTermMaxima) {
  for (double db : {-23.0, -33.0}) {
    HalvoraRig rig;
    rig.Ebu();
    rig.Set(kWriteAutomationData, 1);
    rig.Play({{10, {db}}});
    const HistoryEntry& e = Last(*rig.fx);
    EXPECT_NEAR(e.values[kMomentaryMax], db, 0.1);
    EXPECT_NEAR(e.values[kShortTermMax], db, 0.1);
    EXPECT_NEAR(e.values[kMomentary], db, 0.1);
    EXPECT_NEAR(e.values[kShortTerm], db, 0.1);
    rig.fx->ServiceHost();
    for (int output : {kOutML, kOutSL, kOutMLMax, kOutSLMax})
      EXPECT_NEAR(rig.fx->ParameterAt(output)->value, db, 0.1) << output;
  }
}

TEST(Tech3341, TruePeakOfAQuarterRateSineReadsAboveItsSamples) {
  // 12 kHz at 48 kHz sampled 45 degrees off its crests: samples at -6 - 3.01 dB, the wave at -6.
  HalvoraRig rig;
  rig.Ebu();
  rig.Set(kTruePeakMode, 1);
  rig.Set(kWriteAutomationData, 1);
  rig.Play({{2, {-6.0}}}, 12000.0, std::numbers::pi / 4);
  const HistoryEntry& e = Last(*rig.fx);
  EXPECT_NEAR(e.values[kSamplePeakMax], -9.0, 0.15);
  EXPECT_GE(e.values[kTruePeakMax], -6.4);
  EXPECT_LE(e.values[kTruePeakMax], -5.8);
  rig.fx->ServiceHost();  // the peak outputs follow "Peak Mode"
  EXPECT_NEAR(rig.fx->ParameterAt(kOutPeakMax)->value, e.values[kTruePeakMax], 0.05);
}

struct RangeCase {
  const char* name;
  std::vector<Level> levels;
  double range;
};
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }
class Tech3342 : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Tech3342, RangeOfLevelSteps) {
  HalvoraRig rig;
  rig.Ebu();
  rig.Set(kWriteAutomationData, 1);
  rig.Play(GetParam().levels);
  EXPECT_NEAR(Last(*rig.fx).values[kLoudnessRange], GetParam().range, 1.0);
  rig.fx->ServiceHost();
  EXPECT_NEAR(rig.fx->ParameterAt(kOutLRA)->value, GetParam().range, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Tech3342,
    ::testing::Values(RangeCase{"case1", {{20, {-20}}, {20, {-30}}}, 10.0},
                      RangeCase{"case2", {{20, {-20}}, {20, {-15}}}, 5.0},
                      RangeCase{"case3", {{20, {-40}}, {20, {-20}}}, 20.0},
                      RangeCase{"case4", {{20, {-50}}, {20, {-35}}, {20, {-20}}, {20, {-35}}, {20, {-50}}}, 15.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HalvoraProcessing, EntriesComeEveryTenthOfASecondFromTheFirstMeasuredBlock) {
  HalvoraRig rig;
  rig.Play({{0.01, {-23}}});
  EXPECT_EQ(rig.fx->LiveHistory().Count(), 1);
  rig.Play({{1.0, {-23}}});  // ten entries later, the tenth in the last block
  EXPECT_EQ(rig.fx->LiveHistory().Count(), 11);
  rig.Set(kPlay, 0);
  rig.Play({{1, {-23}}});
  EXPECT_EQ(rig.fx->LiveHistory().Count(), 11);
}

// "Right" meters the second channel only. The first is written whatever the host's array held
// before: it passes untouched, but is silent while the limiter delays the second.
TEST(HalvoraProcessing, RightOnlyMetersTheSecondChannelAndWritesBoth) {
  const struct {
    int play, limiter;
    bool passes;
  } cases[] = {{1, 0, true}, {0, 1, true}, {1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "play " << c.play << ", limiter " << c.limiter);
    HalvoraRig rig;
    rig.Set(kChannelConfig, 2);
    rig.Set(kEnableLimiter, c.limiter);
    rig.Set(kPlay, c.play);
    for (auto& x : rig.out[0]) x = 0.25;
    rig.Play({{0.5, {-6.0, -12.0}}});
    for (int t = 0; t < HalvoraRig::kBlock; t += 7) {
      ASSERT_EQ(rig.out[0][t], c.passes ? rig.in[0][t] : 0.0) << t;
    }
    if (c.play) {
      EXPECT_NEAR(rig.fx->Meter().GetMaxSamplePeak(), -12.0, 0.1);
    }
  }
}

TEST(HalvoraProcessing, LfeLeavesTheLoudnessUnderKWeighting) {
  HalvoraRig a(3), b(3);
  a.Ebu(2, 4);  // "2.1 Stereo": L, R, LFE
  b.Ebu(2, 4);
  a.Play({{5, {-23, -23, kInf}}});
  b.Play({{5, {-23, -23, -10}}});
  EXPECT_NEAR(Last(*a.fx).integrated, Last(*b.fx).integrated, 0.05);
}

TEST(HalvoraProcessing, ReferenceOffsetShiftsTheOutputsNotTheHistory) {
  HalvoraRig rig;
  rig.Ebu();
  rig.Set(kWriteAutomationData, 1);
  rig.Set(kRefOffset, 10);
  rig.Play({{5, {-23}}});
  rig.fx->ServiceHost();
  EXPECT_NEAR(Last(*rig.fx).integrated, -23.0, 0.1);
  EXPECT_NEAR(rig.fx->ParameterAt(kOutIL)->value, -33.0, 0.1);
}

TEST(HalvoraLimiter, ReportedLatencyIsTheDelayOfAnImpulse) {
  HalvoraRig rig(2, 48000.0);
  rig.Set(kEnableLimiter, 1);
  rig.fx->ServiceHost();
  const int reported = rig.fx->latency;
  EXPECT_GT(reported, 0);
  for (auto& ch : rig.in) std::fill(ch.begin(), ch.end(), 0.0);
  rig.in[0][0] = 0.5;
  int delay = -1;
  for (int block = 0; block < 4 && delay < 0; ++block) {
    rig.Block(HalvoraRig::kBlock);
    rig.in[0][0] = 0.0;
    for (int t = 0; t < HalvoraRig::kBlock; ++t)
      if (std::fabs(rig.out[0][t]) > 0.25) {
        delay = block * HalvoraRig::kBlock + t;
        break;
      }
  }
  EXPECT_EQ(delay, reported);
  rig.Set(kEnableLimiter, 0);
  rig.fx->ServiceHost();
  EXPECT_EQ(rig.fx->latency, 0);
}

// A host's audio thread switches the limiter, its peak mode or the transport's play between
// blocks, each of which changes the latency: nothing allocates on that thread, the bypass line
// included.
TEST(HalvoraLimiter, LatencyChangesBetweenBlocksAllocateNothing) {
  std::unique_ptr<Halvora> fx = HalvoraRig::Make(192000.0);
  const PlainChange changes[] = {{kEnableLimiter, 1}, {kTruePeakMode, 1}, {kPlay, 0},         {kPlay, 1},
                                 {kTruePeakMode, 0},  {kEnableLimiter, 0}, {kTruePeakMode, 1}, {kEnableLimiter, 1}};
  ExpectChangesBetweenBlocksAllocationFree(*fx, changes);
}

class HalvoraCeiling : public ::testing::TestWithParam<int> {};

TEST_P(HalvoraCeiling, NoSampleAndNoInterSamplePeakLeavesAboveTheCeiling) {
  const int truePeak = GetParam();
  HalvoraRig rig;
  rig.Set(kEnableLimiter, 1);
  rig.Set(kTruePeakMode, truePeak);
  rig.Set(kPeakLimit, -3.0);
  LoudnessMeter check;
  check.Setup(48000.0, 3000.0, 400.0, 0);
  ChannelActivity both{};
  both.active[0] = both.active[1] = 1;
  double highest = 0.0;
  for (double f : {997.0, 11025.0, 12000.0}) {
    for (int b = 0; b < 100; ++b) {
      for (int k = 0; k < 2; ++k)
        for (int t = 0; t < HalvoraRig::kBlock; ++t)
          rig.in[k][t] = 1.5 * std::sin(2 * std::numbers::pi * f * double(rig.position + t) / 48000.0 + 0.7 * k + 0.3);
      rig.Block(HalvoraRig::kBlock);
      for (int t = 0; t < HalvoraRig::kBlock; ++t) {
        double frame[10] = {rig.out[0][t], rig.out[1][t]};
        highest = std::max({highest, std::fabs(frame[0]), std::fabs(frame[1])});
        check.ProcessPeaks(frame, both, 1);
      }
    }
  }
  const double ceiling = std::pow(10.0, -3.0 / 20.0);
  EXPECT_LE(highest, ceiling * 1.0012);  // the limiter's ceiling lies 0.01 dB above its setting
  if (truePeak) {
    EXPECT_LE(check.GetMaxTruePeak(), -3.0 + 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, HalvoraCeiling, ::testing::Values(0, 1));

TEST(HalvoraLimiter, ACeilingAtTheFloorStillGivesFiniteAudio) {
  HalvoraRig rig;
  rig.Set(kEnableLimiter, 1);
  rig.Set(kPeakLimit, -144.0);
  rig.Play({{0.2, {0.0}}});
  for (double x : rig.out[0]) EXPECT_TRUE(std::isfinite(x));
}

// Whatever the host, a change of the limiter's latency reaches it, and the reported figure is
// the one the audio is delayed by.
TEST(HalvoraLimiter, EveryHostHearsOfTheLatency) {
  for (const char* host : {"Cubase", "Reaper", "Live", "WaveLab", "standalone"}) {
    HalvoraRig rig;
    rig.fx->SetHost(host, 0);
    rig.fx->ClearCalls();
    rig.Set(kEnableLimiter, 1);
    rig.fx->ServiceHost();
    const auto calls = rig.fx->CallsOf(HostCallKind::ChangeLatency);
    ASSERT_EQ(calls.size(), 1u) << host;
    EXPECT_EQ(calls[0].index, rig.fx->latencySamples) << host;
    rig.Set(kEnableLimiter, 0);
    rig.fx->ServiceHost();
    EXPECT_EQ(rig.fx->CallsOf(HostCallKind::ChangeLatency).size(), 2u) << host;
    EXPECT_EQ(rig.fx->latency, 0) << host;
  }
}

// Blocks back to back, as an offline render runs them, with no tick between: the latency hosts
// read after a block is the delay of the audio from it on.
TEST(HalvoraLimiter, TheLatencyChangesWithTheBlockThatFollowsTheChange) {
  HalvoraRig rig;
  rig.Set(kEnableLimiter, 1);
  ASSERT_GT(rig.fx->latencySamples, 0);
  rig.Block(HalvoraRig::kBlock);
  EXPECT_EQ(rig.fx->latency, rig.fx->latencySamples);
  rig.Set(kEnableLimiter, 0);
  rig.Block(HalvoraRig::kBlock);
  EXPECT_EQ(rig.fx->latency, 0);
}

// The dialogue share exists only in dialogue gating: its minimum alert stays quiet otherwise.
TEST(HalvoraProcessing, TheDialogueAlertWaitsForDialogueGating) {
  HalvoraRig rig;
  rig.Ebu();
  rig.Set(kFirstAlert + 3 * kDialogMin, 1);
  rig.Set(kFirstAlert + 3 * kDialogMin + 1, 15);
  rig.Play({{3, {-23}}});
  EXPECT_EQ(rig.fx->Alert(kDialogMin).count, 0);
  EXPECT_FALSE(rig.fx->Alert(kDialogMin).active);
  for (int i = 0; i < rig.fx->LiveHistory().Count(); ++i) EXPECT_EQ(rig.fx->LiveHistory().At(i)->flags[kAlertDialogMin], 0);
}

}  // namespace

// Samples that are not numbers count as silence: NaN, +Inf and -Inf in one block of case 1 leave
// every read-out where the sine puts it, and a state saved afterwards restores whole.
TEST(Tech3341, NonFiniteSamplesInOneBlockLeaveTheReadoutsAndTheStateSound) {
  HalvoraRig rig;
  rig.Ebu();
  rig.Set(kWriteAutomationData, 1);
  rig.Set(kLoudnessTarget, -24.0);
  rig.Play({{10, {-23}}});
  rig.in[0][5] = NAN, rig.in[1][100] = INFINITY, rig.in[0][300] = -INFINITY;
  rig.Block(HalvoraRig::kBlock);
  rig.Play({{10, {-23}}});
  const HistoryEntry& e = Last(*rig.fx);
  EXPECT_NEAR(e.integrated, -23.0, 0.1);
  for (int value : {kMomentary, kMomentaryMax, kShortTerm, kShortTermMax}) EXPECT_NEAR(e.values[value], -23.0, 0.1) << value;
  rig.fx->ServiceHost();
  for (int output : {kOutIL, kOutML, kOutSL, kOutMLMax, kOutSLMax})
    EXPECT_NEAR(rig.fx->ParameterAt(output)->value, -23.0, 0.1) << output;
  for (const auto& channel : rig.out)
    for (double x : channel) EXPECT_TRUE(std::isfinite(x));

  IStateBuffer chunk;
  ASSERT_TRUE(rig.fx->SaveChunk(&chunk));
  HalvoraRig restored;
  EXPECT_EQ(restored.fx->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(restored.fx->ilTargetLevel, -24.0);
  EXPECT_EQ(restored.fx->LiveHistory().Count(), rig.fx->LiveHistory().Count());
}
