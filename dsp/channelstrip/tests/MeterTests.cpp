#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/channelstrip/GainReductionMeters.h"
#include "dsp/channelstrip/ModuleMeter.h"
#include "dsp/channelstrip/SoloDelay.h"

namespace {

constexpr double kFs = 48000;

double FeedSine(ModuleMeter& m, double amplitude, double seconds, int selector) {
  for (int n = 0; n < int(seconds * kFs); ++n) m.Feed(amplitude * std::sin(2 * std::numbers::pi * 1000 * n / kFs), selector);
  return DetectorLevelDb(m.readout);
}

TEST(ModuleMeter, ReadingsOfASineInEachMode) {
  struct Case {
    int mode;
    double expectedDb, tolerance;
  } cases[] = {
      {ModuleMeter::kPeak, -6.02, 0.01},         // the peak of a 0.5 sine
      {ModuleMeter::kRms, -6.02, 0.05},          // RMS read 3 dB up: a sine's peak
      {ModuleMeter::kEbuMomentary, -9.03, 0.1},  // one channel's loudness: -3 dB of power
      {ModuleMeter::kEbuShortTerm, -9.03, 0.1},
      {ModuleMeter::kVu, -6.02, 0.1},            // the VU is calibrated to a sine's peak
  };
  for (const Case& c : cases) {
    ModuleMeter m;
    ASSERT_TRUE(m.Setup(c.mode, kFs));
    EXPECT_NEAR(FeedSine(m, 0.5, 4, 1), c.expectedDb, c.tolerance) << "mode " << c.mode;
  }
}

// A run fed at once reads what the same samples fed one by one read, bit for bit, in every mode,
// for either channel, taking every sample or every fourth (the meters at the host's rate).
TEST(ModuleMeter, RunFedAtOnceReadsAsSampleBySample) {
  std::vector<double> x(int(0.5 * kFs) * 4);
  uint32_t seed = 7;
  for (size_t n = 0; n < x.size(); ++n) {
    seed = seed * 1664525u + 1013904223u;
    // A sine whose level steps every 0.1 s, in noise: the envelopes rise, hold and fall.
    const double level = (n / 4800) % 2 ? 0.05 : 0.7;
    x[n] = level * std::sin(2 * std::numbers::pi * 440 * n / kFs) + (int(seed >> 9) - (1 << 22)) / double(1 << 26);
  }
  for (int mode : {ModuleMeter::kPeak, ModuleMeter::kRms, ModuleMeter::kEbuMomentary, ModuleMeter::kEbuShortTerm,
                   ModuleMeter::kVu}) {
    for (int stride : {1, 4}) {
      for (int selector : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " stride " << stride << " selector " << selector);
        ModuleMeter one, run;
        ASSERT_TRUE(one.Setup(mode, kFs));
        ASSERT_TRUE(run.Setup(mode, kFs));
        const int frames = int(x.size()) / stride;
        for (int n = 0; n < frames; ++n) one.Feed(x[size_t(n * stride)], selector);
        // Runs of uneven lengths, one longer than the meter's own runs.
        for (int start = 0, length = 1; start < frames; start += length, length = length * 3 % 1000 + 1)
          run.FeedBlock(x.data() + start * stride, std::min(length, frames - start), stride, selector);
        EXPECT_EQ(run.meter.envelopeReadout, one.meter.envelopeReadout);
        EXPECT_EQ(run.meter.maximumReadout, one.meter.maximumReadout);
        EXPECT_EQ(run.meter.samplePeak, one.meter.samplePeak);
        EXPECT_EQ(run.readout.envelope, one.readout.envelope);
        EXPECT_EQ(run.readout.maximum, one.readout.maximum);
        EXPECT_EQ(run.readout.state, one.readout.state);
        EXPECT_GT(one.meter.maximumReadout, 0);
      }
    }
  }
}

// Two meters fed as a pair read what each reads fed alone, bit for bit, in every mode and in
// mixed ones (the pair then runs one after the other), the two channels unlike, a NaN among them.
TEST(ModuleMeter, PairFedTogetherReadsAsEachAlone) {
  const int frames = int(0.3 * kFs);
  std::vector<double> x[2];
  uint32_t seed = 3;
  for (int c = 0; c < 2; ++c)
    for (int n = 0; n < frames * 2; ++n) {
      seed = seed * 1664525u + 1013904223u;
      const double level = (n / (1200 * (c + 2))) % 2 ? 0.02 : 0.8;
      x[c].push_back(level * (int(seed >> 9) - (1 << 22)) / double(1 << 22));
    }
  x[1][size_t(frames / 2)] = std::nan("");
  const int modes[] = {ModuleMeter::kPeak, ModuleMeter::kRms, ModuleMeter::kEbuMomentary, ModuleMeter::kVu};
  for (int firstMode : modes)
    for (int secondMode : {firstMode, int(ModuleMeter::kVu)})
      for (int stride : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "modes " << firstMode << ", " << secondMode << " stride " << stride);
        ModuleMeter alone[2], paired[2];
        for (int c = 0; c < 2; ++c) {
          const int mode = c ? secondMode : firstMode;
          ASSERT_TRUE(alone[c].Setup(mode, kFs));
          ASSERT_TRUE(paired[c].Setup(mode, kFs));
          alone[c].FeedBlock(x[c].data(), frames, stride, c + 1);
        }
        for (int start = 0, length = 1; start < frames; start += length, length = length * 5 % 700 + 1)
          ModuleMeter::FeedPair(paired[0], x[0].data() + start * stride, 1, paired[1], x[1].data() + start * stride, 2,
                                std::min(length, frames - start), stride);
        for (int c = 0; c < 2; ++c) {
          const CLevelMeter &a = alone[c].meter, &p = paired[c].meter;
          EXPECT_EQ(std::isnan(p.envelopeReadout), std::isnan(a.envelopeReadout));
          if (!std::isnan(a.envelopeReadout)) {
            EXPECT_EQ(p.envelopeReadout, a.envelopeReadout) << c;
          }
          EXPECT_EQ(p.samplePeak, a.samplePeak) << c;
          EXPECT_EQ(paired[c].readout.maximum, alone[c].readout.maximum) << c;
          EXPECT_EQ(paired[c].readout.state, alone[c].readout.state) << c;
          if (!std::isnan(alone[c].readout.envelope)) {
            EXPECT_EQ(paired[c].readout.envelope, alone[c].readout.envelope) << c;
          }
          EXPECT_GT(a.samplePeak, 0.5);
        }
      }
}

TEST(ModuleMeter, ReadOutHoldsTwoSecondsThenFallsTwentyDbPerTenthOfASecond) {
  ModuleMeter m;
  m.Setup(ModuleMeter::kPeak, kFs);
  FeedSine(m, 1.0, 0.1, 2);
  const double top = DetectorLevelDb(m.readout);
  // The peak meter releases in 0.3 s; the read-out holds its envelope meanwhile.
  EXPECT_NEAR(FeedSine(m, 0.0, 1.9, 2), top, 1e-9);
  FeedSine(m, 0.0, 0.1 + 0.1, 2);
  EXPECT_LT(DetectorLevelDb(m.readout), top - 15);
  m.Reset();
  EXPECT_EQ(m.readout.envelope, 0);
  EXPECT_EQ(m.readout.maximum, 0);
}

TEST(GainReductionMeters, ValuesFedPerModule) {
  using namespace strip;
  EXPECT_DOUBLE_EQ(GateReduction(0.25), 0.75);
  EXPECT_DOUBLE_EQ(GateReduction(1.5), 0);
  EXPECT_DOUBLE_EQ(CompressorReduction(0.5), 0.5);
  EXPECT_DOUBLE_EQ(CompressorReduction(1.0), 0);
  EXPECT_DOUBLE_EQ(DeesserReduction(0.8), 1 - 0.8);
  EXPECT_DOUBLE_EQ(DeesserReduction(2.0), 0.5);  // an expanding de-esser shows 1 - 1/gain
  EXPECT_DOUBLE_EQ(LimiterReduction(0.9, 0.6), 1 - 0.6);
  TotalGain total;
  total.Apply(0.5, kLeft);
  total.Apply(0.8, kMid);
  total.Apply(0.9, kRight);
  EXPECT_DOUBLE_EQ(total.LeftReduction(), 1 - 0.4);
  EXPECT_DOUBLE_EQ(total.RightReduction(), 1 - 0.8 * 0.9);
}

TEST(GainReductionMeters, HostValueOnlyWhileACompressorIsSoloed) {
  CPeakHoldDetector left, right;
  left.envelope = 0.5;   // 6 dB of reduction
  right.envelope = 0.2;
  EXPECT_EQ(strip::HostGainReductionDb(false, left, right), 0);
  EXPECT_NEAR(strip::HostGainReductionDb(true, left, right), -6.0206, 1e-4);
  right.inverted = 1;
  right.envelope = 0.25;  // an inverted read-out holds 1 - depth
  EXPECT_NEAR(strip::HostGainReductionDb(true, left, right), 20 * std::log10(0.25), 1e-9);
  left.envelope = 1;
  right.inverted = 0;
  right.envelope = 0;
  EXPECT_EQ(strip::HostGainReductionDb(true, left, right), -144);
}

TEST(SoloDelay, DelaysAllFourSignalsByTheLimiterLatency) {
  SoloDelay d;
  ASSERT_TRUE(d.SetLength(3));
  double out[4][6];
  for (int n = 0; n < 6; ++n) {
    double l = n == 0 ? 1 : 0, r = n == 0 ? 2 : 0, sl = n == 0 ? 3 : 0, sr = n == 0 ? 4 : 0;
    d.Process(l, r, sl, sr);
    out[0][n] = l;
    out[1][n] = r;
    out[2][n] = sl;
    out[3][n] = sr;
  }
  for (int k = 0; k < 4; ++k)
    for (int n = 0; n < 6; ++n) EXPECT_EQ(out[k][n], n == 3 ? k + 1.0 : 0.0) << k << " " << n;
  d.SetLength(0);
  double l = 5, r = 6, sl = 7, sr = 8;
  d.Process(l, r, sl, sr);
  EXPECT_EQ(l, 5);
  EXPECT_EQ(sr, 8);
  // A shorter length inside storage a longer one left full starts silent: nothing stale comes back.
  d.SetLength(8);
  for (int n = 0; n < 8; ++n) {
    double a = 9, b = 9, c = 9, e = 9;
    d.Process(a, b, c, e);
  }
  d.SetLength(3);
  for (int n = 0; n < 6; ++n) {
    double a = n == 0 ? 1 : 0, b = a, c = a, e = a;
    d.Process(a, b, c, e);
    for (double v : {a, b, c, e}) EXPECT_EQ(v, n == 3 ? 1.0 : 0.0) << n;
  }
  EXPECT_FALSE(SoloDelay::InUse(false, true, false));
  EXPECT_FALSE(SoloDelay::InUse(true, true, true));
  EXPECT_FALSE(SoloDelay::InUse(true, false, false));
  EXPECT_TRUE(SoloDelay::InUse(true, true, false));
  // A new set-up starts the rings silent: nothing of what they held before comes out.
  ASSERT_TRUE(d.SetLength(3));
  for (int n = 0; n < 2; ++n) {
    double a = 9, b = 9, c = 9, e = 9;
    d.Process(a, b, c, e);
  }
  ASSERT_TRUE(d.SetLength(3));
  for (int n = 0; n < 3; ++n) {
    double a = 0, b = 0, c = 0, e = 0;
    d.Process(a, b, c, e);
    EXPECT_EQ(a + b + c + e, 0.0) << n;
  }
}

}  // namespace
