/*
 * Keeps time as three doubles, stepped on by sample counts or set outright from a total, which the
 * getters floor to whole numbers.
 */
#include "dsp/loudness/ElapsedClock.h"

#include <cmath>

void ElapsedClock::AdvanceSamples(int n) noexcept {
  seconds += n / sampleRate;
  if (seconds >= 60.0) {
    seconds -= 60.0;
    minutes += 1.0;
  }
  if (minutes > 59.0) {
    minutes = 0.0;
    hours += 1.0;
  }
  if (hours > 23.0) hours = 0.0;
}

void ElapsedClock::SetFromSamples(double samples, double rate) noexcept {
  // Written as a negation so that a NaN rate also gives 0:00:00.
  if (samples < 0.0 || !(rate > 0.0)) {
    hours = minutes = seconds = 0.0;
    return;
  }
  const double t = samples / rate;
  // 3725.5 s gives 1 hour, floor(125.5 / 60) = 2 minutes and 5.5 seconds.
  hours = std::floor(t / 3600.0);
  minutes = std::floor((t - 3600.0 * hours) / 60.0);
  seconds = t - 3600.0 * hours - 60.0 * minutes;
}

int ElapsedClock::GetTenths() const noexcept { return static_cast<int>(std::floor((seconds - std::floor(seconds)) * 10.0)); }
int ElapsedClock::GetSeconds() const noexcept { return static_cast<int>(std::floor(seconds)); }
int ElapsedClock::GetMinutes() const noexcept { return static_cast<int>(std::floor(minutes)); }
int ElapsedClock::GetHours() const noexcept { return static_cast<int>(std::floor(hours)); }
