#include <cmath>
#include <string>

#include "products/Drevik/tests/DrevikTesting.h"

namespace {

using namespace drevik;

class DrevikMeters : public DrevikTest {
 public:
  // Runs seconds of a constant on both channels in blocks of 480 and returns the newest readings.
  static DrevikMeterReadings Play(Drevik& plugin, double seconds, double level) {
    const size_t n = size_t(seconds * 48000);
    RunBlocks(plugin, Channels(2, std::vector<double>(n, level)), 2, 480);
    plugin.meterHandover.Fetch();
    return plugin.meterHandover.Current();
  }
};

// A constant 0.5 in meter mode 0 reads -6.02 dB on both sides, its main needles between the
// face's -7 and -6 dB points; meter mode 2 shows the output, the same level 512 samples later.
TEST_F(DrevikMeters, AConstantHalfReadsMinus6Point02) {
  for (int mode : {kMeterInput, kMeterOutput}) {
    DrevikPtr plugin = Made();
    Set(*plugin, kMeterMode, mode);
    const DrevikMeterReadings r = Play(*plugin, 1.0, 0.5);
    for (int c = 0; c < 2; ++c) {
      char text[16];
      DrevikReadoutText(r.holdDb[c], text, sizeof text);
      EXPECT_STREQ(text, "-6.02") << mode;
      EXPECT_NEAR(r.needle[c], 0.3335, 5e-4) << mode;
      EXPECT_NEAR(r.holdNeedle[c], 0.3335, 5e-4) << mode;
    }
  }
}

// The input meters show the input raised by "Gain" and "Drive", as 10^(dB / 20).
TEST_F(DrevikMeters, TheInputMeterIncludesGainAndDrive) {
  DrevikPtr plugin = Made();
  Set(*plugin, kGain, 2);
  Set(*plugin, kDrive, 1);
  EXPECT_NEAR(Play(*plugin, 0.5, 0.25).holdDb[0], 20 * std::log10(0.25) + 3, 1e-9);
}

// A peak stays 3 s on the hold needle and in the read-out, then falls tenfold a second.
TEST_F(DrevikMeters, APeakHoldsThreeSecondsThenFalls) {
  DrevikPtr plugin = Made();
  Play(*plugin, 0.1, 0.5);
  const DrevikMeterReadings held = Play(*plugin, 2.85, 0.0);
  EXPECT_NEAR(held.holdDb[0], -6.02, 0.01);
  EXPECT_LT(held.needle[0], 0.02);  // the main needle fell 57 dB meanwhile
  const DrevikMeterReadings fallen = Play(*plugin, 1.05, 0.0);
  EXPECT_NEAR(fallen.holdDb[0], -6.02 - 20, 0.5);
}

// Without limiting the gain-reduction needles rest at 0 dB (0.78) and the read-outs show 0.00,
// from the first sample on; under limiting they fall; silence reads "-INF" in meter modes 0 and 2.
TEST_F(DrevikMeters, TheReductionMeterRestsAtZeroAndSilenceReadsMinusInfinity) {
  DrevikPtr plugin = Made();
  Set(*plugin, kMeterMode, kMeterReduction);
  DrevikMeterReadings r = Play(*plugin, 0.5, 0.25);
  char text[16];
  DrevikReadoutText(r.holdDb[1], text, sizeof text);
  EXPECT_STREQ(text, "0.00");
  EXPECT_NEAR(r.needle[0], 0.78, 1e-12);
  EXPECT_NEAR(r.holdNeedle[1], 0.78, 1e-12);
  Set(*plugin, kGain, 18);
  r = Play(*plugin, 0.5, 0.25);
  EXPECT_NEAR(r.holdDb[0], -6.02, 0.01);  // 0.25 raised 18 dB to 2.0, limited to 0 dBFS
  EXPECT_LT(r.needle[0], 0.4);
  for (int mode : {kMeterInput, kMeterOutput}) {
    DrevikPtr quiet = Made();
    Set(*quiet, kMeterMode, mode);
    DrevikReadoutText(Play(*quiet, 0.1, 0.0).holdDb[0], text, sizeof text);
    EXPECT_STREQ(text, "-INF");
  }
}

// The readings come once per display period of audio (800 samples at 48 kHz), and once per
// block for blocks longer than that.
TEST_F(DrevikMeters, TheDisplayPeriodIsSixtyAHertzOrOneBlock) {
  DrevikPtr plugin = Made();
  EXPECT_EQ(plugin->meterPeriod, 800);
  const Channels block(2, std::vector<double>(500, 0.1)), longBlock(2, std::vector<double>(4096, 0.1));
  RunBlocks(*plugin, block, 2, 500);
  EXPECT_FALSE(plugin->meterHandover.Fetch());
  RunBlocks(*plugin, block, 2, 500);
  EXPECT_TRUE(plugin->meterHandover.Fetch());
  RunBlocks(*plugin, longBlock, 2, 4096);
  EXPECT_TRUE(plugin->meterHandover.Fetch());
  EXPECT_EQ(plugin->meterCounter, 0);
}

}  // namespace
