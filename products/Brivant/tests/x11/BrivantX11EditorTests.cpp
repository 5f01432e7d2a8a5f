// Brivant's VST3 and VST2 editors in a host's X window on an X server of the test's own, driven
// as Linux hosts drive them: the VST3 view on the host's run loop, the VST2 editor on idle calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

class BrivantX11 : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ready()) << "no Xvfb: scripts/setup installs it";
    setenv("DISPLAY", session.Server().Display().c_str(), 1);
    host = session.MakeHostWindow(0, 0, 1000, 800);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  platform::XWindowId EmbeddedWindow() {
    const auto children = session.MappedChildren(host);
    return children.size() == 1 ? children[0] : 0;
  }
  // The editor's size as the server has it, and whether the skin (not a black window) shows.
  bool ShowsTheSkin(platform::XWindowId window) {
    auto* g = xcb_get_geometry_reply(session.Host(), xcb_get_geometry(session.Host(), window), nullptr);
    if (!g) return false;
    const int w = g->width, h = g->height;
    std::free(g);
    if (w != 836 || h != 740) return false;
    int lit = 0;
    for (uint32_t pixel : session.ReadImage(window, w, h)) lit += (pixel & 0xffffffu) != 0;
    return lit > w * h / 2;
  }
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

TEST_F(BrivantX11, Vst3EditorOpensInTheHostsWindowOnItsRunLoop) {
  std::string error;
  auto module = vst3host::Vst3Module::Load(QF_BRIVANT_VST3, "Quenfield Host", &error);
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
  platform::XWindowId shown = 0;
  ASSERT_TRUE(TurnUntil([&] { loop.Tick(); }, [&] { return (shown = EmbeddedWindow()) != 0; }));
  EXPECT_TRUE(TurnUntil([&] { loop.Tick(); }, [&] { return ShowsTheSkin(shown); }));
  EXPECT_EQ(view->removed(), vst3::kResultOk);
  view->setFrame(nullptr);
  view->release();
  EXPECT_EQ(loop.EventHandlerCount(), 0);
  EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
}

TEST_F(BrivantX11, Vst2EditorOpensInTheHostsWindowOnIdleCalls) {
  std::string error;
  auto module = vst2::Vst2Module::Load(QF_BRIVANT_VST2, &error);
  ASSERT_NE(module, nullptr) << error;
  auto effect = module->CreateEffect();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(host))), 1);
  platform::XWindowId shown = 0;
  ASSERT_TRUE(TurnUntil([&] { effect->Dispatch(vst2::kEffEditIdle); }, [&] { return (shown = EmbeddedWindow()) != 0; }));
  EXPECT_TRUE(TurnUntil([&] { effect->Dispatch(vst2::kEffEditIdle); }, [&] { return ShowsTheSkin(shown); }));
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
}

}  // namespace
