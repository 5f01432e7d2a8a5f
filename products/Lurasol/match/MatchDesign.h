#pragma once
// The matching filter's design: the difference between a reference spectrum and a captured one
// (dB per band, centred in the mid band), and the FIR kernel whose magnitude follows that curve
// smoothly over the bins, in linear or in minimum phase. For the design thread: the kernel's
// design allocates its work arrays.
#include "products/Lurasol/match/SpectrumCurve.h"

inline constexpr int kMatchKernelLength = 32768;
inline constexpr int kLinearPhaseDelay = (kMatchKernelLength - 1) / 2;  // 16383
inline constexpr double kSilentMagnitude = 6.309e-8;                     // -144 dB
inline constexpr double kSilentDb = -144.0;

struct DifferenceLimits {
  double lower = 10.0, upper = 22000.0;          // bands outside (or above Nyquist) get 0 dB
  double centreLow = 50.0, centreHigh = 16000.0;  // the bands whose extremes set the offset
};

// difference.values[i] for i < count: the reference's level minus the capture's in dB for a band
// whose reference frequency lies in the limits and below fs / 2 (a silent capture band counts as
// -144 dB, a silent reference band too), else 0; then all shifted by the offset that centres the
// extremes of the bands in the centre range on 0 dB. Returns that offset. The difference keeps its
// frequencies; count is at most the capture's and the difference's count.
double ComputeDifferenceCurve(int count, const double* referenceValues, const double* referenceFrequencies,
                              const DifferenceLimits& limits, const SpectrumCurve& captured,
                              SpectrumCurve& difference, double sampleRate) noexcept;

// The n-tap kernel (n a power of two the FFT takes) whose magnitude at each bin is the
// difference curve in dB there, held at its end values beyond its first and last bands. Linear:
// the zero-phase kernel rotated by (n - 1) / 2, so its delay is kLinearPhaseDelay for n =
// kMatchKernelLength; else minimum phase, starting at index 0. False, the kernel untouched, for a
// curve of fewer than two bands, a size the FFT does not take, or when memory is short.
bool BuildMatchKernel(double* kernel, int n, const SpectrumCurve& difference, double sampleRate, bool linear) noexcept;
