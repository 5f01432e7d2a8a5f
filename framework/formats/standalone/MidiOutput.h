#pragma once
// Where the standalone wrapper's MIDI output goes: the shell's MIDI output port (StandaloneMidi),
// or a recorder in tests.
#include <atomic>
#include <cstddef>
#include <cstdint>

class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  // True when the bytes were handed to the port as one message.
  virtual bool SendMidiBytes(const uint8_t* bytes, size_t size) = 0;
};

// What the shell hands to CreatePlugin in place of a host: the MIDI output and the output
// channel the settings chose (0 all, 1..16), read at every send so a change applies at once.
struct StandaloneInstanceInfo {
  MidiOutput* midiOutput = nullptr;
  const std::atomic<uint16_t>* outputChannel = nullptr;
};
