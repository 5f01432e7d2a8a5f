/*
 * Allocates, resizes and clears the delay ring, keeping mLength within mCapacity.
 */
#include "products/Ulvandor/engine/PreDelayLine.h"

#include <algorithm>
#include <new>

namespace ulvandor {

bool PreDelayLine::Allocate(double fs, int lengthSamples) noexcept {
  const int capacity = std::max(1, int(fs * kCapacitySeconds));
  mRing.reset(new (std::nothrow) double[size_t(capacity)]());
  mCapacity = mRing ? capacity : 0;
  mWrite = 0;
  mLength = 0;
  SetLength(lengthSamples);
  return mRing != nullptr;
}

void PreDelayLine::SetLength(int samples) noexcept {
  mLength = std::clamp(samples, 0, mCapacity);
  // With mWrite at 700, a cut from 1024 to 512 samples sends it to 0, back inside the part in use.
  if (mWrite >= mLength) mWrite = 0;
}

void PreDelayLine::Clear() noexcept {
  if (mRing) std::fill(mRing.get(), mRing.get() + mCapacity, 0.0);
  mWrite = 0;
}

}  // namespace ulvandor
