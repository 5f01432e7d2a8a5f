// Heskel made as a host makes it, its background tick running: kernels designed there while audio
// runs, and the preset dump the editor's click area asks for.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/os/testing/RunLength.h"
#include "products/Heskel/tests/HeskelTesting.h"

using namespace heskel;

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HeskelThreads : public HeskelTest {};

// Settings change on this thread while another runs blocks back to back: every design reaches
// the audio, the output stays finite, and at the end the kernels in force are the last asked for.
TEST_F(HeskelThreads, DesignsMadeBesideTheAudioReachIt) {
  HeskelPtr plugin = Made(48000, 256);
  std::atomic<bool> done{false}, finite{true};
  std::thread audio([&] {
    const Channels x{product_signals::Noise(256, 1), product_signals::Noise(256, 2)};
    while (!done.load()) {
      const Channels y = RunBlocks(*plugin, x, 2, 256);
      for (const auto& c : y)
        if (!std::isfinite(product_signals::MaxAbs(c))) finite = false;
    }
  });
  const int changes = platform::RunLength(60, 20);
  for (int i = 0; i < changes; ++i) {
    plugin->SetParameterFromHost(kSlope, (i % 10) / 10.0);
    if (i % 15 == 0) plugin->SetParameterFromHost(kQuality, (i / 15 % 4) / 4.0);
    if (i % 20 == 7) plugin->SetParameterFromHost(kFilterMode, i / 20 % 2);
    plugin->HelperThreadTick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  plugin->SetParameterFromHost(kQuality, 1.0);
  plugin->SetParameterFromHost(kFilterMode, 0.0);
  // However long a loaded machine takes, never timed: until the last design is in force.
  bool arrived = false;
  for (int i = 0; i < 20000 && !arrived; ++i) {
    plugin->HelperThreadTick();
    IScopedLock lock(&plugin->instanceLock);
    arrived = plugin->filter.KernelLength() == 32768 && plugin->filter.LinearPhase();
    if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  done = true;
  audio.join();
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(finite.load());
  EXPECT_EQ(plugin->filter.Latency(), 128 + 16384);
}

// The click area's code, sent from a control's press as the editor's invisible click area sends it.
class ClickCodeControl : public IControl {
 public:
  ClickCodeControl(IFxBase* plug, int code) : IControl(plug, IBounds{0, 0, 20, 20}), code(code) {}
  void HandlePress(int, int, const IMouseKeys&) override { plug->ApplyParameterChange(code); }
  bool Paint(IGraphics*) override { return true; }
  int code;
};

class HeskelDump : public ProductEditorTest<HeskelTest> {
 public:
  HeskelDump() : ProductEditorTest({100, 50, 520, 450}) {}
};

// Shift-click writes the settings as preset source beside the plug-in file, on the background
// tick; a click without Shift, or the code sent by anything but the user's press, writes nothing.
TEST_F(HeskelDump, ShiftClickWritesThePresetTextBesideThePlugin) {
  Open();
  const int control = graphics->AddControl(new ClickCodeControl(plugin.get(), kClickPresetDump));
  const std::string dumpPath = PluginFolderFile("preset.txt");
  ClickOn(control);
  plugin->HelperThreadTick();
  EXPECT_FALSE(std::filesystem::exists(dumpPath));
  plugin->ApplyParameterChange(kClickPresetDump);
  plugin->HelperThreadTick();
  EXPECT_FALSE(std::filesystem::exists(dumpPath));
  ClickOn(control, platform::MouseButton::Left, true);
  plugin->HelperThreadTick();
  const std::string expected = FileText(std::string(QF_TEST_SOURCE_DIR) + "/tests/data/preset.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(FileText(dumpPath), expected);
  SetFromHost(kSlope, 73.25);
  ClickOn(control, platform::MouseButton::Left, true);
  plugin->HelperThreadTick();
  std::string changed = expected;
  changed.replace(changed.find("50.0"), 4, "73.2");
  EXPECT_EQ(FileText(dumpPath), changed);
}

}  // namespace
