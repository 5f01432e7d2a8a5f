// The readers and makers of channel messages and the system-exclusive text.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/IMidiEvent.h"

namespace {

// One message and what each reader must return for it. -1 marks a reader that does not apply to
// the kind, but the pitch column has 0.0 there, the same as a centred wheel, so a caller has to
// check the kind first.
struct ReadCase {
  uint8_t status, data1, data2;
  int kind, channel, note, velocity, polyAftertouch, channelAftertouch, program;
  double pitch;
  const char* name;
};

// The high four bits of the status give the kind and the low four the channel, counted from 0:
// 0x92 is kind 9 on channel 2. A status outside 8 to 14 reads as kind 0, yet its channel bits are
// still returned, as 0xF8 shows with 8.
TEST(MidiEvent, ReadersByKind) {
  const ReadCase cases[] = {
      {0x92, 60, 100, 9, 2, 60, 100, -1, -1, -1, 0.0, "noteon"},
      {0x8F, 61, 5, 8, 15, 61, 5, -1, -1, -1, 0.0, "noteoff"},
      {0xA1, 62, 70, 10, 1, 62, -1, 70, -1, -1, 0.0, "aftertouch"},
      {0xB3, 7, 127, 11, 3, -1, -1, -1, -1, -1, 0.0, "controlchange"},
      {0xC4, 12, 0, 12, 4, -1, -1, -1, -1, 12, 0.0, "programchange"},
      {0xD5, 33, 0, 13, 5, -1, -1, -1, 33, -1, 0.0, "channelaftertouch"},
      {0xE6, 0, 64, 14, 6, -1, -1, -1, -1, -1, 0.0, "pitchwheel"},
      {0xE0, 0, 0, 14, 0, -1, -1, -1, -1, -1, -1.0, "pitchwheel"},
      {0xE0, 127, 127, 14, 0, -1, -1, -1, -1, -1, 8191.0 / 8192.0, "pitchwheel"},
      {0xF8, 1, 2, 0, 8, -1, -1, -1, -1, -1, 0.0, "none"},  // system messages are no channel message
      {0x40, 1, 2, 0, 0, -1, -1, -1, -1, -1, 0.0, "none"},
  };
  for (const ReadCase& c : cases) {
    const IMidiEvent e{0, c.status, c.data1, c.data2};
    SCOPED_TRACE(testing::Message() << std::hex << int(c.status));
    EXPECT_EQ(e.Kind(), c.kind);
    EXPECT_EQ(e.Channel(), c.channel);
    EXPECT_EQ(e.NoteNumber(), c.note);
    EXPECT_EQ(e.NoteVelocity(), c.velocity);
    EXPECT_EQ(e.PolyAftertouch(), c.polyAftertouch);
    EXPECT_EQ(e.ChannelAftertouch(), c.channelAftertouch);
    EXPECT_EQ(e.Program(), c.program);
    // Exact comparison works because the 14-bit wheel is divided by a power of two: 127 * 128 +
    // 127 - 8192 = 8191, over 8192.
    EXPECT_EQ(e.PitchWheel(), c.pitch);
    // The index is the first data byte whatever the kind, even for a note.
    EXPECT_EQ(e.ControlIndex(), c.data1);
    EXPECT_STREQ(MidiKindName(e.Kind()), c.name);
  }
  const IMidiEvent volume{0, 0xB0, 7, 127};
  EXPECT_EQ(volume.ControlValue(7), 1.0);
  EXPECT_EQ(volume.ControlValue(10), -1.0);
  // A note-on with the same data bytes is no controller, so it gives -1 just as a different
  // controller number does.
  EXPECT_EQ((IMidiEvent{0, 0x90, 7, 127}).ControlValue(7), -1.0);
  for (int kind : {1, 7, 15, -1}) EXPECT_STREQ(MidiKindName(kind), "unknown");
}

struct MakeCase {
  const char* what;
  void (*make)(IMidiEvent&);
  int32_t offset;
  uint8_t status, data1, data2;
};

// Channels wrap to four bits (18 becomes 2, -1 becomes 15) and data bytes to seven (200 becomes
// 72), while wheel and control values are clamped first. Wheel 0.5 is 8192 + 4096 = 12288 = 96 *
// 128, hence data bytes 0 and 96. Control 0.5 is 63.5, cut to 63.
TEST(MidiEvent, MakersClearFirstAndKeepArgumentsOutOfTheStatusBits) {
  const MakeCase cases[] = {
      {"note on", [](IMidiEvent& e) { e.MakeNoteOn(60, 100, 17, 2); }, 17, 0x92, 60, 100},
      {"note on, channel 18", [](IMidiEvent& e) { e.MakeNoteOn(60, 100, 0, 18); }, 0, 0x92, 60, 100},
      {"note on, note 200", [](IMidiEvent& e) { e.MakeNoteOn(200, 300, 0, 0); }, 0, 0x90, 200 & 0x7F, 300 & 0x7F},
      {"note off", [](IMidiEvent& e) { e.MakeNoteOff(61, 5, 15); }, 5, 0x8F, 61, 0},
      {"note off, channel -1", [](IMidiEvent& e) { e.MakeNoteOff(61, 0, -1); }, 0, 0x8F, 61, 0},
      {"pitch 0", [](IMidiEvent& e) { e.MakePitchWheel(0.0, 1); }, 0, 0xE1, 0, 64},
      {"pitch 1", [](IMidiEvent& e) { e.MakePitchWheel(1.0, 0); }, 0, 0xE0, 127, 127},
      {"pitch -1", [](IMidiEvent& e) { e.MakePitchWheel(-1.0, 0); }, 0, 0xE0, 0, 0},
      {"pitch -5", [](IMidiEvent& e) { e.MakePitchWheel(-5.0, 0); }, 0, 0xE0, 0, 0},
      {"pitch 0.5", [](IMidiEvent& e) { e.MakePitchWheel(0.5, 16); }, 0, 0xE0, 0, 96},
      {"control", [](IMidiEvent& e) { e.MakeControlChange(7, 1.0, 3); }, 0, 0xB3, 7, 127},
      {"control half", [](IMidiEvent& e) { e.MakeControlChange(10, 0.5, 0); }, 0, 0xB0, 10, 63},
      {"control above 1", [](IMidiEvent& e) { e.MakeControlChange(10, 3.0, 0); }, 0, 0xB0, 10, 127},
      {"control below 0", [](IMidiEvent& e) { e.MakeControlChange(138, -1.0, 0); }, 0, 0xB0, 10, 0},
  };
  for (const MakeCase& c : cases) {
    // Every field starts with junk, so one that a maker forgets to clear shows up, such as the
    // second data byte of a note-off.
    IMidiEvent e{99, 0xFF, 0xFF, 0xFF};
    c.make(e);
    EXPECT_EQ(e.offset, c.offset) << c.what;
    EXPECT_EQ(e.status, c.status) << c.what;
    EXPECT_EQ(e.data1, c.data1) << c.what;
    EXPECT_EQ(e.data2, c.data2) << c.what;
  }
  // The wheel reads back what was made.
  for (double v : {0.0, -1.0, 0.25}) {
    IMidiEvent e{};
    e.MakePitchWheel(v, 0);
    EXPECT_EQ(e.PitchWheel(), v);
  }
  // Full up does not read back as 1.0: 16384 does not fit in 14 bits and is held at 16383.
  IMidiEvent top{};
  top.MakePitchWheel(1.0, 0);
  EXPECT_EQ(top.PitchWheel(), 8191.0 / 8192.0);
}

TEST(SysExEvent, ClearAndHexText) {
  const uint8_t bytes[] = {0xF0, 0x7E, 0xF7};
  ISysExEvent e{5, 3, bytes};
  e.Clear();
  EXPECT_EQ(e.offset, 0);
  EXPECT_EQ(e.size, 0);
  EXPECT_EQ(e.data, nullptr);

  // Each byte takes two digits plus a space or the terminator, so three bytes need 9 characters.
  // With 8 the last byte is dropped whole, never cut to one digit, and with 2 there is room only
  // for the empty text.
  const struct {
    int capacity, count;
    const char* text;
  } cases[] = {{64, 3, "F0 7E F7"}, {9, 3, "F0 7E F7"}, {8, 3, "F0 7E"}, {6, 3, "F0 7E"},
               {5, 3, "F0"},        {2, 3, ""},         {64, 0, ""},     {64, 1, "F0"}};
  for (const auto& c : cases) {
    char out[64];
    std::string guard(64, '#');
    std::memcpy(out, guard.data(), 64);
    EXPECT_STREQ(FormatSysExHex(out, c.capacity, bytes, c.count), c.text) << c.capacity << " " << c.count;
    for (int i = c.capacity; i < 64; ++i) ASSERT_EQ(out[i], '#') << "written past the capacity " << c.capacity;
  }
  // The buffer starts non-empty to show that null data still writes an empty text, even with a
  // count of 3.
  char out[8] = "x";
  EXPECT_STREQ(FormatSysExHex(out, 8, nullptr, 3), "");
}

}  // namespace
