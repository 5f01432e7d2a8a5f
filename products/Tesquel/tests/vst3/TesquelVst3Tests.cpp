// Tesquel's VST3 bundle (its x86 build) through our VST3 host side: the class as a host reads
// it, the validation battery in every channel layout, and the read-outs in the output parameter
// queue.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

// The bundle's instances with the main buses narrowed to a layout, as a host that feeds fewer
// channels asks for them.
class Layout : public hosting::HostedModule {
 public:
  explicit Layout(int channels) : mModule(LoadBundle(QF_TESQUEL_VST3)), mChannels(channels) {}
  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override {
    if (!mModule) return nullptr;
    auto instance = mModule->CreateInstance();
    auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
    if (plugin && !plugin->SetMainBusChannels(mChannels, mChannels)) return nullptr;
    return instance;
  }

 private:
  std::unique_ptr<vst3host::Vst3Module> mModule;
  int mChannels;
};

BatteryTarget Channels(int n) {
  return {"Tesquel" + std::to_string(n) + "to" + std::to_string(n), [n] { return std::make_unique<Layout>(n); }};
}

// The widest layout is the buses' own; the battery runs on it as the bundle comes, then on the
// narrower ones.
INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Tesquel", [] { return LoadBundle(QF_TESQUEL_VST3); }},
                                           Channels(1), Channels(2), Channels(4), Channels(5)),
                         hosting::testing::TargetName);

TEST(TesquelVst3, ClassAndLayoutsAsAHostReadsThem) {
  auto module = LoadBundle(QF_TESQUEL_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Tesquel");
  EXPECT_STREQ(info.subCategories, "Fx|Analyzer");
  EXPECT_STREQ(info.version, "4.3.4");
  auto instance = module->CreateInstance();
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->NumInputs(), 6);
  EXPECT_EQ(plugin->NumOutputs(), 6);
  EXPECT_EQ(plugin->Parameters().size(), 44u);
  for (int n : {1, 2, 4, 5, 6}) {
    EXPECT_TRUE(plugin->SetMainBusChannels(n, n)) << n;
    EXPECT_EQ(plugin->NumInputs(), n);
  }
  EXPECT_FALSE(plugin->SetMainBusChannels(3, 3)) << "no layout of three";
  EXPECT_FALSE(plugin->SetMainBusChannels(2, 1));
}

// With "WriteAutomationData" on, the current type's read-outs reach the host in the output
// parameter queue of the block that measured them, never as an edit.
TEST(TesquelVst3, ReadoutsGoThroughTheOutputQueue) {
  constexpr int kType = 2, kWriteAutomationData = 4, kOutEbuIl = 22, kOutEbuLra = 28, kBlock = 480;
  auto module = LoadBundle(QF_TESQUEL_VST3);
  ASSERT_NE(module, nullptr);
  std::unique_ptr<vst3host::Vst3Plugin> plugin(static_cast<vst3host::Vst3Plugin*>(module->CreateInstance().release()));
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->SetMainBusChannels(2, 2));
  ASSERT_TRUE(plugin->Setup(48000.0, kBlock, true));
  ASSERT_TRUE(plugin->SetActive(true));
  plugin->SetParameter(kType, 0.5);  // EBU
  plugin->SetParameter(kWriteAutomationData, 1.0);
  std::vector<std::vector<double>> in(2, std::vector<double>(kBlock)), out(2, std::vector<double>(kBlock));
  std::vector<const double*> ip = {in[0].data(), in[1].data()};
  std::vector<double*> op = {out[0].data(), out[1].data()};
  int blocksWithReadouts = 0;
  double lastIL = -1.0;
  for (int b = 0; b < 100; ++b) {
    for (auto& channel : in)
      for (int t = 0; t < kBlock; ++t) channel[t] = 0.1 * std::sin(0.13 * (b * kBlock + t));
    ASSERT_TRUE(plugin->Process(ip.data(), op.data(), kBlock));
    vst3host::ParameterChanges& reported = plugin->OutputChanges();
    if (reported.getParameterCount() == 0) continue;
    ++blocksWithReadouts;
    ASSERT_EQ(reported.getParameterCount(), kOutEbuLra - kOutEbuIl + 1) << "the EBU type's seven";
    for (int32_t q = 0; q < reported.getParameterCount(); ++q) {
      vst3::IParamValueQueue* queue = reported.getParameterData(q);
      ASSERT_EQ(queue->getParameterId(), static_cast<vst3::ParamId>(kOutEbuIl + q));
      int32_t offset = -1;
      double value = -1.0;
      ASSERT_EQ(queue->getPoint(0, &offset, &value), vst3::kResultOk);
      EXPECT_EQ(offset, kBlock - 1);
      if (q == 0) lastIL = value;
    }
  }
  // 100 blocks of 10 ms: a set every 50 ms, and the integrated loudness measured.
  EXPECT_GE(blocksWithReadouts, 19);
  EXPECT_GT(lastIL, 0.0);
  EXPECT_DOUBLE_EQ(plugin->GetParameter(kOutEbuIl), lastIL);
  for (const vst3host::HandlerCall& call : plugin->Handler().Calls()) {
    EXPECT_NE(call.kind, vst3host::HandlerCall::kBeginEdit) << call.id;
    EXPECT_FALSE(call.kind == vst3host::HandlerCall::kPerformEdit && call.id >= 12 && call.id <= 40) << call.id;
  }
}

}  // namespace
