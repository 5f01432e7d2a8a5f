// The routines products share around their meters, band filters and latency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/dsp/EqBandResponses.h"
#include "framework/dsp/MainMeters.h"
#include "framework/dsp/ProcessingLatency.h"

namespace {

constexpr double kFs = 48000;

// The input side's feed and the output side's, by channel mode: each mode feeds one side only,
// but "In/Out", which meters the input on A and the output on B.
TEST(FeedMainMeters, InputAndOutputRouteChannelsByMode) {
  // One pair of samples goes to one side in one mode; a and b are the levels that meters A and B
  // must then show.
  struct Case {
    bool output;
    int32_t mode;
    double left, right;
    double a, b;  // peak read-outs afterwards
  };
  // Stereo shows the larger magnitude, 0.5 from 0.25 and -0.5. Mid/side shows half the sum and
  // half the difference: 0.5 and -0.25 give 0.125 and 0.375. The values 5 and -1 match no mode and
  // leave both meters at 0.
  const Case cases[] = {
      {false, MainMeters::kStereo, 0.25, -0.5, 0.5, 0.0},
      {false, MainMeters::kLeftRight, 0.25, -0.5, 0.25, 0.5},
      {false, MainMeters::kMidSide, 1.0, 1.0, 1.0, 0.0},
      {false, MainMeters::kMidSide, 0.5, -0.25, 0.125, 0.375},
      {false, MainMeters::kOutputLeftRight, 0.25, -0.5, 0.0, 0.0},
      {false, MainMeters::kOutputMidSide, 0.25, -0.5, 0.0, 0.0},
      {false, 5, 0.25, -0.5, 0.0, 0.0},
      {false, -1, 0.25, -0.5, 0.0, 0.0},
      {true, MainMeters::kStereo, 0.25, -0.5, 0.0, 0.5},
      {true, MainMeters::kOutputLeftRight, 0.25, -0.5, 0.25, 0.5},
      {true, MainMeters::kOutputMidSide, 0.5, -0.25, 0.125, 0.375},
      {true, MainMeters::kLeftRight, 0.25, -0.5, 0.0, 0.0},
      {true, MainMeters::kMidSide, 0.25, -0.5, 0.0, 0.0},
      {true, 5, 0.25, -0.5, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // Fresh meters for each case, so that no level is left over from the one before.
    MainMeters meters;
    meters.channelMode = c.mode;
    meters.meterA.SetupForDisplayMode(0, kFs);
    meters.meterB.SetupForDisplayMode(0, kFs);
    if (c.output)
      FeedOutputMeters(meters, c.left, c.right);
    else
      FeedMainMeters(meters, c.left, c.right);
    EXPECT_DOUBLE_EQ(meters.meterA.envelopeReadout, c.a) << c.mode << (c.output ? " output" : " input");
    EXPECT_DOUBLE_EQ(meters.meterB.envelopeReadout, c.b) << c.mode << (c.output ? " output" : " input");
    // No level in the table exceeds 1.0, so neither clip detector may respond.
    EXPECT_EQ(meters.clipA.maximum, 0.0);
    EXPECT_EQ(meters.clipB.maximum, 0.0);
  }
}

TEST(FeedMainMeters, ClipDetectorsSeeLevelsAboveFullScale) {
  MainMeters meters;
  meters.channelMode = MainMeters::kLeftRight;
  meters.meterA.SetupForDisplayMode(0, kFs);
  meters.meterB.SetupForDisplayMode(0, kFs);
  FeedMainMeters(meters, 1.0, 0.5);  // exactly full scale is no clip
  EXPECT_EQ(meters.clipA.maximum, 0.0);
  FeedMainMeters(meters, 1.5, 0.5);
  // The detector records that a level went over, as 1.0, and not the level of 1.5 itself.
  EXPECT_EQ(meters.clipA.maximum, 1.0);
  EXPECT_EQ(meters.clipB.maximum, 0.0);
  EXPECT_EQ(meters.clipA.Output(), 1.0) << "the lamp shows the detector's output";
  EXPECT_EQ(meters.clipB.Output(), 0.0);
  // With a reference gain below one the same level no longer clips.
  MainMeters quiet;
  quiet.meterA.SetupForDisplayMode(0, kFs);
  // The level is judged after this gain: 1.5 * 0.5 = 0.75 stays below full scale.
  quiet.meterA.referenceGain = 0.5;
  FeedMainMeters(quiet, 1.5, 1.5);
  EXPECT_EQ(quiet.clipA.maximum, 0.0);
}

TEST(FeedMainMeters, BlocksFeedWhatPairByPairFeeds) {
  // Loud enough to clip now and then, in blocks longer and shorter than the feed's chunks.
  const int n = 3000;
  std::vector<double> left(n), right(n);
  for (int i = 0; i < n; ++i) {
    // The slow sine swells the left channel up to about 1.3 and back, so it clips in places only;
    // the right one peaks at 0.9 and never does.
    left[size_t(i)] = 1.3 * std::sin(0.05 * i) * std::sin(0.0021 * i);
    right[size_t(i)] = 0.9 * std::cos(0.31 * i);
  }
  for (int displayMode = 0; displayMode <= 4; ++displayMode) {
    for (int channelMode = MainMeters::kStereo; channelMode <= MainMeters::kOutputMidSide; ++channelMode) {
      SCOPED_TRACE(testing::Message() << "display " << displayMode << " channels " << channelMode);
      MainMeters byPair, byBlock;
      // Both objects get the same settings, so that a difference can only come from the way the
      // samples are fed.
      for (MainMeters* meters : {&byPair, &byBlock}) {
        SetUpMainMeters(*meters, displayMode, kFs);
        meters->channelMode = channelMode;
      }
      // The blocks run 700, 351, 176, 89 and so on down to 2, where 2 / 2 + 1 keeps the length, so
      // the loop always advances. from moves by the old length before that is halved.
      for (int from = 0, length = 700; from < n; from += length, length = length / 2 + 1) {
        const int frames = std::min(length, n - from);
        FeedMainMeters(byBlock, left.data() + from, right.data() + from, frames);
        // The output side gets the channels swapped, so its samples differ from the input's. Here
        // a whole input block goes in before the output block, while the loop below alternates
        // them pair by pair; the result must not depend on that.
        FeedOutputMeters(byBlock, right.data() + from, left.data() + from, frames);
      }
      for (int i = 0; i < n; ++i) {
        FeedMainMeters(byPair, left[size_t(i)], right[size_t(i)]);
        FeedOutputMeters(byPair, right[size_t(i)], left[size_t(i)]);
      }
      // Pointers to members run the same checks on A and B. The comparison is exact: feeding by
      // blocks may not even round differently.
      for (auto side : {&MainMeters::meterA, &MainMeters::meterB}) {
        EXPECT_EQ((byBlock.*side).envelopeReadout, (byPair.*side).envelopeReadout);
        EXPECT_EQ((byBlock.*side).maximumReadout, (byPair.*side).maximumReadout);
      }
      for (auto clip : {&MainMeters::clipA, &MainMeters::clipB}) {
        EXPECT_EQ((byBlock.*clip).envelope, (byPair.*clip).envelope);
        EXPECT_EQ((byBlock.*clip).maximum, (byPair.*clip).maximum);
      }
    }
  }
}

// Twelve flat "Gain" bands of 2^i dB, so that a sum tells which bands took part.
struct Bands {
  CEqBandFilter filter[12];
  const CEqBandFilter* pointers[12];
  int32_t active[12] = {}, solo[12] = {}, channel[12] = {};
  // Holds pointers to the arrays of this same object, so it is valid only while that object lives,
  // and a copy of Bands would still point to the original.
  EqBandSet set;

  Bands() {
    for (int i = 0; i < 12; ++i) {
      // Band i has a gain of 2^i / 64 dB, from 0.016 dB to 32 dB, so each set of bands has its own
      // sum: bands 0 and 1 give 3 / 64, which Mask turns back into 0x003. The design rate is 2 *
      // kFs because the sum asks its filters at twice the rate it is given.
      filter[i].Design(16, 1000, double(1 << i) / 64, 0.7, 0, 2 * kFs);
      pointers[i] = &filter[i];
    }
    set = {12, active, solo, channel, pointers};
  }
  // The bands that a sum holds.
  int Mask(double sumDb) const { return int(sumDb * 64 + 0.5); }
};

TEST(SumBandResponsesDb, GainBandsAreFlat) {
  Bands bands;
  for (int i = 0; i < 12; ++i)
    for (double f : {20.0, 1000.0, 15000.0}) EXPECT_NEAR(bands.filter[i].ResponseDb(f, 2 * kFs), (1 << i) / 64.0, 1e-9);
}

TEST(SumBandResponsesDb, SumsTheBandsThatQualify) {
  // active, solo and mask hold one bit per band. A channel of 0 puts a band on both channels, and
  // an ask of 0 takes bands of any channel.
  struct Case {
    const char* what;
    int active, solo;
    int channel[3];  // of bands 0, 1, 2
    int32_t ask;
    int mask;
  };
  // A band must be active and on the channel asked for, and also soloed as soon as any band is. In
  // the last case the solo of inactive band 3 still shuts out band 5, and band 3 itself does not
  // count, so nothing is left.
  const Case cases[] = {
      {"nothing active", 0x000, 0x000, {0, 0, 0}, 0, 0x000},
      {"all active, both channels", 0xfff, 0x000, {0, 0, 0}, 0, 0xfff},
      {"channel 1 keeps 0 and 1", 0x007, 0x000, {0, 1, 2}, 1, 0x003},
      {"channel 2 keeps 0 and 2", 0x007, 0x000, {0, 1, 2}, 2, 0x005},
      {"solo narrows to the soloed", 0x0ff, 0x024, {0, 0, 0}, 0, 0x024},
      {"soloed inactive band 3, active band 5", 0x020, 0x008, {0, 0, 0}, 0, 0x000},
  };
  for (const Case& c : cases) {
    Bands bands;
    for (int i = 0; i < 12; ++i) {
      bands.active[i] = (c.active >> i) & 1;
      bands.solo[i] = (c.solo >> i) & 1;
    }
    for (int i = 0; i < 3; ++i) bands.channel[i] = c.channel[i];
    // The last argument of -1 asks for the sum over the bands instead of a single one.
    EXPECT_EQ(bands.Mask(SumBandResponsesDb(bands.set, kFs, 1000, c.ask, -1)), c.mask) << c.what;
  }
}

TEST(SumBandResponsesDb, OneBandWhateverItsSettings) {
  Bands bands;
  bands.channel[4] = 2;
  // Naming band 4 skips the active and channel tests: 2^4 / 64 = 0.25 dB.
  EXPECT_NEAR(SumBandResponsesDb(bands.set, kFs, 300, 1, 4), 16.0 / 64, 1e-9);  // inactive, other channel
  // 12 is one past the last band. An index outside the set gives 0 dB, except for -1, which means
  // the sum.
  EXPECT_EQ(SumBandResponsesDb(bands.set, kFs, 300, 0, 12), 0.0);
  EXPECT_EQ(SumBandResponsesDb(bands.set, kFs, 300, 0, -2), 0.0);

  // The filters are asked at twice the rate they are given: a low cut at 10 kHz designed for
  // 96 kHz reads the same through the sum as asked directly at 96 kHz.
  CEqBandFilter cut;
  cut.Design(1, 10000, 0, 0.7, 1, 2 * kFs);
  const CEqBandFilter* one[1] = {&cut};
  const int32_t on[1] = {1}, off[1] = {0}, both[1] = {0};
  const EqBandSet set{1, on, off, both, one};
  // 30 kHz lies above half of kFs but below half of the doubled rate, so it has a meaning only at
  // the latter.
  for (double f : {2000.0, 10000.0, 30000.0})
    EXPECT_DOUBLE_EQ(SumBandResponsesDb(set, kFs, f, 0, -1), cut.ResponseDb(f, 2 * kFs)) << f;
  // Makes sure that the filter really cuts, as two flat responses would pass the comparison above
  // too.
  EXPECT_LT(SumBandResponsesDb(set, kFs, 2000, 0, -1), -20.0);
}

TEST(ComputeProcessingLatency, OversamplerAndEngineParts) {
  struct Case {
    int32_t factor, chain, convolver;
    bool fft;
    int32_t fftLength, latency;
  };
  // The chain counts 2 / factor times and the convolver 1 / factor times, with half the FFT length
  // added to the convolver first. Factor 4 with chain 31 and an FFT of 256 gives 31 / 2 = 15 plus
  // (64 + 128) / 4 = 48. Factors 0 and 1 leave the chain out.
  const Case cases[] = {
      {1, 99, 64, false, 0, 64},  {1, 99, 64, true, 1024, 576}, {2, 31, 64, false, 0, 31 + 32},
      {4, 31, 64, false, 0, 31},  {4, 31, 64, true, 256, 15 + 48}, {8, 40, 64, false, 0, 10 + 8},
      {0, 31, 64, false, 0, 64},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComputeProcessingLatency(c.factor, c.chain, c.convolver, c.fft, c.fftLength), c.latency)
        << c.factor << " " << c.chain << " " << c.convolver;
}

TEST(ComputeProcessingLatency, ReadsTheFirstDownChain) {
  COversampler oversampler;
  ASSERT_TRUE(oversampler.Setup(4, kFs, 64, 2, 2, 2));
  CLowLatencyConvolver convolver;  // nothing loaded
  const int32_t chain = oversampler.downChains[0].Get()->LatencySamples();
  // A chain without latency would let the check below pass even if its share were missing.
  ASSERT_GT(chain, 0);
  // At factor 4 the chain counts half, and 256 is half the FFT length of 512.
  EXPECT_EQ(ComputeProcessingLatency(oversampler, convolver, true, 512),
            chain / 2 + (convolver.LatencySamples() + 256) / 4);
  COversampler none;
  // An oversampler that was never set up adds nothing and divides nothing.
  EXPECT_EQ(ComputeProcessingLatency(none, convolver, false, 0), convolver.LatencySamples());
}

}  // namespace
