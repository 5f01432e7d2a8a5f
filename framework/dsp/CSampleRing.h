#pragma once
// A ring of doubles used as a delay line: each sample goes in and the one written `length`
// samples earlier comes out. Length 0 passes the input straight through.
#include <memory>

struct CSampleRing {
  std::unique_ptr<double[]> data;
  int capacity = 0;
  int length = 0;  // active length, at most capacity
  int position = 0;
  // The next outputs that are silence whatever the ring holds: a new length starts silent without
  // clearing it (a second of delay at 192 kHz is 1.5 MB, too much for a host's change). A caller
  // that sets length or position itself does so only after Allocate or Clear.
  int silent = 0;

  // A new zeroed ring; false (ring unchanged) when the memory cannot be had.
  bool Allocate(int ringCapacity, int activeLength) noexcept;
  // The ring as Allocate leaves it, without new memory and without writing it: the active length
  // (held to the capacity) silent from position 0.
  void SetLength(int activeLength) noexcept;
  double Process(double x) noexcept {
    if (length == 0) return x;
    double out = 0.0;
    if (silent > 0)
      --silent;
    else
      out = data[position];
    data[position] = x;
    if (++position >= length) position = 0;
    return out;
  }
  // Process over a block, in place.
  void ProcessBlock(double* x, int frames) noexcept {
    if (length == 0) return;
    int i = 0;
    for (; i < frames && silent > 0; ++i, --silent) {
      data[position] = x[i];
      x[i] = 0.0;
      if (++position >= length) position = 0;
    }
    for (; i < frames; ++i) {
      const double out = data[position];
      data[position] = x[i];
      if (++position >= length) position = 0;
      x[i] = out;
    }
  }
  // Process over a block whose outputs nobody reads: the ring only takes the samples in.
  void Write(const double* x, int frames) noexcept;
  // count samples into out, oldest first: the one written delay samples ago and those after it
  // (count <= delay <= length), the ring unchanged; what came before the last new length is silence.
  void ReadBack(int delay, double* out, int count) const noexcept;
  // Each sample of x in turn replaced by the one written delay samples before it (1 <= delay <=
  // length) times gain, as it goes into the ring: ReadBack then Write, without copying out.
  void DelayScaled(int delay, double* x, int frames, double gain) noexcept;
  // Silence in the whole ring, from its start.
  void Clear() noexcept;
};
