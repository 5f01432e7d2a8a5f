/*
 * Checks that numbers in stored states and preset files look the same whatever decimal separator
 * the process locale uses. One table of texts and values is run first as the test starts and again
 * under a locale with a decimal comma. The last test then writes a state and a preset file before
 * switching to the comma locale, and reads and rewrites them after it. Where no such locale is
 * installed, the comma parts are skipped.
 */
#include "framework/core/StoredNumber.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/testing/CommaLocale.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"
#include "framework/core/tests/TempFolder.h"

namespace {

// The texts, then the numbers, as in the C locale's "%f" and strtod.
void ExpectCLocaleForms() {
  // Zero is written without a sign. Both -0.0 and -0.0000004, which rounds to zero, must give
  // 0.000000, where printf would put a minus in front.
  struct Case {
    double value;
    const char* text;
  } written[] = {{0.5, "0.500000"},  {-12.0, "-12.000000"},          {1.23456789, "1.234568"}, {-0.0000004, "0.000000"},
                 {-0.0, "0.000000"}, {1e12, "1000000000000.000000"}, {HUGE_VAL, "inf"},        {-HUGE_VAL, "-inf"}};
  for (const Case& c : written) EXPECT_EQ(FormatStoredNumber(c.value), c.text) << c.value;

  // Reading takes the longest number at the front and ignores what follows, so 7.5abc gives 7.5.
  // Numbers out of range still count as read: 1e400 becomes infinity and 1e-400 becomes 0.
  struct Read {
    const char* text;
    bool ok;
    double value;
  } read[] = {{"0.500000", true, 0.5},   {"  \t-2.25", true, -2.25}, {"+1e3", true, 1000.0},      {"7.5abc", true, 7.5},
              {"-inf", true, -HUGE_VAL}, {"1e400", true, HUGE_VAL},  {"-1e400", true, -HUGE_VAL}, {"1e-400", true, 0.0},
              {"0,5", true, 0.0},  // the comma ends the number, as in the C locale
              {"", false, 9.0},          {"x", false, 9.0},          {"+-1", false, 9.0},         {"--1", false, 9.0}};
  for (const Read& c : read) {
    // A text without a number must leave the target alone; the 9.0 makes that visible.
    double value = 9.0;
    EXPECT_EQ(ParseStoredNumber(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  double untouched = 9.0;
  EXPECT_FALSE(ParseStoredNumber(nullptr, &untouched));
  EXPECT_EQ(untouched, 9.0);
}

TEST(StoredNumber, WritesAndReadsTheCLocaleForms) { ExpectCLocaleForms(); }

TEST(StoredNumber, WritesAndReadsTheSameUnderACommaLocale) {
  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma (scripts/setup makes de_DE.UTF-8)";
  char probe[16];
  // Proves that the locale really affects printf. Without this the table would pass under a plain
  // decimal point and show nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  ASSERT_STREQ(probe, "0,5");
  ExpectCLocaleForms();
}

// The XML state and the preset files of a plug-in saved in one locale read back in the other.
TEST(StoredNumber, StateAndPresetFilesDoNotFollowTheHostsLocale) {
  StateTestPlugin writer(true);
  writer.SetValues({-3.5, 2, 1, 1.25});
  IStateBuffer saved;
  ASSERT_TRUE(writer.SaveChunk(&saved));
  TempFolder folder;
  ASSERT_TRUE(
      writer.SavePresetXmlFile("Quenfield", "Morvane", "1.3.1", folder.Path().c_str(), "p", ".tps", "P", false));
  ASSERT_NE(BytesOf(saved).find("val=\"-3.500000\""), std::string::npos);

  // Must come after the first save, or both sides would be written under the same locale.
  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma (scripts/setup makes de_DE.UTF-8)";
  StateTestPlugin reader(true);
  ASSERT_EQ(reader.LoadChunk(saved), saved.Size());
  EXPECT_EQ(reader.Values(), writer.Values());
  IStateBuffer again;
  ASSERT_TRUE(reader.SaveChunk(&again));
  // Equal bytes show that writing under the comma keeps the point too, and that reading lost
  // nothing.
  EXPECT_EQ(BytesOf(again), BytesOf(saved));

  StateTestPlugin fromFile(true);
  ASSERT_TRUE(
      fromFile.LoadPresetXmlFile("Quenfield", "Morvane", "1.3.1", folder.Path().c_str(), "p", ".tps", nullptr, false));
  EXPECT_EQ(fromFile.Values(), writer.Values());
  ASSERT_TRUE(
      fromFile.SavePresetXmlFile("Quenfield", "Morvane", "1.3.1", folder.Path().c_str(), "q", ".tps", "P", false));
  EXPECT_EQ(folder.Read("q.tps"), folder.Read("p.tps"));
}

}  // namespace
