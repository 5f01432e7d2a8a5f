/*
 * Runs the whole shell in-process, on a headless window system and with a fresh user's folders,
 * from Start through clicks and window messages to Shutdown. The two functions the shell gets its
 * product and build constants from are defined here, so it creates a PassThroughProduct that the
 * tests watch through gProduct. The tests declare their AppEnvironment before any app, so the apps
 * are destroyed while the test's folders and variables are still in place.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

#include "app/standalone/MainDialog.h"
#include "app/standalone/StandaloneApp.h"
#include "app/standalone/StandaloneResources.h"
#include "app/standalone/tests/AppEnvironment.h"
#include "app/standalone/tests/PassThroughProduct.h"
#include "framework/core/ProductFactory.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

// The product the in-process shell creates; the last one made, for the tests to look at.
PassThroughProduct* gProduct = nullptr;
// Read when the product is created, so a test sets it before Start and puts it back to 0
// afterwards for the tests that follow. At 0 the product comes without an editor.
int gEditorWidth = 0;
// The pointer only watches the object: the shell deletes it during Shutdown, after which gProduct
// must not be used. It is null when the allocation fails.
IFxBase* MakeProductObject(void* hostContext) {
  return gProduct = new (std::nothrow) PassThroughProduct(hostContext, true, "2-2", gEditorWidth);
}

// The tests below depend on these values: the name is the window title, the message box caption
// and the data folder in AppEnvironment, and 832 by 446 is the client size without an editor.
const StandaloneBuild& StandaloneBuildConstants() {
  static const StandaloneBuild build{"PassThrough", 10, 832, 446, "1.2.3"};
  return build;
}

namespace {

using namespace standalone;

TEST(StandaloneApp, FirstStartWritesTheDefaultsAndShowsTheMainWindow) {
  AppEnvironment env;
  StandaloneApp app(StandaloneBuildConstants());
  ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running) << app.Error();
  EXPECT_EQ(env.Settings(),
            "[audio]\ndriver=0\nindev=Default Device\noutdev=Default Device\nin1=1\nin2=2\nout1=1\nout2=2\n"
            "monoinput=0\niovs=512\nsigvs=32\nsr=44100\n[midi]\nindev=off\noutdev=off\ninchan=0\noutchan=0\n");
  ASSERT_NE(app.Main(), nullptr);
  platform::Window* window = app.Main()->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(platform::FindTopLevelWindow("PassThrough"), window);
  EXPECT_TRUE(window->Visible());
  // No editor: the build's size under the menu bar, centred.
  const platform::MenuBar& bar = app.Main()->MenuBar();
  EXPECT_EQ(window->ClientRect().Width(), 832);
  EXPECT_EQ(window->ClientRect().Height(), 446 + bar.Height());
  // Half of the 832 pixel width is 416, so the window's middle falls on the screen's middle.
  EXPECT_EQ(window->RectInParent().left, platform::ScreenArea().Width() / 2 - 416);
  const platform::PopupMenu& menu = bar.Menu();
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_EQ(menu.items[0].label, "&File");
  EXPECT_EQ(menu.items[0].submenu[0].id, kCommandPreferences);
  EXPECT_EQ(menu.items[0].submenu[1].id, kCommandQuit);
  EXPECT_EQ(menu.items[1].submenu[0].id, kCommandAbout);
  ASSERT_NE(gProduct, nullptr);
  EXPECT_EQ(gProduct->currentPreset, 0);

  // The user's way in: a click on a title of the menu bar opens its popup below it.
  auto* headless = platform::Headless();
  ASSERT_NE(headless, nullptr);
  auto choose = [&](int title, const char* item) {
    // The answer has to be in place before the click, since the press itself opens the popup and
    // takes the choice.
    headless->AnswerMenu(item);
    const platform::Rect r = bar.TitleRect(title);
    platform::InjectButton(*window, platform::MouseButton::Left, true, r.left + 3, r.top + 3);
    // Quit destroys the window during the press, so the release is sent only while the window
    // still exists.
    if (platform::IsWindow(window)) platform::InjectButton(*window, platform::MouseButton::Left, false, r.left + 3, r.top + 3);
  };
  choose(1, "&About");
  ASSERT_FALSE(headless->MenusShown().empty());
  EXPECT_EQ(headless->MenusShown().back().menu.items[0].label, "&About");
  EXPECT_EQ(headless->MenusShown().back().screenX, window->ScreenRect().left + bar.TitleRect(1).left);
  // The popup overlaps the bar by one pixel: under a bar 20 high it would open 19 below the
  // window's top.
  EXPECT_EQ(headless->MenusShown().back().screenY, window->ScreenRect().top + bar.Height() - 1);
  ASSERT_FALSE(headless->MessageBoxesShown().empty());
  EXPECT_EQ(headless->MessageBoxesShown().back().caption, "PassThrough");
  // The build date is the dialog's own translation unit's: one compiled on another day (a build
  // across midnight, a cached object) differs from this file's, so only its form is checked.
  EXPECT_THAT(headless->MessageBoxesShown().back().text,
              testing::MatchesRegex("Quenfield\nBuild: [A-Z][a-z][a-z] [ 1-3][0-9] [0-9]{4}\nVersion: 1[.]2[.]3"));

  choose(0, "&Quit");
  EXPECT_TRUE(app.Main()->QuitPosted());
  EXPECT_EQ(app.Main()->Window(), nullptr);
  app.RunMessageLoop();  // ends at once
  bool streamClosed = false;
  // Runs when the product is deleted and notes whether the stream was closed by then. Were the
  // product never deleted, the flag would stay false and the test would fail as well.
  gProduct->onDelete = [&] { streamClosed = !app.Audio().StreamOpen(); };
  app.Shutdown();
  EXPECT_TRUE(streamClosed);
}

TEST(StandaloneApp, TheEditorIsTheMainWindowsChildAndSetsItsSize) {
  AppEnvironment env;
  gEditorWidth = 300;
  StandaloneApp app(StandaloneBuildConstants());
  ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running);
  gEditorWidth = 0;
  platform::Window* window = app.Main()->Window();
  ASSERT_TRUE(app.Main()->EditorAttached());
  EXPECT_EQ(gProduct->guiOpened, 1);
  const int bar = app.Main()->MenuBar().Height();
  EXPECT_EQ(window->ClientRect().Width(), 300);
  EXPECT_EQ(window->ClientRect().Height(), 150 + bar);
  ASSERT_EQ(window->Children().size(), 1u);
  EXPECT_EQ(window->Children()[0], gProduct->editor->GetWindowHandle());
  EXPECT_EQ(window->Children()[0]->RectInParent(), (platform::Rect{0, bar, 300, 150 + bar}));  // below the bar
  app.Poll(100);  // the editor's timer runs on the loop's clock
  platform::WindowMessage close;
  close.type = platform::WindowMsg::Close;
  // Closing the window must already close the editor; the checks come before Shutdown so that its
  // own clean-up cannot hide a missed step.
  window->Send(close);  // the close box
  EXPECT_TRUE(app.Main()->QuitPosted());
  EXPECT_EQ(gProduct->guiClosing, 1);
  EXPECT_FALSE(gProduct->editor->IsWindowOpen());
  app.Shutdown();
}

TEST(StandaloneApp, SecondStartBringsTheFirstToTheFrontAndTouchesNothing) {
  AppEnvironment env;
  StandaloneApp first(StandaloneBuildConstants());
  ASSERT_EQ(first.Start(), StandaloneApp::StartResult::Running) << first.Error();
  // A short file serves as a marker: a second start that read and saved the settings would add the
  // missing keys, so unchanged text shows that it wrote nothing.
  env.WriteSettings("[audio]\nsr=96000\n");
  {
    StandaloneApp second(StandaloneBuildConstants());
    EXPECT_EQ(second.Start(), StandaloneApp::StartResult::OtherInstance);
    EXPECT_EQ(second.Plugin(), nullptr);
  }
  EXPECT_EQ(env.Settings(), "[audio]\nsr=96000\n");
  // The second start only leaves a request; the first program notices it on its next turn of the
  // loop.
  first.Poll(0);
  EXPECT_EQ(first.FrontRequests(), 1);
  first.Main()->Close();  // the close box
  first.Shutdown();
  // The first object still exists here, so it is Shutdown and not the destructor that must give up
  // the lock.
  StandaloneApp third(StandaloneBuildConstants());
  EXPECT_EQ(third.Start(), StandaloneApp::StartResult::Running);  // the lock went with the first
}

TEST(StandaloneApp, SettingsAreReadValidatedAndCompleted) {
  AppEnvironment env;
  // Covers three treatments at once: driver 7 is kept because ValidateSettings does not check it,
  // sigvs and in1 are corrected from 0, and keys left out, such as outchan, are added when the
  // file is rewritten.
  env.WriteSettings("[audio]\ndriver=7\nsigvs=0\nin1=0\n[midi]\nindev=Gone Port\n");
  StandaloneApp app(StandaloneBuildConstants());
  ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running);
  const StandaloneSettings& s = app.Settings().current;
  EXPECT_EQ(s.driver, 7);  // the consumer family
  EXPECT_EQ(s.sigvs, "32");
  EXPECT_EQ(s.in1, 1);
  const std::string text = env.Settings();
  EXPECT_NE(text.find("sigvs=32\n"), std::string::npos) << text;
  EXPECT_NE(text.find("outchan=0\n"), std::string::npos) << text;
  EXPECT_FALSE(app.Audio().StreamRunning());  // no such devices here: silent, no message
}

TEST(StandaloneApp, WithoutAnApplicationDataFolderTheStartFails) {
  AppEnvironment env;
  // No folder can be created under /proc. HOME is changed too, because the usual place for
  // application data without XDG_DATA_HOME lies below it.
  setenv("XDG_DATA_HOME", "/proc/no-such-folder", 1);
  setenv("HOME", "/proc/no-such-folder", 1);
  StandaloneApp app(StandaloneBuildConstants());
  EXPECT_EQ(app.Start(), StandaloneApp::StartResult::NoAppData);
  // The failed app is still alive, so the lock must have been released within its Start; otherwise
  // this one would report OtherInstance.
  StandaloneApp next(StandaloneBuildConstants());
  EXPECT_EQ(next.Start(), StandaloneApp::StartResult::NoAppData);  // the lock was given back
}

}  // namespace
