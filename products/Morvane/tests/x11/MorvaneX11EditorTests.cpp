// Morvane's VST3 and VST2 editors in a host's X window on an X server of the test's own, driven
// as Linux hosts drive them: the VST3 view on the host's run loop, the VST2 editor on idle calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>

#include "platform/graphics/RasterPng.h"
#include "platform/os/Clock.h"
#include "platform/os/Thread.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/HostApplication.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/x11/testing/X11TestSession.h"

namespace {

using platform::testing::X11TestSession;

// The plug-in file reaches the server through $DISPLAY, as it would in a host.
class MorvaneX11 : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ready()) << "no Xvfb: scripts/setup installs it";
    setenv("DISPLAY", session.Server().Display().c_str(), 1);
    host = session.MakeHostWindow(0, 0, 1800, 1000);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  // The editor's one window inside the host's, once it shows.
  platform::XWindowId EmbeddedWindow() {
    const auto children = session.MappedChildren(host);
    return children.size() == 1 ? children[0] : 0;
  }
  // What the server shows of a window, whole.
  std::vector<uint32_t> ShownImage(platform::XWindowId window) {
    auto* g = xcb_get_geometry_reply(session.Host(), xcb_get_geometry(session.Host(), window), nullptr);
    if (!g) return {};
    const int w = g->width, h = g->height;
    std::free(g);
    return session.ReadImage(window, w, h);
  }
  // Turns the host's loop until the condition holds, as long as a slow machine needs.
  static bool TurnUntil(const std::function<void()>& turn, const std::function<bool()>& condition) {
    for (const uint64_t end = platform::MillisecondClock() + 30000; platform::MillisecondClock() < end;) {
      turn();
      if (condition()) return true;
      platform::SleepMs(10);
    }
    return false;
  }

  X11TestSession session;
  platform::XWindowId host = 0;
};

// How many pixels of what the server shows of the window differ from the editor's drawing, saved
// as a PNG; -1 when the two are not of one size.
int DifferingPixels(const std::vector<uint32_t>& shown, const std::string& png) {
  std::ifstream in(png, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto drawing = platform::RasterDecodePng(bytes.data(), bytes.size());
  if (!drawing) return -1;
  const int w = drawing->Width(), h = drawing->Height();
  if (shown.size() != size_t(w) * size_t(h)) return -1;
  int differing = 0;
  for (int y = 0; y < h; ++y)
    for (int px = 0; px < w; ++px)
      if (shown[size_t(y * w + px)] != (drawing->Pixel(px, y) & 0xffffffu)) ++differing;
  return differing;
}

TEST_F(MorvaneX11, Vst3EditorOpensInTheHostsWindowOnItsRunLoop) {
  std::string error;
  auto module = vst3host::Vst3Module::Load(QF_MORVANE_VST3, "Quenfield Host", &error);
  ASSERT_NE(module, nullptr) << error;
  auto instance = module->CreateInstance();
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  ASSERT_NE(plugin, nullptr);
  vst3::IPlugView* view = plugin->Controller()->createView("editor");
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->isPlatformTypeSupported(vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultOk);
  view->setFrame(&plugin->Handler());
  ASSERT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t(host)), vst3::kPlatformTypeX11EmbedWindowID),
            vst3::kResultOk);
  vst3host::RunLoop& loop = module->Host()->Loop();
  EXPECT_EQ(loop.EventHandlerCount(), 1);
  platform::XWindowId shown = 0;
  ASSERT_TRUE(TurnUntil([&] { loop.Tick(); }, [&] { return (shown = EmbeddedWindow()) != 0; }));
  session.Click(300, 200);
  auto* headless = vst3::QueryInterface<vst3::IHeadlessView>(view);
  ASSERT_NE(headless, nullptr);
  const std::string png = ::testing::TempDir() + "morvane_vst3_x11.png";
  // The click's repaint reaches the server on a later turn of the loop, later on a slow machine.
  int differing = -1;
  TurnUntil([&] { loop.Tick(); }, [&] {
    differing = headless->saveEditorPng(png.c_str()) == vst3::kResultOk ? DifferingPixels(ShownImage(shown), png) : -1;
    return differing == 0;
  });
  headless->release();
  EXPECT_EQ(differing, 0);

  EXPECT_EQ(view->removed(), vst3::kResultOk);
  view->setFrame(nullptr);
  view->release();
  EXPECT_EQ(loop.EventHandlerCount(), 0);
  EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
}

TEST_F(MorvaneX11, Vst2EditorOpensInTheHostsWindowOnIdleCalls) {
  std::string error;
  auto module = vst2::Vst2Module::Load(QF_MORVANE_VST2, &error);
  ASSERT_NE(module, nullptr) << error;
  auto effect = module->CreateEffect();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(host))), 1);
  ASSERT_TRUE(TurnUntil([&] { effect->Dispatch(vst2::kEffEditIdle); }, [&] { return EmbeddedWindow() != 0; }));
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
}

}  // namespace
