/*
 * Moves the standalone program's settings between "settings.ini" and a StandaloneSettings record,
 * and corrects what was read. ReadSettings loads the file and hands it to ReadSettingsFrom, which
 * fills the record key by key and runs ValidateSettings last, so a record read here is already
 * corrected. SaveSettings goes the other way and writes the record as it stands, without
 * validating it.
 */
#include "app/standalone/StandaloneSettings.h"

#include "app/standalone/PrivateProfile.h"

namespace {

constexpr const char* kAudio = "audio";
constexpr const char* kMidi = "midi";

// Values outside 16 bits wrap instead of clamping: 65537 becomes 1, and 65536 becomes 0, which
// ValidateSettings then replaces for in1 and out1.
uint16_t ReadNumber(const PrivateProfile& file, const char* section, const char* key, int fallback) {
  return uint16_t(unsigned(file.GetInt(section, key, fallback)));  // the low 16 bits, as the record holds them
}

std::string ReadText(const PrivateProfile& file, const char* section, const char* key, const char* fallback) {
  return file.GetString(section, key, fallback, StandaloneSettings::kMaxText);
}

bool InRange(const std::string& text, unsigned low, unsigned high) {
  unsigned value = SettingNumber(text);
  return value >= low && value <= high;
}

}  // namespace

bool StandaloneSettings::SameChoices(const StandaloneSettings& other) const noexcept {
  // Working on copies with the count zeroed lets the defaulted == compare the rest, so a field
  // added to the record is covered without a change here.
  StandaloneSettings a = *this, b = other;
  a.channelCount = b.channelCount = 0;
  return a == b;
}

StandaloneSettings& InitDefaultSettings(StandaloneSettings& settings) {
  settings = StandaloneSettings();
  return settings;
}

unsigned SettingNumber(const std::string& text) noexcept {
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + unsigned(c - '0');
    // Stops before the sum can overflow. "4294967296" gives 0xFFFFFFFF, which lies above the
    // limits InRange is given, so the text falls back to its default.
    if (value > 0xFFFFFFFFul) return 0xFFFFFFFFu;
  }
  return unsigned(value);
}

void ValidateSettings(StandaloneSettings& s) {
  // 0xFFFF is refused along with 0 because the second channel, first plus one, would wrap to 0.
  // With in1=5 the pair is 5 and 6, whatever in2 the file held.
  if (s.in1 == 0 || s.in1 == 0xFFFF) s.in1 = 1;
  if (s.out1 == 0 || s.out1 == 0xFFFF) s.out1 = 1;
  s.in2 = uint16_t(s.in1 + 1);
  s.out2 = uint16_t(s.out1 + 1);
  s.monoinput = s.monoinput ? 1 : 0;
  if (s.inchan > 16) s.inchan = 0;
  if (s.outchan > 16) s.outchan = 0;
  if (!InRange(s.sr, kMinSampleRate, kMaxSampleRate)) s.sr = "44100";
  if (!InRange(s.iovs, 1, kMaxBufferFrames)) s.iovs = "512";
  if (!InRange(s.sigvs, 1, kMaxBufferFrames)) s.sigvs = "32";
}

bool ReadSettings(const std::string& path, StandaloneSettings& settings) {
  PrivateProfile file;
  if (!file.Load(path)) return false;
  ReadSettingsFrom(file, settings);
  return true;
}

// A missing key sets its field to the fallback given here, not to what the record held before;
// channelCount is left as it was.
void ReadSettingsFrom(const PrivateProfile& file, StandaloneSettings& s) {
  s.driver = ReadNumber(file, kAudio, "driver", 0);
  s.indev = ReadText(file, kAudio, "indev", "Default Device");
  s.outdev = ReadText(file, kAudio, "outdev", "Default Device");
  s.in1 = ReadNumber(file, kAudio, "in1", 1);
  s.in2 = ReadNumber(file, kAudio, "in2", 2);
  s.out1 = ReadNumber(file, kAudio, "out1", 1);
  s.out2 = ReadNumber(file, kAudio, "out2", 2);
  s.monoinput = ReadNumber(file, kAudio, "monoinput", 0);
  s.iovs = ReadText(file, kAudio, "iovs", "512");
  s.sigvs = ReadText(file, kAudio, "sigvs", "32");
  s.sr = ReadText(file, kAudio, "sr", "44100");
  // A missing port name names no port, so the start-up turns it into "off" and rewrites the file.
  s.midiIndev = ReadText(file, kMidi, "indev", "no input");
  s.midiOutdev = ReadText(file, kMidi, "outdev", "no output");
  s.inchan = ReadNumber(file, kMidi, "inchan", 0);
  s.outchan = ReadNumber(file, kMidi, "outchan", 0);
  ValidateSettings(s);
}

bool SaveSettings(const std::string& path, const StandaloneSettings& s) {
  PrivateProfile file;
  file.Load(path);  // a missing file starts empty
  auto number = [](unsigned value) { return std::to_string(value); };
  // In a file that starts empty, the order of these calls is the order of the keys, which the
  // first-start test compares as exact text.
  file.SetString(kAudio, "driver", number(s.driver));
  file.SetString(kAudio, "indev", s.indev);
  file.SetString(kAudio, "outdev", s.outdev);
  file.SetString(kAudio, "in1", number(s.in1));
  file.SetString(kAudio, "in2", number(s.in2));
  file.SetString(kAudio, "out1", number(s.out1));
  file.SetString(kAudio, "out2", number(s.out2));
  file.SetString(kAudio, "monoinput", number(s.monoinput));
  file.SetString(kAudio, "iovs", s.iovs);
  file.SetString(kAudio, "sigvs", s.sigvs);
  file.SetString(kAudio, "sr", s.sr);
  file.SetString(kMidi, "indev", s.midiIndev);
  file.SetString(kMidi, "outdev", s.midiOutdev);
  file.SetString(kMidi, "inchan", number(s.inchan));
  file.SetString(kMidi, "outchan", number(s.outchan));
  return file.Save(path);
}

bool SettingsRecords::Save() const { return SaveSettings(path, current); }
