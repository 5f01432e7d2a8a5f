// Base64, packed versions, log stamps, extensions, characters and bytes, the interval timer.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/Base64.h"
#include "framework/core/HeapString.h"
#include "framework/core/IntervalTimer.h"
#include "framework/core/PackedVersion.h"
#include "framework/core/TextChars.h"
#include "framework/core/TimeStamp.h"

namespace {

// The buffer has one byte more than the encoded length, and the '#' fill shows whether the
// terminator lands exactly in that last place. Returning through c_str() ends the text at the
// first zero, so one written too early would shorten the result and fail the comparison.
std::string Encode(const std::string& bytes) {
  std::string out(Base64EncodedLength(static_cast<int>(bytes.size())) + 1, '#');
  EXPECT_TRUE(Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), out.data(),
                           static_cast<int>(out.size())));
  EXPECT_EQ(out.back(), '\0');
  return out.c_str();
}

TEST(Base64, EncodesAsRfc4648WithPadding) {
  // The test vectors of RFC 4648, and bytes that use the last two letters of the alphabet.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/"},
      {std::string("\0\0", 2), "AAA="},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Encode(bytes), text) << text;
}

// Four bytes encode to 8 characters, so 9 is the smallest capacity that works. A refusal for lack
// of room still leaves an empty text and touches nothing after it. A null source is accepted with
// a count of 0, but even an empty result needs one byte for its terminator.
TEST(Base64, EncoderStaysInsideItsOutput) {
  const uint8_t bytes[] = {'f', 'o', 'o', 'b'};
  char out[16];
  std::memset(out, '#', sizeof out);
  EXPECT_FALSE(Base64Encode(bytes, 4, out, 8));  // 8 characters and the terminator do not fit in 8
  EXPECT_EQ(out[0], '\0');
  for (int i = 1; i < 16; ++i) EXPECT_EQ(out[i], '#');
  EXPECT_TRUE(Base64Encode(bytes, 4, out, 9));
  EXPECT_STREQ(out, "Zm9vYg==");
  EXPECT_FALSE(Base64Encode(bytes, -1, out, 16));
  EXPECT_FALSE(Base64Encode(nullptr, 3, out, 16));
  EXPECT_FALSE(Base64Encode(bytes, 0, out, 0));
  EXPECT_TRUE(Base64Encode(nullptr, 0, out, 1));
  EXPECT_STREQ(out, "");
}

TEST(Base64, DecodesUpToTheFirstOtherCharacterWithinTheCapacity) {
  const struct {
    const char* text;
    int capacity;
    std::string bytes;
  } cases[] = {
      {"Zm9vYmFy", 16, "foobar"},
      {"Zm9vYg==", 16, "foob"},
      {"Zm9vYmE=", 16, "fooba"},
      {"Zm9v", 2, "fo"},  // the rest is read and dropped
      {"Zm9v\r\nYmFy", 16, "foo"},
      {"Zm9v*YmFy", 16, "foo"},
      {"", 16, ""},
      {"Z", 16, ""},  // six bits make no byte
      {"+/+/", 16, "\xfb\xff\xbf"},
      {"Zm9v", 0, ""},
  };
  for (const auto& c : cases) {
    // One byte larger than the biggest capacity in the table. The fill has to survive from the
    // returned count on, so a write past the decoded bytes is caught, also with capacities 2 and
    // 0.
    uint8_t out[17];
    std::memset(out, 0xAA, sizeof out);
    const int n = Base64Decode(c.text, out, c.capacity);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), c.bytes) << c.text;
    for (int i = n; i < 17; ++i) ASSERT_EQ(out[i], 0xAA) << c.text;
  }
  EXPECT_EQ(Base64Decode(nullptr, nullptr, 4), 0);
}

// The revision is the low byte, the minor number the byte above it, and the major number the rest.
// The decimal form is major * 1000000 + minor * 1000 + revision, so 0x010301 gives 1003001. The
// largest packed value gives 32767255255, which is why the result needs 64 bits.
TEST(PackedVersion, SplitDecimalAndText) {
  const struct {
    int32_t packed;
    int major, minor, revision;
    int64_t decimal;
    const char* text;
  } cases[] = {
      {0x010301, 1, 3, 1, 1003001, "v1.3.1"},
      {0x010A00, 1, 10, 0, 1010000, "v1.10.0"},
      {0x020000, 2, 0, 0, 2000000, "v2.0.0"},
      {0x0100FF, 1, 0, 255, 1000255, "v1.0.255"},
      {0x010100, 1, 1, 0, 1001000, "v1.1.0"},
      {0x7FFFFFFF, 0x7FFF, 255, 255, 32767255255, "v32767.255.255"},
      {0, 0, 0, 0, 0, "v0.0.0"},
  };
  for (const auto& c : cases) {
    int major = -1, minor = -1, revision = -1;
    SplitVersion(c.packed, &major, &minor, &revision);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    EXPECT_EQ(revision, c.revision);
    EXPECT_EQ(VersionAsDecimal(c.packed), c.decimal) << c.text;
    char text[32];
    EXPECT_STREQ(FormatVersionText(c.packed, text, sizeof text), c.text);
  }
  // Numbers of different versions differ, and keep their order.
  EXPECT_LT(VersionAsDecimal(0x010A00), VersionAsDecimal(0x020000));
  // A revision ends at 255 and a minor step is worth 1000, so 1.0.255 as 1000255 stays below 1.1.0
  // as 1001000.
  EXPECT_LT(VersionAsDecimal(0x0100FF), VersionAsDecimal(0x010100));
  SplitVersion(0x010301, nullptr, nullptr, nullptr);
  // Room for three characters and the terminator: the text is cut and still ended.
  char small[4];
  EXPECT_STREQ(FormatVersionText(0x010301, small, sizeof small), "v1.");
}

// In a full stamp the part inside the brackets is 11 characters long, such as "Dec19 07:12". A
// one-digit day keeps its padding space, which gives "Jan 5". When the date is only "Dec", the two
// missing characters go to the time, so it runs on to "07:12:5".
TEST(LogStamp, MonthAndDayJoinedThenHoursAndMinutes) {
  const struct {
    const char *date, *time, *stamp;
  } cases[] = {
      {"Dec 19 2026", "07:12:58", "[Dec19 07:12]"},
      {"Jan  5 2024", "23:59:01", "[Jan 5 23:59]"},
      {"Dec", "07:12:58", "[Dec 07:12:5]"},
      {"", "", "[ ]"},
  };
  for (const auto& c : cases) {
    HeapString out("old");
    FormatTimestamp(c.date, c.time, &out);
    EXPECT_STREQ(out.Get(), c.stamp) << c.date;
  }
  EXPECT_STREQ(AppendTimestamp("Dec 19 2026", "07:12:58", "started"), "started [Dec19 07:12]");
  // The separating space is added even when there is no text in front.
  EXPECT_STREQ(AppendTimestamp("Dec 19 2026", "07:12:58", ""), " [Dec19 07:12]");
}

// Only a dot after the last separator of either kind starts an extension, so the dot in a folder
// name stays. With two dots the last one counts, and a name that is nothing but an extension
// becomes empty.
TEST(HeapString, RemoveExtensionOfTheLastComponentOnly) {
  const struct {
    const char *path, *after;
    bool removed;
  } cases[] = {
      {"C:\\Presets\\Warm.fxp", "C:\\Presets\\Warm", true},
      {"/presets/warm.tar.fxp", "/presets/warm.tar", true},
      {"/pre.sets/warm", "/pre.sets/warm", false},
      {"C:\\pre.sets\\warm", "C:\\pre.sets\\warm", false},
      {"warm", "warm", false},
      {".fxp", "", true},
      {"", "", false},
  };
  for (const auto& c : cases) {
    HeapString s(c.path);
    EXPECT_EQ(s.RemoveExtension(), c.removed) << c.path;
    EXPECT_STREQ(s.Get(), c.after);
  }
}

TEST(HeapString, FilePartAfterEitherSeparator) {
  const struct {
    const char *path, *file;
  } cases[] = {
      {"C:\\Refs\\mix.ref", "mix.ref"}, {"/home/u/refs/mix.ref", "mix.ref"}, {"C:\\a/b\\c.ref", "c.ref"},
      {"mix.ref", "mix.ref"},            {"/refs/", ""},                    {"", ""},
  };
  // The temporary string lives until the comparison is done; the returned pointer would not be
  // valid beyond it.
  for (const auto& c : cases) EXPECT_STREQ(HeapString(c.path).FilePart(), c.file) << c.path;
  // A pointer into the string's own text.
  const HeapString s("/a/b.ref");
  EXPECT_EQ(s.FilePart(), s.Get() + 3);
}

TEST(TextChars, SpacesAndByteSwap) {
  // Runs through all 256 byte values, negative ones included. Vertical tab and form feed, 11 and
  // 12, are not spaces here, unlike in isspace.
  for (int c = -128; c < 128; ++c)
    EXPECT_EQ(IsSpaceChar(static_cast<char>(c)), c == 9 || c == 10 || c == 13 || c == 32) << c;
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  EXPECT_EQ(SwapBytes32(0xFF000001u), 0x010000FFu);
}

TEST(IntervalTimer, ElapsesOnlyPastTheInterval) {
  IntervalTimer timer;
  // A new timer must not see an hour as passed, so it has to count from about its creation and not
  // from a zero time.
  EXPECT_FALSE(timer.Elapsed(3600.0));
  EXPECT_TRUE(timer.Elapsed(-1.0));  // any time at all is past a negative interval
  EXPECT_FALSE(timer.Elapsed(3600.0));
}

}  // namespace
