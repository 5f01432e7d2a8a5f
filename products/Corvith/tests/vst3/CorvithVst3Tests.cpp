// Corvith's and CorvithMono's VST3 bundles through our VST3 host side: the validation battery,
// what a host reads of the class and its buses (the side chain as "Aux Input"), and the latency a
// host reads against an impulse once it changed "OS Mode" and the look-ahead, or after a program
// change on its audio thread.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"
#include "products/Corvith/CorvithParameters.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         // The "Vintage" gain stages' noise comes from the generator each new
                         // instance seeds.
                         ::testing::Values(BatteryTarget{.name = "Corvith",
                                                         .load = [] { return LoadBundle(QF_CORVITH_VST3); },
                                                         .deterministic = false},
                                           BatteryTarget{.name = "CorvithMono",
                                                         .load = [] { return LoadBundle(QF_CORVITH_MONO_VST3); },
                                                         .deterministic = false}),
                         hosting::testing::TargetName);

TEST(CorvithVst3, ClassAndBusesAsAHostReadsThem) {
  struct Case {
    const char* bundle;
    const char* name;
    int channels;
    const char* id;
  };
  for (const Case& c :
       {Case{QF_CORVITH_VST3, "Corvith", 2, "QVP2"}, Case{QF_CORVITH_MONO_VST3, "CorvithMono", 1, "QVP3"}}) {
    SCOPED_TRACE(c.name);
    auto module = LoadBundle(c.bundle);
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->Classes().size(), 1u);
    const vst3::ClassInfo2& info = module->Classes()[0];
    EXPECT_STREQ(info.name, c.name);
    EXPECT_STREQ(info.subCategories, "Fx|Dynamics");
    EXPECT_STREQ(info.version, "1.9.19");
    EXPECT_EQ(std::memcmp(info.cid.bytes + 8, "QVXL", 4), 0);
    EXPECT_EQ(std::memcmp(info.cid.bytes + 12, c.id, 4), 0);
    auto plugin = module->CreateInstance();
    ASSERT_NE(plugin, nullptr);
    const auto ins = plugin->InputBuses();
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_EQ(ins[0].name, "Main Input");
    EXPECT_EQ(ins[0].channels, c.channels);
    EXPECT_EQ(ins[1].name, "Aux Input");
    EXPECT_EQ(ins[1].channels, c.channels);
    EXPECT_TRUE(ins[1].sideChain);
    ASSERT_EQ(plugin->OutputBuses().size(), 1u);
    EXPECT_EQ(plugin->OutputBuses()[0].channels, c.channels);
    EXPECT_EQ(plugin->NumPrograms(), 20);
    EXPECT_EQ(plugin->ProgramName(15), "Bus: Vintage 1 2xOS");
  }
}

// A host rendering offline sets a new factor and look-ahead, which reach the plug-in with the first
// block: from that block's end the latency it reads is the new one, and an impulse comes out that
// late, in large blocks and in small ones.
TEST(CorvithVst3, OfflineTheLatencyReadAfterAChangeIsTheImpulsesDelay) {
  auto module = LoadBundle(QF_CORVITH_VST3);
  ASSERT_NE(module, nullptr);
  const struct {
    int osMode;
    double lookAheadMs;
    int block;
  } cases[] = {{1, 0, 512}, {2, 10, 512}, {3, 1, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "OS Mode " << c.osMode << ", look-ahead " << c.lookAheadMs << " ms");
    auto plugin = module->CreateInstance();
    ASSERT_NE(plugin, nullptr);
    plugin->SetOffline(true);
    ASSERT_TRUE(plugin->Setup(48000, 512, false));
    ASSERT_TRUE(plugin->SetActive(true));
    ASSERT_TRUE(plugin->SetParameter(corvith::kos_mode, c.osMode / 3.0));
    double lookAhead = 0;
    ASSERT_TRUE(plugin->ParameterFromText(corvith::klookahead, std::to_string(c.lookAheadMs), &lookAhead));
    ASSERT_TRUE(plugin->SetParameter(corvith::klookahead, lookAhead));
    bool ok = false;
    hosting::testing::ProcessBlock(*plugin, hosting::testing::Noise(plugin->NumInputs(), 512, 0.0, 1), 512, &ok);
    ASSERT_TRUE(ok);
    const int latency = plugin->LatencySamples();
    EXPECT_GT(latency, int(c.lookAheadMs * 48));  // the chain's and the look-ahead's
    EXPECT_EQ(hosting::testing::ImpulseDelay(*plugin, c.block, latency + 2048), latency);
  }
}

// A program at 2x in the first block's own queue after activation comes on the host's audio
// thread: that block builds no stage (12 ms and more), it plays on as after the same change while
// blocks run, whose stage the tick builds, and the host reads the latency of the stage running.
TEST(CorvithVst3, AProgramChangeInABlocksOwnQueueBuildsNoStageThere) {
  auto module = LoadBundle(QF_CORVITH_VST3);
  ASSERT_NE(module, nullptr);
  const auto latencies =
      hosting::testing::LatenciesAfterProgramChangeInBlock(*module, "Master: Expressive 2xOS", 48000.0, 512);
  EXPECT_EQ(latencies.first, 0);
  EXPECT_EQ(latencies.running, 0);
}

}  // namespace
