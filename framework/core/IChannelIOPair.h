#pragma once
// One pair of the channel-layout text ("2-1 3-2"): input and output channel counts.
#include <cstdint>

struct IChannelIOPair {
  int32_t inputs;
  int32_t outputs;
};
