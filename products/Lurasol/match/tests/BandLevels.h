#pragma once
// For the tests: the sixth-octave band levels (dB) of a signal as the capture analyser hears it.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/eq/CMFFT.h"
#include "products/Lurasol/match/AudioFileCapture.h"
#include "products/Lurasol/match/BuiltInReferences.h"

inline std::vector<double> BandLevels(const std::vector<double>& x, double rate) {
  CMFFT a;
  a.SetInputChannels(1);
  a.SetOutputChannels(1);
  a.SetSampleRate(rate);
  a.SetParam(CMFFT::kBins, 16384);
  a.SetParam(CMFFT::kResolution, 3);
  const double* in[1] = {x.data()};
  a.AnalyseBlock(in, nullptr, int(x.size()));
  double f[kMatchBandCount], v[kMatchBandCount];
  EXPECT_EQ(lurasol::AnalyserBands(a, 6, f, v, kMatchBandCount), kMatchBandCount);
  std::vector<double> db(kMatchBandCount);
  for (int i = 0; i < kMatchBandCount; ++i) db[size_t(i)] = 20 * std::log10(v[i]);
  return db;
}

// How far each band from 50 Hz to 16 kHz strays from the reference's shape (levels less the
// reference's, centred on their extremes' mean): the largest of them, in dB.
inline double LargestShapeError(const std::vector<double>& levels, const double* reference, const double* frequencies) {
  std::vector<double> off;
  for (int i = 0; i < kMatchBandCount; ++i)
    if (frequencies[i] >= 50 && frequencies[i] <= 16000) off.push_back(levels[size_t(i)] - 20 * std::log10(reference[i]));
  double lo = off[0], hi = off[0];
  for (double d : off) lo = std::min(lo, d), hi = std::max(hi, d);
  return (hi - lo) / 2;
}
