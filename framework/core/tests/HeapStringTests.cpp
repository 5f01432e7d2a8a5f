/*
 * Checks HeapString, a text with its terminator in growing storage, through setting, appending,
 * inserting, formatting and shortening. Size counts the terminator: it is the length plus one once
 * a text was set, and 0 in a string that never had one, where Get still gives an empty text. Two
 * tests use a string's own text as the source of a change. The last makes allocations fail and
 * expects the old text to stay whole.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/HeapString.h"

namespace {

struct AllocationLimit {
  explicit AllocationLimit(size_t limit) { HeapBuffer::SetAllocationLimit(limit); }
  // Lifts the limit at the end of the scope; left in place, it would keep strings in later tests
  // from growing.
  ~AllocationLimit() { HeapBuffer::SetAllocationLimit(0); }
};

TEST(HeapString, NeverSetEmptyAndNullTexts) {
  HeapString never;
  EXPECT_EQ(never.GetLength(), 0);
  EXPECT_EQ(never.Size(), 0);
  EXPECT_STREQ(never.Get(), "");
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    // Starts with a text to show that null replaces it with an empty one and is not ignored.
    HeapString s("abc");
    EXPECT_TRUE(s.Set(text));
    EXPECT_EQ(s.Size(), 1);
    EXPECT_STREQ(s.Get(), "");
  }
  // The cast selects the constructor that takes a HeapString pointer; a bare nullptr would fit the
  // one for plain text just as well.
  HeapString copy(static_cast<const HeapString*>(nullptr));
  EXPECT_STREQ(copy.Get(), "");
  HeapString original("tone");
  HeapString other(&original);
  EXPECT_STREQ(other.Get(), "tone");
}

// A maxLen of 0 or less means no limit here, so -3 keeps all six characters, while 3 keeps "abc"
// with a size of 4. The string starts out longer than each result, so a leftover end or an old
// size would show.
TEST(HeapString, SetCutsAndKeepsUsedAtLengthPlusOne) {
  struct Case {
    const char* text;
    int maxLen;
    const char* expected;
  } cases[] = {
      {"abcdef", 0, "abcdef"},
      {"abcdef", -3, "abcdef"},
      {"abcdef", 3, "abc"},
      {"ab", 10, "ab"},
  };
  for (const Case& c : cases) {
    HeapString s("a much longer text that was here before");
    EXPECT_TRUE(s.Set(c.text, c.maxLen));
    EXPECT_STREQ(s.Get(), c.expected);
    EXPECT_EQ(s.Size(), static_cast<int>(std::string(c.expected).size()) + 1);
  }
}

TEST(HeapString, SetFromPartOfItselfSurvivesGrowth) {
  const std::string text = std::string(200, 'x') + "TAIL";
  HeapString s(text.c_str());
  // Appending itself grows past the first allocation, so the source must be followed.
  EXPECT_TRUE(s.Append(s.Get()));
  EXPECT_EQ(std::string(s.Get()), text + text);
  // The source lies inside the text being replaced, so the copy overlaps its target. Of the 408
  // characters the last 208 move to the front, which with the terminator makes the size 209.
  EXPECT_TRUE(s.Set(s.Get() + 200));
  EXPECT_EQ(std::string(s.Get()), "TAIL" + text);
  EXPECT_EQ(s.Size(), 209);
}

// The tail is the number of characters from pos on that are kept behind the insertion; the rest is
// cut. In the first case "ab" + "xy" + the 3 characters "cde" gives "abxycde". With a null text, a
// length of 2 and a tail of 1, "bc" stays in the gap and the kept "b" follows it: "abcb". With no
// text and no tail, position 0 empties the string while position 2 leaves it whole.
TEST(HeapString, InsertAtCases) {
  struct Case {
    const char* start;
    int pos;
    const char* text;
    int len, tail;
    const char* expected;
    bool ok;
  } cases[] = {
      {"abcde", 2, "xy", 2, 3, "abxycde", true},
      {"abcde", 0, "", 0, 0, "", true},       // empties
      {"abcde", 2, "", 0, 0, "abcde", true},  // nothing
      {"abcde", 5, "fg", 2, 0, "abcdefg", true},
      {"abcde", 1, "Z", 1, 0, "aZ", true},        // the string ends behind the insertion
      {"abcde", 1, nullptr, 2, 1, "abcb", true},  // a null text keeps the bytes there
      {"abcde", -1, "x", 1, 0, "abcde", false},
      {"abcde", 1, "x", -1, 0, "abcde", false},
      {"abcde", 9, "x", 1, 0, "abcde", false},   // past the end would leave a gap
      {"abcde", 3, "x", 1, 50, "abcxde", true},  // only existing bytes are kept
  };
  for (const Case& c : cases) {
    HeapString s(c.start);
    EXPECT_EQ(s.InsertAt(c.pos, c.text, c.len, c.tail), c.ok) << c.start << " " << c.pos;
    EXPECT_STREQ(s.Get(), c.expected) << c.pos << " " << c.len << " " << c.tail;
  }
}

TEST(HeapString, AppendOfNothingKeepsText) {
  HeapString s("abc");
  // True means that nothing failed, not that something was added.
  EXPECT_TRUE(s.Append(""));
  EXPECT_TRUE(s.Append(nullptr));
  EXPECT_STREQ(s.Get(), "abc");
  // The limit counts the characters taken from the new text, not the length of the result: 3 + 2
  // gives 5.
  EXPECT_TRUE(s.Append("defgh", 2));
  EXPECT_STREQ(s.Get(), "abcde");
  HeapString fresh;
  EXPECT_TRUE(fresh.Append("x"));
  EXPECT_STREQ(fresh.Get(), "x");
}

// A maxLen of 0 or less gives an empty text here, the opposite of Set, where it means no limit.
// Swapping one call for the other has to take that into account.
TEST(HeapString, SetFormattedCutsToMaxLen) {
  struct Case {
    int maxLen;
    int value;
    const char* expected;
  } cases[] = {
      {4, 123456, "1234"}, {6, 123456, "123456"}, {10, 42, "42"}, {0, 5, ""}, {-3, 5, ""},
  };
  for (const Case& c : cases) {
    HeapString s("previous");
    EXPECT_STREQ(s.SetFormatted(c.maxLen, "%d", c.value), c.expected);
    EXPECT_EQ(s.GetLength(), static_cast<int>(std::string(c.expected).size()));
  }
  HeapString self("abc");
  // The arguments point into the string that is being written, so the result must be complete
  // before the old text is overwritten.
  EXPECT_STREQ(self.SetFormatted(300, "%s-%s", self.Get(), self.Get()), "abc-abc") << "formatting its own text";
  HeapString s;
  // A name from outside is data, never the format.
  EXPECT_STREQ(s.SetFormatted(255, "%s", "100%s %n"), "100%s %n");
}

// The cut is looked for at a blank from index maxLen - 4 down to minLen. For 12 that starts at 8
// and finds the blank at 4, which gives "Deep..."; a minLen of 5 rules that blank out, so the
// first 8 characters stay. With the dots the result has at most maxLen - 1 characters, here 11. A
// maxLen below 4 leaves the text as it is, even when it is longer than that.
TEST(HeapString, ShortenWithEllipsisCases) {
  struct Case {
    const char* text;
    int minLen, maxLen;
    const char* expected;
  } cases[] = {
      {"Deep Bass Boost Preset", 0, 12, "Deep..."},      // last blank at or before 8
      {"Deep Bass Boost Preset", 5, 12, "Deep Bas..."},  // none from 8 down to 5
      {"Deep Bass Boost Preset", 0, 14, "Deep Bass..."},
      {"AbcdefghijklmnOP", 0, 10, "Abcdef..."},  // no blank: maxLen - 4 characters
      {"short", 0, 10, "short"},                 // fits
      {"a b c d e f g", 0, 3, "a b c d e f g"},  // maxLen < 4
      {"ab cdefghijkl", -7, 8, "ab..."},
  };
  for (const Case& c : cases) {
    HeapString s(c.text);
    s.ShortenWithEllipsis(c.minLen, c.maxLen);
    EXPECT_STREQ(s.Get(), c.expected) << c.text << " " << c.minLen << " " << c.maxLen;
    EXPECT_EQ(s.Size(), static_cast<int>(std::string(c.expected).size()) + 1);
  }
}

TEST(HeapString, FailedGrowthLeavesTextUnchanged) {
  HeapString s("abc");
  std::string big(5000, 'q');
  AllocationLimit limit(1000);
  EXPECT_FALSE(s.Set(big.c_str()));
  EXPECT_FALSE(s.Append(big.c_str()));
  EXPECT_FALSE(s.InsertAt(1, big.c_str(), 5000, 2));
  // SetFormatted returns the text and not a success flag, so a failure shows only in the old text
  // coming back.
  EXPECT_STREQ(s.SetFormatted(4000, "%s", big.c_str()), "abc");
  EXPECT_STREQ(s.Get(), "abc");
  EXPECT_EQ(s.Size(), 4);
  // The length claimed goes far beyond the one character given, so the call has to fail before it
  // reads the source. Adding the position, the tail and the terminator to it in 32 bits would
  // overflow.
  EXPECT_FALSE(s.InsertAt(1, "x", INT_MAX - 1, 2)) << "sizes beyond int32 fail without overflow";
  EXPECT_STREQ(s.Get(), "abc");
}

}  // namespace
