#pragma once
// What the loudness scope shows: one point per pixel of its plot (every scope period of processed
// audio the main and control levels, the gain and the gate), filling from the left and, once
// full, scrolling one point to the left per new point; and the visible windows of time and level.
// Plain values only, so that a copy can be handed from the audio thread to the painter whole.

struct LoudnessScopeHistory {
  static constexpr int kCapacity = 706;  // the plot's width in pixels
  double main[kCapacity] = {}, control[kCapacity] = {}, gain[kCapacity] = {}, ride[kCapacity] = {};
  int writePosition = 0, count = 0;

  // Nothing while paused (the caller asks); once full, the newest point stands at both last places.
  void AddPoint(double mainDb, double controlDb, double gainDb, double rideFlag) noexcept;
  // Emptied: the arrays keep their values, which are no longer drawn.
  void Clear() noexcept { writePosition = count = 0; }
};

// The visible time span (ms, of a history of capacity points msPerPoint apart) and level span
// (dB), from the scope's scale and offset settings (0..1 each).
struct LoudnessScopeWindow {
  static constexpr double kLevelOrigin = -90, kLevelSpan = 120, kMinimumLevelSpan = 9;
  static constexpr double kMinimumTimeSpan = 1000;

  double fullTimeSpan = 0;
  double xScale = 1, xOffset = 0, yScale = 1, yOffset = 0;
  double start = 0, end = 0;           // ms
  double minimum = -90, maximum = 30;  // dB

  LoudnessScopeWindow(double msPerPoint = 100) noexcept;  // NOLINT: a frame's member
  // Scale 0 shows one second, 1 the whole history; offset 0 the oldest part, 1 the newest.
  void UpdateTime() noexcept;
  // Scale 0 shows 9 dB, 1 the whole 120; offset 0 the lowest part, 1 the highest.
  void UpdateLevel() noexcept;
};

// Everything the scope draws, as one set of plain values: the history, the windows, the
// reference lines (dB; the target is not drawn in the second side-chain mode) and the switches.
struct LoudnessScopeFrame {
  LoudnessScopeHistory history;
  LoudnessScopeWindow window;
  double targetLevel = 0, noiseLevel = 0, rangeMin = 0, rangeMax = 0, idleGain = 0;
  int inputMode = 0;
  int mainOn = 1, controlOn = 1, gainOn = 1, rideOn = 1, pause = 0, screenOn = 1;
};
