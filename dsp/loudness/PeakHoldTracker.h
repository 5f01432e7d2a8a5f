#pragma once
// The held value of a meter bar: mode 0 tracks maxima (a level: the held value jumps up to a new
// peak and otherwise falls by its per-sample factor), mode 1 minima (a gain factor: it jumps down
// to a deeper gain and otherwise rises back). Two held values share the input, each with its own
// time; the first feeds the bars and over indicators. The extreme is the maximum (mode 1: the
// minimum) since the reset. Any other mode leaves the record as it is.
// A plain record: BallisticsFollower::SetTimes sets it up for a rate.
#include <cstdint>

struct PeakHoldTracker {
  enum Mode : int32_t { kTrackMaximum = 0, kTrackMinimum = 1 };
  // Where the floored step takes an input or a falling held value as 0 (-600 dB).
  static constexpr double kFloor = 1e-30;

  int32_t mode = kTrackMaximum;
  double extreme = 0;
  double held = 0;
  double held2 = 0;
  double time = 0, time2 = 0;    // seconds per 20 dB of fall or rise
  double rise = 1, rise2 = 1;    // 10^(1 / (time fs)) per sample
  double decay = 1, decay2 = 1;  // 1 / rise: a fall by a multiply, not a division

  void Process(double x) noexcept {
    if (mode == kTrackMaximum)
      ProcessMaximum(x);
    else if (mode == kTrackMinimum)
      ProcessMinimum(x);
  }
  // Process for an owner that knows the mode.
  void ProcessMaximum(double x) noexcept { StepMaximum<false>(x, extreme, held, held2, decay, decay2); }
  // The mode 0 step on values of type T: a double, or the records of channels side by side as
  // lanes of a GCC vector type. kFloored: an input or a falling held value below kFloor is 0, so
  // that the held values never become subnormal numbers where the processor does not flush them
  // (the loudness engine's meters; the strips run under the products' flush).
  template <bool kFloored, class T>
  [[gnu::always_inline]] static void StepMaximum(T x, T& extreme, T& held, T& held2, T decay, T decay2) noexcept {
    if constexpr (kFloored) x = x < kFloor ? T{} : x;
    extreme = x > extreme ? x : extreme;
    T fallen = held * decay, fallen2 = held2 * decay2;
    if constexpr (kFloored) {
      fallen = fallen < kFloor ? T{} : fallen;
      fallen2 = fallen2 < kFloor ? T{} : fallen2;
    }
    const auto peak = x > held;
    held = peak ? x : fallen;
    held2 = peak ? x : fallen2;
  }
  // extremeKeepsMaximum: the extreme of a gain that moves up (an upward expander) is its largest.
  void ProcessMinimum(double x, bool extremeKeepsMaximum = false) noexcept {
    extreme = extremeKeepsMaximum ? (x > extreme ? x : extreme) : (x < extreme ? x : extreme);
    const bool dip = x < held;
    held = dip ? x : held * rise;
    held2 = dip ? x : held2 * rise2;
  }
  // The extreme and the held values as a new measurement starts: 0 in mode 0, 1.0 in mode 1.
  void Reset() noexcept {
    if (mode == kTrackMaximum) extreme = held = held2 = 0;
    if (mode == kTrackMinimum) extreme = held = held2 = 1;
  }
};

namespace BallisticsFollower {
// A tracker's two times at the rate (a time or rate not above 0 holds without falling), its
// mode, and for modes 0 and 1 its reset.
void SetTimes(PeakHoldTracker& tracker, double time1, double time2, int mode, double sampleRate) noexcept;
}  // namespace BallisticsFollower
