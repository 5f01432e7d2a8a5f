// The factory presets: the working slot, the nineteen in order and the user's after them; the
// values of four of them in full; what every one leaves at its default, whatever was set before;
// the three "2xOS" presets' factor and latency.
#include <string>
#include <vector>

#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;

const char* const kNames[] = {"Drums: Bus Parallel",
                              "Drums: Kick Round Ambience",
                              "Drums: HiHat Slight Control",
                              "Drums: OH Focus Ride",
                              "Drums: Snare Room Slight Parallel",
                              "Drums: Toms Round",
                              "E-Bass: Hard Slight Parallel",
                              "A-Guitar: Strum Round Slight Parallel",
                              "E-Guitar: Solo Round Slight Parallel",
                              "E-Guitar: Shred Slight Parallel",
                              "Vocals: Lead Male Modern Slight Parallel",
                              "Vocals: Lead Female Modern Soft",
                              "Piano: Modern Moderate Slight Parallel",
                              "Strings: Smooth",
                              "Bus: Vintage 1 2xOS",
                              "Master: Glue Vintage 2xOS",
                              "Master: Expressive 2xOS",
                              "Bus: Vintage Black 76",
                              "Bus: Vintage Blue 76"};
constexpr int kPresets = int(std::size(kNames));

class CorvithPresets : public CorvithTest {
 public:
  // Every parameter off its default, so that a preset shows what it sets ("OS Mode" at 2x, which
  // builds the least).
  static void MoveEverything(Corvith& plugin) {
    for (int i = 0; i < kNumParams; ++i) {
      IParamValue* p = plugin.ParameterAt(i);
      p->value = i == kos_mode ? 1 : p->defaultValue == p->maximum ? p->minimum : p->maximum;
    }
    plugin.ApplyAllParameterChanges();
  }
  static double DefaultOf(Corvith& plugin, int index) { return plugin.ParameterAt(index)->defaultValue; }
};

// A saved default preset is the working slot's, never a factory preset's: those are the same on
// every machine.
TEST_F(CorvithPresets, TheWorkingSlotThenTheNineteenThenTheUsersPresets) {
  {
    CorvithPtr writer = Make();
    ASSERT_TRUE(writer->SavePresetXmlFile("Quenfield", "Corvith", "1.9.19", writer->ProductDataFolder().Get(), "A Mine",
                                          ".tps", "A Mine", true));
    product_signals::Set(*writer, klookahead, 5);
    ASSERT_TRUE(writer->SaveDefaultPreset(writer->FormatDataFolder().Get()));
  }
  CorvithPtr plugin = Make();
  ASSERT_EQ(plugin->FactoryPresetCount(), kPresets);
  ASSERT_EQ(plugin->NumPresets(), kPresets + 2);
  for (int i = 0; i < kPresets; ++i) EXPECT_STREQ(plugin->PresetName(i + 1), kNames[i]);
  EXPECT_STREQ(plugin->PresetName(kPresets + 1), "A Mine");
  EXPECT_EQ(plugin->ParameterAt(klookahead)->value, 5);
  ASSERT_TRUE(plugin->SelectPreset(1, true));
  EXPECT_EQ(plugin->ParameterAt(klookahead)->value, 0);
  ASSERT_TRUE(plugin->SelectPreset(0, true));
  EXPECT_EQ(plugin->ParameterAt(klookahead)->value, 5);
}

// "Drums: OH Focus Ride", "E-Guitar: Shred Slight Parallel", "Vocals: Lead Female Modern Soft" and
// "Bus: Vintage Black 76", every parameter, after every parameter was moved off its default.
TEST_F(CorvithPresets, FourPresetsHoldTheirRowsAndTheDefaultsElsewhere) {
  CorvithPtr plugin = MakeAt(48000, 512);
  const int slots[] = {4, 10, 12, 18};
  // clang-format off
  const double expected[4][kNumParams] = {
      // OS Mon Ch  Bnd Low    High   Sl Src DCh Det DLow DHigh  DSl Typ Dtn RMS Thr    Stg Rat Kn At  Rel  AR MU   AM DW   LA MGr  Hld
      {0, 5,  0,  1,  1500, 10000, 1, 0,  0,  0,  300, 3400,  0,  1,  0,  0,  -15,   0,  4,  1, 1,  500, 0, 0,   0, 100, 0, -96, 0},
      {0, 5,  0,  1,  80,   700,   0, 0,  0,  0,  300, 3400,  0,  0,  0,  2,  -23,   0,  8,  0, 20, 60,  0, 6,   0, 80,  0, -96, 0},
      {0, 5,  0,  0,  200,  5500,  0, 0,  0,  1,  200, 5500,  0,  1,  0,  0,  -15.2, 0,  4,  2, 10, 50,  0, 3.5, 0, 100, 0, -96, 0},
      {0, 5,  0,  0,  1,    22049, 0, 0,  0,  0,  1,   22049, 0,  0,  0,  0,  -7.1,  1,  4,  0, 4,  50,  0, 0,   0, 100, 0, -96, 0},
  };
  // clang-format on
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(kNames[slots[p] - 1]);
    MoveEverything(*plugin);
    ASSERT_TRUE(plugin->SelectPreset(slots[p], true));
    for (int i = 0; i < kNumParams; ++i) EXPECT_DOUBLE_EQ(plugin->ParameterAt(i)->value, expected[p][i]) << i;
    // The engine runs what the parameters say.
    EXPECT_EQ(plugin->settings.thresholdDb, expected[p][kThreshold_db]);
    EXPECT_EQ(plugin->routing.bandFilter, expected[p][kin_enable_filter] == 1);
  }
}

// None looks ahead, holds, limits the gain reduction, detects other than by peak, makes up by
// itself, or listens elsewhere than to the output and the main input; the first nine leave the
// oversampling and the filters at their defaults too ("Drums: OH Focus Ride" sets its band).
TEST_F(CorvithPresets, EveryPresetLeavesTheRestAtItsDefaults) {
  CorvithPtr plugin = MakeAt(48000, 512);
  const int always[] = {klisten_mode, kin_cfg,         ksc_cfg,    kdet_cfg, kDF_SL,
                        kLDet_mode,   kAutoMakeupgain, klookahead, kmaxgr,   kHold_ms};
  for (int slot = 1; slot <= kPresets; ++slot) {
    SCOPED_TRACE(kNames[slot - 1]);
    MoveEverything(*plugin);
    ASSERT_TRUE(plugin->SelectPreset(slot, true));
    for (int i : always) EXPECT_EQ(plugin->ParameterAt(i)->value, DefaultOf(*plugin, i)) << i;
    if (slot > 9) continue;
    for (int i = kos_mode; i <= kDF_SL; ++i) {
      if (slot == 4 && i >= kin_enable_filter && i <= kMB_SL) continue;
      EXPECT_EQ(plugin->ParameterAt(i)->value, DefaultOf(*plugin, i)) << i;
    }
  }
}

// The three "2xOS" presets switch the oversampling to 2x, rebuilding the chain and taking its
// latency; every other one runs at 1x without latency.
TEST_F(CorvithPresets, TheTwoTimesOversampledPresetsChangeTheFactorAndTheLatency) {
  CorvithPtr reference = MakeAt(48000, 512);
  SetPlain(*reference, kos_mode, 1);
  const int twoTimesLatency = reference->LatencySamples();
  ASSERT_GT(twoTimesLatency, 0);
  CorvithPtr plugin = MakeAt(48000, 512);
  SetPlain(*plugin, kos_mode, 3);
  for (int slot = 1; slot <= kPresets; ++slot) {
    SCOPED_TRACE(kNames[slot - 1]);
    const bool twice = std::string(kNames[slot - 1]).find("2xOS") != std::string::npos;
    ASSERT_TRUE(plugin->SelectPreset(slot, true));
    plugin->IFxWrapper::Setup(48000, 512);  // the host's next set-up finishes the new stage
    EXPECT_EQ(plugin->Factor(), twice ? 2 : 1);
    EXPECT_EQ(plugin->LatencySamples(), twice ? twoTimesLatency : 0);
  }
}

}  // namespace
