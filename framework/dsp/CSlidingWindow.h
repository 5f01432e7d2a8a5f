#pragma once
// The sliding window shared by the windowed meters: a ring of the last n values with a running
// sum kept by adding the new and subtracting the overwritten value, and the block schedule
// (a new block value once more than (1 - overlap) n values arrived since the last one).
#include <memory>

struct CSlidingWindow {
  static constexpr double kSilentReadout = -144.0;

  std::unique_ptr<double[]> ring;
  double windowSeconds = 0;
  int n = 0;
  double overlap = 0;
  int position = 0;
  double sum = 0;
  double overwritten = 0;
  double blockValue = 0;  // sum / n at the last block
  double maximum = 0;     // of the block values
  double readout[3] = {kSilentReadout, kSilentReadout, kSilentReadout};
  int full = 0;           // the ring has wrapped once
  int newBlock = 0;
  int counter = 0;        // values since the last block
  double blockSpacing = 0;  // (1 - overlap) n

  // n = int(window fs), at least 1, in a new ring unless n is unchanged; then Clear. False when
  // the ring cannot be had: the window then stays as it was.
  bool Setup(double window, double overlapFraction, double fs) noexcept;
  // Every running value back to zero, read-outs to silence; the ring counts as empty (a slot is
  // read only once the ring has wrapped, after it was written), so nothing of it is touched.
  void Clear() noexcept;

protected:
  // Adds v; true in the step in which the ring wraps for the first time.
  bool Push(double v) noexcept {
    sum += v;
    // Until the ring has wrapped, a slot holds nothing yet.
    overwritten = full ? ring[position] : 0.0;
    ring[position] = v;
    ++counter;
    bool firstWrap = false;
    if (++position == n) {
      position = 0;
      firstWrap = !full;
      full = 1;
    }
    if (full) {
      sum -= overwritten;
      if (sum < 0) sum = 0;
    }
    return firstWrap;
  }
  bool BlockDue() const noexcept { return counter > blockSpacing; }
};
