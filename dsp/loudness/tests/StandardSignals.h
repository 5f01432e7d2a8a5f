#pragma once
// The synthesised signals of EBU Tech 3341 (loudness, true peak) and Tech 3342 (loudness range),
// as the loudness meters' tests play them, with the values the documents give.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/loudness/tests/MeterRig.h"

inline const std::vector<const char*> kStereo = {"L", "R"};
inline const std::vector<const char*> kFive = {"L", "R", "C", "Ls", "Rs"};

inline std::vector<Segment> Stereo(std::initializer_list<std::pair<double, double>> parts) {
  std::vector<Segment> s;
  for (auto [seconds, db] : parts) s.push_back({seconds, {db, db}});
  return s;
}

// Tech 3341 cases 3, 4 and 5: the gates take out the quiet parts (absolute and relative) so the
// programme reads -23 LUFS. Case 6: five channels, the surrounds weighted by 1.41 in power.
struct GatedCase {
  const char* name;
  std::vector<const char*> layout;
  std::vector<Segment> signal;
};
inline const GatedCase kGatedCases[] = {
    {"case3", kStereo, Stereo({{10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}})},
    {"case4", kStereo, Stereo({{10.0, -72.0}, {10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}, {10.0, -72.0}})},
    {"case5", kStereo, Stereo({{20.0, -26.0}, {20.1, -20.0}, {20.0, -26.0}})},
    {"case6", kFive, {{20.0, {-28.0, -28.0, -24.0, -30.0, -30.0}}}},
};

// Tech 3341 cases 15 to 22 (the sine ones): sines at a quarter, a sixth and an eighth of the
// rate, phased so their peaks fall between samples, and the peak level they have.
struct TruePeakCase {
  double fraction, phaseDeg, peakDb;
};
inline const TruePeakCase kTruePeakCases[] = {{4, 0, -6.0}, {4, 45, -6.0}, {6, 60, -6.0}, {8, 67.5, -6.0},
                                              {4, 45, 3.0}, {6, 60, 0.0},  {8, 67.5, 0.0}};

// Half a second of the case's sine, the same on every channel, value by value. At 96 kHz, where
// a true-peak filter oversamples by 2, the same continuous sines as at 48 kHz (a 24 kHz sine lies
// outside the band the 2x filter is made for). It fades in over 50 ms (an abrupt start would add
// the interpolator's overshoot).
template <class Value>
void PlayTruePeakCase(const TruePeakCase& c, double fs, Value&& value) {
  const double amplitude = std::pow(10.0, c.peakDb / 20.0);
  const double w = 2.0 * std::numbers::pi * std::min(fs, 48000.0) / c.fraction / fs;
  const int fade = static_cast<int>(0.05 * fs);
  for (int i = 0; i < static_cast<int>(0.5 * fs); ++i) {
    const double ramp = i < fade ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / fade) : 1.0;
    value(ramp * amplitude * std::sin(w * i + c.phaseDeg * std::numbers::pi / 180.0));
  }
}

// Tech 3342 cases 1 to 4: the range spans the whole programme. The first signal reads 10 LU,
// where a range over only the last 3 s of short-term values would read 0.
struct RangeCase {
  std::vector<Segment> signal;
  double range;
};
inline const RangeCase kRangeCases[] = {
    {Stereo({{20.0, -20.0}, {20.0, -30.0}}), 10.0},
    {Stereo({{20.0, -20.0}, {20.0, -15.0}}), 5.0},
    {Stereo({{20.0, -40.0}, {20.0, -20.0}}), 20.0},
    {Stereo({{20.0, -50.0}, {20.0, -35.0}, {20.0, -20.0}, {20.0, -35.0}, {20.0, -50.0}}), 15.0},
};
