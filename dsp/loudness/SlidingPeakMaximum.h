#pragma once
// The largest peak over a sliding window, as a level rounded down to 0.1 dB. Amplitudes go in;
// a push stores the value and raises the maximum of its run of kChunk values, and each finished
// run joins a falling list of run maxima that can still become the window's. A read takes that
// list's head, the open run and the partial run at the window's old end, and takes the logarithm
// once.
#include <cstdint>
#include <memory>

class SlidingPeakMaximum {
public:
  static constexpr int kChunk = 64;

  // The window holds int(windowMs * 0.001 * fs) values, at least one. False when the rings cannot
  // be allocated; every push is then ignored.
  bool Init(double windowMs, double sampleRate) noexcept;
  void Clear() noexcept;
  // Frees the buffers; Init may follow.
  void Free() noexcept;
  void Push(double amplitude) noexcept {
    if (mLength == 0) return;
    mValues[mPos] = amplitude;
    if (++mPos == mLength) mPos = 0;
    if (amplitude > mRunMax) mRunMax = amplitude;
    if (++mCount % kChunk == 0) CloseRun();
  }
  // The level of the window's largest amplitude, held to -144 .. 144 dB and rounded down to
  // 0.1 dB; 0 before the first push.
  double GetMax() noexcept;

private:
  struct Run {
    double maximum;
    int64_t index;  // the run of values index * kChunk .. index * kChunk + kChunk - 1
  };
  void CloseRun() noexcept;
  double RawMaximum(int64_t from, int64_t to) const noexcept;  // of the values pushed as from .. to - 1

  std::unique_ptr<double[]> mValues;  // the last mLength values, ring
  std::unique_ptr<Run[]> mRuns;       // ring of the falling run maxima
  int mLength = 0;
  int mRunCapacity = 0;
  int mPos = 0;
  int64_t mCount = 0;
  double mRunMax = 0.0;
  int mRunFront = 0;
  int mRunSize = 0;
  double mLast = 0.0;
};
