// Gantrel's VST3 bundle through our VST3 host side: the validation battery and what a host reads
// of the class, its buses (mono or stereo, in and out alike) and its programs.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Gantrel", [] { return LoadBundle(QF_GANTREL_VST3); }}),
                         hosting::testing::TargetName);

TEST(GantrelVst3, ClassBusesAndProgramsAsAHostReadsThem) {
  auto module = LoadBundle(QF_GANTREL_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Gantrel");
  EXPECT_STREQ(info.subCategories, "Fx|Analyzer");
  EXPECT_STREQ(info.version, "2.0.9");
  const uint8_t tail[8] = {'Q', 'V', 'X', 'L', 'Q', 'V', '2', '5'};
  EXPECT_EQ(std::memcmp(info.cid.bytes + 8, tail, 8), 0);
  auto instance = module->CreateInstance();
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  ASSERT_NE(plugin, nullptr);
  ASSERT_EQ(plugin->InputBuses().size(), 1u);
  EXPECT_EQ(plugin->InputBuses()[0].channels, 2);
  ASSERT_EQ(plugin->OutputBuses().size(), 1u);
  vst3::SpeakerArrangement mono = vst3::speaker::kMono, stereo = vst3::speaker::kStereo;
  EXPECT_EQ(plugin->Processor()->setBusArrangements(&mono, 1, &mono, 1), vst3::kResultOk);
  EXPECT_EQ(plugin->Processor()->setBusArrangements(&mono, 1, &stereo, 1), vst3::kResultFalse);
  EXPECT_EQ(plugin->Parameters().size(), 12u);
  // The working preset and the 34 delivery presets.
  ASSERT_EQ(plugin->NumPrograms(), 35);
  EXPECT_EQ(plugin->ProgramName(22), "YouTube");
}

}  // namespace
