#pragma once
// A delay line whose delay can change without clicks: two read heads cross-fade every period,
// and the delay glides towards its target with a one-pole smoother.
#include <memory>

class SmoothDelayLine {
public:
  // Maximum delay D and glide length G in samples. A zeroed ring; the delay starts at 0. The
  // storage is kept when it already holds the ring (a line set up once for the longest delay it
  // will need allocates nothing at a shorter one), else allocated.
  bool Init(int maxDelay, int glideSamples) noexcept;
  // A longer delay takes effect at once: the owner lengthens the delay when what follows relies on
  // the signal being at least that late. A shorter one glides there, unless no sample has passed
  // since Init or Clear.
  void SetDelay(int target) noexcept;
  // Silence in the ring, and the delay at its target at once.
  void Clear() noexcept;
  double ProcessSample(double x) noexcept;

  int Target() const noexcept { return mTarget; }
  int MaxDelay() const noexcept { return mMax; }

private:
  // One step of the delay's glide; the whole delay to read.
  int Glide() noexcept;
  double ReadCrossfaded(int d) noexcept;
  // The sample d samples back, which is also what the cross-fade holds as its last read.
  double ReadAt(int d) noexcept {
    return mLastRead = mRing[(mWrite - d) & mMask];
  }
  void Write(double x) noexcept {
    mRing[mWrite] = x;
    mWrite = (mWrite + 1) & mMask;
  }
  // The step while the delay glides or the heads cross-fade (or at a delay of 0).
  double StepUnsettled(double x) noexcept;
  void UpdateSettled() noexcept {
    mSettled = !mFresh && mTarget > 0 && mSmoothed == mTarget && mHeadA.delay == mTarget && mHeadB.delay == mTarget;
  }

  struct Head {
    int delay = 0;
    double gain = 0.0;
    double step = 0.0;
  };

  std::unique_ptr<double[]> mRing;
  int mMax = 0;
  // The ring holds a power of two of at least mMax samples, so that indices wrap with a mask;
  // the storage may be longer (mStorage samples).
  int mMask = 0;
  int mStorage = 0;
  int mWrite = 0;
  int mTarget = 0;
  double mSmoothed = 0.0;
  double mCoefficient = 0.0;
  int mGlide = 1;
  Head mHeadA, mHeadB;
  int mSelector = 1;
  int mCounter = 0;
  int mPeriod = 0;
  double mLastRead = 0.0;
  bool mFresh = true;
  // Both heads and the delay at a target above 0, and a sample passed since Init: the step is a
  // read at the delay until SetDelay or a glide changes one of them.
  bool mSettled = false;
};

inline double SmoothDelayLine::ProcessSample(double x) noexcept {
  if (!mSettled) return StepUnsettled(x);
  const double y = ReadAt(mTarget);
  Write(x);
  return y;
}
