#include "products/Corvith/CorvithStepResponseJob.h"

void CorvithStepResponseJob::Serve() noexcept {
  if (!mActive.load(std::memory_order_relaxed)) return;
  if (mWanted.Fetch()) {
    const Wanted& w = mWanted.Current();
    const Wanted test{StepResponseSettings(w.settings), w.rate};
    // A change the test does not see (a filter, the threshold) leaves the curve as it is.
    if (!mStarted || !(test.settings == mRunning.settings) || test.rate != mRunning.rate) {
      mRunning = test;
      mRun.Start(mCore, w.settings, w.rate, ScopeCurve::kPoints);
      mStarted = true;
      mFinished = false;
    }
  }
  if (!mStarted || mFinished) return;
  if (mRun.Advance(mCore, kFramesPerTick, mCurve)) {
    mFinished = true;
    mDone.Publish(mCurve);
  }
}
