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

namespace {

// out[k] = from[k] * gain as to[k] takes x[k]; from and to do not overlap (or are the same slots).
void DelaySpan(const double* __restrict from, double* __restrict to, double* __restrict x, int n, double gain) noexcept {
  for (int k = 0; k < n; ++k) {
    const double out = from[k];
    to[k] = x[k];
    x[k] = out * gain;
  }
}

void DelaySameSlots(double* __restrict slots, double* __restrict x, int n, double gain) noexcept {
  for (int k = 0; k < n; ++k) {
    const double out = slots[k];
    slots[k] = x[k];
    x[k] = out * gain;
  }
}

}  // namespace

void CSampleRing::DelayScaled(int delay, double* x, int frames, double gain) noexcept {
  if (length == 0 || frames <= 0) return;
  delay = std::clamp(delay, 1, length);
  double* ring = data.get();
  int write = position;
  int read = position - delay;
  if (read < 0) read += length;
  // The first outputs reach back past the last new length: silence.
  const int zeros = std::clamp(delay - (length - silent), 0, frames);
  // Spans that wrap neither index and, but for a delay of the whole length (where each slot is
  // read just before it is written), read no slot they write.
  const int most = delay == length ? length : std::min(delay, length - delay);
  for (int i = 0; i < frames;) {
    const int n = std::min({frames - i, length - read, length - write, most, i < zeros ? zeros - i : frames});
    if (i < zeros) {
      std::copy(x + i, x + i + n, ring + write);
      std::fill(x + i, x + i + n, 0.0 * gain);
    } else if (delay == length) {
      DelaySameSlots(ring + write, x + i, n, gain);
    } else {
      DelaySpan(ring + read, ring + write, x + i, n, gain);
    }
    i += n;
    read += n;
    write += n;
    if (read >= length) read -= length;
    if (write >= length) write -= length;
  }
  position = write;
  silent = frames < silent ? silent - frames : 0;
}

void CSampleRing::Clear() noexcept {
  if (data) std::fill(data.get(), data.get() + capacity, 0.0);
  position = 0;
  silent = 0;
}
