/*
 * Reads channel messages by kind and builds them from plain numbers, and gives names and hex text
 * for display. Each reader defined here checks the kind held in the status byte before it looks at
 * a data byte. The makers clear the record first and then pack status and data, so a byte they do
 * not set stays 0. Everything is written into the caller's record or buffer, without allocation.
 */
#include "framework/core/IMidiEvent.h"

#include <cmath>

namespace {

// Kind 9 on channel 2 gives 0x92. Without the mask, channel 16 would spill into the kind bits.
uint8_t StatusOf(int kind, int channel) noexcept { return static_cast<uint8_t>(kind << 4 | (channel & 0x0F)); }
// 128 wraps to 0 rather than being held at 127; a data byte with its top bit set would read as a
// status byte.
uint8_t DataByte(int value) noexcept { return static_cast<uint8_t>(value & 0x7F); }

}  // namespace

int IMidiEvent::NoteNumber() const noexcept {
  const int kind = Kind();
  return kind == kMidiNoteOff || kind == kMidiNoteOn || kind == kMidiPolyAftertouch ? data1 : -1;
}

// A note-on of velocity 0, which MIDI treats as a note-off, comes back as 0 with its kind still
// note-on.
int IMidiEvent::NoteVelocity() const noexcept {
  const int kind = Kind();
  return kind == kMidiNoteOff || kind == kMidiNoteOn ? data2 : -1;
}

int IMidiEvent::PolyAftertouch() const noexcept { return Kind() == kMidiPolyAftertouch ? data2 : -1; }
int IMidiEvent::ChannelAftertouch() const noexcept { return Kind() == kMidiChannelAftertouch ? data1 : -1; }
int IMidiEvent::Program() const noexcept { return Kind() == kMidiProgramChange ? data1 : -1; }

double IMidiEvent::PitchWheel() const noexcept {
  if (Kind() != kMidiPitchWheel) return 0.0;
  // Data 2 holds the high seven bits: 64 and 0 make 8192, the centre, which gives 0.0.
  return ((data2 * 128 + data1) - 8192) / 8192.0;
}

double IMidiEvent::ControlValue(int controller) const noexcept {
  // -1.0 lies outside 0..1, so a controller at 0 can be told from no match.
  return Kind() == kMidiControlChange && data1 == controller ? data2 / 127.0 : -1.0;
}

void IMidiEvent::Clear() noexcept {
  offset = 0;
  status = 0;
  data1 = 0;
  data2 = 0;
}

void IMidiEvent::MakeNoteOn(int note, int velocity, int sampleOffset, int channel) noexcept {
  Clear();
  status = StatusOf(kMidiNoteOn, channel);
  data1 = DataByte(note);
  data2 = DataByte(velocity);
  offset = sampleOffset;
}

void IMidiEvent::MakeNoteOff(int note, int sampleOffset, int channel) noexcept {
  Clear();
  status = StatusOf(kMidiNoteOff, channel);
  data1 = DataByte(note);
  offset = sampleOffset;
}

void IMidiEvent::MakePitchWheel(double value, int channel) noexcept {
  Clear();
  status = StatusOf(kMidiPitchWheel, channel);
  // Not a number counts as the centre; the product stays inside the 14 bits.
  const double scaled = std::isnan(value) ? 0.0 : std::trunc(8192.0 * std::fmax(-2.0, std::fmin(2.0, value)));
  // The hold to -2..2 keeps this between -8192 and 24576, so the cast is always defined.
  const int v = 8192 + static_cast<int>(scaled);
  // Below the range both data bytes stay 0 from Clear, which is already the lowest position.
  if (v < 0) return;
  // 1.0 gives 16384, one past the 14 bits; it is held to 16383 and reads back as 8191/8192.
  const int held = v > 16383 ? 16383 : v;
  data2 = static_cast<uint8_t>(held >> 7);
  data1 = static_cast<uint8_t>(held & 0x7F);
}

void IMidiEvent::MakeControlChange(int controller, double value, int channel) noexcept {
  Clear();
  status = StatusOf(kMidiControlChange, channel);
  data1 = DataByte(controller);
  const double held = value >= 0.0 ? (value <= 1.0 ? value : 1.0) : 0.0;  // not a number gives 0
  // Truncation means only 1.0 reaches 127: 0.5 gives 63.5 and so 63.
  data2 = static_cast<uint8_t>(std::trunc(127.0 * held));
}

const char* MidiKindName(int kind) noexcept {
  switch (kind) {
    case kMidiNone:
      return "none";
    case kMidiNoteOff:
      return "noteoff";
    case kMidiNoteOn:
      return "noteon";
    case kMidiPolyAftertouch:
      return "aftertouch";
    case kMidiControlChange:
      return "controlchange";
    case kMidiProgramChange:
      return "programchange";
    case kMidiChannelAftertouch:
      return "channelaftertouch";
    case kMidiPitchWheel:
      return "pitchwheel";
    default:
      return "unknown";
  }
}

char* FormatSysExHex(char* out, int capacity, const uint8_t* bytes, int count) noexcept {
  if (!out || capacity <= 0) return out;
  out[0] = '\0';
  if (!bytes || count <= 0) return out;
  // Dividing the capacity avoids the overflow that 3 * count could bring. A capacity of 10 takes
  // three bytes; 1 or 2 takes none and leaves the empty text.
  const int n = count < capacity / 3 ? count : capacity / 3;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < n; ++i) {
    out[3 * i] = kDigits[bytes[i] >> 4];
    out[3 * i + 1] = kDigits[bytes[i] & 15];
    out[3 * i + 2] = ' ';
  }
  if (n > 0) out[3 * n - 1] = '\0';  // the last blank: 3n characters never pass the capacity
  return out;
}
