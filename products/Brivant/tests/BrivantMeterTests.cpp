// Brivant's meter read-outs as the editor's refresh tick receives them: the period, the needle
// and lamp at the reference, silence, the gain-reduction display, the gate meter's range, the
// bypass and the texts.
#include <cmath>

#include "products/Brivant/tests/BrivantTesting.h"

namespace {

using namespace brivant;
using namespace product_signals;

using BrivantMeters = BrivantTest;

BrivantMeterReadings Fetched(Brivant& plugin) {
  EXPECT_TRUE(plugin.meterHandover.Fetch());
  return plugin.meterHandover.Current();
}

// 25 ms of audio between two sets: 1102 samples at 44.1 kHz, 4410 processed samples at 4x.
TEST_F(BrivantMeters, ASetEvery25MsOfAudioAtEveryFactor) {
  for (int os : {0, 2}) {
    SCOPED_TRACE(os);
    BrivantPtr plugin = MakeAt(44100, 512);
    Set(*plugin, kOsMode, os);
    EXPECT_EQ(plugin->meterRefreshPeriod, os ? 4410 : 1102);
    plugin->meterHandover.Fetch();
    const int first = os ? 1102 : 1101;  // processed samples 4408 and 1101: one short
    const std::vector<double> x(size_t(first), 0.0);
    RunBlocks(*plugin, {x, x}, 2, 512);
    EXPECT_FALSE(plugin->meterHandover.Fetch());
    RunBlocks(*plugin, {{0.0}, {0.0}}, 2, 1);
    EXPECT_TRUE(plugin->meterHandover.Fetch());
  }
}

// A reading at the reference puts the needle at 0 dB on the scale (0.745) with the lamp off;
// 0.02 dB above lights the lamp. Silence reads "-INF" with the needles down.
TEST_F(BrivantMeters, NeedleAndLampAtTheReferenceAndSilence) {
  BrivantPtr plugin = MakeAt(44100, 512);
  Set(*plugin, kMeterMode, 0);  // PEAK
  Set(*plugin, kPeakReference, -12);
  const std::vector<double> silence(4410, 0.0);
  RunBlocks(*plugin, {silence, silence}, 2, 512);
  BrivantMeterReadings r = Fetched(*plugin);
  char text[16];
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(r.needle[side], 0);
    EXPECT_EQ(r.holdNeedle[side], 0);
    EXPECT_FALSE(r.lamp[side]);
    FormatMeterDb(text, sizeof text, r.holdDb[side], r.reference);
    EXPECT_STREQ(text, "-INF");
    FormatMeterDb(text, sizeof text, r.maximumDb[side], r.reference);
    EXPECT_STREQ(text, "-INF");
  }
  EXPECT_EQ(r.reference, -12);
  EXPECT_STREQ(MeterModeLabel(r), "PEAK");

  plugin->mainMeter[0].meter.envelopeReadout = std::pow(10.0, -12 / 20.0);
  plugin->mainMeter[1].meter.envelopeReadout = std::pow(10.0, (-12 + 0.02) / 20.0);
  plugin->PublishMeterReadings();
  r = Fetched(*plugin);
  EXPECT_NEAR(r.needle[0], 0.745, 1e-9);
  EXPECT_FALSE(r.lamp[0]);
  EXPECT_TRUE(r.lamp[1]);
}

// The Gr display without reduction rests at 0 dB and reads "0.0"; a gate 72 dB down sends 1.2 to
// its meter (the last frame and beyond), a compressor at no reduction 0.
TEST_F(BrivantMeters, GainReductionDisplayAndModuleMeters) {
  BrivantPtr plugin = MakeAt(44100, 512);
  Set(*plugin, kMeterDisplayMode, 1);
  const std::vector<double> x = Noise(4410, 1, 0.1);
  RunBlocks(*plugin, {x, x}, 2, 512);
  BrivantMeterReadings r = Fetched(*plugin);
  char text[16];
  for (int side = 0; side < 2; ++side) {
    EXPECT_NEAR(r.needle[side], 0.745, 1e-9);
    FormatMeterDb(text, sizeof text, r.holdDb[side], r.reference);
    EXPECT_STREQ(text, "0.0");
    EXPECT_FALSE(r.lamp[side]);
  }
  EXPECT_STREQ(MeterModeLabel(r), "GR");
  EXPECT_EQ(r.gainReductionMeter[0], 0);
  plugin->gainDetector[kModuleDetectors + 2].envelope = 1 - std::pow(10.0, -72 / 20.0);
  plugin->gainDetector[kModuleDetectors + 0].envelope = 1 - std::pow(10.0, -6 / 20.0);
  plugin->PublishMeterReadings();
  r = Fetched(*plugin);
  EXPECT_NEAR(r.gainReductionMeter[2], 1.2, 1e-9);
  EXPECT_NEAR(r.gainReductionMeter[0], 0.4, 1e-9);
}

// The In and Out displays read the pair they name (Out here 12 dB under In); the pair shown
// after a switch starts from what is played from then on, not from what it held before.
TEST_F(BrivantMeters, InAndOutDisplaysReadTheirOwnPair) {
  BrivantPtr plugin = MakeAt(48000, 512);
  Set(*plugin, kMeterMode, 0);  // PEAK
  Set(*plugin, kOutVolumeL, -12);
  Set(*plugin, kOutVolumeR, -12);
  const std::vector<double> loud = Tone(4800, 1000, 0.5), quiet = Tone(4800, 1000, 0.25);
  auto maximumDb = [&](const std::vector<double>& x) {
    RunBlocks(*plugin, {x, x}, 2, 512);
    const BrivantMeterReadings r = Fetched(*plugin);
    EXPECT_NEAR(r.maximumDb[0], r.maximumDb[1], 1e-9);
    return r.maximumDb[0];
  };
  const double in = maximumDb(loud);
  EXPECT_NEAR(in, -6.02, 0.05);
  Set(*plugin, kMeterDisplayMode, 2);
  EXPECT_NEAR(maximumDb(quiet), -12.04 - 12, 0.05);
  Set(*plugin, kMeterDisplayMode, 0);
  EXPECT_NEAR(maximumDb(quiet), -12.04, 0.05);
  Set(*plugin, kMeterDisplayMode, 2);
  EXPECT_NEAR(maximumDb(loud), in - 12, 0.05);
}

// Bypassed, the needles and lamps rest and the labels are blank; the clip LED keeps its state.
TEST_F(BrivantMeters, BypassRestsTheMeters) {
  BrivantPtr plugin = MakeAt(44100, 512);
  Set(*plugin, kBypass, 1);
  const std::vector<double> x = Tone(4410, 440, 0.9);
  RunBlocks(*plugin, {x, x}, 2, 512);
  const BrivantMeterReadings r = Fetched(*plugin);
  EXPECT_TRUE(r.bypassed);
  EXPECT_EQ(r.needle[0], 0);
  EXPECT_STREQ(MeterModeLabel(r), "    ");
  char text[16];
  FormatMeterDb(text, sizeof text, r.holdDb[0], r.reference);
  EXPECT_STREQ(text, "-INF");
}

}  // namespace
