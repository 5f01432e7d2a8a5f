#pragma once
// Keeps the chain's timing by a look-ahead limiter's delay: while a soloed module leaves the
// limiter out, the chain input and the side chain wait as long as the limiter would have delayed
// them; while it runs, what does not pass through it waits as long (the side chain, so that a
// module after it is keyed in step with what it hears, and a monitored key taken before it).
// Length 0 passes.
#include "framework/dsp/CSampleRing.h"

struct SoloDelay {
  CSampleRing inputLeft, inputRight, sideLeft, sideRight;

  // A limiter's delay runs only while some module is soloed and the limiter is on but left out.
  static bool InUse(bool anySoloed, bool limiterOn, bool limiterSoloed) noexcept {
    return anySoloed && limiterOn && !limiterSoloed;
  }

  // The limiter's look-ahead in samples; allocates only beyond the longest length so far (an
  // owner sets the longest up first to change without), and the rings start silent. False when
  // it could not.
  bool SetLength(int samples) noexcept;
  // Silence in every ring, the length kept.
  void Clear() noexcept {
    for (CSampleRing* ring : {&inputLeft, &inputRight, &sideLeft, &sideRight}) ring->Clear();
  }
  void Process(double& left, double& right, double& sideL, double& sideR) noexcept {
    left = inputLeft.Process(left);
    right = inputRight.Process(right);
    sideL = sideLeft.Process(sideL);
    sideR = sideRight.Process(sideR);
  }
  void ProcessSide(double* sideL, double* sideR, int frames) noexcept {
    sideLeft.ProcessBlock(sideL, frames);
    sideRight.ProcessBlock(sideR, frames);
  }
  void ProcessInput(double* left, double* right, int frames) noexcept {
    inputLeft.ProcessBlock(left, frames);
    inputRight.ProcessBlock(right, frames);
  }
};
