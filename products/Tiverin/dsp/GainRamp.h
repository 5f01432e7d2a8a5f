#pragma once
// A gain that moves in a straight line from wherever it is to a new target over a fixed time,
// one value a sample: a dim that fades in and out without a click, and that turns back from the
// middle of a fade without a jump. A plain record; nothing allocates.
#include <cstdint>

struct GainRamp {
  double timeMs = 0;
  int32_t length = 1;  // samples of a whole move
  double step = 1;     // 1 / length
  int32_t counter = 0; // samples of the current move taken
  double current = 1, start = 1, target = 1;

  // A whole move takes ms at rate: trunc(rate x ms / 1000) samples, at least one. The gain stays
  // where it is, and a move under way keeps the share of it already done, so a new rate changes
  // only how long the rest takes.
  void Setup(double ms, double rate) noexcept;
  // A move from the gain as it is now, when x differs from the target.
  void SetTarget(double x) noexcept;
  // The gain for this sample: one step further, and the target itself once the move is done.
  double Next() noexcept {
    ++counter;
    current += (target - start) * step;
    if (counter > length) {
      current = target;
      counter = length;
    }
    return current;
  }
  // The move done at once: the gain at its target.
  void Finish() noexcept;
};
