// Brivant's VST3 and VST2 editors in a host's X window, driven as Linux hosts drive them: the
// VST3 view on the host's run loop, the VST2 editor on idle calls.
#include "platform/vst2/Vst2Module.h"
#include "platform/vst2/Vst2Plugin.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/HostApplication.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"
#include "platform/x11/testing/X11EditorTest.h"

namespace {

// The editor at its opening scale, 100 %.
constexpr int kWidth = 836, kHeight = 740;

class BrivantX11 : public platform::testing::X11EditorTest {};

// The view moves only when loop.Tick() runs inside TurnUntil, so each wait both drives the plug-in
// and polls for the result.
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
  // The frame is set before attached because a VST3 view on Linux asks its frame for the host's
  // run loop.
  view->setFrame(&plugin->Handler());
  ASSERT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t(host)), vst3::kPlatformTypeX11EmbedWindowID),
            vst3::kResultOk);
  vst3host::RunLoop& loop = module->Host()->Loop();
  platform::XWindowId shown = 0;
  // The condition stores the window it finds in shown, so the wait for the skin looks at that same
  // window.
  ASSERT_TRUE(TurnUntil([&] { loop.Tick(); }, [&] { return (shown = EmbeddedWindow()) != 0; }));
  EXPECT_TRUE(TurnUntil([&] { loop.Tick(); }, [&] { return ShowsTheSkin(shown, kWidth, kHeight); }));
  // The frame stays set until removed has returned, so the view still has it while it detaches. A
  // handler count of zero then shows that nothing stayed registered on the loop.
  EXPECT_EQ(view->removed(), vst3::kResultOk);
  view->setFrame(nullptr);
  view->release();
  EXPECT_EQ(loop.EventHandlerCount(), 0);
  // The loop is no longer ticked here: the window has to go without further turns of it.
  EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
}

TEST_F(BrivantX11, Vst2EditorOpensInTheHostsWindowOnIdleCalls) {
  std::string error;
  auto module = vst2::Vst2Module::Load(QF_BRIVANT_VST2, &error);
  ASSERT_NE(module, nullptr) << error;
  auto effect = module->CreateEffect();
  ASSERT_NE(effect, nullptr);
  // An X window is a number, not an address; the id itself travels in the pointer argument. The
  // test takes 1 as the sign that the editor opened.
  ASSERT_EQ(effect->Dispatch(vst2::kEffEditOpen, 0, 0, reinterpret_cast<void*>(uintptr_t(host))), 1);
  platform::XWindowId shown = 0;
  ASSERT_TRUE(TurnUntil([&] { effect->Dispatch(vst2::kEffEditIdle); }, [&] { return (shown = EmbeddedWindow()) != 0; }));
  EXPECT_TRUE(
      TurnUntil([&] { effect->Dispatch(vst2::kEffEditIdle); }, [&] { return ShowsTheSkin(shown, kWidth, kHeight); }));
  effect->Dispatch(vst2::kEffEditClose);
  EXPECT_TRUE(session.RunUntil([&] { return EmbeddedWindow() == 0; }));
}

}  // namespace
