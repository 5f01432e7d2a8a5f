/*
 * Times the trip of one impulse by counting samples. Start queues the impulse request, HandOver
 * passes it on at the start of a block and restarts the count, and Process then takes that block's
 * samples one by one, so HandOver has to come before the block's first Process. Process queues
 * further impulses itself until it finds one or runs out of attempts.
 */
#include "products/Fennick/CLatencyProbe.h"

#include <algorithm>
#include <cmath>

#include "products/Fennick/CMatchLevelMeter.h"

void CLatencyProbe::Setup(int32_t hostBlockSize) noexcept {
  period = kPeriod;
  attempts = kAttempts;
  attempt = 0;
  blockSize = hostBlockSize;
  thresholdDb = 0;
  request = kNormal;
  running = 0;
}

void CLatencyProbe::Start() noexcept {
  counter = 0;
  thresholdDb = 0;
  peak = 0;
  request = kImpulse;
  running = 1;
  sinceImpulse = 0;
  attempt = 0;
}

void CLatencyProbe::Stop() noexcept {
  request = kNormal;
  running = 0;
}

int32_t CLatencyProbe::HandOver(int32_t frames) noexcept {
  const int32_t handed = request;
  if (handed == kImpulse) {
    counter = 0;
    blockSize = frames;
  }
  // The impulse goes out for one block only; after it the sender gets silence while the
  // measurement runs.
  request = running ? kSilence : kNormal;
  return handed;
}

CLatencyProbe::Result CLatencyProbe::Process(double left, double right) noexcept {
  const double a = (std::fabs(left) + std::fabs(right)) * 0.5;
  peak = std::max(peak, a);
  // At or below the floor the threshold becomes 0, so silence still does not trigger but the
  // smallest signal does.
  const double threshold = thresholdDb <= kNoLevelDb ? 0.0 : std::pow(10.0, thresholdDb / 20);
  Result result = kMeasuring;
  // Until the new impulse request is handed over nothing was sent that could be found.
  if (a > threshold && request != kImpulse) {
    // With blocks of 512 the impulse leaves at count 512; coming back at count 612 it gives 612 -
    // 512 = 100 samples.
    const int32_t found = counter - blockSize;
    if (found < 0) {
      // Signal within the block that asked for the impulse: not the impulse; ask again.
      request = kImpulse;
      // The wait starts over without using up an attempt.
      sinceImpulse = 0;
    } else {
      latency = found;
      running = 0;
      request = kNormal;
      result = kFound;
    }
  }
  if (result == kMeasuring && ++sinceImpulse >= period) {
    sinceImpulse = 0;
    if (++attempt >= attempts) {
      attempt = 0;
      running = 0;
      request = kNormal;
      result = kNotFound;
    } else {
      request = kImpulse;
      // The small step down lets the same level pass the strict comparison: a peak of 0.5 gives a
      // threshold of about 0.49994.
      thresholdDb = MatchLevelDb(peak) - 0.001;
    }
  }
  ++counter;
  return result;
}
