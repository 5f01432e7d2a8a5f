#pragma once
// The settings of a twelve-band equaliser's bands as its engine, its impulse-response build and
// its display read them: one entry per band, gains in dB, frequencies in Hz. A plain record, so
// that a copy taken under the instance lock can be worked from without it.
#include <cstdint>

struct EqBandState {
  static constexpr int kBands = 12;

  int32_t active[kBands] = {};
  int32_t type[kBands] = {};         // the "Type %d" index, 0 .. 15
  int32_t channelMode[kBands] = {};  // 0 both channels, 1 left, 2 right, 3 mid, 4 side
  int32_t slope[kBands] = {};        // 6 (slope + 1) dB per octave
  double gain[kBands] = {};
  double frequency[kBands] = {};
  double q[kBands] = {};
  int32_t solo[kBands] = {};
};

// Whether any band changed what it is (on or off, its type, channel or slope), not only its gain,
// frequency or Q: such a change starts the band's filters afresh.
inline bool BandKindsDiffer(const EqBandState& a, const EqBandState& b) noexcept {
  for (int i = 0; i < EqBandState::kBands; ++i)
    if (a.active[i] != b.active[i] || a.type[i] != b.type[i] || a.channelMode[i] != b.channelMode[i] ||
        a.slope[i] != b.slope[i])
      return true;
  return false;
}
