#pragma once
// Queue of samples in one HeapBuffer: the unread samples run from the read position to the end.
// Reading in place (ReadPointer) and consuming keep the storage and move nothing; the unread rest
// moves to the front at a write no shorter than it or that would not fit behind it, so a read
// pointer holds until the next write.
#include "framework/core/HeapBuffer.h"

class SampleFifo {
public:
  // Appends `bytes`; null data leaves the new area for the caller to fill. Returns the new area,
  // or null when the buffer could not grow (nothing is written then).
  void* Write(const void* data, int bytes) noexcept;
  // Appends `count` samples, silence for null samples; returns them as Write does.
  double* WriteSamples(const double* samples, int count) noexcept;
  void Consume(int bytes) noexcept;
  void Clear() noexcept;
  // Keeps storage for at least `bytes` so that later writes up to that size do not allocate.
  void Reserve(int bytes) noexcept;

  int UnreadBytes() const noexcept { return mBuffer.Size() - mReadPosition; }
  int UnreadSamples() const noexcept { return UnreadBytes() / static_cast<int>(sizeof(double)); }
  // The first unread sample, or null when there is none.
  double* ReadPointer() const noexcept;

private:
  void Compact() noexcept;

  HeapBuffer mBuffer{4096};
  int mReadPosition = 0;
};
