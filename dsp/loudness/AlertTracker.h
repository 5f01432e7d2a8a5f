#pragma once
// Watches one read-out against a threshold, for an alert lamp and its count.

struct AlertTracker {
  enum Direction : int { kMinimum = 0, kMaximum = 1 };  // must not fall below / rise above
  enum Mode : int { kOff = 0, kLatched = 1, kSelfClearing = 2 };

  // Called at intervals of elapsedMs of audio with the current read-out. While the value stays
  // beyond the threshold for longer than the period (0: at once) the alert is active and the
  // count grows by one per update.
  void Update(double value, double elapsedMs) noexcept;
  // What the user's alert reset clears.
  void Clear() noexcept { count = 0, elapsed = 0.0, active = 0, shown = 0; }

  int count = 0;
  double elapsed = 0.0;       // seconds beyond the threshold
  unsigned char active = 0;
  unsigned char shown = 0;    // the owner's display latch, cleared with its alert display
  int direction = kMinimum;
  int mode = kOff;
  double threshold = -144.0;
  double period = 0.0;        // seconds
};
