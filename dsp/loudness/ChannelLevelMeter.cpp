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

double ChannelLevelMeter::Process(double x) noexcept {
  const double a = std::fabs(x);
  if (x > mOver) mOver = x;
  if (a > mMaxLevel) mMaxLevel = a;
  mY = (mY - a) * (a > mY ? mAttack : mRelease) + a;
  mLevel = mY;
  const double held = mHold.Process(x);
  mHeld = held;
  return held;
}
