#pragma once
// Rate change by any ratio with a 30-tap polyphase interpolator: the taps for the current phase
// come from the module-start table as quadratics in the phase fraction, and the input sits in a
// mirrored ring so that 30 consecutive samples read without wrapping. It returns its outputs
// about 15 input samples behind what it was given, aligned with the input.
#include <cstdint>

struct CFractionalResampler {
  static constexpr int32_t kRing = 512;
  static constexpr int32_t kMaxBuffered = 498;

  double ring[2 * kRing] = {};
  double inputRate = 0;   // rate at the input, in the units of the output rate
  double outputRate = 0;
  double initialPhase = 0;
  int32_t buffered = 0;
  int32_t writeIndex = 0;
  int32_t readIndex = 0;
  int32_t outputCounter = 0;
  int32_t lastPosition = 0;
  double phase = 0;
  double base = 0;

  void Setup(double inputRate, double outputRate, double initialPhase) noexcept;
  void Clear() noexcept;
  // Returns the number of samples written to output: about count x outputRate / inputRate.
  int32_t Process(const double* input, double* output, int32_t count) noexcept;
};
