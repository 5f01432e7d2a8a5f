#include "framework/dsp/CFractionalResampler.h"

#include <algorithm>
#include <cmath>

#include "framework/dsp/FractionalDelayTable.h"

void CFractionalResampler::Setup(double in, double out, double phase0) noexcept {
  inputRate = in;
  outputRate = out;
  initialPhase = phase0;
  Clear();
}

void CFractionalResampler::Clear() noexcept {
  buffered = 0;
  writeIndex = 0;
  readIndex = kMaxBuffered;  // the 14 zeros up to the ring's end lead the first sample
  std::fill(ring + readIndex, ring + kRing, 0.0);
  outputCounter = 0;
  lastPosition = 0;
  phase = base = initialPhase;
}

int32_t CFractionalResampler::Process(const double* input, double* output, int32_t count) noexcept {
  const double* table = FractionalDelayTable();
  const double step = inputRate / outputRate;
  int32_t produced = 0;
  while (count > 0) {
    const int32_t n = std::min({count, kRing - writeIndex, kMaxBuffered - buffered});
    for (int32_t i = 0; i < n; ++i) ring[writeIndex + i] = ring[writeIndex + i + kRing] = input[i];
    input += n;
    count -= n;
    buffered += n;
    writeIndex = (writeIndex + n) % kRing;
    while (buffered > 15) {
      const double p = phase * kFractionalDelayPhases;
      const int32_t row = int32_t(p);
      const double f = p - row;
      const double* c = table + row * kFractionalDelayRowLength;
      const double* x = ring + readIndex;
      double y = 0;
      for (int32_t t = 0; t < kFractionalDelayTaps; ++t, c += 3) y += (c[0] + (c[1] + c[2] * f) * f) * x[t];
      output[produced++] = y;
      ++outputCounter;
      const double position = outputCounter * step + base;
      const int32_t whole = int32_t(position);
      const int32_t advance = whole - lastPosition;
      lastPosition = whole;
      buffered -= advance;
      readIndex = (readIndex + advance) % kRing;
      phase = position - whole;
    }
  }
  if (outputCounter > 1000) {
    // Re-anchor, so that the position error of the running product stays bounded.
    outputCounter = 0;
    lastPosition = 0;
    base = phase;
  }
  return produced;
}
