// The speaker arrangement of a bus by its channel count, as the wrapper gives its buses.
#include <gtest/gtest.h>

#include <climits>

#include "framework/formats/vst3/IFxVST3.h"

namespace {

TEST(SpeakerArrangement, TheMaskOfEveryChannelCount) {
  struct Case {
    int channels;
    uint64_t mask;
  };
  const Case cases[] = {
      {1, 0x80000},
      {2, 0x3},
      {3, 0x103},
      {4, 0x33},
      {5, 0x37},
      {6, 0x3F},
      {7, 0x63B},
      {8, 0x63F},
      {9, 0x73F},
      {10, 0x2D03F},
      {11, 0x7FF},
      {12, 0xFFF},
      {13, 0x1FFF},
      {14, 0x3FFF},
      {16, 0xFFFF},
      {18, 0x3FFFF},
      {20, 0xFFFFF},
      {22, 0x3FFFFF},
      {24, 0xFFFFFF},
      {26, 0x3FFFFFF},
      {28, 0xFFFFFFF},
      {30, 0x3FFFFFFF},
      {31, 0x7FFFFFFF},
      {32, 0xFFFFFFFF},
      // Outside 1 to 32 channels, no arrangement.
      {0, 0},
      {33, 0},
      {34, 0},
      {64, 0},
      {-1, 0},
      {INT_MIN, 0},
      {INT_MAX, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IFxVST3::SpeakerArrangementForChannelCount(c.channels), c.mask) << c.channels;
  // Every count of 1 to 32 has one speaker a channel, so its bus has as many channels.
  for (int channels = 1; channels <= 32; ++channels)
    EXPECT_EQ(__builtin_popcountll(IFxVST3::SpeakerArrangementForChannelCount(channels)), channels) << channels;
}

}  // namespace
