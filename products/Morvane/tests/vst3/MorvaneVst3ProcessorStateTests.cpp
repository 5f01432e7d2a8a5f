// A state saved by Morvane's 64-bit VST3 build restores in its 32-bit build and the other way
// round (StateExchange.h).
#include <gtest/gtest.h>

#include "platform/hosting/testing/StateExchange.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

TEST(MorvaneVst3, StateCrossesBetweenThe64And32BitBuilds) {
  auto module = vst3host::testing::LoadBundle(QF_MORVANE_VST3);
  ASSERT_TRUE(module);
  hosting::testing::ExpectStateCrossesBuilds([&] { return module->CreateInstance(); }, "morvane-vst3");
}

}  // namespace
