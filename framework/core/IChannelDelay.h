#pragma once
// The bypass delay line: length samples for each channel below both the input and the output
// count, channel-major (sample k of channel j at j * length + k), so that a bypassed signal keeps
// the plug-in's latency.
#include <cstdint>

#include "framework/core/HeapBuffer.h"

class IChannelDelay {
 public:
  IChannelDelay(int channels, int activeChannels, int length) noexcept;
  IChannelDelay(const IChannelDelay&) = delete;
  IChannelDelay& operator=(const IChannelDelay&) = delete;

  // Feeds frames samples of in; with out, writes the delayed samples to it (in and out may be the
  // same arrays). Nothing while the buffer is empty.
  void Process(double** in, double** out, int frames) noexcept;
  // New length, cleared; false (and an empty line) when the storage cannot be had.
  bool SetLength(int samples) noexcept;
  // Silence in every slot, the length kept.
  void Clear() noexcept;
  bool Empty() const noexcept { return buffer.Size() == 0; }
  // Channels Process writes when given outputs.
  int DelayedChannels() const noexcept { return channels < activeChannels ? channels : activeChannels; }

  HeapBuffer buffer{4096};
  int32_t writePosition = 0;
  int32_t channels;
  int32_t activeChannels;
  int32_t length = 0;
};
