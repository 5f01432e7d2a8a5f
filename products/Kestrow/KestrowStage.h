#pragma once
// What Kestrow limits with at one oversampling factor: the limiter at the factor times the host
// rate and the oversampling chain around it. Every factor's stage is built at set-up, so that a
// change of "OS Mode" only puts another one to work: a clear, no design or allocation.
#include <cstdint>

#include "dsp/eq/OversamplingChain.h"
#include "dsp/loudness/MultiChannelLimiter.h"

struct KestrowStage {
  static constexpr int kFactorCount = 4;  // 1, 2, 4 and 8
  static constexpr int kWindow = 502;     // the look-ahead in host samples at every factor
  // The chains' low-pass: a wider transition at 2x, the equalisers' steep one at 4x and 8x.
  static constexpr OversamplingDesign kTwoTimesDesign{4.0, 63.5};

  int32_t factor = 1;
  bool ready = false;  // built with all its memory; a stage that is not stays silent
  // Selected since the build or the last Clear: only such a stage holds audio to clear, which a
  // change of factor does as it takes the stage, or the background tick while the stage is idle.
  bool ran = false;
  MultiChannelLimiter engine;
  OversamplingChain chain;

  static constexpr int Index(int factor) noexcept { return factor == 8 ? 3 : factor == 4 ? 2 : factor == 2 ? 1 : 0; }
  static constexpr int FactorAt(int index) noexcept { return 1 << index; }

  // Sizes the limiter for the factor times the host rate (its latency whole host samples, a
  // fade-in after every clear and new window, Mid/Side meters that read mid and side) and builds
  // the chain for the host's block size, two channels each way; false when memory cannot be had.
  bool Build(int32_t stageFactor, double hostRate, int32_t blockSize) noexcept;
  // Back to the state the build left: no sample of the audio before it is heard.
  void Clear() noexcept;
  ~KestrowStage() { ReleaseOversamplingChain(chain); }
};
