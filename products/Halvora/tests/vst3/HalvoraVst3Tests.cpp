// Halvora's VST3 bundle through our VST3 host side: the validation battery, and its editor
// opened by the host, measuring, at the size of its scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;

std::unique_ptr<vst3host::Vst3Module> Load() {
  std::string error;
  auto module = vst3host::Vst3Module::Load(QF_HALVORA_VST3, "Quenfield Host", &error);
  EXPECT_NE(module, nullptr) << error;
  return module;
}

// The state's XML finds parameters by name, and two of Halvora's slots are never declared: the
// byte-for-byte round trip of randomised states is left out.
INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Halvora", [] { return Load(); }, true, false}),
                         hosting::testing::TargetName);

TEST(HalvoraVst3, ClassAsAHostReadsIt) {
  auto module = Load();
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Halvora");
  EXPECT_STREQ(info.subCategories, "Fx|Analyzer");
  EXPECT_STREQ(info.version, "2.0.5");
}

// With "WriteAutomationData" on, the read-outs reach the host in the output parameter queue of the
// block that measured them, and the host never hears an edit gesture or edit call for them.
TEST(HalvoraVst3, ReadoutsGoThroughTheOutputQueueWithoutEditGestures) {
  constexpr int kWriteAutomationData = 5, kOutIL = 10, kOutPeakMaxAlert = 27, kBlock = 480;
  auto module = Load();
  ASSERT_NE(module, nullptr);
  std::unique_ptr<vst3host::Vst3Plugin> plugin(static_cast<vst3host::Vst3Plugin*>(module->CreateInstance().release()));
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->Setup(48000.0, kBlock, true));
  ASSERT_TRUE(plugin->SetActive(true));
  plugin->SetParameter(kWriteAutomationData, 1.0);
  std::vector<std::vector<double>> in(plugin->NumInputs(), std::vector<double>(kBlock));
  std::vector<std::vector<double>> out(plugin->NumOutputs(), std::vector<double>(kBlock));
  std::vector<const double*> ip;
  std::vector<double*> op;
  for (auto& channel : in) {
    for (int t = 0; t < kBlock; ++t) channel[t] = 0.1 * std::sin(0.13 * t);
    ip.push_back(channel.data());
  }
  for (auto& channel : out) op.push_back(channel.data());
  int blocksWithReadouts = 0;
  double lastIL = -1.0;
  for (int b = 0; b < 100; ++b) {
    ASSERT_TRUE(plugin->Process(ip.data(), op.data(), kBlock));
    vst3host::ParameterChanges& reported = plugin->OutputChanges();
    if (reported.getParameterCount() == 0) continue;
    ++blocksWithReadouts;
    ASSERT_EQ(reported.getParameterCount(), kOutPeakMaxAlert - kOutIL + 1);
    for (int32_t q = 0; q < reported.getParameterCount(); ++q) {
      vst3::IParamValueQueue* queue = reported.getParameterData(q);
      ASSERT_EQ(queue->getParameterId(), static_cast<vst3::ParamId>(kOutIL + q));
      ASSERT_EQ(queue->getPointCount(), 1);
      int32_t offset = -1;
      double value = -1.0;
      ASSERT_EQ(queue->getPoint(0, &offset, &value), vst3::kResultOk);
      EXPECT_EQ(offset, kBlock - 1);
      EXPECT_GE(value, 0.0);
      EXPECT_LE(value, 1.0);
      if (q == 0) lastIL = value;
    }
  }
  // 100 blocks of 10 ms: a read-out set every 50 ms, and the integrated loudness measured.
  EXPECT_GE(blocksWithReadouts, 19);
  EXPECT_GT(lastIL, 0.0);
  EXPECT_DOUBLE_EQ(plugin->GetParameter(kOutIL), lastIL);
  for (const vst3host::HandlerCall& call : plugin->Handler().Calls()) {
    EXPECT_NE(call.kind, vst3host::HandlerCall::kBeginEdit) << call.id;
    EXPECT_NE(call.kind, vst3host::HandlerCall::kEndEdit) << call.id;
    const bool readout = call.id >= kOutIL && call.id <= kOutPeakMaxAlert;
    EXPECT_FALSE(call.kind == vst3host::HandlerCall::kPerformEdit && readout) << call.id;
  }
}

}  // namespace
