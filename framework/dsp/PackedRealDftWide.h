#pragma once
// The packed real DFT's radix-4 stages, last stages and split passes for processors with AVX2
// and FMA: two butterflies per instruction. Built from a file of its own with those instructions
// enabled; called only when the processor has them (x86 builds only). Arguments as the plain
// ones in PackedRealDft.h.

namespace realdftwide {

void RadixFourStage(int n, int l, double* a, const double* w) noexcept;
// The last stage without twiddles (radix 4 when 4 l = n, else radix 2), for l >= 8;
// conjugate delivers the complex conjugate of every output.
void LastStage(int n, int l, double* a, bool conjugate) noexcept;
void SplitForward(int n, double* a, int nc, const double* t) noexcept;
void SplitBackward(int n, double* a, int nc, const double* t) noexcept;

}  // namespace realdftwide
