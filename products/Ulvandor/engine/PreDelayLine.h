#pragma once
// One side of a channel's pre-delay: a ring with room for 3 seconds, of which the setting uses
// the first length samples. Allocated by Allocate (set-up), never while processing; a new length
// keeps what the ring holds.
#include <memory>

namespace ulvandor {

class PreDelayLine {
 public:
  static constexpr double kCapacitySeconds = 3.0;

  // A zeroed ring of int(3 fs) samples, write index 0; false (no ring, no delay) without memory.
  bool Allocate(double fs, int lengthSamples) noexcept;
  // min(capacity, samples), the contents kept.
  void SetLength(int samples) noexcept;
  int Length() const noexcept { return mLength; }
  int Capacity() const noexcept { return mCapacity; }
  void Clear() noexcept;

  // The sample stored length samples ago; x takes its place.
  double Process(double x) noexcept {
    const double out = mRing[mWrite];
    mRing[mWrite] = x;
    if (++mWrite >= mLength) mWrite = 0;
    return out;
  }

 private:
  std::unique_ptr<double[]> mRing;
  int mCapacity = 0, mLength = 0, mWrite = 0;
};

}  // namespace ulvandor
