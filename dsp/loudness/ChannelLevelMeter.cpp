/*
 * Follows a channel's level with a one-pole smoother, beside a peak-hold detector and two running
 * maxima. Setup derives the coefficients and clears the state, so it comes before processing.
 */
#include "dsp/loudness/ChannelLevelMeter.h"

#include <cmath>

#include "dsp/loudness/LevelFollower.h"

void ChannelLevelMeter::Setup(double releaseSeconds, double holdSeconds, double sampleRate) noexcept {
  mAttack = 0.0;
  mRelease = FallCoefficient(releaseSeconds, sampleRate);
  mHold = CPeakHoldDetector{};
  mHold.attack = mAttack;
  mHold.release = mRelease;
  mHold.holdLength = static_cast<int>(holdSeconds * sampleRate);
  Clear();
}

void ChannelLevelMeter::Clear() noexcept {
  mY = 0.0;
  mHold.envelope = 0.0;
  mHold.maximum = 0.0;
  mHold.state = 0;
  mHold.holdCounter = 0;
  mLevel = 0.0;
  mHeld = 0.0;
  mMaxLevel = 0.0;
  mOver = 0.0;
}

void ChannelLevelMeter::ProcessRun(const double* x, int n) noexcept {
  // An empty run would otherwise publish the initial 0 of held.
  if (n <= 0) return;
  // The run works on copies, which stay in registers; the read-outs take the results once.
  double over = mOver, maxLevel = mMaxLevel, y = mY, held = 0.0;
  CPeakHoldDetector hold = mHold;
  for (int i = 0; i < n; ++i) {
    const double a = std::fabs(x[i]);
    if (x[i] > over) over = x[i];
    if (a > maxLevel) maxLevel = a;
    // With an attack of 0 a louder sample is taken at once; with a release of 0.9, silence after
    // 1.0 gives 0.9.
    y = (y - a) * (a > y ? mAttack : mRelease) + a;
    held = hold.Process(x[i]);
  }
  mHold = hold;
  mY = y;
  mOver = over;
  mMaxLevel = maxLevel;
  mLevel = y;
  mHeld = held;
}

double ChannelLevelMeter::Process(double x) noexcept {
  ProcessRun(&x, 1);
  return mHeld;
}
