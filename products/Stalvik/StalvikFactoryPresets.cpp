// The factory presets: "Init" with the values current when the list is built, then seventeen
// settings for common sources. Each names the same 51 parameters (0 to 49 and 52); the gate's
// mode and range and the module slots keep the values they have, and every one selects the
// fixed module order.
#include <iterator>

#include "products/Stalvik/Stalvik.h"

using namespace stalvik;

namespace {

// What the presets set beyond the values they share. The equaliser, gate and compressor
// settings are the large channel strip's presets of the same names.
struct FactoryPreset {
  // The rows below fill these fields by position, so a field added, removed or moved here means
  // changing every row and Pairs as well. The compiler rejects a fraction that lands in an int
  // field, but a whole number shifted into a double field passes unnoticed.
  const char* name;
  int os, gateOn;
  double gateThreshold;
  int hpOn;
  // Written to the preset even when the filter is off, as are the settings of the other
  // switched-off sections. Kick Drum has the high-pass off at 30, and switching it on starts from
  // there.
  double hpFrequency;
  int hpSlope, lpOn;
  double lpFrequency;
  // The high band has a type but no on/off field, because Pairs always switches that band on.
  int lpSlope, hfType;
  double hfFrequency, hfGain;
  int hmfOn;
  double hmfFrequency, hmfGain, hmfQ;
  int mfOn;
  double mfFrequency, mfGain, mfQ;
  int lmfOn;
  double lmfFrequency, lmfGain, lmfQ;
  int lfOn, lfType;
  double lfFrequency, lfGain;
  int compOn;
  double threshold, attack, release, ratio;
  int hardKnee;
  // These two are not neighbours among the parameters: Pairs puts the VU meter's source between
  // them. Kick Drum's row ends in 75.3, 4, which is saturation 75.3 and make-up gain 4.
  double saturation, makeUp;
};

// clang-format off
constexpr FactoryPreset kPresets[] = {
    {"Kick Drum", 0, 0, -60, 0, 30, 0, 0, 20000, 0, 1, 5572.6, 16.6, 1, 6679.4, -5.6, 1, 1, 1011.4, -10.2, 0.9,
     1, 170.9, -2.3, 0.7, 1, 0, 50.5, 3.1, 1, -15.1, 9.3, 0.23, 5.7, 1, 75.3, 4},
    {"Snare Drum", 0, 1, -18.7, 0, 30, 0, 0, 20000, 0, 1, 9009.6, 8.5, 1, 4464.6, 2.7, 2.8, 1, 1011.4, 3.8, 0.9,
     1, 170.9, 2.9, 0.7, 1, 1, 216, 2.1, 1, -14.5, 20.1, 0.43, 10.5, 1, 75.3, 0},
    {"Hi Hat", 0, 0, -18.7, 1, 170.9, 1, 0, 20000, 0, 1, 10125.1, 5.9, 0, 4464.6, 0, 2.8, 1, 807.7, -9, 0.5,
     0, 249.7, 2.9, 0.7, 0, 1, 216, 2.1, 1, -9.8, 3.6, 0.43, 10.2, 1, 75.3, 0},
    {"Rack Tom", 0, 1, -16, 1, 167.7, 1, 0, 20000, 0, 1, 10125.1, 1.8, 1, 5177.4, 3.3, 1.9, 1, 535.9, -11.2, 1,
     0, 245.9, -11.6, 5.8, 0, 1, 216, 2.1, 1, -11.1, 3.6, 1.04, 9.8, 1, 75.3, 0},
    {"Floor Tom", 0, 1, -17.5, 0, 167.7, 1, 0, 20000, 0, 1, 10950.8, 1.6, 1, 5177.4, 4, 1.9, 1, 773.9, -6.7, 1,
     0, 309.2, 0.9, 0.5, 1, 0, 201.9, 4.1, 1, -13.5, 15, 1.04, 10, 1, 75.3, 0},
    {"Over Heads", 0, 1, -16, 1, 311, 1, 0, 20000, 0, 1, 14838, 4.6, 1, 5359.8, 2.5, 1.5, 1, 1479.8, -3.3, 1.2,
     0, 309.2, 0.9, 2.8, 1, 0, 266, 17.7, 0, -19.6, 8.3, 0.25, 39.3, 0, 75.3, 0},
    {"Room", 0, 0, -16, 1, 23.6, 1, 0, 20000, 0, 1, 8215.4, -1.7, 1, 5359.8, 2.9, 0.7, 1, 1754.8, 5.3, 0.9,
     1, 294.7, 7.3, 0.7, 1, 0, 320.6, -3.3, 1, -20.4, 5.7, 0.22, 32.9, 0, 75.3, 0},
    {"Bass", 0, 0, -16, 0, 23.6, 1, 0, 20000, 0, 0, 8215.4, -0.8, 1, 5359.8, -2.1, 0.7, 1, 1183, -2.6, 0.7,
     0, 294.7, 7.3, 0.7, 1, 0, 320.6, -3.3, 1, -19.6, 8.3, 0.96, 6.2, 1, 75.3, 0},
    {"Lead Vocal", 0, 0, -16, 1, 114.9, 1, 0, 20000, 0, 1, 12792.5, 2.7, 1, 3915.9, 2, 0.6, 1, 1019.6, 2.3, 1.8,
     1, 583, 1.6, 0.7, 0, 0, 322.5, 0.4, 1, -14.7, 25.9, 0.47, 8.8, 1, 75.3, 0},
    {"Backing Vocals", 0, 0, -16, 1, 114.9, 1, 0, 20000, 0, 1, 12792.5, 3.4, 0, 3915.9, -0.7, 0.6, 1, 1700.2, -2.1,
     1.3, 0, 432.5, 0.7, 0.7, 0, 0, 322.5, 0.4, 1, -16, 8.3, 0.47, 8.8, 0, 75.3, 0},
    {"Acoustic Guitar", 0, 0, -16, 1, 114.9, 1, 0, 20000, 0, 1, 7921.9, 3.4, 0, 3915.9, -0.7, 0.6, 1, 1700.2, -2.1,
     1.3, 1, 432.5, -3.1, 0.7, 0, 0, 322.5, 0.4, 1, -16.3, 8.3, 0.47, 8.9, 0, 75.3, 0},
    {"Classical Guitar", 0, 0, -16, 1, 64.9, 1, 0, 20000, 0, 1, 7921.9, 2, 1, 3915.9, -0.7, 0.6, 1, 1700.2, 0.9,
     1.3, 1, 432.5, -2.2, 0.7, 0, 0, 322.5, 0.4, 1, -16.6, 9.1, 0.98, 3.5, 0, 75.3, 0},
    {"Electric Guitar", 0, 0, -16, 1, 33.9, 1, 0, 20000, 0, 0, 9110, -1.9, 0, 3915.9, -0.7, 0.6, 1, 1147.4, 7.9,
     0.6, 1, 432.5, -2.2, 0.7, 0, 0, 322.5, 0.4, 1, -19.2, 9.1, 0.96, 6.1, 1, 75.3, 0},
    {"Rhythm Guitar", 0, 0, -16, 1, 85.1, 1, 1, 11463.8, 1, 0, 9110, -7, 1, 5323.2, 4.4, 0.7, 1, 1147.4, 0.5, 0.6,
     1, 366.1, -2.9, 0.7, 1, 1, 138.2, -3.2, 1, -13, 31.7, 0.26, 6.1, 1, 75.3, 0},
    {"Strings", 0, 0, -16, 1, 34.7, 1, 0, 12579.1, 1, 1, 14295.7, 2.8, 1, 6029.6, 2.7, 0.7, 1, 2306.2, -2.5, 0.6,
     0, 377.6, 0.9, 0.7, 0, 1, 138.2, -3.2, 1, -13, 31.7, 1.24, 3.2, 0, 75.3, 0},
    {"Piano", 0, 0, -16, 1, 22.2, 1, 1, 15687.7, 0, 0, 10176.4, 4.9, 1, 1991.9, 2.7, 0.7, 1, 741.5, 4.5, 2.5,
     1, 128.2, -0.3, 0.7, 1, 1, 78.2, -2.5, 1, -12.9, 8.8, 0.7, 4, 0, 75.3, 0},
    {"Analog fresh up", 1, 0, -60, 1, 30, 1, 0, 20000, 0, 0, 5000, 6.3, 0, 6000, 0, 0.7, 0, 1500, 0, 0.7,
     0, 250, 0, 0.7, 0, 0, 150, 0, 0, -9, 10, 0.1, 2, 0, 75, 0},
};
// clang-format on
static_assert(std::size(kPresets) == 17);

// Fifty parameters from 0 to kSatMode (49), plus the routing switch. It sizes the array Pairs
// fills, so it must grow with any pair added there, or the write runs past the end.
constexpr int kPairs = 51;

// Turns one row into index and value pairs, adding the settings all the presets share. The caller
// provides room for kPairs entries, and every one is written.
void Pairs(const FactoryPreset& p, PresetParamValue* out) {
  // A value's position is its parameter index, so the order must match the parameter enumeration
  // exactly. The array spans all parameters and the tail not listed is zero, but the loop below
  // stops at kSatMode and those zeros never reach a preset.
  const double values[kNumParams] = {
      double(p.os), 0, 0, 0, 0, 0,  // OS, bypass, phase, in and out volume, analog
      double(p.gateOn), p.gateThreshold, 5, 50, 100,
      1,  // the equaliser
      double(p.hpOn), p.hpFrequency, double(p.hpSlope), double(p.lpOn), p.lpFrequency, double(p.lpSlope),
      1, double(p.hfType), p.hfFrequency, p.hfGain,  // the high band always on
      double(p.hmfOn), p.hmfFrequency, p.hmfGain, p.hmfQ, double(p.mfOn), p.mfFrequency, p.mfGain, p.mfQ,
      double(p.lmfOn), p.lmfFrequency, p.lmfGain, p.lmfQ, double(p.lfOn), double(p.lfType), p.lfFrequency, p.lfGain,
      double(p.compOn), 1, p.threshold, p.attack, p.release, p.ratio, double(p.hardKnee),  // after the EQ
      p.saturation, kVuGainReduction, p.makeUp, 100,
      1,  // the saturation before the EQ
  };
  int n = 0;
  for (int index = 0; index <= kSatMode; ++index) out[n++] = {index, values[index]};
  // By now n is 50, so this fills the last of the 51 entries. The parameters between kSatMode and
  // this one are skipped, which is what leaves them as they were.
  out[n++] = {kRoutingOffOn, 0};
}

}  // namespace

int Stalvik::BuildFactoryPresets() {
  // No pairs are passed, so this preset names no parameter and takes the values in force at the
  // call.
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  // One array serves all the presets. Pairs overwrites all 51 entries each time, so nothing
  // carries over from the preset before, but the contents are good only until the next pass of the
  // loop.
  PresetParamValue pairs[kPairs];
  for (const FactoryPreset& preset : kPresets) {
    Pairs(preset, pairs);
    AddPresetFromNamedParams(preset.name, kPairs, pairs);
  }
  // Counts the table's 17 rows only; the preset made first from the current values is not
  // included.
  return int(std::size(kPresets));
}
