/*
 * Connects the plug-in to one MIDI input and one output port through RtMidi. CreateMidiDevices
 * makes both objects, ListMidiPorts fills the name lists, and the open methods look the settings'
 * names up in those lists, so they need that order. Incoming bytes arrive through the library's
 * callback, pass the channel filter and enter the plug-in under its instance lock. The plug-in
 * pointer and channels are atomics since that callback reads them while other code sets them.
 */
#include "app/standalone/StandaloneMidi.h"

#include <rtmidi/RtMidi.h>

#include <cstdio>

#include "app/standalone/DebugPrint.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"

namespace {

void InputCallback(double, std::vector<unsigned char>* message, void* user) {
  if (message) static_cast<StandaloneMidi*>(user)->HandleInputBytes(message->data(), message->size());
}

}  // namespace

StandaloneMidi::StandaloneMidi(SettingsRecords& settings) noexcept : mSettings(settings) {}

StandaloneMidi::~StandaloneMidi() { Close(); }

// Relaxed order is enough: each channel number stands alone and announces no other data.
void StandaloneMidi::FollowChannels(const StandaloneSettings& settings) noexcept {
  mInputChannel.store(settings.inchan, std::memory_order_relaxed);
  mOutputChannel.store(settings.outchan, std::memory_order_relaxed);
}

bool StandaloneMidi::CreateMidiDevices(uint16_t driver) {
  const RtMidi::Api api = driver == 1 ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
  try {
    mIn = std::make_unique<RtMidiIn>(api, "RtMidi Input Client");
  } catch (const RtMidiError& error) {
    // The constructor threw before the assignment, so an object from an earlier call could still
    // be held here.
    mIn.reset();
    error.printMessage();
    return false;
  }
  try {
    mOut = std::make_unique<RtMidiOut>(api, "RtMidi Output Client");
  } catch (const RtMidiError& error) {
    mIn.reset();
    mOut.reset();
    error.printMessage();
    return false;
  }
  mIn->setCallback(InputCallback, this);
  // Remembered so that Close cancels a callback only when one is set.
  mCallbackSet = true;
  mIn->ignoreTypes(true, true, true);
  return true;
}

// Entry 0 is "off", so list entry n is the library's port n - 1. If the library throws midway, the
// names read so far stay.
void StandaloneMidi::ListMidiPorts() {
  if (!HasDevices()) return;
  mInputNames.assign(1, "off");
  mOutputNames.assign(1, "off");
  try {
    for (unsigned i = 0, n = mIn->getPortCount(); i < n; ++i) mInputNames.push_back(mIn->getPortName(i));
    for (unsigned i = 0, n = mOut->getPortCount(); i < n; ++i) mOutputNames.push_back(mOut->getPortName(i));
  } catch (const RtMidiError& error) {
    error.printMessage();
  }
}

// "off" is answered first and so works without devices. Of several ports with one name the first
// is taken.
int StandaloneMidi::FindPort(const std::vector<std::string>& names, const std::string& name, bool exists) {
  if (name == "off") return 0;
  if (!exists || names.size() < 2) return -1;
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i] == name) return int(i);
  return -1;
}

int StandaloneMidi::FindMidiInputPort(const std::string& name) const { return FindPort(mInputNames, name, bool(mIn)); }

int StandaloneMidi::FindMidiOutputPort(const std::string& name) const {
  return FindPort(mOutputNames, name, bool(mOut));
}

bool StandaloneMidi::OpenMidiInputPort() {
  if (!mIn) return false;
  int port = FindMidiInputPort(mSettings.current.midiIndev);
  if (port < 0) {
    mSettings.current.midiIndev = "off";
    mSettings.Save();
    port = 0;
  }
  try {
    // One object holds one connection, so the old port is closed first, also when the choice is
    // "off".
    mIn->closePort();
    // List position 3 opens library port 2.
    if (port > 0) mIn->openPort(unsigned(port - 1), "RtMidi Input");
  } catch (const RtMidiError& error) {
    error.printMessage();
  }
  return true;
}

bool StandaloneMidi::OpenMidiOutputPort() {
  if (!mOut) return false;
  int port = FindMidiOutputPort(mSettings.current.midiOutdev);
  if (port < 0) {
    mSettings.current.midiOutdev = "off";
    mSettings.Save();
    port = 0;
  }
  try {
    mOut->closePort();
    if (port > 0) mOut->openPort(unsigned(port - 1), "RtMidi Output");
  } catch (const RtMidiError& error) {
    error.printMessage();
  }
  return true;
}

// The callback is cancelled before the ports close, so no message reaches this object during the
// teardown. Calling it again does no harm.
void StandaloneMidi::Close() {
  try {
    if (mIn && mCallbackSet) mIn->cancelCallback();
    mCallbackSet = false;
    if (mIn) mIn->closePort();
    if (mOut) mOut->closePort();
  } catch (const RtMidiError& error) {
    error.printMessage();
  }
}

void StandaloneMidi::HandleInputBytes(const uint8_t* bytes, size_t size) {
  if (size == 0) return;
  if (size > 3) {
    DebugPrint("NOT EXPECTING %d midi callback msg len\n", int(size));
    return;
  }
  // Absent data bytes become 0: the program change C0 05 arrives as C0, 05, 00.
  IMidiEvent event{0, bytes[0], size > 1 ? bytes[1] : uint8_t(0), size > 2 ? bytes[2] : uint8_t(0)};
  const unsigned channel = mInputChannel.load(std::memory_order_relaxed);
  // Setting 0 lets every channel through. Otherwise the status byte's low four bits plus 1 must
  // match: 0x93 is channel 4.
  if (channel != 0 && channel != (event.status & 0x0Fu) + 1) return;
  // Loaded once, so the pointer tested for null is the one used below.
  IFxBase* plugin = mPlugin.load();
  if (!plugin) return;
  IScopedLock lock(&plugin->instanceLock);
  plugin->HandleMidiMessage(&event);
}

// Bytes go out unchanged; the output channel setting is not applied here.
bool StandaloneMidi::SendMidiBytes(const uint8_t* bytes, size_t size) {
  if (!mOut) return false;
  try {
    mOut->sendMessage(bytes, size);
  } catch (const RtMidiError& error) {
    error.printMessage();
    return false;
  }
  return true;
}
