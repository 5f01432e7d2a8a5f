#pragma once
// Whether the transforms, the section series and the sample conversions use their AVX2/FMA
// variants: when the processor has both and the environment does not say QF_FFT_PLAIN=1 (which
// the tests and benchmarks of the plain code use).
// Decided once per process.
bool UseWideInstructions() noexcept;
// Those and AVX-512F too: the section series' and the conversions' eight-lane steps.
bool UseWidestInstructions() noexcept;
