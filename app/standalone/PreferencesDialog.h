#pragma once
// The modal Preferences dialog: the driver family, audio devices and their channels, buffer and
// sub-block sizes, the sample rate, the MIDI ports and channels. It edits the current settings
// live; OK restarts the stream when anything changed since the last start, Apply restarts it
// now, Cancel brings back the record from when the dialog opened. Its model is what the dialog
// window shows and what tests read; the user's actions reach Command from the window, or from a
// test through Choose, Click and SetChecked.
#include <memory>
#include <string>

#include "platform/graphics/DialogModel.h"
#include "platform/graphics/DialogWindow.h"

class StandaloneAudio;
class StandaloneMidi;
struct SettingsRecords;
struct AudioDeviceInfo;

namespace platform {
class Window;
}

class PreferencesDialog {
 public:
  using Notify = platform::DialogNotify;

  PreferencesDialog(SettingsRecords& settings, StandaloneAudio& audio, StandaloneMidi& midi, std::string productName);
  ~PreferencesDialog();

  // The initialisation: every list filled from the current settings, then the backup taken.
  void Init();
  // Shows the dialog's window above its owner, which takes no input until Close.
  bool Open(platform::Window* owner);
  void Close();
  platform::DialogWindow* View() const noexcept { return mView.get(); }
  void Command(int id, Notify notify);
  platform::DialogModel& Model() noexcept { return mModel; }

  void Choose(int id, int index) {
    mModel.Select(id, index);
    Command(id, Notify::SelectionChange);
  }
  void Click(int id) { Command(id, Notify::Clicked); }
  void SetChecked(int id, bool checked) {
    mModel.Check(id, checked);
    Command(id, Notify::Clicked);
  }

  static const char* const kIoVectorSizes[9];
  static const char* const kSignalVectorSizes[7];

 private:
  void FillPreferencesDialog();
  void FillAudioControls();
  void FillAudioDeviceLists();
  void FillChannelLists(int firstList, int secondList, unsigned channels, bool probed, unsigned first, unsigned second);
  void FillSampleRateList(const AudioDeviceInfo& input, const AudioDeviceInfo& output);
  bool FillMidiControls();
  void ChangeVectorSizes();
  void StartOrComplain();
  void Handle(int id, Notify notify);

  SettingsRecords& mSettings;
  StandaloneAudio& mAudio;
  StandaloneMidi& mMidi;
  std::string mProductName;
  platform::DialogModel mModel;
  std::unique_ptr<platform::DialogWindow> mView;
};
