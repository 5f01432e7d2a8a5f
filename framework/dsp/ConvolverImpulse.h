#pragma once
// An impulse response of one or two channels of equal length, as the convolvers read it.
#include "framework/core/HeapBuffer.h"

struct ConvolverImpulse {
  double sampleRate = 44100.0;  // kept for the owner; the convolvers do not read it
  HeapBuffer channels[2]{HeapBuffer(4096), HeapBuffer(4096)};
  int channelCount = 1;

  // Resizes every channel to count samples, zero-filling new ones. Returns the new length, or 0
  // with both channels emptied when a channel could not be resized.
  int SetLength(int count) noexcept;
  // Clamped to 1 .. 2. A new second channel is a copy of channel 0; shrinking empties it.
  void SetChannelCount(int n) noexcept;

  int Length() const noexcept { return channels[0].Size() / static_cast<int>(sizeof(double)); }
  double* Samples(int channel) const noexcept { return static_cast<double*>(channels[channel].Data()); }
};
