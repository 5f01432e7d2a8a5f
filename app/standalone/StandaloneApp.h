#pragma once
// The standalone program: one product as a program of its own on the audio and MIDI devices.
// It keeps the process-wide state (the settings and their file, the devices, the one plug-in
// object, the main window) and runs the start-up, the message loop and the shutdown in their
// order: the devices stop and close before the plug-in is deleted.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/standalone/SingleInstanceGuard.h"
#include "app/standalone/StandaloneAudio.h"
#include "app/standalone/StandaloneMidi.h"
#include "app/standalone/StandaloneSettings.h"
#include "framework/formats/standalone/MidiOutput.h"
#include "platform/graphics/WindowSystem.h"

class IFxBase;
class MainDialog;
class PreferencesDialog;

// What differs between the programs of the products, defined by each product's program build.
struct StandaloneBuild {
  const char* productName;    // lock, main window, settings folder and message-box caption
  int maxStreamingChannels;   // channel slots of the stream
  int clientWidth, clientHeight;  // of the main window when the product has no editor
  const char* versionText;    // of the fallback About box
};
const StandaloneBuild& StandaloneBuildConstants();

class StandaloneApp {
 public:
  enum class StartResult { Running, OtherInstance, NoAppData, Failed };

  explicit StandaloneApp(const StandaloneBuild& build);
  ~StandaloneApp();
  StandaloneApp(const StandaloneApp&) = delete;
  StandaloneApp& operator=(const StandaloneApp&) = delete;

  // The start-up up to the shown main window. Anything but Running leaves nothing open.
  StartResult Start();
  // Runs until the main window is gone: the quit command, its close box, or RequestQuit.
  void RunMessageLoop();
  // Runs the loop until done holds (a modal dialog's loop).
  void RunUntil(const std::function<bool()>& done);
  // One pass of the loop: front requests, the display's events, the window system's clock and
  // paints, a quit request. The loop on real time drops the timer periods it was too late for.
  void Poll(unsigned elapsedMs, platform::MissedPeriods missed = platform::MissedPeriods::kDeliverEach);
  // Stops and closes the devices, then deletes the plug-in; once.
  void Shutdown();
  // A request from outside (a signal, the display gone) to end as the system's log-off would.
  static void RequestQuit() noexcept;
  static bool QuitRequested() noexcept;
  // Real windows on a display, where a user answers menus and dialogs; else headless.
  bool HasDisplay() const;

  const StandaloneBuild& Build() const noexcept { return mBuild; }
  SettingsRecords& Settings() noexcept { return mSettings; }
  StandaloneAudio& Audio() noexcept { return *mAudio; }
  StandaloneMidi& Midi() noexcept { return *mMidi; }
  IFxBase* Plugin() const noexcept { return mPlugin; }
  MainDialog* Main() const noexcept { return mMain.get(); }
  int FrontRequests() const noexcept { return mFrontRequests; }
  const std::string& Error() const noexcept { return mError; }

  // A test's script of what the user does in the Preferences dialog, run once it is open. Without
  // a display a dialog the script leaves open is cancelled; on a display the user goes on.
  std::function<void(PreferencesDialog&)> preferencesScript;

 private:
  bool MakeSettingsPath();

  const StandaloneBuild& mBuild;
  SingleInstanceGuard mGuard;
  SettingsRecords mSettings;
  std::unique_ptr<StandaloneAudio> mAudio;
  std::unique_ptr<StandaloneMidi> mMidi;
  StandaloneInstanceInfo mInstanceInfo;
  IFxBase* mPlugin = nullptr;
  std::unique_ptr<MainDialog> mMain;
  int mFrontRequests = 0;
  bool mShutDown = false;
  std::string mError;
};

// The program entry: 0 after a normal end and when another instance runs; 1 when the start-up
// fails (the application-data folder, the instance lock), with the reason on the diagnostics.
int RunStandalone(const StandaloneBuild& build);
