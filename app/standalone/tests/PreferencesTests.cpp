#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/standalone/MainDialog.h"
#include "app/standalone/PreferencesDialog.h"
#include "app/standalone/StandaloneApp.h"
#include "app/standalone/StandaloneResources.h"
#include "app/standalone/tests/AppEnvironment.h"
#include "app/standalone/tests/JackServer.h"
#include "app/standalone/tests/PassThroughProduct.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

extern PassThroughProduct* gProduct;

namespace {

using namespace standalone;
using Entries = std::vector<std::string>;
using platform::DialogModel;

constexpr const char* kJackSettings =
    "[audio]\ndriver=1\nindev=system\noutdev=system\nsr=48000\niovs=256\nsigvs=32\n";

// The program started on a JACK server of its own; each test opens the Preferences dialog with
// a script of what the user does.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Ready()) << "jackd did not start";
    env.WriteSettings(kJackSettings);
    ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running) << app.Error();
    ASSERT_TRUE(app.Audio().StreamRunning());
  }
  void Open(std::function<void(PreferencesDialog&)> script) {
    app.preferencesScript = std::move(script);
    app.Main()->Command(kCommandPreferences);
  }
  const std::vector<platform::HeadlessBackend::BoxShown>& Boxes() { return platform::Headless()->MessageBoxesShown(); }

  JackServer server{48000, 256};
  AppEnvironment env;
  StandaloneApp app{StandaloneBuildConstants()};
};

TEST_F(PreferencesTest, ListsShowTheDevicesChannelsRatesAndSizes) {
  Open([&](PreferencesDialog& d) {
    DialogModel& m = d.Model();
    EXPECT_EQ(m.Control(kDriverList).entries, (Entries{"ALSA", "JACK"}));
    EXPECT_EQ(m.Selection(kDriverList), 1);
    EXPECT_FALSE(m.Control(kInputDeviceList).enabled);  // one device does both with JACK
    EXPECT_FALSE(m.Control(kDriverConfig).enabled);      // which has no driver panel
    EXPECT_EQ(m.Control(kOutputDeviceList).entries, (Entries{"system"}));
    EXPECT_EQ(m.Control(kInput1List).entries, (Entries{"1"}));  // any channel but the last
    EXPECT_EQ(m.Control(kInput2List).entries, (Entries{"1", "2"}));
    EXPECT_EQ(m.Selection(kInput2List), 1);
    EXPECT_EQ(m.Control(kSampleRateList).entries, (Entries{"48000"}));
    EXPECT_EQ(m.Selection(kSampleRateList), 0);
    EXPECT_EQ(m.Control(kIoVectorList).entries.size(), 9u);
    EXPECT_EQ(m.Control(kSignalVectorList).entries.size(), 7u);
    EXPECT_EQ(*m.SelectedText(kIoVectorList), "256");
    EXPECT_EQ(*m.SelectedText(kSignalVectorList), "32");
    d.Click(kCancel);
  });
}

TEST_F(PreferencesTest, ChannelAndSizeRules) {
  Open([&](PreferencesDialog& d) {
    DialogModel& m = d.Model();
    d.Choose(kInput2List, 0);  // the second channel follows the first
    EXPECT_EQ(m.Selection(kInput2List), 1);
    d.Choose(kIoVectorList, 1);      // 64
    d.Choose(kSignalVectorList, 3);  // 128: more than the buffer
    EXPECT_EQ(app.Settings().current.iovs, "64");
    EXPECT_EQ(app.Settings().current.sigvs, "16");
    EXPECT_EQ(m.Selection(kSignalVectorList), -1);
    d.Choose(kIoVectorList, 4);  // 512; the signal list shows none, so its size stays
    EXPECT_EQ(app.Settings().current.iovs, "512");
    EXPECT_EQ(app.Settings().current.sigvs, "16");
    d.Choose(kDriverList, 0);  // and back: each size list once
    d.Choose(kDriverList, 1);
    EXPECT_EQ(m.Control(kIoVectorList).entries.size(), 9u);
    EXPECT_EQ(m.Control(kSignalVectorList).entries.size(), 7u);
    EXPECT_FALSE(app.Audio().StreamOpen());  // a driver change closes the stream until OK or Apply
    d.SetChecked(kMonoInput, true);
    EXPECT_EQ(app.Settings().current.monoinput, 1);
    d.Click(kOk);
  });
  EXPECT_TRUE(app.Audio().StreamRunning());
  EXPECT_EQ(app.Audio().SignalVectorSize(), 16u);
  EXPECT_NE(env.Settings().find("monoinput=1\n"), std::string::npos);
  EXPECT_NE(env.Settings().find("sigvs=16\n"), std::string::npos);
}

TEST_F(PreferencesTest, OkWithoutChangesRestartsNothingAndSaves) {
  const int resets = gProduct->resets.load();
  env.WriteSettings("");
  Open([&](PreferencesDialog& d) { d.Click(kOk); });
  EXPECT_EQ(gProduct->resets.load(), resets);
  EXPECT_NE(env.Settings().find("outdev=system\n"), std::string::npos);
}

TEST_F(PreferencesTest, CancelBringsBackTheRecordAndLeavesTheFile) {
  const std::string before = env.Settings();
  const StandaloneSettings opened = app.Settings().current;
  Open([&](PreferencesDialog& d) {
    d.Choose(kMidiInputChannelList, 3);
    d.Choose(kIoVectorList, 0);
    d.Click(kCancel);
  });
  EXPECT_TRUE(app.Settings().current.SameChoices(opened));
  EXPECT_EQ(env.Settings(), before);
  EXPECT_TRUE(app.Audio().StreamRunning());  // restarted on the restored record
}

TEST_F(PreferencesTest, AStartThatFailsSaysSo) {
  Open([&](PreferencesDialog& d) {
    app.Settings().current.outdev = "Unplugged";
    d.Click(kApply);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, std::string(kErrorStartAudio) + "\nThe JACK device \"Unplugged\" was not found.");
    EXPECT_EQ(Boxes()[0].caption, "PassThrough");
    EXPECT_TRUE(app.Audio().StreamRunning());  // the running stream goes on
    d.Click(kOk);  // the dialog still closes and the file is written
  });
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_NE(env.Settings().find("outdev=Unplugged\n"), std::string::npos);
}

void Click(platform::Window& window, const platform::Rect& r) {
  platform::InjectButton(window, platform::MouseButton::Left, true, r.left + r.Width() / 2, r.top + r.Height() / 2);
  if (platform::IsWindow(&window))
    platform::InjectButton(window, platform::MouseButton::Left, false, r.left + r.Width() / 2, r.top + r.Height() / 2);
}

void Key(int virtualKey) {
  platform::InjectKey(virtualKey, true);
  platform::InjectKey(virtualKey, false);
}

// The user's way: File > Preferences... from the main window's menu bar, then clicks and keys in
// the dialog's own window, which keeps the main window from input while it is open.
TEST_F(PreferencesTest, TheDialogIsAModalWindowThatTakesClicksAndKeys) {
  platform::Window* main = app.Main()->Window();
  platform::HeadlessBackend* headless = platform::Headless();
  bool opened = false;
  app.preferencesScript = [&](PreferencesDialog& d) {
    opened = true;
    ASSERT_NE(d.View(), nullptr);
    const platform::DialogWindow& view = *d.View();
    platform::Window* window = view.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::FindTopLevelWindow(platform::DialogWindow::kClassName), window);
    EXPECT_EQ(platform::GetFocus(), window);
    EXPECT_FALSE(main->TakesInput());
    platform::SaveWindowPng(*window, ::testing::TempDir() + "standalone_preferences.png");

    headless->AnswerMenu("1024");
    Click(*window, view.ControlRect(kIoVectorList));
    const platform::PopupMenu& list = headless->MenusShown().back().menu;
    ASSERT_EQ(list.items.size(), 9u);
    EXPECT_TRUE(list.items[3].checked);  // "256", the running size
    EXPECT_EQ(app.Settings().current.iovs, "1024");
    Click(*window, view.ControlRect(kMonoInput));
    EXPECT_EQ(app.Settings().current.monoinput, 1);
    Key(platform::kKeyEnter);  // OK
  };
  headless->AnswerMenu("Preferences...");
  Click(*main, app.Main()->MenuBar().TitleRect(0));
  EXPECT_TRUE(opened);
  EXPECT_EQ(platform::FindTopLevelWindow(platform::DialogWindow::kClassName), nullptr);
  EXPECT_TRUE(main->TakesInput());
  EXPECT_EQ(app.Main()->Preferences(), nullptr);
  EXPECT_TRUE(app.Audio().StreamRunning());
  EXPECT_NE(env.Settings().find("iovs=1024\n"), std::string::npos);
  EXPECT_NE(env.Settings().find("monoinput=1\n"), std::string::npos);
}

// The keyboard's way: Alt+F or F10 opens the File menu of the main window, which has the keyboard
// from the start; in the dialog Tab goes from button to check box (the lists have no tab stop)
// and Space presses what it is on.
TEST_F(PreferencesTest, TheMenuAndTheDialogWorkFromTheKeyboard) {
  platform::HeadlessBackend* headless = platform::Headless();
  ASSERT_EQ(platform::GetFocus(), app.Main()->Window());
  int opened = 0;
  app.preferencesScript = [&](PreferencesDialog& d) {
    ++opened;
    ASSERT_NE(d.View(), nullptr);
    const platform::DialogWindow& view = *d.View();
    EXPECT_EQ(view.KeyboardControl(), kOk);
    std::vector<int> met;
    for (int i = 0; i < 4; ++i) {
      Key(platform::kKeyTab);
      met.push_back(view.KeyboardControl());
    }
    // "JACK Config..." is greyed: passed over.
    EXPECT_EQ(met, (std::vector<int>{kApply, kCancel, kMonoInput, kOk}));
    if (opened == 1) {
      Key(platform::kKeyTab);
      Key(platform::kKeyTab);
      Key(platform::kKeyTab);
      Key(platform::kKeySpace);  // the check box
      EXPECT_EQ(app.Settings().current.monoinput, 1);
      Key(platform::kKeySpace);
      EXPECT_EQ(app.Settings().current.monoinput, 0);
      Key(platform::kKeySpace);
      platform::InjectKey(platform::kKeyShift, true);
      Key(platform::kKeyTab);  // back to Cancel
      platform::InjectKey(platform::kKeyShift, false);
    }
    Key(platform::kKeySpace);  // Cancel, then OK
  };
  headless->AnswerMenu("Preferences...");
  platform::InjectKey(platform::kKeyAlt, true);
  Key('F');
  platform::InjectKey(platform::kKeyAlt, false);
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(headless->MenusShown().back().menu.items[0].label, "Preferences...");
  EXPECT_EQ(app.Settings().current.monoinput, 0);  // cancelled
  EXPECT_EQ(env.Settings().find("monoinput=1"), std::string::npos);
  headless->AnswerMenu("Preferences...");
  Key(platform::kKeyF10);
  ASSERT_EQ(opened, 2);
  EXPECT_EQ(app.Main()->Preferences(), nullptr);
  headless->AnswerMenu("&Quit");
  Key(platform::kKeyF10);
  EXPECT_TRUE(app.Main()->QuitPosted());
}

TEST_F(PreferencesTest, EscapeAndTheCloseBoxCancelAndTheMainWindowStaysWhileItIsOpen) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Escape");
    const std::string before = env.Settings();
    app.preferencesScript = [&](PreferencesDialog& d) {
      d.SetChecked(kMonoInput, true);
      app.Main()->Close();  // the main window's close box does nothing while the dialog is open
      ASSERT_NE(app.Main()->Window(), nullptr);
      platform::WindowMessage close;
      close.type = platform::WindowMsg::Close;
      if (closeBox) d.View()->GetWindow()->Send(close);
      else Key(platform::kKeyEscape);
    };
    app.Main()->Command(kCommandPreferences);
    EXPECT_EQ(app.Settings().current.monoinput, 0);
    EXPECT_EQ(env.Settings(), before);
    EXPECT_FALSE(app.Main()->QuitPosted());
  }
}

// The defaults' 44.1 kHz on a server that runs at 48 kHz: the program says so at start-up, on
// the screen and on stderr, and plays once the user picks the server's rate.
TEST(StandaloneStart, ARateTheServerDoesNotRunIsReportedAndMendedInPreferences) {
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Ready()) << "jackd did not start";
  AppEnvironment env;
  env.WriteSettings("[audio]\ndriver=1\nindev=system\noutdev=system\nsr=44100\n");
  StandaloneApp app(StandaloneBuildConstants());
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running) << app.Error();
  const std::string diagnostics = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(app.Audio().StreamOpen());
  const std::string reason = "The JACK server runs at 48000 Hz, the settings ask for 44100 Hz.";
  EXPECT_NE(diagnostics.find("could not start the audio stream: " + reason + "\n"), std::string::npos) << diagnostics;
  const auto& boxes = platform::Headless()->MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::string(kErrorStartAudio) + "\n" + reason + "\nChoose the devices under File > Preferences...");
  EXPECT_EQ(boxes[0].caption, "PassThrough");

  app.preferencesScript = [&](PreferencesDialog& d) {
    DialogModel& m = d.Model();
    EXPECT_EQ(m.Control(kSampleRateList).entries, (Entries{"48000"}));
    EXPECT_EQ(m.Selection(kSampleRateList), -1);
    d.Choose(kSampleRateList, 0);
    d.Click(kOk);
  };
  app.Main()->Command(kCommandPreferences);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(app.Audio().StreamRunning());
  EXPECT_NE(env.Settings().find("sr=48000\n"), std::string::npos);
}

// MIDI on JACK: the probe's MIDI ports are the program's; a note from the probe reaches the
// product, which sends it on (the plug-in core's default), on the output channel the dialog
// chose, back to the probe.
TEST(PreferencesMidi, PortsAndChannelsChosenInTheDialogApplyAtOnce) {
  JackServer server(48000, 256);
  ASSERT_TRUE(server.Ready());
  AppEnvironment env;
  env.WriteSettings(kJackSettings);
  JackProbe probe(1024);
  ASSERT_TRUE(probe.Active());
  StandaloneApp app(StandaloneBuildConstants());
  ASSERT_EQ(app.Start(), StandaloneApp::StartResult::Running);
  ASSERT_TRUE(app.Midi().HasDevices());
  app.preferencesScript = [&](PreferencesDialog& d) {
    DialogModel& m = d.Model();
    const int source = m.FindExact(kMidiInputList, "qf-probe:midi_src");
    const int sink = m.FindExact(kMidiOutputList, "qf-probe:midi_cap");
    ASSERT_GT(source, 0);
    ASSERT_GT(sink, 0);
    EXPECT_EQ(m.Control(kMidiInputList).entries[0], "off");
    EXPECT_EQ(m.Control(kMidiInputChannelList).entries.size(), 17u);
    d.Choose(kMidiInputList, source);
    d.Choose(kMidiOutputList, sink);
    d.Choose(kMidiOutputChannelList, 3);
    d.Choose(kMidiInputChannelList, 2);  // only channel 2 comes in
    ASSERT_TRUE(platform::WaitFor([&] { return probe.MidiConnected(); }));
    // In order through the ports: had the first note come in, it would come back first.
    EXPECT_TRUE(probe.SendMidi(0x90, 60, 100));  // channel 1: dropped
    EXPECT_TRUE(probe.SendMidi(0x91, 62, 90));   // channel 2: in, and out on channel 3
    EXPECT_TRUE(platform::WaitFor([&] { return !probe.MidiReceived().empty(); }));
    d.Click(kOk);
  };
  app.Main()->Command(kCommandPreferences);
  ASSERT_EQ(probe.MidiReceived().size(), 1u);
  EXPECT_EQ(probe.MidiReceived()[0], (std::array<uint8_t, 3>{0x92, 62, 90}));
  EXPECT_EQ(gProduct->midiCount.load(), 1);
  const std::string text = env.Settings();
  EXPECT_NE(text.find("[midi]\nindev=qf-probe:midi_src\noutdev=qf-probe:midi_cap\ninchan=2\noutchan=3\n"),
            std::string::npos)
      << text;
}

}  // namespace
