// Vardune's AAX build through our AAX host side: the key of the mono and the stereo component,
// connected and not (the validation battery runs over every AAX file in the wrapper's tests).
#include <gtest/gtest.h>

#include "platform/aax/host/AaxHostModule.h"
#include "products/Vardune/tests/formats/SideChainCheck.h"

namespace {

TEST(VarduneAax, TheKeyOfTheMonoAndTheStereoComponentConnectedOrNot) {
  std::string error;
  auto module = platform::AaxHostModule::Load(QF_VARDUNE_AAX, &error);
  ASSERT_NE(module, nullptr) << error;
  // The component number also sets the main width: component 0 is taken as mono and 1 as stereo,
  // hence component + 1 channels below.
  for (int component : {0, 1}) {
    for (bool connected : {true, false}) {
      SCOPED_TRACE(testing::Message() << "component " << component << (connected ? ", key connected" : ", no key"));
      auto instance = module->CreateAaxInstance(component, 48000);
      ASSERT_NE(instance, nullptr);
      vardune_formats::ListenToTheSideChain(*instance);
      const int channels = component + 1;
      const double change = vardune_formats::MainLevelChangeDb(channels, [&](const auto& main, const auto& key) {
        const int frames = static_cast<int>(main.size());
        // The check works in double and Render takes float, so the tones are narrowed here and the
        // result is widened again. Each main channel gets the same tone; the key stays one single
        // buffer for both components.
        std::vector<std::vector<float>> in(size_t(channels), std::vector<float>(main.begin(), main.end()));
        std::vector<float> side(key.begin(), key.end());
        std::vector<std::vector<float>> out(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
        std::vector<float*> inP, outP;
        for (auto& channel : in) inP.push_back(channel.data());
        for (auto& channel : out) outP.push_back(channel.data());
        // A null key pointer is how this host side is told that nothing is connected, and it is
        // the only difference between the two passes.
        instance->Render(inP.data(), connected ? side.data() : nullptr, outP.data(), frames);
        std::vector<std::vector<double>> result;
        for (auto& channel : out) result.emplace_back(channel.begin(), channel.end());
        return result;
      });
      if (connected) {
        // The main tone peaks at 0.01, which is -40 dB and 20 below band 4's threshold, so only
        // the key at 0.9, about -0.9 dB, can pull the level down.
        EXPECT_LT(change, -10);
      } else {
        EXPECT_NEAR(change, 0, 0.1);
      }
    }
  }
}

}  // namespace
