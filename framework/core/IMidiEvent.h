#pragma once
// MIDI messages between host and plug-in, with their sample offset within the block, and the
// readers and makers of channel messages. A channel message's kind is the high four bits of a
// status byte from 0x80 to 0xEF, its channel the low four; kind 0 is no channel message.
#include <cstdint>

enum IMidiKind : int {
  kMidiNone = 0, kMidiNoteOff = 8, kMidiNoteOn = 9, kMidiPolyAftertouch = 10, kMidiControlChange = 11,
  kMidiProgramChange = 12, kMidiChannelAftertouch = 13, kMidiPitchWheel = 14,
};

struct IMidiEvent {
  int32_t offset;
  uint8_t status;
  uint8_t data1;
  uint8_t data2;

  int Channel() const noexcept { return status & 0x0F; }
  int Kind() const noexcept { return status >= 0x80 && status < 0xF0 ? status >> 4 : kMidiNone; }
  // Each -1 (the pitch wheel 0.0) for a message of another kind.
  int NoteNumber() const noexcept;
  int NoteVelocity() const noexcept;
  int PolyAftertouch() const noexcept;
  int ChannelAftertouch() const noexcept;
  int Program() const noexcept;
  double PitchWheel() const noexcept;  // -1.0 up to 8191/8192
  int ControlIndex() const noexcept { return data1; }
  // data 2 / 127 of a control change of that controller, else -1.0.
  double ControlValue(int controller) const noexcept;

  // Each clears the record first. Channels are taken modulo 16 and data bytes modulo 128, so no
  // argument reaches the status bits of a byte.
  void Clear() noexcept;
  void MakeNoteOn(int note, int velocity, int sampleOffset, int channel) noexcept;
  void MakeNoteOff(int note, int sampleOffset, int channel) noexcept;
  void MakePitchWheel(double value, int channel) noexcept;  // -1.0 .. 1.0, held to the 14 bits
  void MakeControlChange(int controller, double value, int channel) noexcept;  // value 0..1, held to it
};

// "none", "noteoff", "noteon", "aftertouch", "controlchange", "programchange",
// "channelaftertouch", "pitchwheel", and "unknown" for any other kind.
const char* MidiKindName(int kind) noexcept;

struct ISysExEvent {
  int32_t offset;
  int32_t size;
  const uint8_t* data;

  void Clear() noexcept {
    offset = 0;
    size = 0;
    data = nullptr;
  }
};

// The bytes as "F0 7E F7" into out (capacity characters with the terminator): as many whole
// bytes as fit at three characters each; the empty text for no bytes. Returns out.
char* FormatSysExHex(char* out, int capacity, const uint8_t* bytes, int count) noexcept;
