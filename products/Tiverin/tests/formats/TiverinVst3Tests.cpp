// Tiverin's VST3 bundle through our VST3 host side: the class and its buses as a host reads them
// (one stereo bus per output pair, the first the main one), the validation battery with one to
// four pairs switched on, and the bands routed to the pairs reaching the host's buffers of each.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/testing/ProductSignals.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"
#include "products/Tiverin/TiverinParameters.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

// The bundle's instances with the output buses past the first `pairs` switched off, as a host
// that takes fewer outputs leaves them.
class OutputPairs : public hosting::HostedModule {
 public:
  explicit OutputPairs(int pairs) : mModule(LoadBundle(QF_TIVERIN_VST3)), mPairs(pairs) {}
  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override {
    if (!mModule) return nullptr;
    auto instance = mModule->CreateInstance();
    auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
    for (int bus = mPairs; plugin && bus < 4; ++bus) plugin->Component()->activateBus(vst3::kAudio, vst3::kOutput, bus, 0);
    return instance;
  }

 private:
  std::unique_ptr<vst3host::Vst3Module> mModule;
  int mPairs;
};

BatteryTarget Pairs(int pairs) {
  return {"Tiverin" + std::to_string(2 * pairs) + "Outputs", [pairs] { return std::make_unique<OutputPairs>(pairs); }};
}

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery, ::testing::Values(Pairs(1), Pairs(2), Pairs(3), Pairs(4)),
                         hosting::testing::TargetName);

TEST(TiverinVst3, ClassAndBusesAsAHostReadsThem) {
  auto module = LoadBundle(QF_TIVERIN_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Tiverin");
  EXPECT_STREQ(info.subCategories, "Fx|EQ");
  EXPECT_STREQ(info.version, "2.0.7");
  const uint8_t tail[8] = {'Q', 'V', 'X', 'L', 'Q', 'V', '1', '3'};
  EXPECT_EQ(std::memcmp(info.cid.bytes + 8, tail, 8), 0);
  auto instance = module->CreateInstance();
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  ASSERT_NE(plugin, nullptr);
  ASSERT_EQ(plugin->InputBuses().size(), 1u);
  EXPECT_EQ(plugin->InputBuses()[0].channels, 2);
  ASSERT_EQ(plugin->OutputBuses().size(), 4u);
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    vst3::BusInfo bus{};
    ASSERT_EQ(plugin->Component()->getBusInfo(vst3::kAudio, vst3::kOutput, b, &bus), vst3::kResultOk);
    EXPECT_EQ(plugin->OutputBuses()[size_t(b)].name, "Output " + std::to_string(b + 1));
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, b == 0 ? vst3::kMain : vst3::kAux);
    EXPECT_EQ(bus.flags, b == 0 ? uint32_t{vst3::kDefaultActive} : 0u);
    EXPECT_FALSE(plugin->OutputBuses()[size_t(b)].sideChain);
  }
  // Mono in and out is a layout; mono in with stereo out is not.
  vst3::SpeakerArrangement mono = vst3::speaker::kMono, stereo = vst3::speaker::kStereo;
  vst3::SpeakerArrangement monoOuts[4] = {mono, stereo, stereo, stereo};
  EXPECT_EQ(plugin->Processor()->setBusArrangements(&mono, 1, monoOuts, 4), vst3::kResultOk);
  vst3::SpeakerArrangement outs[4] = {stereo, stereo, stereo, stereo};
  EXPECT_EQ(plugin->Processor()->setBusArrangements(&mono, 1, outs, 4), vst3::kResultFalse);
  // 28 parameters: the placeholder is not a host's.
  EXPECT_EQ(plugin->Parameters().size(), 28u);
}

// Bands routed to pairs 1 to 4 in MultiChannel: each comes out on its bus alone, with two buses
// switched on as with all four.
TEST(TiverinVst3, EachRoutedBandReachesItsBus) {
  using namespace tiverin;
  constexpr int kFrames = 24000, kFrom = 12000, kBlock = 480;
  const double tones[4] = {48, 376, 1320, 4472};
  for (int pairs : {2, 4}) {
    SCOPED_TRACE(pairs);
    OutputPairs source(pairs);
    auto plugin = source.CreateInstance();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->Setup(48000, kBlock, true) && plugin->SetActive(true));
    auto set = [&](int index, double plain, double top) { plugin->SetParameter(index, plain / top); };
    set(kProcessingMode, kMultiChannel, 5);
    set(kFilterSlope, 1, 1);
    for (int k = 0; k < 4; ++k) set(kChRoute1 + k, k, 4);
    std::vector<double> mix(kFrames, 0.0);
    for (double f : tones) mix = product_signals::Sum(mix, product_signals::Tone(kFrames, f, 0.1));
    std::vector<std::vector<double>> heard(8, std::vector<double>(kFrames, 0.0));
    for (int t = 0; t < kFrames; t += kBlock) {
      const double* in[2] = {mix.data() + t, mix.data() + t};
      std::vector<std::vector<double>> out(8, std::vector<double>(kBlock, 3.0));
      std::vector<double*> o;
      for (auto& channel : out) o.push_back(channel.data());
      ASSERT_TRUE(plugin->Process(in, o.data(), kBlock));
      for (int c = 0; c < 8; ++c) std::copy(out[c].begin(), out[c].end(), heard[c].begin() + t);
    }
    for (int p = 0; p < pairs; ++p) {
      for (int k = 0; k < 4; ++k) {
        const double expected = p == k ? 0.1 : 0.0;
        EXPECT_NEAR(product_signals::Amplitude(heard[size_t(2 * p)], kFrom, tones[k]), expected, 3e-3) << p << " " << k;
      }
    }
  }
}

}  // namespace
