#include "dsp/loudness/GatedIntegrator.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/loudness/LoudnessScale.h"

double GatedMeanLoudness(const double* values, int n, double threshold) noexcept {
  // Compare mean squares against the threshold's mean square: no logarithm per block, and the
  // relative gate runs over up to an hour of blocks at every hop. Every value's loudness is at
  // least -144, so a threshold at or below it admits all.
  double lowest = 0.0;
  if (threshold > kFloorDb)
    lowest = std::max(std::pow(10.0, (threshold + kLoudnessOffset) / 10.0), std::nextafter(kSilentMeanSquare, 1.0));
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const bool keep = values[i] >= lowest;
    sum += keep ? values[i] : 0.0;
    count += keep;
  }
  return count == 0 ? kFloorDb : InternalLoudness(sum / count);
}

bool GatedIntegrator::Init(int blocks, double absoluteGate, double relativeGate) noexcept {
  SetGates(absoluteGate, relativeGate);
  const int capacity = std::max(1, blocks);
  mRing.reset(new (std::nothrow) double[capacity]);
  mCapacity = mRing ? capacity : 0;
  Clear();
  return mRing != nullptr;
}

void GatedIntegrator::Clear() noexcept {
  mPos = 0;
  mFull = false;
  mSum = 0.0;
  mHasBlocks = false;
  mUngated = kFloorDb;
  mGated = kFloorDb;
}

void GatedIntegrator::AddBlock(double meanSquare) noexcept {
  if (mCapacity == 0) return;
  if (InternalLoudness(meanSquare) >= mAbsoluteGate) {
    if (mFull) mSum = std::max(0.0, mSum - mRing[mPos]);
    mSum += meanSquare;
    mRing[mPos++] = meanSquare;
    mHasBlocks = true;
  }
  const int n = mFull ? mCapacity : mPos;
  if (n > 0) {
    const double ungated = InternalLoudness(mSum / n);
    mUngated = ungated;
    mGated = GatedMeanLoudness(mRing.get(), n, ungated + mRelativeGate);
  } else {
    mUngated = mGated.Get();
  }
  if (mPos == mCapacity) {
    mPos = 0;
    mFull = true;
  }
}

double GatedIntegrator::GetLoudness() const noexcept { return RoundToTenth(mGated); }

void GatedIntegrator::Free() noexcept {
  mRing.reset();
  mCapacity = 0;
  Clear();
}
