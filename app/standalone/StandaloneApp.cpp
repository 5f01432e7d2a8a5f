/*
 * Brings the program up, runs its loop and takes it down in a fixed order. RunStandalone installs
 * the signal handlers and calls Start, which takes the instance lock, reads the settings and then
 * builds audio, MIDI, plug-in and main window. RunMessageLoop repeats Poll until the main dialog
 * has posted its quit, and Shutdown takes everything apart. Signals, a lost display and
 * RequestQuit all set one flag, which Poll turns into closing the main dialog.
 */
#include "app/standalone/StandaloneApp.h"

#include <csignal>
#include <exception>

#include "app/standalone/DebugPrint.h"
#include "app/standalone/MainDialog.h"
#include "app/standalone/PreferencesDialog.h"
#include "framework/core/IFxBase.h"
#include "framework/core/ProductFactory.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/os/Path.h"
#include "platform/os/Thread.h"
#include "platform/x11/X11Backend.h"

namespace {

// Global because a signal handler receives no object, and of the type that a handler may portably
// write. It is not reset here, so a request made while a dialog is open still counts afterwards.
volatile std::sig_atomic_t gQuitRequested = 0;

void OnQuitSignal(int) { gQuitRequested = 1; }

bool FileExists(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file) std::fclose(file);
  // A file that exists but cannot be opened for reading counts as absent, and the defaults stay in
  // force.
  return file != nullptr;
}

}  // namespace

StandaloneApp::StandaloneApp(const StandaloneBuild& build) : mBuild(build), mGuard(build.productName) {}

StandaloneApp::~StandaloneApp() { Shutdown(); }

void StandaloneApp::RequestQuit() noexcept { gQuitRequested = 1; }

bool StandaloneApp::QuitRequested() noexcept { return gQuitRequested != 0; }

bool StandaloneApp::HasDisplay() const { return platform::X11() != nullptr; }

bool StandaloneApp::MakeSettingsPath() {
  const std::string appData = platform::LocalAppDataFolder();
  if (appData.empty()) {
    DebugPrint("could not retrieve the user's application data directory!\n");
    mError = "no application data folder";
    return false;
  }
  const std::string folder = platform::JoinPath(appData, mBuild.productName);
  // Set before the folder is looked at, because Start saves to this path whether or not a file was
  // there.
  mSettings.path = platform::JoinPath(folder, "settings.ini");
  if (!platform::FolderExists(folder)) {
    // Without the folder the defaults stand; a folder that cannot be made only costs the file.
    if (!platform::CreateFolder(folder)) DebugPrint("could not create %s\n", folder.c_str());
  } else if (FileExists(mSettings.path)) {
    ReadSettings(mSettings.path, mSettings.current);
  }
  return true;
}

StandaloneApp::StartResult StandaloneApp::Start() {
  switch (mGuard.Acquire()) {
    case SingleInstanceGuard::State::Other:
      // Nothing has been built yet, so this makes the Shutdown call in the destructor return at
      // once.
      mShutDown = true;
      return StartResult::OtherInstance;
    case SingleInstanceGuard::State::Failed:
      DebugPrint("could not take the instance lock: %s\n", mGuard.Error().c_str());
      mError = mGuard.Error();
      mShutDown = true;
      return StartResult::Failed;
    case SingleInstanceGuard::State::First:
      break;
  }
  // The defaults must come before MakeSettingsPath, which reads the file into the current record
  // and leaves it alone when there is none.
  InitDefaultSettings(mSettings.current);
  InitDefaultSettings(mSettings.backup);
  InitDefaultSettings(mSettings.lastStarted);
  if (!MakeSettingsPath()) {
    mGuard.Release();
    mShutDown = true;
    return StartResult::NoAppData;
  }
  mSettings.Save();  // every start: a first one makes the whole file, an old file gains new keys

  mAudio = std::make_unique<StandaloneAudio>(mSettings, mBuild.maxStreamingChannels);
  mAudio->CreateAudioDriver();
  mAudio->ListAudioDevices();
  mMidi = std::make_unique<StandaloneMidi>(mSettings);
  if (mMidi->CreateMidiDevices(mSettings.current.driver)) mMidi->ListMidiPorts();

  // The plug-in is created with a pointer to this record, so it is filled in first. The channels
  // are taken from the settings before the output channel is read.
  mInstanceInfo.midiOutput = mMidi->HasDevices() ? mMidi.get() : nullptr;
  mMidi->FollowChannels(mSettings.current);
  mInstanceInfo.outputChannel = mMidi->OutputChannel();
  mPlugin = CreatePlugin(&mInstanceInfo);
  if (!mPlugin) {
    DebugPrint("could not create the plug-in object\n");
    mError = "no plug-in object";
    // Works on the half-built state, since Shutdown tests each object for null, and it also gives
    // the instance lock back.
    Shutdown();
    return StartResult::Failed;
  }
  // Done before audio and MIDI are given the plug-in, so neither can call into it while the preset
  // is selected.
  mPlugin->SelectPreset(0, false);
  mAudio->SetPlugin(mPlugin);
  mMidi->SetPlugin(mPlugin);
  mMidi->OpenMidiInputPort();
  mMidi->OpenMidiOutputPort();
  // A device that cannot be opened leaves the program running, silent, and says what failed.
  const bool playing = mAudio->StartAudioFromSettings();

  mMain = std::make_unique<MainDialog>(*this);
  if (!mMain->Create()) {
    DebugPrint("could not create the main window\n");
    mError = "no main window";
    Shutdown();
    return StartResult::Failed;
  }
  // The failure is reported only now because it needs the main window, which is created after the
  // start attempt.
  if (!playing) mMain->ReportAudioError(mAudio->StartError());
  return StartResult::Running;
}

void StandaloneApp::Poll(unsigned elapsedMs, platform::MissedPeriods missed) {
  platform::X11Backend* display = platform::X11();
  if (display && display->ConnectionLost()) RequestQuit();  // the session ended
  // A modal dialog ends first; its loop returns here.
  if (gQuitRequested && mMain && !mMain->Preferences()) mMain->Close();
  // The poll comes first in the condition so that waiting connections are accepted even without a
  // window; such requests are dropped.
  if (mGuard.PollFrontRequest() && mMain && mMain->Window()) {
    ++mFrontRequests;
    PreferencesDialog* dialog = mMain->Preferences();
    // While Preferences is open the main window takes no input, so the dialog's window gets the
    // front and the focus instead.
    platform::Window* front = dialog && dialog->View() ? dialog->View()->GetWindow() : mMain->Window();
    mMain->Window()->SetVisible(true);
    platform::BringToFront(*front);
    platform::SetFocus(front);
    DebugPrint("another start: brought to the front\n");
  }
  if (display) display->DispatchEvents();
  platform::AdvanceClock(elapsedMs, missed);
  platform::RunPendingMessages();
}

void StandaloneApp::RunUntil(const std::function<bool()>& done) {
  uint64_t last = platform::MillisecondClock();
  while (!done()) {
    const uint64_t now = platform::MillisecondClock();
    // Measured from one turn's start to the next, so work and sleep both count: 3 ms of work and
    // the 10 ms sleep make the next Poll advance by about 13.
    Poll(unsigned(now - last), platform::MissedPeriods::kDrop);
    last = now;
    platform::SleepMs(10);
  }
}

void StandaloneApp::RunMessageLoop() {
  RunUntil([this] { return !mMain || mMain->QuitPosted(); });
}

void StandaloneApp::Shutdown() {
  if (mShutDown) return;
  // Set before any work, so the destructor's call after an explicit Shutdown does nothing.
  mShutDown = true;
  if (mMain) mMain->Close();
  // Audio and MIDI are stopped and then let go of the plug-in before it is destroyed, so nothing
  // calls it afterwards. The MIDI object itself is freed later, because the plug-in was given a
  // pointer to it as its output. The lock goes last, which keeps a new instance from starting
  // while this one still holds its devices.
  if (mAudio) mAudio->StopAndClose();
  if (mMidi) mMidi->Close();
  if (mAudio) mAudio->SetPlugin(nullptr);
  if (mMidi) mMidi->SetPlugin(nullptr);
  mMain.reset();
  if (mPlugin) DestroyPlugin(mPlugin);
  mPlugin = nullptr;
  mMidi.reset();
  mAudio.reset();
  mGuard.Release();
}

int RunStandalone(const StandaloneBuild& build) {
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGHUP, OnQuitSignal);
  try {
    // Real windows when a display answers; headless otherwise (the program still plays).
    platform::UseX11Backend();
    StandaloneApp app(build);
    switch (app.Start()) {
      case StandaloneApp::StartResult::OtherInstance:
        return 0;
      case StandaloneApp::StartResult::NoAppData:
      case StandaloneApp::StartResult::Failed:
        return 1;
      case StandaloneApp::StartResult::Running:
        break;
    }
    app.RunMessageLoop();
    app.Shutdown();
    return 0;
  } catch (const std::exception& error) {
    // The app's destructor has shut down by now.
    DebugPrint("the program failed: %s\n", error.what());
    return 1;
  }
}
