#pragma once
// A ring of doubles used as a delay line: each sample goes in and the one written `length`
// samples earlier comes out. Length 0 passes the input straight through.
#include <memory>

struct CSampleRing {
  std::unique_ptr<double[]> data;
  int capacity = 0;
  int length = 0;  // active length, at most capacity
  int position = 0;

  // A new zeroed ring; false (ring unchanged) when the memory cannot be had.
  bool Allocate(int ringCapacity, int activeLength) noexcept;
  // The ring as Allocate leaves it, without new memory: the active length (held to the
  // capacity) silent from position 0.
  void SetLength(int activeLength) noexcept;
  double Process(double x) noexcept {
    if (length == 0) return x;
    const double out = data[position];
    data[position] = x;
    if (++position >= length) position = 0;
    return out;
  }
  // Process over a block, in place.
  void ProcessBlock(double* x, int frames) noexcept {
    if (length == 0) return;
    for (int i = 0; i < frames; ++i) {
      const double out = data[position];
      data[position] = x[i];
      if (++position >= length) position = 0;
      x[i] = out;
    }
  }
  // Process over a block whose outputs nobody reads: the ring only takes the samples in.
  void Write(const double* x, int frames) noexcept {
    if (length == 0) return;
    for (int i = 0; i < frames; ++i) {
      data[position] = x[i];
      if (++position >= length) position = 0;
    }
  }
  // Silence in the ring, from its start.
  void Clear() noexcept;
};
