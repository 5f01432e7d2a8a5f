#include "dsp/loudness/SmoothDelayLine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

bool SmoothDelayLine::Init(int maxDelay, int glideSamples) noexcept {
  mMax = std::max(1, maxDelay);
  const int length = static_cast<int>(std::bit_ceil(static_cast<unsigned>(mMax)));
  if (!mRing || length > mStorage) {
    mRing.reset(new (std::nothrow) double[length]);
    mStorage = mRing ? length : 0;
  }
  mMask = mRing ? length - 1 : 0;
  if (!mRing) mMax = 0;
  mGlide = std::max(1, glideSamples);
  mCoefficient = std::exp(-2.0 * std::numbers::pi / mGlide);
  mTarget = 0;
  mSmoothed = 0.0;
  mHeadA = Head{};
  mHeadB = Head{0, 1.0, 0.0};
  mSelector = 1;
  mCounter = 0;
  mPeriod = 0;
  mFresh = true;
  mSettled = false;
  Clear();
  return mRing != nullptr;
}

void SmoothDelayLine::Clear() noexcept {
  if (mRing) std::fill(mRing.get(), mRing.get() + mMask + 1, 0.0);
  mWrite = 0;
  mLastRead = 0.0;
  // Silence has nothing to glide over: a glide under way ends at its target, so that a cleared
  // line is as late as its owner says (a host's latency after a restart), and until a sample
  // passes a new delay holds at once, as in a new line.
  mFresh = true;
  mSmoothed = mTarget;
  mHeadA = Head{mTarget, 0.0, 0.0};
  mHeadB = Head{mTarget, 1.0, 0.0};
  mSelector = 1;
  mCounter = 0;
  mPeriod = 0;
  UpdateSettled();
}

void SmoothDelayLine::SetDelay(int target) noexcept {
  target = std::clamp(target, 0, mMax);
  if (target > mSmoothed || mFresh) {
    mSmoothed = target;
    mHeadA.delay = mHeadB.delay = target;
    mCounter = 0;
  }
  mTarget = target;
  UpdateSettled();
}

double SmoothDelayLine::StepUnsettled(double x) noexcept {
  if (mMax == 0) return x;
  mFresh = false;
  const int d = mSmoothed != mTarget ? Glide() : mTarget;
  double y;
  if (d == 0) {
    // A delay of 0 passes the sample through (a read-before-write ring cannot return it).
    y = x;
  } else if (d == mHeadA.delay && d == mHeadB.delay) {
    // Both heads read the same sample, so any cross-fade between them is that sample; the fade
    // waits where it is until the delay moves.
    y = ReadAt(d);
  } else {
    y = ReadCrossfaded(d);
  }
  Write(x);
  UpdateSettled();
  return y;
}

double SmoothDelayLine::ReadCrossfaded(int d) noexcept {
  if (mCounter == 0) {
    mSelector ^= 1;
    mPeriod = d;
    const int steps = std::max(1, std::min(mGlide, d));
    Head& in = mSelector ? mHeadB : mHeadA;
    Head& out = mSelector ? mHeadA : mHeadB;
    in.delay = d;
    in.step = 1.0 / steps;
    out.step = -1.0 / steps;
  }
  if (++mCounter >= mPeriod) mCounter = 0;
  auto read = [this](const Head& h) {
    if (h.delay >= 0 && h.delay <= mMax) {
      mLastRead = mRing[(mWrite - h.delay) & mMask];
    }
    return mLastRead;
  };
  const double a = read(mHeadA), b = read(mHeadB);
  const double y = mHeadA.gain * a + mHeadB.gain * b;
  mHeadA.gain = std::clamp(mHeadA.gain + mHeadA.step, 0.0, 1.0);
  mHeadB.gain = std::clamp(mHeadB.gain + mHeadB.step, 0.0, 1.0);
  return y;
}

int SmoothDelayLine::Glide() noexcept {
  mSmoothed = mTarget * (1.0 - mCoefficient) + mSmoothed * mCoefficient;
  const int d = static_cast<int>(mSmoothed);
  return std::abs(d - mTarget) < 2 ? mTarget : d;
}
