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
  // New length, cleared; false (and an empty line) when the storage cannot be had. Within the
  // reserved length it allocates nothing and keeps the storage; without a reservation a shorter
  // line gives storage back (a latency of 0 frees it).
  bool SetLength(int samples) noexcept;
  // Storage for lines up to samples long, kept from then on, so that a latency change a host's
  // audio thread makes does not allocate; the length and the delayed samples stay. False when the
  // storage cannot be had (the reservation is then unchanged).
  bool Reserve(int samples) noexcept;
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
  int32_t reserved = 0;  // samples a channel the storage is kept for
};
