#pragma once
// A series of sections over a block of a channel pair for processors with AVX2 and FMA: two
// sections of both channels per instruction (four with AVX-512F), up to sixteen sections in
// flight, each one or two samples behind the one before it. Only its vector steps are compiled for those
// instructions; the series calls it only when the processor has them (x86 builds only). Each lane
// computes CBiquad::ProcessSample's step with fused multiply-adds, so within a rounding error of
// it, the same bits at either width, and without its anti-denormal offsets: callers run with
// denormals flushed (IDenormalGuard).
#include "framework/dsp/CBiquad.h"

namespace biquadwide {

// CBiquad::ProcessSeriesPair for an even count of sections, none of them double-rate; frames > 0.
// widest: runs of eight sections or more in vectors of eight lanes (only where the processor has
// AVX-512F).
void ProcessSeriesPair(CBiquad* const* left, CBiquad* const* right, int count, double* x0, double* x1, int frames,
                       bool widest) noexcept;
// Its eight-lane group of 2, 3 or 4 vectors: the first 8, 12 or 16 sections.
void RunWidestGroup(int vectors, CBiquad* const* left, CBiquad* const* right, double* x0, double* x1,
                    int frames) noexcept;

}  // namespace biquadwide
