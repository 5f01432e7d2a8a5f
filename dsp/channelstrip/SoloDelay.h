#pragma once
// Keeps the chain's timing while a soloed module leaves a look-ahead limiter out: the chain input
// and the side chain wait as long as the limiter would have delayed them. Length 0 passes.
#include "framework/dsp/CSampleRing.h"

struct SoloDelay {
  CSampleRing inputLeft, inputRight, sideLeft, sideRight;

  // A limiter's delay runs only while some module is soloed and the limiter is on but left out.
  static bool InUse(bool anySoloed, bool limiterOn, bool limiterSoloed) noexcept {
    return anySoloed && limiterOn && !limiterSoloed;
  }

  // The limiter's look-ahead in samples; allocates when it grows, and the rings start silent.
  // False when it could not.
  bool SetLength(int samples) noexcept;
  void Process(double& left, double& right, double& sideL, double& sideR) noexcept {
    left = inputLeft.Process(left);
    right = inputRight.Process(right);
    sideL = sideLeft.Process(sideL);
    sideR = sideRight.Process(sideR);
  }
};
