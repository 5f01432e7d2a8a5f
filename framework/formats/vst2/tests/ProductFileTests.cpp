// The VST2 files as a host sees them right after the entry point.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/os/testing/WaitFor.h"

namespace {

using namespace vst2;

// A product's VST2 file, loaded; null when the tree has no VST2 build of it.
std::unique_ptr<Vst2Module> LoadProductFile(const std::string& name) {
  for (const char* path : kBatteryFiles)
    if (std::string(path).ends_with("/" + name + ".so")) return LoadTestModule(path);
  return nullptr;
}

TEST(Vst2ProductFiles, MorvaneBuilds) {
  struct Case {
    const char* name;
    int32_t inputs, outputs, flags;
    const char* id;
  };
  for (const Case& c : {Case{"Morvane", 4, 2, 0x1031, "QV34"}, Case{"MorvaneMono", 2, 1, 0x1039, "QV35"}}) {
    SCOPED_TRACE(c.name);
    auto module = LoadProductFile(c.name);
    if (!module) GTEST_SKIP() << "no VST2 build of " << c.name;
    auto fx = module->CreateEffect();
    const EffectRecord* e = fx->Effect();
    EXPECT_EQ(e->numInputs, c.inputs);
    EXPECT_EQ(e->numOutputs, c.outputs);
    EXPECT_EQ(e->flags, c.flags);
    EXPECT_EQ(e->version, 1301);
    EXPECT_EQ(e->uniqueID, (c.id[0] << 24) | (c.id[1] << 16) | (c.id[2] << 8) | c.id[3]);
    EXPECT_GE(e->numPrograms, 1);
    EXPECT_EQ(fx->Name(), c.name);
    EXPECT_EQ(fx->Vendor(), "Quenfield");
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(fx->SaveChunk(true, &chunk));
    ASSERT_GT(chunk.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(chunk.begin(), chunk.begin() + 8),
              (std::vector<uint8_t>{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  }
}

// A host's "Pos" value that would place a module twice in a channel strip is repaired by the
// swap: the host is told the values changed (update-display; a host without the editor open
// hears it from the background tick) and reads the repaired position; nothing reaches it as an
// edit it would record.
TEST(Vst2ProductFiles, TheStripsRepairAHostsRoutingWithoutAnEdit) {
  struct Case {
    const char* name;
    int modules, moved;  // slot 0 takes the module of slot `moved`
  };
  for (const Case& c : {Case{"Brivant", 13, 8}, Case{"Stalvik", 6, 3}}) {
    SCOPED_TRACE(c.name);
    auto module = LoadProductFile(c.name);
    if (!module) GTEST_SKIP() << "no VST2 build of " << c.name;
    auto fx = module->CreateEffect();
    ASSERT_TRUE(fx->Setup(48000.0, 256, false));
    ASSERT_TRUE(fx->SetActive(true));
    const std::vector<hosting::ParameterInfo> parameters = fx->Parameters();
    int first = -1;
    for (int i = 0; i < int(parameters.size()); ++i)
      if (parameters[size_t(i)].name == "Pos0") first = i;
    ASSERT_GE(first, 0);
    const double step = 1.0 / (c.modules - 1);
    ASSERT_NEAR(fx->GetParameter(first + c.moved), c.moved * step, 1e-6);
    const int shown = fx->Host().Count(kHostUpdateDisplay);
    ASSERT_TRUE(fx->SetParameter(first, c.moved * step));
    hosting::testing::ProcessBlock(*fx, hosting::testing::Noise(fx->NumInputs(), 256, 0.1, 1), 256);
    EXPECT_NEAR(fx->GetParameter(first + c.moved), 0.0, 1e-6);
    EXPECT_TRUE(platform::WaitFor([&] { return fx->Host().Count(kHostUpdateDisplay) > shown; }));
    for (int32_t opcode : {kHostAutomate, kHostBeginEdit, kHostEndEdit}) EXPECT_EQ(fx->Host().Count(opcode), 0) << opcode;
  }
}

// Most hosts read the record's delay as soon as the entry point returns, before they open the
// effect, and compensate the first blocks with it; no notice of a change comes, as none was made.
TEST(Vst2ProductFiles, TheDelayTheEntryReturnsIsTheImpulsesDelay) {
  for (const char* path : kBatteryFiles) {
    SCOPED_TRACE(path);
    auto module = LoadTestModule(path);
    ASSERT_TRUE(module);
    HostSettings settings;
    settings.open = false;
    auto fx = module->CreateEffect(settings);
    ASSERT_TRUE(fx);
    const int delay = fx->LatencySamples();
    fx->Open();
    ASSERT_TRUE(fx->Setup(44100.0, 512, true));
    ASSERT_TRUE(fx->SetActive(true));
    EXPECT_EQ(delay, hosting::testing::ImpulseDelay(*fx, 512, delay + 2048));
    EXPECT_EQ(fx->Host().Count(kHostIoChanged), 0);
  }
}

// Morvane's "OS Mode" set while blocks run moves its latency. Some hosts hear of it from the
// parameter change at once, the others from the framework's background tick; either way the
// I/O-changed notice is never told from the audio thread.
TEST(Vst2ProductFiles, MorvaneLatencyChangeReachesTheHostNeverFromTheAudioThread) {
  auto module = LoadProductFile("Morvane");
  if (!module) GTEST_SKIP() << "no VST2 build of Morvane";
  constexpr int kOsMode = 1;
  constexpr int kFrames = 512;
  for (const char* host : {"Quenfield Host", "PreSonus Studio One"}) {
    SCOPED_TRACE(host);
    HostSettings settings;
    settings.productString = host;
    auto fx = module->CreateEffect(settings);
    ASSERT_TRUE(fx->Setup(48000.0, kFrames, true));
    ASSERT_TRUE(fx->SetActive(true));
    const int before = fx->LatencySamples();
    fx->Host().Clear();
    std::atomic<bool> stop{false};
    std::thread::id audioThread;
    std::thread audio([&] {
      audioThread = std::this_thread::get_id();
      std::vector<double> input(kFrames, 0.1), left(kFrames), right(kFrames);
      const double* in[] = {input.data(), input.data(), input.data(), input.data()};
      double* out[] = {left.data(), right.data()};
      fx->SetParameter(kOsMode, 0.5);  // 2x, from the audio thread as hosts automate
      while (!stop.load()) {
        fx->Process(in, out, kFrames);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a host's gap between blocks
      }
    });
    // The host idles all along, as hosts do. A notice that waits longer than a host's idle period
    // (a slow sanitizer build, a loaded machine) may be told from the editor's background tick
    // instead: either is a thread VST2 allows, the audio thread never is.
    EXPECT_TRUE(platform::WaitFor([&] {
      fx->Dispatch(kEffIdle);
      return fx->LatencySamples() != before && fx->Host().Count(kHostIoChanged) != 0;
    }));
    stop.store(true);
    audio.join();
    const std::vector<std::thread::id> threads = fx->Host().IoChangedThreads();
    EXPECT_FALSE(threads.empty());
    for (const std::thread::id& thread : threads) EXPECT_NE(thread, audioThread);
  }
}

}  // namespace
