#pragma once
// The response of an equaliser's bands for its curve display, read on the GUI thread from the
// product's band settings and filter objects without a lock (the display tolerates a band that
// changes while it draws).
#include <cstdint>

#include "framework/dsp/CEqBandFilter.h"

// The product's bands: per band its active, solo and channel values (channel 0 both, any other
// one channel) and its filter. The arrays are the product's and hold count entries each.
struct EqBandSet {
  int32_t count = 0;
  const int32_t* active = nullptr;
  const int32_t* solo = nullptr;
  const int32_t* channel = nullptr;
  const CEqBandFilter* const* filters = nullptr;
};

// band >= 0: that band's response whatever its settings (0 dB for a band the set does not have).
// band -1: the sum over the active bands assigned to both channels or to `channel`, only the
// soloed ones while any band is soloed; 0 dB when none qualifies. Every filter is asked at twice
// sampleRate, the rate the products run their bands at.
double SumBandResponsesDb(const EqBandSet& bands, double sampleRate, double frequency, int32_t channel,
                          int32_t band) noexcept;
