#include "framework/dsp/CSampleRing.h"

#include <algorithm>
#include <new>

bool CSampleRing::Allocate(int ringCapacity, int activeLength) noexcept {
  const int size = std::max(ringCapacity, 1);
  std::unique_ptr<double[]> fresh(new (std::nothrow) double[size]());
  if (!fresh) return false;
  data = std::move(fresh);
  capacity = size;
  length = std::clamp(activeLength, 0, size);
  position = 0;
  silent = 0;
  return true;
}

void CSampleRing::SetLength(int activeLength) noexcept {
  length = std::clamp(activeLength, 0, capacity);
  position = 0;
  silent = length;
}

void CSampleRing::Write(const double* x, int frames) noexcept {
  if (length == 0) return;
  silent = frames < silent ? silent - frames : 0;
  // Only the last length samples stay; they go in as at most two spans.
  if (frames > length) {
    position = (position + (frames - length)) % length;
    x += frames - length;
    frames = length;
  }
  const int first = std::min(frames, length - position);
  std::copy(x, x + first, data.get() + position);
  std::copy(x + first, x + frames, data.get());
  position += frames;
  if (position >= length) position -= length;
}

void CSampleRing::ReadBack(int delay, double* out, int count) const noexcept {
  if (length == 0) return;
  // Slots older than the samples written since the last new length hold what it left behind.
  const int zeros = std::clamp(delay - (length - silent), 0, count);
  std::fill(out, out + zeros, 0.0);
  int at = position - delay + zeros;
  if (at < 0) at += length;
  const int rest = count - zeros;
  const int first = std::min(rest, length - at);
  std::copy(data.get() + at, data.get() + at + first, out + zeros);
  std::copy(data.get(), data.get() + (rest - first), out + zeros + first);
}

void CSampleRing::Clear() noexcept {
  if (data) std::fill(data.get(), data.get() + capacity, 0.0);
  position = 0;
  silent = 0;
}
