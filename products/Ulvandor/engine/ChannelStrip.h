#pragma once
// One mixer channel's settings as the parameters set them, and whether its sender delivered the
// block being mixed.
#include <cstdint>

namespace ulvandor {

struct ChannelStrip {
  int32_t active = 0;  // "Ext. Mixer": its slot held a block for this one
  int32_t mono = 0;
  double preGainDb = 0;
  int32_t bypass = 0;
  int32_t moderator = 0;  // the "Mod." switch
  double weightDb = 0;
  int32_t mute = 0;
  int32_t solo = 0;
  double pan = 0;  // percent
  // From the dB values at a block's start.
  double preGain = 1;
  double weight = 1;
};

}  // namespace ulvandor
