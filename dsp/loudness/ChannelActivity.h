#pragma once
// Which of the ten meter channels a per-sample call uses: a channel whose flag is 0 is ignored.
#include <cstdint>

struct ChannelActivity {
  int32_t tag = 0;  // the owner's; the engine does not read it
  unsigned char active[10] = {};
};
