/*
 * Keeps an INI file in memory as a list of lines, each with its raw text beside the section, key
 * and value parsed from it. Load reads the file and gives it to Parse, the getters search the
 * parsed parts through Find, and SetString edits or inserts a line. Text joins the raw texts,
 * which is how comments and unknown lines survive a rewrite. Changes stay in memory until Save.
 */
#include "app/standalone/PrivateProfile.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

std::string_view Trim(std::string_view text) {
  const char* spaces = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(spaces);
  return text.substr(first, last - first + 1);
}

// Folds only A to Z, so the result does not depend on the locale; other bytes, such as those of
// accented letters, must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

std::string_view Unquote(std::string_view value) {
  // The length check keeps a lone quote from counting as its own pair. Only one pair is taken off.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

bool PrivateProfile::Load(const std::string& path) {
  mLines.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  char chunk[4096];
  // A short last read counts as failed but still delivers bytes, so gcount decides: 5000 bytes
  // arrive as 4096 and then 904.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, size_t(in.gcount()));
    if (text.size() > kMaxFileBytes) return false;
  }
  if (in.bad()) return false;
  // Parsing waits for the whole text, so a read that fails part way leaves no lines behind.
  Parse(text);
  return true;
}

void PrivateProfile::Parse(std::string_view text) {
  mLines.clear();
  std::string section;
  while (!text.empty()) {
    // Without a newline end is npos and substr takes the rest, so an unfinished last line still
    // counts. The carriage return is dropped from the kept text as well, so a file with CRLF
    // endings is written back with plain newlines.
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    Line line;
    line.text = std::string(raw);
    std::string_view body = Trim(raw);
    if (!body.empty() && body.front() == '[') {
      size_t close = body.find(']');
      // A bracket that is never closed is kept as plain text, and the keys below it stay in the
      // section before it.
      if (close != std::string_view::npos) {
        section = std::string(Trim(body.substr(1, close - 1)));
        line.isSection = true;
        line.section = section;
      }
    } else if (!body.empty() && body.front() != ';') {
      size_t eq = body.find('=');
      // The first equals sign divides, so a=b=c has the value b=c. A line starting with one has no
      // key and is only kept as text.
      if (eq != std::string_view::npos && eq > 0) {
        line.section = section;
        line.key = std::string(Trim(body.substr(0, eq)));
        line.value = std::string(Unquote(Trim(body.substr(eq + 1))));
      }
    }
    mLines.push_back(std::move(line));
  }
}

std::string PrivateProfile::Text() const {
  std::string text;
  for (const Line& line : mLines) text += line.text + "\n";
  return text;
}

bool PrivateProfile::Save(const std::string& path) const {
  std::string temporary = path + ".new";
  std::string text = Text();
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // The call stands before "&& written" so that it runs even after a failed write; the same order
  // makes sure the file is closed.
  written = (std::fflush(file) == 0) && written;
  written = (std::fclose(file) == 0) && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

const PrivateProfile::Line* PrivateProfile::Find(std::string_view section, std::string_view key) const {
  for (const Line& line : mLines)
    if (!line.isSection && !line.key.empty() && SameName(line.section, section) && SameName(line.key, key))
      return &line;
  return nullptr;
}

std::string PrivateProfile::GetString(std::string_view section, std::string_view key, std::string_view fallback,
                                      size_t maxLength) const {
  const Line* line = Find(section, key);
  std::string_view value = line ? std::string_view(line->value) : fallback;
  return std::string(value.substr(0, maxLength));
}

int PrivateProfile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const Line* line = Find(section, key);
  if (!line) return fallback;
  std::string_view value = line->value;
  bool negative = false;
  size_t i = 0;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    number = number * 10 + (value[i] - '0');
    // Checked after each digit, so the sum cannot overflow long long. A longer number stops at
    // INT_MAX, or at -INT_MAX with a minus sign.
    if (number > INT_MAX) {
      number = INT_MAX;
      break;
    }
  }
  return int(negative ? -number : number);
}

void PrivateProfile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  Line made;
  made.section = std::string(section);
  made.key = std::string(key);
  made.value = std::string(value);
  made.text = made.key + "=" + made.value;
  // Change the first value line of the key in place.
  for (Line& line : mLines)
    if (!line.isSection && !line.key.empty() && SameName(line.section, section) && SameName(line.key, key)) {
      // The file's spelling of the names is kept, but the line is rebuilt: setting rate to 7 turns
      // Rate = "5" into Rate=7.
      made.section = line.section;
      made.key = line.key;
      made.text = made.key + "=" + made.value;
      line = std::move(made);
      return;
    }
  // Otherwise after the last value line of the first section of that name.
  size_t header = mLines.size();
  for (size_t i = 0; i < mLines.size(); ++i)
    if (mLines[i].isSection && SameName(mLines[i].section, section)) {
      header = i;
      break;
    }
  if (header == mLines.size()) {
    Line heading;
    heading.isSection = true;
    heading.section = std::string(section);
    heading.text = "[" + heading.section + "]";
    mLines.push_back(std::move(heading));
    mLines.push_back(std::move(made));
    return;
  }
  made.section = mLines[header].section;
  // Blank lines and comments that close the section stay behind the new key: with the header at 0,
  // a key at 1, a blank at 2 and the next header at 3, it goes in at 2. A section without keys
  // gets it right below the header.
  size_t at = header + 1;
  for (size_t i = header + 1; i < mLines.size() && !mLines[i].isSection; ++i)
    if (!mLines[i].key.empty()) at = i + 1;
  mLines.insert(mLines.begin() + long(at), std::move(made));
}
