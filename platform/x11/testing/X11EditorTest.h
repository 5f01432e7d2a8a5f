#pragma once
// A product editor's test in a host's X window on an X server of the test's own: the host window,
// the editor's one window inside it once it shows, whether it shows the skin at its size, a
// host's loop turned until something holds, and a whole opening and closing of a file's editor
// with what a product checks while it shows (its tests link the VST3 and VST2 host sides).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/Clock.h"
#include "platform/os/Thread.h"
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/HostApplication.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/vst3/host/testing/LoadBundle.h"
#include "platform/x11/testing/X11TestSession.h"

namespace platform::testing {

class X11EditorTest : public ::testing::Test {
 protected:
  // The editor as it shows: its window, a turn of the host's loop that drives it, and the VST3
  // view (null for a VST2 editor).
  struct ShownEditor {
    XWindowId window = 0;
    std::function<void()> turn;
    vst3::IPlugView* view = nullptr;
  };
  using WhileShown = std::function<void(const ShownEditor&)>;

  void SetUp() override {
    ASSERT_TRUE(session.Ready()) << "no Xvfb: scripts/setup installs it";
    // The plug-in file reaches the server through $DISPLAY, as it would in a host.
    setenv("DISPLAY", session.Server().Display().c_str(), 1);
    host = session.MakeHostWindow(0, 0, 1800, 1300);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  XWindowId EmbeddedWindow() {
    const auto children = session.MappedChildren(host);
    return children.size() == 1 ? children[0] : 0;
  }
  // What the server shows of the window, whole, with its size.
  std::vector<uint32_t> ShownImage(XWindowId window, int* width = nullptr, int* height = nullptr) {
    auto* g = xcb_get_geometry_reply(session.Host(), xcb_get_geometry(session.Host(), window), nullptr);
    if (!g) return {};
    const int w = g->width, h = g->height;
    std::free(g);
    if (width) *width = w;
    if (height) *height = h;
    return session.ReadImage(window, w, h);
  }
  // The window is of the size and more than half of it is drawn (not a black window).
  bool ShowsTheSkin(XWindowId window, int width, int height) {
    int w = 0, h = 0;
    const std::vector<uint32_t> image = ShownImage(window, &w, &h);
    if (w != width || h != height) return false;
    int lit = 0;
    for (uint32_t pixel : image) lit += (pixel & 0xffffffu) != 0;
    return lit > w * h / 2;
  }
  // Turns the host's loop until the condition holds, as long as a slow machine needs.
  static bool TurnUntil(const std::function<void()>& turn, const std::function<bool()>& condition) {
    for (const uint64_t end = MillisecondClock() + 30000; MillisecondClock() < end;) {
      turn();
      if (condition()) return true;
      SleepMs(10);
    }
    return false;
  }

  // A host's opening of the file's editor in the host window, its skin shown at the size, then
  // what the product checks while it shows, and its closing: the VST3 view on the host's run loop
  // (one event handler registered while it is open, none after), the VST2 editor on idle calls.
  void ExpectVst3EditorShows(const char* bundle, int width, int height, const WhileShown& whileShown = {}) {
    auto module = vst3host::testing::LoadBundle(bundle);
    ASSERT_NE(module, nullptr);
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
    ShownEditor shown{0, [&] { loop.Tick(); }, view};
    ExpectShows(shown, width, height, whileShown);
    EXPECT_EQ(view->removed(), vst3::kResultOk);
    view->setFrame(nullptr);
    view->release();
    EXPECT_EQ(loop.EventHandlerCount(), 0);
    EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
  }
  void ExpectVst2EditorShows(const char* file, int width, int height, const WhileShown& whileShown = {}) {
    std::string error;
    auto module = vst2::Vst2Module::Load(file, &error);
    ASSERT_NE(module, nullptr) << error;
    auto effect = module->CreateEffect();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(host))), 1);
    ShownEditor shown{0, [&] { effect->Dispatch(vst2::kEffEditIdle); }, nullptr};
    ExpectShows(shown, width, height, whileShown);
    effect->Dispatch(vst2::kEffEditClose);
    EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
  }

  X11TestSession session;
  XWindowId host = 0;

 private:
  void ExpectShows(ShownEditor& shown, int width, int height, const WhileShown& whileShown) {
    ASSERT_TRUE(TurnUntil(shown.turn, [&] { return (shown.window = EmbeddedWindow()) != 0; }));
    EXPECT_TRUE(TurnUntil(shown.turn, [&] { return ShowsTheSkin(shown.window, width, height); }));
    if (whileShown) whileShown(shown);
  }
};

}  // namespace platform::testing
