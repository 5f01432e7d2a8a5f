#pragma once
// One step of a K-weighting section as CPrewarpedBiquad::ProcessSample computes it (leading
// coefficient 1, 1e-25 added to the input and the output), on a state the caller keeps: for one
// sample, or for lanes of samples side by side (a GCC vector type).
#include "dsp/loudness/WeightingBiquad.h"
#include "framework/dsp/CPrewarpedBiquad.h"

template <class T>
[[gnu::always_inline]] inline T PrewarpedStep(const CPrewarpedBiquad& c, SectionState<T>& s, T x) noexcept {
  x = x + CPrewarpedBiquad::kAntiDenormal;
  const T y = (c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a2 * s.y2 + CPrewarpedBiquad::kAntiDenormal) - c.a1 * s.y1;
  s.x2 = s.x1;
  s.x1 = x;
  s.y2 = s.y1;
  s.y1 = y;
  return y;
}
