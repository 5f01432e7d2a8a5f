// Palomet's and PalometMono's VST3 bundles through our VST3 host side: the validation battery and
// what a host reads of the class and its buses (the side chain as "Aux Input").
#include <gtest/gtest.h>

#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

// Each target carries a function that loads its bundle rather than a loaded module, so listing the
// targets opens no file.
INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Palomet", [] { return LoadBundle(QF_PALOMET_VST3); }},
                                           BatteryTarget{"PalometMono",
                                                         [] { return LoadBundle(QF_PALOMET_MONO_VST3); }}),
                         hosting::testing::TargetName);

// Runs the same checks on both bundles; a failed ASSERT leaves the whole test, so a fault in the
// stereo bundle also skips the mono one.
TEST(PalometVst3, ClassAndBusesAsAHostReadsThem) {
  struct Case {
    const char* bundle;
    const char* name;
    int channels;
    const char* id;
  };
  for (const Case& c :
       {Case{QF_PALOMET_VST3, "Palomet", 2, "QVPD"}, Case{QF_PALOMET_MONO_VST3, "PalometMono", 1, "QV22"}}) {
    SCOPED_TRACE(c.name);
    auto module = LoadBundle(c.bundle);
    ASSERT_NE(module, nullptr);
    // The lookup of class 0 below relies on this count.
    ASSERT_EQ(module->Classes().size(), 1u);
    const vst3::ClassInfo2& info = module->Classes()[0];
    EXPECT_STREQ(info.name, c.name);
    EXPECT_STREQ(info.version, "1.0.14");
    // The last eight of the class identifier's 16 bytes are two four-character codes, compared
    // without a terminator. Hosts find a saved plug-in by this identifier, so a changed byte would
    // orphan existing projects.
    EXPECT_EQ(std::memcmp(info.cid.bytes + 8, "QVXL", 4), 0);
    EXPECT_EQ(std::memcmp(info.cid.bytes + 12, c.id, 4), 0);
    auto plugin = module->CreateInstance();
    ASSERT_NE(plugin, nullptr);
    const auto ins = plugin->InputBuses();
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0].channels, c.channels);
    // The side chain is as wide as the main input, 2 channels or 1, unlike the RTAS types, where
    // it is mono in both.
    EXPECT_EQ(ins[1].channels, c.channels);
    EXPECT_TRUE(ins[1].sideChain);
    EXPECT_EQ(ins[1].name, "Aux Input");
    ASSERT_EQ(plugin->OutputBuses().size(), 1u);
    EXPECT_EQ(plugin->OutputBuses()[0].channels, c.channels);
    // The working preset, "Default" and "Reset".
    ASSERT_EQ(plugin->NumPrograms(), 2);
    // Programs count from 0, so this is the second and last.
    EXPECT_EQ(plugin->ProgramName(1), "Reset");
  }
}

}  // namespace
