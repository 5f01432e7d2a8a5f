#pragma once
// Integrated loudness over the last N blocks: blocks below the absolute gate are not stored,
// and at every block the relative gate is applied to all stored blocks against their mean.
#include <memory>

#include "dsp/loudness/SharedValue.h"

// Internal loudness of the mean of the values whose own internal loudness is at least the
// threshold; -144 when none is.
double GatedMeanLoudness(const double* values, int n, double threshold) noexcept;

class GatedIntegrator {
public:
  // Gates in dB on the internal scale (-144 lets every block through). False when the ring
  // cannot be allocated; the integrator then stays empty.
  bool Init(int blocks, double absoluteGate, double relativeGate) noexcept;
  // New gates for the blocks still to come (no allocation).
  void SetGates(double absoluteGate, double relativeGate) noexcept {
    mAbsoluteGate = absoluteGate;
    mRelativeGate = relativeGate;
  }
  // Forgets every block (no memory is touched: only the blocks added since are read).
  void Clear() noexcept;
  // Frees the buffer; Init may follow.
  void Free() noexcept;
  void AddBlock(double meanSquare) noexcept;

  // Gated loudness, internal scale, rounded to 0.1 dB.
  double GetLoudness() const noexcept;
  double GatedLoudness() const noexcept { return mGated; }
  double UngatedLoudness() const noexcept { return mUngated; }
  bool HasBlocks() const noexcept { return mHasBlocks; }
  int Capacity() const noexcept { return mCapacity; }

private:
  std::unique_ptr<double[]> mRing;
  int mCapacity = 0;
  int mPos = 0;
  bool mFull = false;
  double mSum = 0.0;
  double mAbsoluteGate = -144.0;
  double mRelativeGate = -144.0;
  SharedValue<bool> mHasBlocks;
  SharedValue<double> mUngated{-144.0};
  SharedValue<double> mGated{-144.0};
};
