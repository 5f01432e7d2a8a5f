#pragma once
// The step-response scope's curve, worked out on the background tick: a long test is seconds of
// audio, far too much for a paint. The instance (holding its lock) hands over the settings its
// core runs with; the tick runs the test on a core of its own at the host rate (drawn within a
// pixel of the test at the engine rate), a slice of frames a tick, starting over when the
// settings change what the test gives, and hands the finished curve to the editor, which paints
// the last one it took. Nothing is worked out while no editor window is open.
#include <atomic>

#include "dsp/channelstrip/CChannelCompressor.h"
#include "framework/core/MeterHandover.h"
#include "products/Corvith/dsp/CorvithScopeCurves.h"

class CorvithStepResponseJob {
 public:
  // Frames a tick runs: a few milliseconds of work.
  static constexpr int64_t kFramesPerTick = 32768;

  // Holder of the instance lock: the settings the live core runs with and the host rate.
  void Want(const CorvithSettings& settings, double rate) noexcept { mWanted.Publish({settings, rate}); }
  // The editor's window, open or not (any thread).
  void SetActive(bool active) noexcept { mActive.store(active, std::memory_order_relaxed); }
  // Background tick: the newest settings taken up, a slice of the test run, a finished curve
  // handed over.
  void Serve() noexcept;
  // Editor thread: true when a curve was finished since the last fetch; Curve() is the last one.
  bool Fetch() noexcept { return mDone.Fetch(); }
  const ScopeCurve& Curve() const noexcept { return mDone.Current(); }

 private:
  struct Wanted {
    CorvithSettings settings;
    double rate = 0;
  };

  MeterHandover<Wanted> mWanted;
  MeterHandover<ScopeCurve> mDone;
  std::atomic<bool> mActive{false};
  // The tick's own.
  CChannelCompressor mCore;
  StepResponseRun mRun;
  ScopeCurve mCurve;
  Wanted mRunning;  // what the curve running or last finished is for (the test's own settings)
  bool mStarted = false, mFinished = false;
};
