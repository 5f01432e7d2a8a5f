#pragma once
// A series of sections over a block of a channel pair for processors with AVX2 and FMA: two
// sections of both channels per instruction, up to eight sections in flight, each one sample
// behind the one before it. Only its vector steps are compiled for those instructions; the series
// calls it only when the processor has them (x86 builds only). Each lane computes
// CBiquad::ProcessSample's step with fused multiply-adds, so within a rounding error of it, and
// without its anti-denormal offsets: callers run with denormals flushed (IDenormalGuard).
#include "framework/dsp/CBiquad.h"

namespace biquadwide {

// CBiquad::ProcessSeriesPair for an even count of sections, none of them double-rate; frames > 0.
void ProcessSeriesPair(CBiquad* const* left, CBiquad* const* right, int count, double* x0, double* x1,
                       int frames) noexcept;

}  // namespace biquadwide
