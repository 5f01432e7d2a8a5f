#pragma once
// Built-in attenuation corrections of the resampler kernel design, one table per transition class
// (narrow, middle, wide). Entry i belongs to a working attenuation of 49 + i x 176.25 / 264 dB; a
// value divided by its class's scale is the margin in dB that the design adds there so that the
// fitted window and length reach the attenuation asked for. Measured against the fitted formulas.
#include <cstdint>

inline constexpr int kResampleCorrectionCount = 265;
extern const int8_t kResampleCorrection[3][kResampleCorrectionCount];
inline constexpr double kResampleCorrectionScale[3] = {196.0, 210.0, 101.0};
