#pragma once
// How the output frames reach the phase meter: the audio thread appends them to a buffer of
// 500,000 points (12 MB, about ten seconds at 48 kHz: what piles up while the editor is closed),
// the meter's paint takes all there are, analyses and draws them, and gives the buffer back
// empty. The count is the only hand-over: the paint takes it by an atomic exchange that also
// marks the buffer as being read, and gives it back by setting it to 0; the audio thread
// publishes a block's points by moving the count on from where it found it, which fails if the
// paint took the buffer meanwhile. So the paint never sees a point twice and the audio thread
// never writes where the paint reads, but for a full buffer's last point, which it keeps
// replacing (the points are atomics, so that one is a whole old or new frame). Points appended
// while a paint runs are lost. The other way round go the meter's correlation, for the
// plug-in's read-out, and the rate and restarts, for the meter's analysis.
#include <atomic>
#include <cstdint>
#include <memory>

class PhasePointHandover {
 public:
  static constexpr int kCapacity = 500000;
  struct Point {
    std::atomic<double> left{0.0};
    std::atomic<double> right{0.0};
    double disagreement = 0.0;  // the paint's own: its analysis of the point
  };

  // The buffer, zeroed; false without the memory, and then nothing is appended or taken.
  bool Allocate() noexcept;

  // ---- The audio thread, one block at a time: the position to append at, or -1 when nothing
  // can be appended now (no buffer, or the paint holds it); then Append for each frame and
  // EndAppend with the position reached.
  int BeginAppend() const noexcept {
    if (!mPoints) return -1;
    const uint32_t count = mCount.load(std::memory_order_acquire);
    return count & kReading ? -1 : int(count);
  }
  void Append(int& position, double left, double right) noexcept {
    Point& point = mPoints[size_t(position < kCapacity ? position : kCapacity - 1)];
    point.left.store(left, std::memory_order_relaxed);
    point.right.store(right, std::memory_order_relaxed);
    if (position < kCapacity) ++position;
  }
  void EndAppend(int start, int position) noexcept {
    uint32_t expected = uint32_t(start);
    if (position != start)
      mCount.compare_exchange_strong(expected, uint32_t(position), std::memory_order_release,
                                     std::memory_order_relaxed);
  }
  // A restart: the points not yet drawn are dropped, and the meter starts its analysis afresh.
  void Restart() noexcept;

  // ---- The paint: the points there are, oldest first, the buffer the paint's until Release.
  int Take() noexcept { return int(mCount.exchange(kReading, std::memory_order_acq_rel) & ~kReading); }
  Point& At(int index) noexcept { return mPoints[size_t(index)]; }
  void Release() noexcept { mCount.store(0, std::memory_order_release); }

  // The meter's correlation, -1 to 1, written as it paints, read by the plug-in's meter timer.
  std::atomic<double> correlation{0.0};
  // The plug-in's rate, and a restart's mark, which the meter's paint takes up.
  std::atomic<double> sampleRate{44100.0};
  std::atomic<bool> restarted{false};

 private:
  static constexpr uint32_t kReading = 0x80000000u;
  std::unique_ptr<Point[]> mPoints;
  std::atomic<uint32_t> mCount{0};
};
