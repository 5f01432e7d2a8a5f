// Halvora's VST3 bundle through our VST3 host side: the validation battery, and its editor
// opened by the host, measuring, at the size of its scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

// The state's XML finds parameters by name, and two of Halvora's slots are never declared: the
// byte-for-byte round trip of randomised states is left out.
INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Halvora", [] { return LoadBundle(QF_HALVORA_VST3); }, true,
                                                         false}),
                         hosting::testing::TargetName);

TEST(HalvoraVst3, ClassAsAHostReadsIt) {
  auto module = LoadBundle(QF_HALVORA_VST3);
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
  auto module = LoadBundle(QF_HALVORA_VST3);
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

// A host that automates "Channel Config" from "Stereo" to "Right" with the pre-gain up and the
// limiter on, at 192 kHz in 32-bit blocks, then plays an impulse: the left output is silent while
// the limiter delays the right one, not the last limited noise the automation sent through the left
// channel, and the right one is a fresh instance's with the same values: the impulse limited to the
// ceiling at the reported latency.
TEST(HalvoraVst3, AfterAutomationTheOutputsAreAFreshInstancesWithTheSameValues) {
  constexpr int kPreGain = 6, kChannelConfig = 43, kPeakLimit = 49, kEnableLimiter = 190, kBlock = 512;
  constexpr double kRate = 192000.0;
  auto module = LoadBundle(QF_HALVORA_VST3);
  ASSERT_NE(module, nullptr);
  struct Run {
    int latency = 0;
    std::vector<float> left, right;
  };
  auto run = [&module](bool automated) {
    Run result;
    std::unique_ptr<vst3host::Vst3Plugin> plugin(static_cast<vst3host::Vst3Plugin*>(module->CreateInstance().release()));
    EXPECT_TRUE(plugin && plugin->Setup(kRate, kBlock, false) && plugin->SetActive(true));
    if (!plugin) return result;
    std::vector<std::vector<float>> in(plugin->NumInputs(), std::vector<float>(kBlock));
    std::vector<std::vector<float>> out(plugin->NumOutputs(), std::vector<float>(kBlock));
    std::vector<const float*> ip;
    std::vector<float*> op;
    for (auto& channel : in) ip.push_back(channel.data());
    for (auto& channel : out) op.push_back(channel.data());
    if (in.size() < 2 || out.size() < 2) return result;
    auto block = [&] {
      for (auto& channel : out) std::fill(channel.begin(), channel.end(), 0.0f);
      EXPECT_TRUE(plugin->ProcessFloat(ip.data(), op.data(), kBlock));
    };
    plugin->SetParameter(kPreGain, (37.1 + 60.0) / 120.0);  // 71.6 times
    plugin->SetParameter(kPeakLimit, (20.0 + 144.0) / 288.0);  // a ceiling of 10: noise and impulse are limited
    plugin->SetParameter(kEnableLimiter, 1.0);
    if (automated) {
      uint32_t seed = 12345;
      for (int b = 0; b < 40; ++b) {
        if (b == 20) plugin->SetParameter(kChannelConfig, 2.0 / 11.0);
        for (auto& channel : in)
          for (float& x : channel) x = static_cast<float>(static_cast<int32_t>(seed = seed * 1664525u + 1013904223u) * 0x1p-33);
        block();
      }
      // Silence until the look-ahead has let the last noise out.
      for (auto& channel : in) std::fill(channel.begin(), channel.end(), 0.0f);
      block();
    } else {
      plugin->SetParameter(kChannelConfig, 2.0 / 11.0);
    }
    for (int b = 0; b < 2; ++b) {
      in[0][0] = in[1][0] = b == 0 ? 1.0f : 0.0f;
      block();
      result.left.insert(result.left.end(), out[0].begin(), out[0].end());
      result.right.insert(result.right.end(), out[1].begin(), out[1].end());
    }
    result.latency = plugin->LatencySamples();
    return result;
  };
  const Run fresh = run(false), automated = run(true);
  ASSERT_EQ(fresh.right.size(), 2u * kBlock);
  ASSERT_EQ(automated.right.size(), 2u * kBlock);
  const auto peak = std::max_element(fresh.right.begin(), fresh.right.end());
  EXPECT_EQ(peak - fresh.right.begin(), fresh.latency);
  EXPECT_NEAR(*peak, 10.0, 0.02);
  EXPECT_EQ(automated.latency, fresh.latency);
  EXPECT_EQ(automated.left, std::vector<float>(2 * kBlock, 0.0f));
  EXPECT_EQ(fresh.left, std::vector<float>(2 * kBlock, 0.0f));
  for (int t = 0; t < 2 * kBlock; ++t) ASSERT_NEAR(automated.right[t], fresh.right[t], 1e-4) << t;
}

}  // namespace
