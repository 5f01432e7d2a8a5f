#pragma once
// The MIDI ports of the standalone program: one input and one output object, their port lists
// ("off" first), the ports chosen in the settings, and the input callback that hands messages to
// the plug-in. A machine without a MIDI system gets no objects, and every port operation is then
// refused while the program runs on.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/standalone/StandaloneSettings.h"
#include "framework/formats/standalone/MidiOutput.h"

class IFxBase;
class RtMidiIn;
class RtMidiOut;

class StandaloneMidi : public MidiOutput {
 public:
  explicit StandaloneMidi(SettingsRecords& settings) noexcept;
  ~StandaloneMidi() override;

  // Both objects on the MIDI system of the driver family (1: JACK, else ALSA), the input's
  // callback and its filter of system-exclusive, timing and active-sensing messages; false (and
  // no objects) when the MIDI system refuses.
  bool CreateMidiDevices(uint16_t driver);
  void ListMidiPorts();
  bool HasDevices() const noexcept { return mIn && mOut; }
  const std::vector<std::string>& InputPortNames() const noexcept { return mInputNames; }
  const std::vector<std::string>& OutputPortNames() const noexcept { return mOutputNames; }
  // 0 for "off", the 1-based port number, or -1 (no such port, or no MIDI).
  int FindMidiInputPort(const std::string& name) const;
  int FindMidiOutputPort(const std::string& name) const;
  // Opens the port the record names (closing the previous one); a name without a port becomes
  // "off" and the settings file is written. False only without MIDI objects.
  bool OpenMidiInputPort();
  bool OpenMidiOutputPort();
  // The MIDI channels of the settings, as the input and output threads read them: the shell
  // calls this whenever the record may have changed them.
  void FollowChannels(const StandaloneSettings& settings) noexcept;
  const std::atomic<uint16_t>* OutputChannel() const noexcept { return &mOutputChannel; }
  // The plug-in the input reaches; set once it exists, cleared before it is deleted.
  void SetPlugin(IFxBase* plugin) noexcept { mPlugin.store(plugin); }
  // Cancels the input callback and closes both ports.
  void Close();

  // One message from the input port: 1 to 3 bytes, filtered by the input channel of the
  // settings, reach the plug-in under its instance lock, so they never race its audio.
  void HandleInputBytes(const uint8_t* bytes, size_t size);
  bool SendMidiBytes(const uint8_t* bytes, size_t size) override;

 private:
  static int FindPort(const std::vector<std::string>& names, const std::string& name, bool exists);

  SettingsRecords& mSettings;
  std::unique_ptr<RtMidiIn> mIn;
  std::unique_ptr<RtMidiOut> mOut;
  std::vector<std::string> mInputNames, mOutputNames;
  std::atomic<IFxBase*> mPlugin{nullptr};
  std::atomic<uint16_t> mInputChannel{0}, mOutputChannel{0};
  bool mCallbackSet = false;
};
