/*
 * Shows the current settings in a dialog model and turns each user action into a direct edit of
 * those settings. Init fills the lists and then takes the backup that Cancel goes back to, so it
 * has to run before any action arrives. Actions enter through Command, which lets Handle change
 * mSettings.current and refill or reselect the dependent lists, and then passes the channels and
 * the mono flag on to MIDI and audio. Attempts to start the stream go through StartOrComplain,
 * which reports a failure in a message box.
 */
#include "app/standalone/PreferencesDialog.h"

#include "app/standalone/StandaloneAudio.h"
#include "app/standalone/StandaloneMidi.h"
#include "app/standalone/StandaloneResources.h"
#include "platform/graphics/Dialogs.h"

using namespace standalone;
using Kind = platform::DialogControl::Kind;

const char* const PreferencesDialog::kIoVectorSizes[9] = {"32", "64", "128", "256", "512", "1024", "2048", "4096", "8192"};
// Texts rather than numbers, because they go into the lists and the settings unchanged. The
// smallest size has to stay first: ChangeVectorSizes falls back to element 0, and 16 fits below
// even the smallest IO size, 32.
const char* const PreferencesDialog::kSignalVectorSizes[7] = {"16", "32", "64", "128", "256", "512", "1024"};

// The dialog's template: controls in their order, positions and sizes in dialog units. The
// labels line up with their lists, and the second channel of each pair stands clear of the
// first's label in the system face, which is wider than the one the units were first laid out in.
PreferencesDialog::PreferencesDialog(SettingsRecords& settings, StandaloneAudio& audio, StandaloneMidi& midi,
                                     std::string productName)
    : mSettings(settings), mAudio(audio), mMidi(midi), mProductName(std::move(productName)),
      mModel("Preferences", 223, 309) {
  struct Item {
    int id;
    Kind kind;
    const char* text;
    int x, y, width, height;
  };
  constexpr int kStatic = platform::kStaticControl;
  static constexpr Item kTemplate[] = {
      {kOk, Kind::DefaultButton, "OK", 110, 285, 50, 14},
      {kApply, Kind::Button, "Apply", 54, 285, 50, 14},
      {kCancel, Kind::Button, "Cancel", 166, 285, 50, 14},
      {kDriverList, Kind::DropDownList, "", 20, 35, 100, 100},
      {kStatic, Kind::Label, "Driver Type", 20, 25, 38, 8},
      {kInputDeviceList, Kind::DropDownList, "", 20, 65, 100, 200},
      {kStatic, Kind::Label, "Input Device", 20, 55, 42, 8},
      {kOutputDeviceList, Kind::DropDownList, "", 20, 95, 100, 200},
      {kStatic, Kind::Label, "Output Device", 20, 85, 47, 8},
      {kIoVectorList, Kind::DropDownList, "", 135, 35, 65, 100},
      {kStatic, Kind::Label, "IO Vector Size", 135, 25, 46, 8},
      {kSignalVectorList, Kind::DropDownList, "", 135, 65, 65, 100},
      {kStatic, Kind::Label, "Signal Vector Size", 135, 55, 58, 8},
      {kSampleRateList, Kind::DropDownList, "", 135, 95, 65, 200},
      {kStatic, Kind::Label, "Sampling Rate", 135, 85, 47, 8},
      {kStatic, Kind::GroupBox, "Audio Device Settings", 5, 10, 210, 170},
      {kDriverConfig, Kind::Button, "JACK Config...", 135, 155, 65, 14},
      {kInput1List, Kind::DropDownList, "", 20, 125, 40, 200},
      {kStatic, Kind::Label, "Input 1 (L)", 20, 115, 33, 8},
      {kInput2List, Kind::DropDownList, "", 70, 125, 40, 200},
      {kStatic, Kind::Label, "Input 2 (R)", 70, 115, 34, 8},
      {kOutput1List, Kind::DropDownList, "", 20, 155, 40, 200},
      {kStatic, Kind::Label, "Output 1 (L)", 20, 145, 38, 8},
      {kOutput2List, Kind::DropDownList, "", 70, 155, 40, 200},
      {kStatic, Kind::Label, "Output 2 (R)", 70, 145, 40, 8},
      {kStatic, Kind::GroupBox, "MIDI Device Settings", 5, 190, 210, 85},
      {kMidiOutputList, Kind::DropDownList, "", 15, 250, 100, 200},
      {kStatic, Kind::Label, "Output Device", 15, 240, 47, 8},
      {kMidiInputList, Kind::DropDownList, "", 15, 220, 100, 200},
      {kStatic, Kind::Label, "Input Device", 15, 210, 42, 8},
      {kStatic, Kind::Label, "Input Channel", 125, 210, 45, 8},
      {kMidiInputChannelList, Kind::DropDownList, "", 125, 220, 50, 200},
      {kStatic, Kind::Label, "Output Channel", 125, 240, 50, 8},
      {kMidiOutputChannelList, Kind::DropDownList, "", 125, 250, 50, 200},
      {kMonoInput, Kind::CheckBox, "Mono Input", 135, 127, 56, 8},
  };
  // The template gives a corner and a size, while the model takes the edges: OK at 110, 285 with a
  // size of 50 by 14 becomes {110, 285, 160, 299}.
  for (const Item& item : kTemplate)
    mModel.Add(item.id, item.kind, item.text, {item.x, item.y, item.x + item.width, item.y + item.height});
}

PreferencesDialog::~PreferencesDialog() = default;

bool PreferencesDialog::Open(platform::Window* owner) {
  // The callback captures this, so the dialog object has to outlive its window. Being the last
  // member declared, mView is destroyed first, before the model it was built on.
  mView = std::make_unique<platform::DialogWindow>(mModel, [this](int id, Notify notify) { Command(id, notify); });
  return mView->Open(owner);
}

void PreferencesDialog::Close() { mView.reset(); }

void PreferencesDialog::Init() {
  FillPreferencesDialog();
  // Taken after the fill, because FillMidiControls may replace a port name it does not find with
  // "off". The backup then holds the replaced name too, and a Cancel without further edits sees no
  // difference.
  mSettings.backup = mSettings.current;
}

void PreferencesDialog::FillPreferencesDialog() {
  mModel.ResetContent(kDriverList);
  mModel.AddEntry(kDriverList, "ALSA");
  mModel.AddEntry(kDriverList, "JACK");
  mModel.Select(kDriverList, mSettings.current.driver);  // no selection for values above 1
  // The driver row must be selected by now: FillAudioDeviceLists reads it back from the list, not
  // from the settings.
  FillAudioControls();
  FillMidiControls();
}

void PreferencesDialog::FillAudioControls() {
  const StandaloneSettings& s = mSettings.current;
  FillAudioDeviceLists();
  mModel.Check(kMonoInput, s.monoinput != 0);
  mModel.ResetContent(kIoVectorList);
  mModel.ResetContent(kSignalVectorList);
  for (const char* size : kIoVectorSizes) mModel.AddEntry(kIoVectorList, size);
  for (const char* size : kSignalVectorSizes) mModel.AddEntry(kSignalVectorList, size);
  mModel.Select(kIoVectorList, mModel.FindExact(kIoVectorList, s.iovs));
  mModel.Select(kSignalVectorList, mModel.FindExact(kSignalVectorList, s.sigvs));
}

void PreferencesDialog::FillAudioDeviceLists() {
  const StandaloneSettings& s = mSettings.current;
  // Row 1 is JACK, in the order FillPreferencesDialog adds the drivers; no selection counts as not
  // JACK. Under JACK the input list is disabled and shows the output's row.
  const bool consumer = mModel.Selection(kDriverList) != 1;
  mModel.Enable(kInputDeviceList, consumer);
  mModel.Enable(kDriverConfig, false);  // JACK has no driver panel to open
  mModel.ResetContent(kInputDeviceList);
  mModel.ResetContent(kOutputDeviceList);
  const std::vector<int>& inputs = mAudio.InputDeviceIds();
  const std::vector<int>& outputs = mAudio.OutputDeviceIds();
  const std::vector<std::string>& names = mAudio.DeviceNames();
  // Device ids index the names: with ids {0, 2}, row 1 of the list shows names[2]. Starting at 0
  // makes the first row the fallback when the stored name is not listed, and the setting itself
  // keeps its text. If two devices share the name, the later row wins.
  int inputMatch = 0, outputMatch = 0;
  for (size_t i = 0; i < inputs.size(); ++i) {
    mModel.AddEntry(kInputDeviceList, names[size_t(inputs[i])]);
    if (names[size_t(inputs[i])] == s.indev) inputMatch = int(i);
  }
  for (size_t i = 0; i < outputs.size(); ++i) {
    mModel.AddEntry(kOutputDeviceList, names[size_t(outputs[i])]);
    if (names[size_t(outputs[i])] == s.outdev) outputMatch = int(i);
  }
  mModel.Select(kInputDeviceList, consumer ? inputMatch : outputMatch);
  mModel.Select(kOutputDeviceList, outputMatch);
  AudioDeviceInfo input, output;
  // The matches are 0 even for an empty list, so the check keeps the index within bounds; the info
  // then stays as constructed.
  if (!inputs.empty()) input = mAudio.DeviceInfo(inputs[size_t(inputMatch)]);
  if (!outputs.empty()) output = mAudio.DeviceInfo(outputs[size_t(outputMatch)]);
  FillChannelLists(kInput1List, kInput2List, input.inputChannels, input.probed, s.in1, s.in2);
  FillChannelLists(kOutput1List, kOutput2List, output.outputChannels, output.probed, s.out1, s.out2);
  FillSampleRateList(input, output);
}

// The first channel may be any but the last; the second always follows it.
void PreferencesDialog::FillChannelLists(int firstList, int secondList, unsigned channels, bool probed,
                                         unsigned first, unsigned second) {
  mModel.ResetContent(firstList);
  mModel.ResetContent(secondList);
  if (probed && channels > 0) {
    // With 4 channels the first list gets 1 to 3 and the second 1 to 4. With a single channel the
    // first list stays empty and the second holds just 1.
    for (unsigned c = 1; c < channels; ++c) {
      mModel.AddEntry(firstList, std::to_string(c));
      mModel.AddEntry(secondList, std::to_string(c));
    }
    mModel.AddEntry(secondList, std::to_string(channels));
  }
  // Channels count from 1 and rows from 0, so channel 3 selects row 2, and a stored 0 becomes -1,
  // no selection.
  mModel.Select(firstList, int(first) - 1);
  mModel.Select(secondList, int(second) - 1);
}

void PreferencesDialog::FillSampleRateList(const AudioDeviceInfo& input, const AudioDeviceInfo& output) {
  mModel.ResetContent(kSampleRateList);
  // Only rates that both devices offer are listed, in the input's order: {44100, 48000, 96000}
  // against {48000, 44100} gives 44100, 48000. The break adds an input rate once even if the
  // output repeats it. When either device was not probed the list stays empty.
  if (input.probed && output.probed)
    for (unsigned rate : input.sampleRates)
      for (unsigned offered : output.sampleRates)
        if (rate == offered) {
          mModel.AddEntry(kSampleRateList, std::to_string(rate));
          break;
        }
  mModel.Select(kSampleRateList, mModel.FindExact(kSampleRateList, mSettings.current.sr));
}

bool PreferencesDialog::FillMidiControls() {
  // Returning before the loop leaves the stored port names alone; otherwise a start without MIDI
  // devices could replace them with "off".
  if (!mMidi.HasDevices()) return false;
  StandaloneSettings& s = mSettings.current;
  // The field is a reference into the settings record, so the fallback below writes straight to
  // midiIndev or midiOutdev.
  struct Port {
    int list;
    const std::vector<std::string>& names;
    std::string& field;
  } ports[] = {{kMidiInputList, mMidi.InputPortNames(), s.midiIndev},
               {kMidiOutputList, mMidi.OutputPortNames(), s.midiOutdev}};
  for (Port& port : ports) {
    mModel.ResetContent(port.list);
    int match = -1;
    for (size_t i = 0; i < port.names.size(); ++i) {
      mModel.AddEntry(port.list, port.names[i]);
      if (match < 0 && port.names[i] == port.field) match = int(i);
    }
    // A stored port that is no longer listed is given up for good, as the change is saved at once
    // and not only on OK. Row 0 agrees with the new text only if the port names begin with "off".
    if (match < 0) {
      port.field = "off";
      mSettings.Save();
      match = 0;
    }
    mModel.Select(port.list, match);
  }
  // "all" takes row 0, which makes every other row equal to its channel number: row 10 is channel
  // 10. That is why inchan and outchan can be selected, and stored again in Handle, without
  // conversion.
  for (int list : {kMidiInputChannelList, kMidiOutputChannelList}) {
    mModel.ResetContent(list);
    mModel.AddEntry(list, "all");
    for (int c = 1; c <= 16; ++c) mModel.AddEntry(list, std::to_string(c));
  }
  mModel.Select(kMidiInputChannelList, s.inchan);
  mModel.Select(kMidiOutputChannelList, s.outchan);
  return true;
}

void PreferencesDialog::StartOrComplain() {
  if (mAudio.StartAudioFromSettings()) return;
  // Without a window, as when the model is driven directly, the box has no owner.
  platform::ShowMessageBox(mView ? mView->GetWindow() : nullptr, std::string(kErrorStartAudio) + "\n" + mAudio.StartError(),
                           mProductName, platform::kMessageBoxOk);
}

// A list without a selection keeps the field's text for its size.
void PreferencesDialog::ChangeVectorSizes() {
  StandaloneSettings& s = mSettings.current;
  std::string io = mModel.SelectedText(kIoVectorList).value_or(s.iovs);
  std::string signal = mModel.SelectedText(kSignalVectorList).value_or(s.sigvs);
  // The signal vector may not be larger than the IO vector. IO 64 with signal 128 stores 64 and
  // "16" and clears the signal list's selection; choosing IO 256 next reads "16" from the field,
  // finds it small enough and keeps it.
  if (SettingNumber(io) < SettingNumber(signal)) {
    s.iovs = io;
    s.sigvs = kSignalVectorSizes[0];
    mModel.Select(kSignalVectorList, -1);
  } else {
    s.iovs = io;
    s.sigvs = signal;
  }
}

void PreferencesDialog::Command(int id, Notify notify) {
  // Handle returns early from many cases, so the hand-over stands here, where it also covers the
  // record that Cancel puts back.
  Handle(id, notify);
  // The audio and MIDI threads read these without the record: they follow every change.
  mMidi.FollowChannels(mSettings.current);
  mAudio.SetMonoInput(mSettings.current.monoinput != 0);
}

void PreferencesDialog::Handle(int id, Notify notify) {
  StandaloneSettings& s = mSettings.current;
  // The list cases act on a selection change alone; the buttons and the check box do not look at
  // it. The text is a copy, so it stays valid when a case refills the list it came from.
  const bool changed = notify == Notify::SelectionChange;
  const int selection = mModel.Selection(id);
  const std::string text = mModel.SelectedText(id).value_or("");
  switch (id) {
    case kOk:
      // Compared with the last start and not with the backup, so edits that were turned back to
      // the started values cause no restart.
      if (!s.SameChoices(mSettings.lastStarted)) StartOrComplain();
      mModel.End(kOk);
      return;
    case kCancel:
      mModel.End(kCancel);
      if (s.SameChoices(mSettings.backup)) return;
      // Driver and ports were changed while the dialog was open, so restoring the record is not
      // enough. The driver is made first, then its devices are listed, the ports reopened and the
      // stream started, all from the restored values.
      s = mSettings.backup;
      mAudio.CreateAudioDriver();
      mAudio.ListAudioDevices();
      mMidi.OpenMidiInputPort();
      mMidi.OpenMidiOutputPort();
      StartOrComplain();
      return;
    case kDriverList:
      // Picking the driver already in use must not get past here, or its stream would be closed
      // for nothing.
      if (!changed || selection < 0 || selection == s.driver) return;
      s.driver = uint16_t(selection);
      mAudio.CreateAudioDriver();  // the stream stays closed until Apply or OK
      mAudio.ListAudioDevices();
      // The stored names belong to the previous driver, so the new driver's first devices take
      // their place; where it has none, the old name stays.
      if (!mAudio.InputDeviceIds().empty()) s.indev = mAudio.DeviceNames()[size_t(mAudio.InputDeviceIds()[0])];
      if (!mAudio.OutputDeviceIds().empty()) s.outdev = mAudio.DeviceNames()[size_t(mAudio.OutputDeviceIds()[0])];
      s.out1 = 1;
      s.out2 = 2;
      FillAudioControls();
      return;
    case kInputDeviceList:
      if (!changed || selection < 0) return;
      // The name has to be stored before the refill, which empties the list and finds the row
      // again from the setting. The channels go back to 1 and 2 because a pair such as 5 and 6 may
      // not exist on the new device.
      s.indev = text;
      s.in1 = 1;
      s.in2 = 2;
      FillAudioDeviceLists();
      return;
    case kOutputDeviceList:
      if (!changed || selection < 0) return;
      s.outdev = text;
      s.out1 = 1;
      s.out2 = 2;
      FillAudioDeviceLists();
      return;
    case kIoVectorList:
    case kSignalVectorList:
      if (changed) ChangeVectorSizes();
      return;
    case kSampleRateList:
      if (changed && selection >= 0) s.sr = text;
      return;
    case kInput1List:
      if (!changed || selection < 0) return;
      // Row 2 stores channels 3 and 4 and selects row 3 in the second list. The first list ends
      // one channel early, so the following channel exists.
      s.in1 = uint16_t(selection + 1);
      s.in2 = uint16_t(selection + 2);
      mModel.Select(kInput2List, s.in2 - 1);
      return;
    case kInput2List:
      // The second channel is not a free choice: a change is undone by selecting the stored
      // channel's row again.
      if (changed) mModel.Select(kInput2List, s.in2 - 1);
      return;
    case kOutput1List:
      if (!changed || selection < 0) return;
      s.out1 = uint16_t(selection + 1);
      s.out2 = uint16_t(selection + 2);
      mModel.Select(kOutput2List, s.out2 - 1);
      return;
    case kOutput2List:
      if (changed) mModel.Select(kOutput2List, s.out2 - 1);
      return;
    case kMidiInputList:
      if (!changed || selection < 0) return;
      s.midiIndev = text;
      mMidi.OpenMidiInputPort();
      return;
    case kMidiOutputList:
      if (!changed || selection < 0) return;
      s.midiOutdev = text;
      mMidi.OpenMidiOutputPort();
      return;
    case kMidiInputChannelList:
      if (changed && selection >= 0) s.inchan = uint16_t(selection);
      return;
    case kMidiOutputChannelList:
      if (changed && selection >= 0) s.outchan = uint16_t(selection);
      return;
    case kMonoInput:
      // The state comes from the model, so it must be updated before Command is called, as
      // SetChecked does.
      s.monoinput = mModel.Control(kMonoInput).checked ? 1 : 0;
      return;
    case kApply:
      StartOrComplain();
      return;
    default:  // the driver's own panel: JACK has none
      return;
  }
}
