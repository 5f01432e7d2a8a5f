#pragma once
// An INI file read and written with the private-profile rules the Windows builds relied on:
// sections in square brackets, "key=value" lines, section and key names compared without regard
// to case, the first of duplicate keys wins, whitespace around names and values is dropped and a
// matching pair of quotes around a value is removed. Lines that are neither are kept as they
// stand and otherwise ignored. Writing changes a key in place, or adds it at the end of its
// section (the section at the end of the file), and keeps every other line.
#include <string>
#include <string_view>
#include <vector>

class PrivateProfile {
 public:
  // Files longer than this are not read: no settings file of ours comes near it.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // False (and the profile empty) when the file is missing, unreadable or too long.
  bool Load(const std::string& path);
  void Parse(std::string_view text);
  // Writes to a temporary file beside the path and renames it over the path, so a failed write
  // leaves the old file; false then.
  bool Save(const std::string& path) const;
  std::string Text() const;

  // The value cut to maxLength characters, or the default (also cut) when the key is missing.
  std::string GetString(std::string_view section, std::string_view key, std::string_view fallback,
                        size_t maxLength) const;
  // The leading decimal number of the value (an optional sign, then digits; 0 when there are
  // none, saturated at the int range), or the default when the key is missing.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;
  void SetString(std::string_view section, std::string_view key, std::string_view value);

 private:
  struct Line {
    std::string text;     // the line as read or made
    std::string section;  // a section header's name, else empty
    std::string key;      // a value line's key, else empty
    std::string value;
    bool isSection = false;
  };
  const Line* Find(std::string_view section, std::string_view key) const;

  std::vector<Line> mLines;
};
