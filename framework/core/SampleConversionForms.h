#pragma once
// The sample conversions in each instruction form: plain, four-lane (AVX2) and eight-lane
// (AVX-512F), chosen once per process as the transforms are (WideInstructions.h). Every form
// gives the same bits; the tests run each one the processor has.
#include <cstdint>

struct SampleConversionForm {
  void (*toDouble)(double* dst, const float* src, int64_t count) noexcept;
  void (*toFloat)(float* dst, const double* src, int64_t count) noexcept;
  // A copy with every NaN and infinity as 0 (CopyFiniteSamples), from either precision; true
  // when it replaced any.
  bool (*finiteFromFloat)(double* dst, const float* src, int64_t count) noexcept;
  bool (*finiteFromDouble)(double* dst, const double* src, int64_t count) noexcept;
};

extern const SampleConversionForm kPlainSampleConversion;
extern const SampleConversionForm kWideSampleConversion;
extern const SampleConversionForm kWidestSampleConversion;

const SampleConversionForm& ChosenSampleConversion() noexcept;
