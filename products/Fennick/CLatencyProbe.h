#pragma once
// The receiver's measurement of its effect chain's latency: it asks the sender for one impulse
// of 1.0 and silence after it, and counts received samples until something comes back above a
// threshold. The first attempt's threshold is full scale (only the impulse's own 1.0 is not
// above it); each attempt without a detection lowers it to just under the largest level the
// attempt saw and asks for another impulse; three attempts without one end the measurement
// unfound. Audio thread, under the instance lock; plain state, allocates nothing.
#include <cstdint>

struct CLatencyProbe {
  enum Request : int32_t { kNormal = 0, kSilence = 1, kImpulse = 2 };
  enum Result : int32_t { kMeasuring, kFound, kNotFound };
  static constexpr int32_t kPeriod = 177400;  // samples an attempt waits: past the longest chain kept
  static constexpr int32_t kAttempts = 3;

  int32_t period = kPeriod;
  int32_t sinceImpulse = 0;
  int32_t attempts = kAttempts;
  int32_t attempt = 0;
  int32_t request = kNormal;  // what the next receiver block hands to the sender
  double thresholdDb = 0;
  int32_t counter = 0;  // samples since the block that handed the impulse request over began
  int32_t latency = 0;  // the last one found
  int32_t running = 0;
  double peak = 0;  // largest level this attempt
  // The length of the receiver block that handed the impulse request over: the impulse leaves
  // the sender at the start of the sender's next block, that many samples after the count began.
  int32_t blockSize = 0;

  // Set-up at a new rate or block size: idle, the last latency found kept.
  void Setup(int32_t hostBlockSize) noexcept;
  void Start() noexcept;
  void Stop() noexcept;
  // At the start of a receiver block of `frames`: the request the sender gets for its next block.
  int32_t HandOver(int32_t frames) noexcept;
  // One received sample pair while running. kFound once latency holds the new result; kNotFound
  // when the last attempt ended without one (latency unchanged). Either way running is then 0.
  Result Process(double left, double right) noexcept;
};
