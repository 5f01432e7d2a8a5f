#pragma once
// The analyser data a spectrum display borrows from its owner, and the points it makes of it.
#include <cstdint>

// One analyser source: display points (frequencies in Hz with linear levels per channel) and the
// raw bins (linear magnitudes per channel, evenly spaced from 0 Hz to Nyquist). The arrays are the
// owner's; a source without a channel's array is not drawn for that channel.
struct ScopeSource {
  static constexpr int kChannels = 3;

  int pointCount = 0;
  const double* pointFrequencies = nullptr;
  const double* pointLevels[kChannels] = {};
  int binCount = 0;
  const double* binLevels[kChannels] = {};
};

// One drawn point of a spectrum curve.
struct ScopeSpectrumPoint {
  double frequency;
  double level;     // shown level in dB, after a reference is taken off
  double rawLevel;  // dB
  double tilt;      // dB
  int x, y;
  int yRawTilted;  // raw level plus tilt on the spectrum scale
};
