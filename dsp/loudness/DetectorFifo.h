#pragma once
// The dialogue detector's input ring: samples wait here until one analysis block's worth has come.
// The memory is the detector's; writes beyond the capacity are dropped.

struct DetectorFifo {
  float* ring = nullptr;
  int capacity = 0;
  int read = 0;
  int write = 0;
  int count = 0;

  void Write(const float* x, int n, float scale) noexcept {
    for (int i = 0; i < n && count < capacity; ++i, ++count) {
      ring[write] = x[i] * scale;
      if (++write == capacity) write = 0;
    }
  }
  // The caller reads at most count samples.
  void Read(float* x, int n) noexcept {
    for (int i = 0; i < n; ++i) {
      x[i] = ring[read];
      if (++read == capacity) read = 0;
    }
    count -= n;
  }
};
