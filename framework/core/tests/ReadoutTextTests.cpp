// The read-outs' numbers to a tenth, against what printf writes of them, in both sign forms, and
// cut to the buffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/core/ReadoutText.h"

namespace {

std::string Tenths(double value, TenthsSign sign, size_t size = 32) {
  char text[32] = "unwritten";
  WriteTenths(text, size, value, sign);
  return text;
}

// Values away from a half tenth, where the two round alike (a half rounds away from zero here;
// printf rounds the binary value, which lies a little to either side).
TEST(ReadoutText, TenthsAsPrintfWritesThem) {
  for (double v : {0.04, 3.04, 23.0, 59.96, 144.0, 0.96, 1234.56, 9.95001, 100.0}) {
    for (double value : {v, -v}) {
      char expected[32];
      std::snprintf(expected, sizeof expected, value > 0 ? "+%.1f" : "%.1f", value);
      EXPECT_EQ(Tenths(value, TenthsSign::kPlusAndMinus), expected) << value;
      // Without the plus; a value that rounds to zero has no sign.
      std::snprintf(expected, sizeof expected, "%.1f", value);
      const std::string minusOnly = std::string(expected) == "-0.0" ? "0.0" : expected;
      EXPECT_EQ(Tenths(value, TenthsSign::kMinusOnly), minusOnly) << value;
    }
  }
  EXPECT_EQ(Tenths(0.0, TenthsSign::kPlusAndMinus), "0.0");
  EXPECT_EQ(Tenths(-0.0, TenthsSign::kMinusOnly), "0.0");
  EXPECT_EQ(Tenths(1e300, TenthsSign::kMinusOnly), "1000000000.0");
}

TEST(ReadoutText, TextsAreCutToTheirBuffer) {
  EXPECT_EQ(Tenths(-23.4, TenthsSign::kMinusOnly, 4), "-23");
  EXPECT_EQ(Tenths(-23.4, TenthsSign::kMinusOnly, 1), "");
  char untouched[4] = "abc";
  WriteTenths(untouched, 0, 1.0, TenthsSign::kMinusOnly);
  EXPECT_STREQ(untouched, "abc");
  char text[4];
  CopyReadoutText(text, sizeof text, "-inf ");
  EXPECT_STREQ(text, "-in");
}

}  // namespace
