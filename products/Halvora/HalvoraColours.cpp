// Colour schemes: the meter colour file ("mcls") and the readout colour file ("gcls").
#include <cstdio>
#include <cstring>

#include "products/Halvora/Halvora.h"

using namespace halvora;

namespace {

// Where each scheme starts in the shared colour array: 0 to 5 loudness, 6 to 11 peak, 12 to 38 the
// 27 readout colours (three single ones, then six rows of four).
constexpr int kLoudnessSlots = 0, kPeakSlots = 6, kReadoutSlots = 12;

// The file order of the readout colours: RVC11..13, then per row the value colour first.
int ReadoutFileSlot(int line) noexcept {
  if (line < 3) return kReadoutSlots + line;
  const int row = (line - 3) / 4, member = (line - 3) % 4;  // member 0 is RVCn4
  return kReadoutSlots + 3 + row * 4 + (member == 0 ? 3 : member - 1);
}

IArgbColour Hex(unsigned rgb) { return IArgbColour(255, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

void WriteColourLine(std::FILE* f, const IArgbColour& c) {
  std::fprintf(f, "#%02X%02X%02X\n", c.R & 255, c.G & 255, c.B & 255);
}

// Exactly "#" and six hexadecimal digits, then nothing but the line end.
bool ReadColourLine(std::FILE* f, IArgbColour* out) {
  char line[2048];
  if (!std::fgets(line, sizeof line, f)) return false;
  unsigned rgb = 0;
  int digits = 0;
  // Starts behind the first character, which is tested after the loop; a bare line end leaves no
  // digits and fails there.
  for (const char* c = line + 1; *c && *c != '\n' && *c != '\r'; ++c, ++digits) {
    const char ch = *c;
    const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    // A seventh digit is refused before it is shifted in, so rgb stays within 24 bits. A trailing
    // blank is refused as well.
    if (d < 0 || digits >= 6) return false;
    rgb = rgb * 16 + unsigned(d);
  }
  if (line[0] != '#' || digits != 6) return false;
  *out = Hex(rgb);
  return true;
}

// slot turns the number of a file line into an index of colours, which lets one routine write
// schemes with different starts and orders. A null or empty path counts as failure.
bool Save(const char* path, const char* header, const IArgbColour* colours, int count, int (*slot)(int)) {
  std::FILE* f = path && *path ? std::fopen(path, "wb") : nullptr;
  if (!f) return false;
  std::fprintf(f, "%s\n%02d\n", header, 1);
  for (int i = 0; i < count; ++i) WriteColourLine(f, colours[slot(i)]);
  // Closing flushes what is still buffered, so a write that fails at this point is reported too.
  return std::fclose(f) == 0;
}

// Every colour line is read before any colour changes, so a damaged file changes nothing.
bool Load(const char* path, const char* header, IArgbColour* colours, int count, int (*slot)(int)) {
  std::FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
  if (!f) return false;
  char line[2048];
  // Compares just the four characters of the header, then reads the second line into the same
  // buffer.
  bool ok = std::fgets(line, sizeof line, f) && std::strncmp(line, header, 4) == 0 && std::fgets(line, sizeof line, f);
  if (ok) {
    const char* c = line;
    while (*c == ' ') ++c;
    // The second line has to start with a digit, after any blanks, or be empty. Its number is not
    // compared with anything: "01" and "7" both pass, "v1" fails.
    ok = (*c >= '0' && *c <= '9') || *c == '\n' || *c == '\r' || *c == 0;
  }
  // Sized for the largest scheme, the 27 readout colours; a longer scheme needs a larger array
  // here.
  IArgbColour read[27];
  for (int i = 0; ok && i < count; ++i) ok = ReadColourLine(f, &read[i]);
  std::fclose(f);
  if (!ok) return false;
  for (int i = 0; i < count; ++i) colours[slot(i)] = read[i];
  return true;
}

int LoudnessSlot(int i) { return kLoudnessSlots + i; }
int PeakSlot(int i) { return kPeakSlots + i; }

}  // namespace

// Loudness and peak schemes share header and length, so a file saved from one loads into the
// other.
bool Halvora::SaveLoudnessMeterColours(const char* path) const { return Save(path, "mcls", colour, 6, LoudnessSlot); }
bool Halvora::SavePeakMeterColours(const char* path) const { return Save(path, "mcls", colour, 6, PeakSlot); }
bool Halvora::SaveReadoutColours(const char* path) const { return Save(path, "gcls", colour, 27, ReadoutFileSlot); }
bool Halvora::LoadLoudnessMeterColours(const char* path) { return Load(path, "mcls", colour, 6, LoudnessSlot); }
bool Halvora::LoadPeakMeterColours(const char* path) { return Load(path, "mcls", colour, 6, PeakSlot); }
bool Halvora::LoadReadoutColours(const char* path) { return Load(path, "gcls", colour, 27, ReadoutFileSlot); }

void Halvora::SetDefaultLoudnessMeterColours() noexcept {
  static constexpr unsigned kDefaults[6] = {0xFF382D, 0xFF382D, 0xB6C0C5, 0x5F85A7, 0x386B95, 0x205079};
  for (int i = 0; i < 6; ++i) colour[kLoudnessSlots + i] = Hex(kDefaults[i]);
}

void Halvora::SetDefaultPeakMeterColours() noexcept {
  static constexpr unsigned kDefaults[6] = {0xFF382D, 0xFF382D, 0x919898, 0x808689, 0x505358, 0x2B2C30};
  for (int i = 0; i < 6; ++i) colour[kPeakSlots + i] = Hex(kDefaults[i]);
}

// Besides the 27 slots this resets the two graph alert colours, which are not part of the readout
// file. The controls learn of the slots through PushReadoutColours afterwards.
void Halvora::SetDefaultReadoutColours() noexcept {
  colour[kReadoutSlots + 0] = Hex(0x141516);
  colour[kReadoutSlots + 1] = Hex(0x232323);
  colour[kReadoutSlots + 2] = Hex(0x1E1E1E);
  // In slot order, so the value colour comes last here although the file puts it first.
  static constexpr unsigned kRow[4] = {0x434343, 0xA7A8AC, 0x1E1E1E, 0xD7D7D7};
  for (int row = 0; row < 6; ++row)
    for (int m = 0; m < 4; ++m) colour[kReadoutSlots + 3 + row * 4 + m] = Hex(kRow[m]);
  graphAlertColour1 = Hex(0x2323DE);
  graphAlertColour2 = Hex(0xDE2323);
}
