#pragma once
// The standalone program's device settings and their file "settings.ini" (sections audio and
// midi). The program keeps three records: the current one, the backup the Preferences dialog
// restores on Cancel, and the one the last stream start used.
#include <cstdint>
#include <string>

class PrivateProfile;

struct StandaloneSettings {
  // Texts read from the file are cut to this many characters.
  static constexpr size_t kMaxText = 99;

  uint16_t driver = 0;  // 1: the low-latency driver family (JACK), else the consumer one (ALSA or PulseAudio)
  std::string indev = "Default Device";
  std::string outdev = "Default Device";
  std::string sr = "44100";  // decimal texts, as the Preferences lists show them
  std::string iovs = "512";
  std::string sigvs = "32";
  uint16_t in1 = 1;  // 1-based; the second channel of a pair is always the first plus one
  uint16_t in2 = 2;
  uint16_t out1 = 1;
  uint16_t out2 = 2;
  uint16_t monoinput = 0;     // non-zero: every input slot of the product reads in1
  uint16_t channelCount = 0;  // worked out at each stream start; never stored
  std::string midiIndev = "off";
  std::string midiOutdev = "off";
  uint16_t inchan = 0;  // 0 all, 1..16 only that channel
  uint16_t outchan = 0;

  bool operator==(const StandaloneSettings&) const = default;
  // The fields the Preferences dialog edits: all but the channel count.
  bool SameChoices(const StandaloneSettings& other) const noexcept;
};

// The program's three records and the file they are stored in.
struct SettingsRecords {
  StandaloneSettings current;      // what every part of the shell reads and edits
  StandaloneSettings backup;       // the current record when the Preferences dialog opened
  StandaloneSettings lastStarted;  // the current record at the last successful stream start
  std::string path;                // of "settings.ini"
  bool Save() const;               // SaveSettings of the current record
};

StandaloneSettings& InitDefaultSettings(StandaloneSettings& settings);

// Replaces each field whose key the file holds, then corrects what the shell could not run
// with (ValidateSettings). False, with the record unchanged, when the file cannot be read.
bool ReadSettings(const std::string& path, StandaloneSettings& settings);
void ReadSettingsFrom(const PrivateProfile& file, StandaloneSettings& settings);
// Writes the 15 keys into the file, keeping its other lines; false when the system refuses.
bool SaveSettings(const std::string& path, const StandaloneSettings& settings);

// Numbers the shell cannot run with fall back to sound values: channels 0 become 1 and the
// second channel of each pair follows the first; MIDI channels above 16 become "all"; a rate,
// buffer or sub-block text without a usable number gets its default.
void ValidateSettings(StandaloneSettings& settings);

// The leading decimal number of a text, 0 when it has none (the way the stream reads the texts).
unsigned SettingNumber(const std::string& text) noexcept;

// Limits of the numbers the stream accepts.
inline constexpr unsigned kMinSampleRate = 8000, kMaxSampleRate = 768000;
inline constexpr unsigned kMaxBufferFrames = 8192;
