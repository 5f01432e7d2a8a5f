#pragma once
// The windows of the engine's meters and how they read levels. A mean square p reads as the
// loudness 10 log10(p) - 0.691 LUFS, a magnitude m as 20 log10(m) dB, -144 for silence
// (dsp/loudness/LoudnessScale.h); read-outs are rounded to 0.1.
#include "dsp/loudness/LoudnessRangeEstimator.h"
#include "dsp/loudness/LoudnessScale.h"
#include "dsp/loudness/SlidingSumWindow.h"

// The sliding mean square with its hop and maximum: up to 100 s in 100 ms hops, for the dialogue
// meter's short window of up to 99999 ms.
using LoudnessWindow = SlidingSumWindowOf<1001>;

// The loudness range over the short-term values of the whole measurement.
using LoudnessRangeWindow = LoudnessRangeEstimator;

namespace loudness_engine {
// An hour of 100 ms blocks: what the integrated loudness and the loudness ranges cover.
inline constexpr int kBlocks = 36000;

// EBU Tech 3342: blocks from -70 LUFS, within 20 LU of their mean.
inline constexpr LoudnessRangeEstimator::Rule kProgrammeRange{-70.0, -20.0, -kLoudnessOffset, false};
// Every speech block counts.
inline constexpr LoudnessRangeEstimator::Rule kUngatedRange{-144.0, -144.0, -kLoudnessOffset, false};
}  // namespace loudness_engine
