// Pellinor's VST3 bundle through our VST3 host side: the validation battery, what a host reads
// of the class and its buses, and a program change on the host's audio thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/os/testing/WaitFor.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::Noise;
using hosting::testing::ProcessBlock;
using hosting::testing::ValidationBattery;
using vst3host::testing::LoadBundle;

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"Pellinor", [] { return LoadBundle(QF_PELLINOR_VST3); }}),
                         hosting::testing::TargetName);

TEST(PellinorVst3, ClassAndBusesAsAHostReadsThem) {
  auto module = LoadBundle(QF_PELLINOR_VST3);
  ASSERT_NE(module, nullptr);
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Pellinor");
  EXPECT_STREQ(info.subCategories, "Fx|EQ");
  EXPECT_STREQ(info.version, "3.1.3");
  const uint8_t head[12] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F, 'Q', 'V', 'X', 'L'};
  EXPECT_EQ(std::memcmp(info.cid.bytes, head, 12), 0);
  EXPECT_EQ(std::memcmp(info.cid.bytes + 12, "QV30", 4), 0);
  auto plugin = module->CreateInstance();
  ASSERT_NE(plugin, nullptr);
  const auto ins = plugin->InputBuses();
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(ins[0].name, "Main Input");
  EXPECT_EQ(ins[0].channels, 2);
  ASSERT_EQ(plugin->OutputBuses().size(), 1u);
  EXPECT_EQ(plugin->OutputBuses()[0].channels, 2);
}

// A program change in the first block's own queue after activation comes on the host's audio
// thread, which must not build the program's FIR kernels ("LinearPhase Eco" here): that block
// plays what the same change plays while blocks run (after a block of silence, nothing else
// heard), the dry signal at the program's latency, the same bits; the background tick's kernels
// then follow while blocks run, with no call outside real time.
TEST(PellinorVst3, AProgramChangeInABlocksOwnQueueLeavesItsKernelsToTheTick) {
  auto module = LoadBundle(QF_PELLINOR_VST3);
  ASSERT_NE(module, nullptr);
  constexpr int kFrames = 8192;
  const auto signal = Noise(2, kFrames, 0.5, 7);
  const std::vector<std::vector<double>> silence(2, std::vector<double>(kFrames, 0.0));
  auto start = [&] {
    auto plugin = module->CreateInstance();
    EXPECT_TRUE(plugin && plugin->Setup(48000.0, kFrames, true) && plugin->SetActive(true));
    return plugin;
  };
  auto first = start(), running = start();
  ASSERT_TRUE(first && running);
  int program = -1;
  for (int i = 0; i < first->NumPrograms(); ++i)
    if (first->ProgramName(i) == "Track:IDM Blocker SR@96kHz") program = i;
  ASSERT_GE(program, 0);

  ASSERT_TRUE(first->SelectProgram(program));
  const auto heard = ProcessBlock(*first, signal, kFrames);
  ProcessBlock(*running, silence, kFrames);
  ASSERT_TRUE(running->SelectProgram(program));
  const auto expected = ProcessBlock(*running, signal, kFrames);
  const int latency = first->LatencySamples();
  ASSERT_GT(latency, 0);
  ASSERT_LT(latency, kFrames);
  EXPECT_EQ(running->LatencySamples(), latency);
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(heard[c], expected[c]) << "channel " << c;
    for (int i = latency; i < kFrames; ++i) ASSERT_EQ(heard[c][i], signal[c][i - latency]) << c << ", " << i;
  }
  // The program's bands are heard once the tick has built them.
  EXPECT_TRUE(platform::WaitFor([&] {
    const auto out = ProcessBlock(*first, signal, kFrames);
    for (int i = latency; i < kFrames; ++i)
      if (out[0][i] != signal[0][i - latency]) return true;
    return false;
  }));
}

}  // namespace
