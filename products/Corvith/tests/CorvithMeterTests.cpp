// The meters, read-outs, clip lamps and level histograms as the editor shows them: worked out by
// the audio thread, handed over, written by the editor's tick.
#include <cmath>
#include <vector>

#include "products/Corvith/tests/CorvithEditorFixture.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithMeters : public CorvithEditorTest {};

std::vector<double> Square(size_t n, double amplitude) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = (i / 24) % 2 ? -amplitude : amplitude;
  return x;
}

// -20 dBFS lies in the middle of the 80 dB from -60 to +20: bin int(79 x 0.5) = 39. Silence
// counts nowhere.
TEST_F(CorvithMeters, ASquareWaveOfMinus20DbfsFillsBin39AloneAndSilenceAddsNothing) {
  Play(Square(4800, 0.1));
  Play(std::vector<double>(4800, 0.0));
  for (const LevelHistogram* h : {&plugin->shownHistograms.input, &plugin->shownHistograms.output}) {
    ASSERT_EQ(h->binCount, 80);
    for (int b = 0; b < h->binCount; ++b) EXPECT_EQ(h->bins[b], b == 39 ? 4800 : 0) << b;
    EXPECT_EQ(h->largest, 4800);
  }
  // A meter click clears them.
  ClickOn(meterButton);
  Ticks(1);
  EXPECT_EQ(plugin->shownHistograms.input.bins[39], 0);
}

TEST_F(CorvithMeters, SilenceReadsMinusInfinityAndTheBarsRest) {
  Play(std::vector<double>(4800, 0.0));
  const CorvithMeterControls& c = plugin->meterControls;
  EXPECT_STREQ(Text(c.readout[kMainInputMeter]), "-inf");
  EXPECT_STREQ(Text(c.readout[kDetectorMeter]), "-inf");
  EXPECT_STREQ(Text(c.readout[kGainReductionMeter]), "0.0");
  EXPECT_STREQ(Text(c.readout[kOutputMeter]), "-inf");
  for (int m = 0; m < kCorvithMeters; ++m) EXPECT_EQ(Control(c.bar[m])->value, 0.0) << m;
  for (int l = 0; l < kCorvithLamps; ++l) EXPECT_EQ(Control(c.lamp[l])->value, 0.0) << l;
}

// A peak of exactly 0 dBFS leaves the lamps dark; one of +0.05 dB, shown as 0.1, lights them.
TEST_F(CorvithMeters, TheClipLampsLightAboveNoughtDecibels) {
  const CorvithMeterControls& c = plugin->meterControls;
  for (const auto& [peakDb, lit, text] : {std::tuple{0.0, 0.0, "0.0"}, std::tuple{0.05, 1.0, "0.1"}}) {
    SCOPED_TRACE(peakDb);
    ClickOn(meterButton);
    Play(Square(4800, std::pow(10, peakDb / 20)));
    for (int l = 0; l < kCorvithLamps; ++l) EXPECT_EQ(Control(c.lamp[l])->value, lit) << l;
    EXPECT_STREQ(Text(c.readout[kMainInputMeter]), text);
    EXPECT_STREQ(Text(c.readout[kOutputMeter]), text);
  }
}

// The limiter at -20 dB on a constant -6.02 dB: 13.98 dB of reduction. The bars cover -60 to +12
// dB of level and 0 to 60 dB of reduction; the transfer-curve scope's bars sit at the input
// level and at what the static curve makes of it.
TEST_F(CorvithMeters, BarsAndReadOutsOfACompressedLevel) {
  SetPlain(*plugin, kThreshold_db, -20);
  SetPlain(*plugin, kRatio, 50);
  Play(std::vector<double>(9600, 0.5));
  // The attack's first frames out of the peaks: what a settled level shows.
  ClickOn(meterButton);
  Play(std::vector<double>(4800, 0.5));
  const CorvithMeterControls& c = plugin->meterControls;
  const double inDb = 20 * std::log10(0.5), reduction = -20 - inDb;
  // The held levels fall 10 dB a second, a sample's worth between two peaks of a constant.
  EXPECT_NEAR(Control(c.bar[kMainInputMeter])->value, (inDb + 60) / 72, 1e-5);
  EXPECT_NEAR(Control(c.bar[kDetectorMeter])->value, (inDb + 60) / 72, 1e-5);
  EXPECT_NEAR(Control(c.bar[kOutputMeter])->value, (-20 + 60) / 72.0, 1e-5);
  EXPECT_NEAR(Control(c.bar[kGainReductionMeter])->value, 1 - (reduction + 60) / 60, 1e-5);
  EXPECT_STREQ(Text(c.readout[kMainInputMeter]), "-6.0");
  EXPECT_STREQ(Text(c.readout[kGainReductionMeter]), "-14.0");
  EXPECT_STREQ(Text(c.readout[kOutputMeter]), "-20.0");
  const CorvithMeterReadings& r = plugin->shownReadings;
  EXPECT_EQ(r.heldInputDb, -6.0);
  EXPECT_EQ(r.heldOutputDb, -20.0);
  EXPECT_EQ(r.currentInputDb, -6.0);
  EXPECT_EQ(r.currentOutputDb, -20.0);
}

// A set of readings every 16.67 ms of processed audio, counted at the engine rate: 800 samples at
// 48 kHz, 800 host samples at 4x too.
TEST_F(CorvithMeters, ReadingsComeEverySixteenPointSixSevenMillisecondsAtEveryFactor) {
  for (int os : {0, 2}) {
    SCOPED_TRACE(os);
    SetPlain(*plugin, kos_mode, os);
    EXPECT_EQ(plugin->meterLength, 800 << os);
    while (plugin->meterHandover.Fetch()) {
    }
    RunBlocks(*plugin, {std::vector<double>(799, 0.1), std::vector<double>(799, 0.1)}, 2, 512);
    EXPECT_FALSE(plugin->meterHandover.Fetch());
    RunBlocks(*plugin, {std::vector<double>(1, 0.1), std::vector<double>(1, 0.1)}, 2, 512);
    EXPECT_TRUE(plugin->meterHandover.Fetch());
  }
}

}  // namespace
