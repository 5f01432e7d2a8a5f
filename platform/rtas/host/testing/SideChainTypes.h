#pragma once
// What a product's RTAS module with a mono side-chain input declares and renders: a mono and a
// stereo effect type under the product's name and id, each with a mono side-chain input bus, and
// clean output from noise on every input with the product listening to its side chain
// (listen(instance) sets that up).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/rtas/host/RtasHost.h"

namespace rtas::host::testing {

inline void ExpectMonoAndStereoTypesWithASideChain(const char* path, const char* product, OSType productId,
                                                   const std::function<bool(hosting::HostedPlugin&)>& listen) {
  std::string error;
  auto module = RtasModule::Load(path, &error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(module->Group()->ProductName(), product);
  ASSERT_EQ(module->NumEffectTypes(), 2);
  for (int type = 0; type < 2; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(module->Group()->EffectTypeAt(type)->ProductId(), productId);
    auto instance = module->CreateInstanceOfType(type);
    ASSERT_TRUE(instance);
    const auto ins = instance->InputBuses();
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0].channels, type + 1);
    EXPECT_EQ(ins[1].channels, 1);
    EXPECT_TRUE(ins[1].sideChain);
    ASSERT_TRUE(instance->Setup(48000, 512, false));
    ASSERT_TRUE(listen(*instance));
    for (int block = 0; block < 8; ++block) {
      bool ok = false;
      const auto out =
          hosting::testing::ProcessBlock(*instance, hosting::testing::Noise(type + 2, 512, 0.5, block), 512, &ok);
      ASSERT_TRUE(ok);
      ASSERT_TRUE(hosting::testing::CleanSignal(out, 512));
    }
  }
}

}  // namespace rtas::host::testing
