#pragma once
// A delay of a whole number of samples in a ring allocated once: the look-ahead of the audio and
// of everything that must line up with it (the control signal, the gain read-out, the gate).
#include <vector>

struct RideDelayRing {
  std::vector<double> buffer;  // capacity samples
  int length = 0;              // the delay in use; 0 passes the input through
  int position = 0;

  // Zero-filled room for `capacity` samples, length and position 0. Allocates: never in a block.
  void Allocate(int capacity);
  // The delay, cut to the capacity; what the ring holds stays, so a change is heard at once.
  void SetLength(int samples) noexcept;
  void Clear() noexcept;
  int Capacity() const noexcept { return int(buffer.size()); }

  double Step(double x) noexcept {
    if (length == 0) return x;
    double* at = buffer.data() + position;
    const double y = *at;
    *at = x;
    if (++position >= length) position = 0;
    return y;
  }
};
