// Lurasol's processing against signals: the latency against an impulse in both phases, the flat
// match, the mix, the clamp, peak and clip lamp, a capture matched to a built-in reference, and
// what a reset at another rate keeps.
#include <algorithm>
#include <cmath>
#include <random>

#include "framework/core/IScopedLock.h"
#include "framework/core/testing/RandomAutomation.h"
#include "platform/os/testing/RunLength.h"
#include "platform/os/testing/WaitFor.h"
#include "products/Lurasol/match/BuiltInReferences.h"
#include "products/Lurasol/match/tests/BandLevels.h"
#include "products/Lurasol/tests/LurasolTesting.h"

using namespace lurasol;
using namespace product_signals;

namespace {

double RmsDb(const std::vector<double>& x, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
  return 10 * std::log10(sum / double(to - from));
}

std::vector<double> Pink(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> g(0, 0.05);
  std::vector<double> x(n);
  double b0 = 0, b1 = 0, b2 = 0;
  for (double& v : x) {
    const double w = g(rng);
    b0 = 0.99765 * b0 + w * 0.0990460;
    b1 = 0.96300 * b1 + w * 0.2965164;
    b2 = 0.57000 * b2 + w * 1.0526913;
    v = b0 + b1 + b2 + w * 0.1848;
  }
  return x;
}

TEST_F(LurasolTest, DefaultsAndTheInitPreset) {
  auto fx = MakeAt();
  const double defaults[] = {1, 0, 0, 0, 100};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fx->ParameterAt(i)->value, defaults[i]) << i;
  EXPECT_STREQ(fx->ParameterAt(kActivityState)->name, "Activity State");
  EXPECT_STREQ(fx->ParameterAt(kAdMode)->name, "AD Mode");
  EXPECT_STREQ(fx->ParameterAt(14)->name, "");
  EXPECT_EQ(fx->activityState, kDryHeard);
  EXPECT_FALSE(fx->captureAvailable);
  EXPECT_EQ(fx->referenceName, "(None)");
  Set(*fx, kActivityState, 2);
  Set(*fx, kGain, 6);
  ASSERT_TRUE(fx->SelectPreset(0, false));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fx->ParameterAt(i)->value, defaults[i]) << i;
}

// The host's latency is an impulse's delay in either phase, for blocks of one size and for
// blocks that change from one to the next; Mix 50 % of a flat match is the delayed input.
TEST_F(LurasolTest, TheReportedLatencyIsTheImpulsesDelayInBothPhases) {
  const struct {
    int ad, block;
    double mix;
  } cases[] = {{0, 512, 100}, {1, 512, 100}, {1, 512, 50}, {0, 64, 50}, {1, 4096, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ad << " " << c.block << " " << c.mix);
    auto fx = MakeAt(48000, c.block);
    Set(*fx, kAdMode, c.ad);
    Set(*fx, kMix, c.mix);
    Set(*fx, kActivityState, kMatched);
    const size_t start = 12000;  // after the fade-in
    const std::vector<double> x = Impulse(start + 40000, start, 0.5);
    const std::vector<double> y = Run(*fx, x, c.block);
    const int latency = HostLatency(*fx);
    EXPECT_EQ(latency, fx->engine.EngineLatency() + (c.ad ? 16383 : 0));
    EXPECT_GT(fx->engine.EngineLatency(), 0);
    ASSERT_EQ(PeakIndex(y), start + size_t(latency));
    EXPECT_NEAR(y[start + size_t(latency)], 0.5, 1e-9);
    EXPECT_LT(MaxAbs(std::vector<double>(y.begin() + long(start + latency) + 1, y.end())), 1e-9);
  }
  // AD Mode switched while running: the latency and the delay follow, back to back.
  auto fx = MakeAt();
  Set(*fx, kActivityState, kMatched);
  Run(*fx, std::vector<double>(20000, 0.0));
  for (int ad : {1, 0}) {
    Set(*fx, kAdMode, ad);
    const std::vector<double> y = Run(*fx, Impulse(40000, 100, 0.5));
    EXPECT_EQ(PeakIndex(y), 100u + size_t(HostLatency(*fx))) << ad;
  }
}

// A host's audio thread switches the phase between blocks, the background tick designs the
// kernels and takes them up with their latency: nothing allocates on the audio thread, the
// bypass line included.
TEST_F(LurasolTest, PhaseChangesBetweenBlocksAllocateNothing) {
  // Made as a host makes it, so that its background tick runs.
  ProductPtr<Lurasol> fx = Make();
  fx->RecordingWrapper::Setup(192000, 64);
  Set(*fx, kActivityState, kMatched);
  const PlainChange changes[] = {{kAdMode, 1}, {kAdMode, 0}, {kAdMode, 1}};
  ExpectChangesBetweenBlocksAllocationFree(*fx, changes, [](Lurasol& plugin) {
    ASSERT_TRUE(platform::WaitFor([&] {
      plugin.HelperThreadTick();
      IScopedLock lock(&plugin.instanceLock);
      return plugin.MatchCurrent();
    }));
  });
}

TEST_F(LurasolTest, WithoutACaptureTheMatchedOutputKeepsTheLevel) {
  auto fx = MakeAt();
  Set(*fx, kActivityState, kMatched);
  const std::vector<double> x = Pink(96000, 3);
  const std::vector<double> y = Run(*fx, x);
  const size_t d = size_t(HostLatency(*fx));
  EXPECT_NEAR(RmsDb(y, 24000 + d, y.size()), RmsDb(x, 24000, x.size() - d), 0.05);
}

TEST_F(LurasolTest, AnOverloadIsClampedReadAndLit) {
  auto fx = MakeAt();
  Set(*fx, kActivityState, kMatched);
  std::vector<double> x(48000 * 4, 0.0);
  const size_t at = 24000;
  x[at] = 1.2;
  // Through both channels, reading what the editor would every 25 ms of audio.
  std::vector<double> out0(x.size()), out1(x.size());
  std::vector<bool> lit;
  LurasolReadings last;
  for (size_t t = 0; t < x.size(); t += 1200) {
    double* in[2] = {x.data() + t, x.data() + t};
    double* out[2] = {out0.data() + t, out1.data() + t};
    fx->ProcessDoubleBlock(in, 2, out, 2, 1200);
    ASSERT_TRUE(fx->meterHandover.Fetch());
    last = fx->meterHandover.Current();
    lit.push_back(last.clipLed);
    if (t > at && t < at + 48000) {
      EXPECT_NEAR(last.peakDb, 20 * std::log10(1.2), 1e-9) << t;
    }
  }
  const size_t d = size_t(HostLatency(*fx));
  EXPECT_EQ(out0[at + d], 1.0);
  EXPECT_EQ(out1[at + d], 1.0);
  // Lit from the block after the sample for 2 s at least, dark again before the end.
  const size_t first = (at + d) / 1200;
  for (size_t b = first + 1; b <= first + 80; ++b) EXPECT_TRUE(lit[b]) << b;
  EXPECT_FALSE(lit[first - 1]);
  EXPECT_FALSE(lit.back());
}

// White noise captured and matched to record 0: from 50 Hz to 16 kHz the output's bands follow
// the record's shape within 1 dB; a reset at another rate keeps the capture and the match.
TEST_F(LurasolTest, ACaptureOfWhiteNoiseTakesTheReferencesShape) {
  auto fx = MakeAt();
  Set(*fx, kActivityState, kCapture);
  const std::vector<double> x = Noise(size_t(platform::RunLength(6, 4) * 48000), 11, 0.1);
  EXPECT_EQ(Run(*fx, x), x);  // heard as it is while captured
  EXPECT_TRUE(fx->captureAvailable);
  Set(*fx, kActivityState, kMatched);
  Run(*fx, std::vector<double>(24000, 0.0));  // the fade-in
  const std::vector<double> y = Run(*fx, x);
  const size_t d = size_t(HostLatency(*fx));
  const std::vector<double> out = BandLevels(std::vector<double>(y.begin() + long(d), y.end()), 48000);
  const SEPCREFDATA2::Row& ref = BuiltInReference(0).rows[kMatchRow];
  EXPECT_LT(LargestShapeError(out, ref.values, ref.frequencies), 1.0);

  // At another rate and block size the capture, its flag and the match stay.
  const std::vector<double> capture(fx->captured.values.get(), fx->captured.values.get() + kMatchBandCount);
  const std::vector<double> diff(fx->difference.values.get(), fx->difference.values.get() + kMatchBandCount);
  fx->RecordingWrapper::Setup(44100, 256);
  EXPECT_TRUE(fx->captureAvailable);
  EXPECT_EQ(std::vector<double>(fx->captured.values.get(), fx->captured.values.get() + kMatchBandCount), capture);
  for (int i = 0; i < kMatchBandCount; ++i) EXPECT_NEAR(fx->difference.values[i], diff[size_t(i)], 1e-9) << i;
  EXPECT_TRUE(fx->MatchCurrent());
}

TEST_F(LurasolTest, ReferenceModeTakesTheNearestWholeNumber) {
  auto fx = MakeAt();
  Set(*fx, kActivityState, kMatched);
  Set(*fx, kReferenceMode, 1);
  Run(*fx, std::vector<double>(24000, 0.0));
  EXPECT_EQ(fx->fadeCounter, fx->fadeLength);
  fx->ParameterAt(kReferenceMode)->value = 1.4;
  fx->ApplyParameterChange(kReferenceMode);
  EXPECT_EQ(fx->referenceMode, 1);
  EXPECT_EQ(fx->fadeCounter, fx->fadeLength);
  fx->ParameterAt(kReferenceMode)->value = 1.5;
  fx->ApplyParameterChange(kReferenceMode);
  EXPECT_EQ(fx->referenceMode, 2);
  EXPECT_EQ(fx->fadeCounter, 0);
  EXPECT_EQ(fx->fadeLength, 12000);
}

// Every parameter at random each block, blocks of 1 to 4096, with samples that are not numbers
// now and then, at the lowest and the highest rate: the output stays finite, and a tone after
// the last of them comes through.
TEST_F(LurasolTest, RandomAutomationWithNonFiniteInputStaysFinite) {
  const int blocks = platform::RunLength(60, 15);
  for (double rate : {22050.0, 192000.0}) {
    auto fx = MakeAt(rate, 4096);
    std::mt19937 rng{unsigned(rate)};
    std::uniform_real_distribution<double> u(0, 1);
    for (int b = 0; b < blocks; ++b) {
      for (int p = 0; p < 5; ++p)
        if (u(rng) < 0.3) fx->SetParameterFromHost(p, u(rng));
      const int n = 1 + int(u(rng) * 4095);
      std::vector<double> x = Noise(size_t(n), unsigned(b), 2.0);
      if (b % 7 == 3) x[size_t(n / 2)] = std::nan("");
      if (b % 11 == 5) x[0] = INFINITY;
      const std::vector<double> y = Run(*fx, x, n);
      for (double v : y) ASSERT_TRUE(std::isfinite(v)) << rate << " " << b;
    }
    Set(*fx, kActivityState, kMatched);
    Set(*fx, kMix, 0);
    // Two seconds: the linear phase's delay is 0.77 s at 22.05 kHz, and what came before (noise
    // at twice full scale) leaves the dry path only then.
    const std::vector<double> tone = Tone(size_t(2 * rate), 1000, 0.5, rate);
    const std::vector<double> y = Run(*fx, tone, 512);
    EXPECT_NEAR(MaxAbs(y, y.size() / 2), 0.5, 0.01) << rate;
  }
}

}  // namespace
