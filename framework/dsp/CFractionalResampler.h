#pragma once
// Rate change by any ratio with a polyphase interpolator of the design it is set up with
// (PolyphaseDesign.h): the taps for the current phase come from the design's table as quadratics
// in the phase fraction, and the input sits in a mirrored ring so that the taps read consecutive
// samples without wrapping. It returns its outputs the design's latency (in input samples)
// behind what it was given, aligned with the input.
#include <cstdint>

#include "framework/dsp/FractionalDelayTable.h"
#include "framework/dsp/PolyphaseDesign.h"

struct CFractionalResampler {
  static constexpr int32_t kRing = 512;

  const PolyphaseDesign* design = nullptr;  // not owned; lives for the process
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

  // The design must outlive the stage (designs are made once per process).
  void Setup(double inputRate, double outputRate, double initialPhase,
             const PolyphaseDesign& design = FractionalDelayDesign()) noexcept;
  void Clear() noexcept;
  // Returns the number of samples written to output: about count x outputRate / inputRate.
  int32_t Process(const double* input, double* output, int32_t count) noexcept;
  int32_t LatencySamples() const noexcept { return design ? design->latency : 0; }
};
