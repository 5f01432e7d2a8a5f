/*
 * Converts input at one rate to output at another. Process stores the input twice, kRing apart,
 * and while more than the threshold is buffered it sums the taps from readIndex on into one
 * output, then advances by whole input samples. The fraction left over picks the table row and the
 * quadratic's argument for the next output. Setup comes first, since Process returns 0 without a
 * design.
 */
#include "framework/dsp/CFractionalResampler.h"

#include <algorithm>
#include <cmath>

void CFractionalResampler::Setup(double in, double out, double phase0, const PolyphaseDesign& d) noexcept {
  design = &d;
  inputRate = in;
  outputRate = out;
  initialPhase = phase0;
  Clear();
}

void CFractionalResampler::Clear() noexcept {
  buffered = 0;
  writeIndex = 0;
  // The zeros from here to the ring's end lead the first sample.
  readIndex = design ? design->maxBuffered : 0;
  std::fill(ring + readIndex, ring + kRing, 0.0);
  outputCounter = 0;
  lastPosition = 0;
  phase = base = initialPhase;
}

int32_t CFractionalResampler::Process(const double* input, double* output, int32_t count) noexcept {
  if (!design) return 0;
  const double* table = design->table;
  const int32_t phases = design->phases;
  const int32_t taps = design->taps;
  const int32_t rowLength = 3 * taps;
  const int32_t maxBuffered = design->maxBuffered;
  const int32_t threshold = design->threshold;
  const double step = inputRate / outputRate;
  int32_t produced = 0;
  while (count > 0) {
    // Stops at the ring's end so that the copy needs no wrap, and at maxBuffered.
    const int32_t n = std::min({count, kRing - writeIndex, maxBuffered - buffered});
    for (int32_t i = 0; i < n; ++i) ring[writeIndex + i] = ring[writeIndex + i + kRing] = input[i];
    input += n;
    count -= n;
    buffered += n;
    writeIndex = (writeIndex + n) % kRing;
    while (buffered > threshold) {
      const double p = phase * phases;
      const int32_t row = int32_t(p);
      const double f = p - row;
      const double* c = table + row * rowLength;
      const double* x = ring + readIndex;
      double y = 0;
      for (int32_t t = 0; t < taps; ++t, c += 3) y += (c[0] + (c[1] + c[2] * f) * f) * x[t];
      output[produced++] = y;
      ++outputCounter;
      // A product instead of a running sum, so rounding does not pile up: with step 1.5 and base 0
      // the positions 1.5, 3 and 4.5 advance by 1, 2 and 1.
      const double position = outputCounter * step + base;
      const int32_t whole = int32_t(position);
      const int32_t advance = whole - lastPosition;
      lastPosition = whole;
      buffered -= advance;
      readIndex = (readIndex + advance) % kRing;
      phase = position - whole;
    }
  }
  if (outputCounter > design->rebaseAfter) {
    // Re-anchor, so that the position error of the running product stays bounded.
    outputCounter = 0;
    lastPosition = 0;
    base = phase;
  }
  return produced;
}
