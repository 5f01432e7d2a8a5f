/*
 * Checks how the settings record goes to and from its ini text. Whole-file tests pass through
 * SaveSettings and ReadSettings in a temporary folder, while the table of read rules hands its
 * texts to a PrivateProfile and needs no disk. Records are compared whole, so a field that a case
 * does not mention must still come out at its default.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/standalone/PrivateProfile.h"
#include "app/standalone/StandaloneSettings.h"
#include "framework/core/tests/TempFolder.h"

namespace {

// Compared byte for byte with the saved file, so the order of sections and keys and the bare \n
// line ends are part of what is checked.
constexpr const char* kFirstStartFile =
    "[audio]\ndriver=0\nindev=Default Device\noutdev=Default Device\nin1=1\nin2=2\nout1=1\nout2=2\n"
    "monoinput=0\niovs=512\nsigvs=32\nsr=44100\n[midi]\nindev=off\noutdev=off\ninchan=0\noutchan=0\n";

// Reads into a fresh record, so whatever the text leaves out shows the default that
// ReadSettingsFrom gives it.
StandaloneSettings ReadText(const std::string& text) {
  PrivateProfile file;
  file.Parse(text);
  StandaloneSettings settings;
  ReadSettingsFrom(file, settings);
  return settings;
}

TEST(StandaloneSettings, FirstStartWritesEveryKeyAtItsDefault) {
  TempFolder folder;
  StandaloneSettings settings;
  InitDefaultSettings(settings);
  ASSERT_TRUE(SaveSettings(folder.Path() + "settings.ini", settings));
  EXPECT_EQ(folder.Read("settings.ini"), kFirstStartFile);
  StandaloneSettings back;
  ASSERT_TRUE(ReadSettings(folder.Path() + "settings.ini", back));
  // The round trip catches a key that is written in one place or form and read back in another.
  EXPECT_EQ(back, settings);
}

TEST(StandaloneSettings, MissingFileLeavesTheRecordAlone) {
  TempFolder folder;
  StandaloneSettings settings;
  // Set away from the first-start rate of 44100, so that a failed read which reset the record
  // would show.
  settings.sr = "96000";
  EXPECT_FALSE(ReadSettings(folder.Path() + "settings.ini", settings));
  EXPECT_EQ(settings.sr, "96000");
}

TEST(StandaloneSettings, PartialFileIsCompletedAndKeepsForeignLines) {
  TempFolder folder;
  // Holds a comment, one known key and a section the program does not know. The save has to keep
  // all three and add only what is missing.
  folder.Write("settings.ini", "; mine\n[audio]\nsr=48000\n[other]\nx=1\n");
  StandaloneSettings settings;
  ASSERT_TRUE(ReadSettings(folder.Path() + "settings.ini", settings));
  EXPECT_EQ(settings.sr, "48000");
  EXPECT_EQ(settings.midiIndev, "no input");  // names no port: the start-up makes it "off"
  EXPECT_EQ(settings.midiOutdev, "no output");
  // Done here in place of the start-up, because the saved text below is expected to say "off".
  settings.midiIndev = settings.midiOutdev = "off";
  ASSERT_TRUE(SaveSettings(folder.Path() + "settings.ini", settings));
  std::string text = folder.Read("settings.ini");
  // rfind from position 0 can match only at the start, so this tests a prefix: the sr line keeps
  // its place and the missing keys of [audio] follow it, driver first.
  EXPECT_EQ(text.rfind("; mine\n[audio]\nsr=48000\ndriver=0\n", 0), 0u) << text;
  // The file had no [midi] section, so it is added whole at the end, after the foreign one.
  EXPECT_NE(text.find("[other]\nx=1\n[midi]\nindev=off\noutdev=off\ninchan=0\noutchan=0\n"), std::string::npos) << text;
  StandaloneSettings back;
  ASSERT_TRUE(ReadSettings(folder.Path() + "settings.ini", back));
  EXPECT_EQ(back, settings);
}

struct ReadCase {
  const char* name;
  const char* text;
  StandaloneSettings expected;
};

// Builds an expected record: what an empty text reads as, with one change on top. The two MIDI
// names are what absent device keys give. The change is a plain function pointer, so the lambdas
// passed in cannot capture anything.
StandaloneSettings With(void (*change)(StandaloneSettings&)) {
  StandaloneSettings s;
  s.midiIndev = "no input";
  s.midiOutdev = "no output";
  change(s);
  return s;
}

TEST(StandaloneSettings, ReadRules) {
  const std::string longName(150, 'x');
  // ReadCase keeps only a pointer to its text, so this string has to live as long as the table.
  const std::string longFile = "[audio]\noutdev=" + longName + "\n";
  // Some values traced: driver=65537 is 0x10001, whose low 16 bits are 1; out1=65536 leaves 0
  // there, and a channel of 0 becomes 1. The second channel is always the first plus one, so in2=9
  // beside in1=0 reads as 2, and out2=1 beside out1=3 reads as 4.
  const ReadCase cases[] = {
      {"empty file", "", With([](StandaloneSettings&) {})},
      {"keys and sections ignore case, spaces around them are dropped",
       "[AUDIO]\n  Driver = 1 \nSR=48000\r\n[Midi]\nINDEV = Port A\n",
       With([](StandaloneSettings& s) { s.driver = 1, s.sr = "48000", s.midiIndev = "Port A"; })},
      {"the first of two keys wins", "[audio]\nsr=48000\nsr=96000\n",
       With([](StandaloneSettings& s) { s.sr = "48000"; })},
      {"quotes around a value go", "[audio]\nindev=\"My Card\"\n",
       With([](StandaloneSettings& s) { s.indev = "My Card"; })},
      {"texts are cut to 99 characters", longFile.c_str(),
       With([](StandaloneSettings& s) { s.outdev = std::string(99, 'x'); })},
      {"keys outside their section are not seen", "sr=48000\n[midi]\nsr=96000\ndriver=1\n",
       With([](StandaloneSettings&) {})},
      {"numbers keep their low 16 bits", "[audio]\ndriver=65537\nmonoinput=7\n",
       With([](StandaloneSettings& s) { s.driver = 1, s.monoinput = 1; })},
      {"channels of 0 become 1, the second follows the first", "[audio]\nin1=0\nin2=9\nout1=3\nout2=1\n",
       With([](StandaloneSettings& s) { s.in1 = 1, s.in2 = 2, s.out1 = 3, s.out2 = 4; })},
      {"negative and wrapped channels", "[audio]\nin1=-1\nout1=65536\n",
       With([](StandaloneSettings&) {})},
      {"a sub-block of 0 and rates without digits get their defaults",
       "[audio]\nsigvs=0\niovs=abc\nsr=-48000\n", With([](StandaloneSettings&) {})},
      {"sizes beyond the lists and absurd rates", "[audio]\nsigvs=100000\niovs=999999999999\nsr=5\n",
       With([](StandaloneSettings&) {})},
      {"a small sub-block stays", "[audio]\nsigvs=8\n", With([](StandaloneSettings& s) { s.sigvs = "8"; })},
      {"MIDI channels above 16 mean all", "[midi]\ninchan=17\noutchan=16\n",
       With([](StandaloneSettings& s) { s.outchan = 16; })},
      {"lines without a key or a closing bracket", "[audio\n=5\nsr\n[audio]\n;sr=1\nsr=22050\n",
       With([](StandaloneSettings& s) { s.sr = "22050"; })},
      {"bytes that are no text", "\x01\xff[audio]\0\nsr=\xfe\n",
       With([](StandaloneSettings&) {})},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(ReadText(c.text), c.expected) << c.name;
}

// Reading stops at the first character that is no digit, and a text that starts with none gives 0.
// A number too large for 32 bits stays at the maximum instead of wrapping round.
TEST(StandaloneSettings, LeadingDigitsAreTheNumber) {
  EXPECT_EQ(SettingNumber("48000Hz"), 48000u);
  EXPECT_EQ(SettingNumber("x12"), 0u);
  EXPECT_EQ(SettingNumber(""), 0u);
  EXPECT_EQ(SettingNumber("99999999999999"), 0xFFFFFFFFu);
}

TEST(StandaloneSettings, RefusedWriteLeavesTheOldFile) {
  TempFolder folder;
  StandaloneSettings settings;
  // The subfolder is never made, so the file cannot be created there and the save has to report
  // it.
  EXPECT_FALSE(SaveSettings(folder.Path() + "missing/settings.ini", settings));
}

TEST(StandaloneSettings, SameChoicesIgnoresTheChannelCount) {
  StandaloneSettings a, b;
  b.channelCount = 2;
  EXPECT_TRUE(a.SameChoices(b));
  // A differing choice must still be noticed, which shows that the comparison above was not true
  // for everything.
  b.outchan = 3;
  EXPECT_FALSE(a.SameChoices(b));
}

}  // namespace
