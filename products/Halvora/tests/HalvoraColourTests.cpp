// Colour-scheme files: their exact bytes, what loads and what is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "products/Halvora/tests/HalvoraRig.h"

using namespace halvora;

namespace {

// Owns one file on disk for the length of a test: the constructor makes it empty under a unique
// name and the destructor removes it, so a failed assertion leaves nothing behind either.
struct TempFile {
  char path[64] = "/tmp/halvora-colours-XXXXXX";
  // mkstemp fills in the six X's inside path itself, which is why path is a writable array. The
  // descriptor is closed at once, since the code under test opens the file by name.
  TempFile() { close(mkstemp(path)); }
  ~TempFile() { std::remove(path); }
  // The temporary stream is destroyed at the end of the statement, so the text is flushed before a
  // load opens the file.
  void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
  std::string Read() const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST(HalvoraColours, TheDefaultLoudnessPaletteSavesAsEightLines) {
  HalvoraRig rig;
  TempFile file;
  ASSERT_TRUE(rig.fx->SaveLoudnessMeterColours(file.path));
  EXPECT_EQ(file.Read(), "mcls\n01\n#FF382D\n#FF382D\n#B6C0C5\n#5F85A7\n#386B95\n#205079\n");
}

TEST(HalvoraColours, ReadoutFilesHoldEachRowsValueColourFirst) {
  HalvoraRig rig;
  // Set in the colour array, past the parameters, so the saved line must come from that array. The
  // alpha of 255 does not reach the file.
  rig.fx->colour[Halvora::ColourSlot(kFirstReadoutColour + 3 + 3)] = IArgbColour(255, 1, 2, 3);  // RVC24
  TempFile file;
  ASSERT_TRUE(rig.fx->SaveReadoutColours(file.path));
  const std::string text = file.Read();
  // Forty characters are the two header lines (5 + 3) and four colour lines of 8 each. Slot offset
  // 6 arrives as the fourth colour, not the seventh.
  EXPECT_EQ(text.substr(0, 40), "gcls\n01\n#141516\n#232323\n#1E1E1E\n#010203\n");
  HalvoraRig other;
  ASSERT_TRUE(other.fx->LoadReadoutColours(file.path));
  // The altered slot differs from the second instance's default, so equal slots prove a load and
  // not just equal defaults.
  for (int slot = 12; slot < kColourCount; ++slot) EXPECT_EQ(other.fx->colour[slot], rig.fx->colour[slot]) << slot;
}

struct LoadCase {
  const char* name;
  const char* text;
  bool loads;
};
// Test lists show a case by its name rather than by its bytes, which hold addresses.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
class HalvoraColourLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(HalvoraColourLoad, TakesEveryColourOrNone) {
  HalvoraRig rig;
  TempFile file;
  file.Write(GetParam().text);
  const IArgbColour before = rig.fx->colour[0];
  EXPECT_EQ(rig.fx->LoadLoudnessMeterColours(file.path), GetParam().loads);
  // Upper and lower case digits must give the same colour: 18, 52, 171.
  if (GetParam().loads) EXPECT_EQ(rig.fx->colour[0], IArgbColour(255, 0x12, 0x34, 0xab));
  else EXPECT_EQ(rig.fx->colour[0], before);
  for (const IArgbColour& c : rig.fx->colour) EXPECT_TRUE(c.R >= 0 && c.R <= 255 && c.G <= 255 && c.B <= 255);
}

// "ShortFileAndShortLine" starts with a valid colour and fails later, so it catches a loader that
// stores colours before the whole file has been read.
INSTANTIATE_TEST_SUITE_P(
    Files, HalvoraColourLoad,
    ::testing::Values(
        LoadCase{"LowerCaseDigits", "mcls\n01\n#1234ab\n#000000\n#000000\n#000000\n#000000\n#000000\n", true},
        LoadCase{"ShortFileAndShortLine", "mcls\r\n99\r\n#1234AB\r\n#0\r\n", false},
        LoadCase{"CrLfLines", "mcls\r\n02\r\n#1234AB\r\n#000000\r\n#000000\r\n#000000\r\n#000000\r\n#000000\r\n", true},
        LoadCase{"EmptyVersionLine", "mcls\n\n#1234AB\n#000000\n#000000\n#000000\n#000000\n#000000\n", true},
        LoadCase{"VersionNotANumber", "mcls\nv1\n#1234AB\n#000000\n#000000\n#000000\n#000000\n#000000\n", false},
        LoadCase{"ReadoutHeader", "gcls\n01\n#1234AB\n#000000\n#000000\n#000000\n#000000\n#000000\n", false},
        LoadCase{"SevenDigits", "mcls\n01\n#1FFFFFF\n#000000\n#000000\n#000000\n#000000\n#000000\n", false},
        LoadCase{"NoHashSign", "mcls\n01\nFF382D\n#000000\n#000000\n#000000\n#000000\n#000000\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HalvoraColours, TheResetsPushTheirGroupIntoTheParameters) {
  HalvoraRig rig;
  rig.Set(kFirstPKColour + 2, 0x010203);
  // Sent without a mouse button held: unlike the loudness match commands, the colour reset also
  // acts when it is not a click.
  rig.fx->ApplyParameterChange(kDefaultPeakMeterColours);
  EXPECT_EQ(rig.fx->ParameterAt(kFirstPKColour + 2)->value, 0x919898);
  EXPECT_EQ(rig.fx->colourValue[Halvora::ColourSlot(kFirstPKColour + 2)], 0x919898);
}

}  // namespace
