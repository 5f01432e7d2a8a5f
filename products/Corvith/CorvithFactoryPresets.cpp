// The factory presets: the working slot with the values current when the list is built, then
// nineteen settings for common sources. Each sets its row's parameters and every other one to its
// default, so a factory preset is the same whatever default preset the user saved; none looks
// ahead, holds, limits the gain reduction or detects other than by peak.
#include <cmath>
#include <iterator>
#include <limits>

#include "products/Corvith/Corvith.h"

using namespace corvith;

namespace {

constexpr double d = std::numeric_limits<double>::quiet_NaN();  // the parameter's default

struct FactoryPreset {
  const char* name;
  double os;                                    // "OS Mode" index: 1 is 2x
  double bandOn, bandLow, bandHigh, bandSlope;  // the compressed band
  double detectorOn, detectorLow, detectorHigh;
  double type, rms, threshold, stage, ratio, knee, attack, release, autoRelease, makeUp, dryWet;
};

// clang-format off
constexpr FactoryPreset kPresets[] = {
    {"Drums: Bus Parallel", d, d, d, d, d, d, d, d, 0, 0, -20, 0, 4, 3, 30, 100, 0, 0, 75},
    {"Drums: Kick Round Ambience", d, d, d, d, d, d, d, d, 1, 0, -20, 0, 10, 1, 30, 200, 0, 1, 100},
    {"Drums: HiHat Slight Control", d, d, d, d, d, d, d, d, 0, 0, -15, 0, 4, 1, 1, 50, 0, 1, 90},
    {"Drums: OH Focus Ride", d, 1, 1500, 10000, 1, d, d, d, 1, 0, -15, 0, 4, 1, 1, 500, 0, 0, 100},
    {"Drums: Snare Room Slight Parallel", d, d, d, d, d, d, d, d, 0, 0, -27, 0, 8, 0, 40, 200, 0, 2, 80},
    {"Drums: Toms Round", d, d, d, d, d, d, d, d, 0, 0, -10, 0, 3, 1, 0.1, 500, 0, 6, 100},
    {"E-Bass: Hard Slight Parallel", d, d, d, d, d, d, d, d, 0, 0, -20, 0, 4, 3, 3, 200, 0, 8, 40},
    {"A-Guitar: Strum Round Slight Parallel", d, d, d, d, d, d, d, d, 1, 0, -12, 0, 2.5, 1, 0.1, 150, 0, 6, 80},
    {"E-Guitar: Solo Round Slight Parallel", d, d, d, d, d, d, d, d, 1, 0, -10, 0, 2.5, 1, 0.3, 550, 0, 5, 90},
    {"E-Guitar: Shred Slight Parallel", 0, 1, 80, 700, 0, 0, 300, 3400, 0, 2, -23, 0, 8, 0, 20, 60, 0, 6, 80},
    {"Vocals: Lead Male Modern Slight Parallel", 0, 0, 300, 3400, 0, 1, 200, 8000, 1, 0, -16.6, 0, 2.8, 2, 10, 50, 0, 6, 90},
    {"Vocals: Lead Female Modern Soft", 0, 0, 200, 5500, 0, 1, 200, 5500, 1, 0, -15.2, 0, 4, 2, 10, 50, 0, 3.5, 100},
    {"Piano: Modern Moderate Slight Parallel", 0, 0, 300, 3400, 0, 0, 300, 3400, 0, 0, -17.7, 0, 3, 3, 1, 70, 0, 5, 75.8},
    {"Strings: Smooth", 0, 0, 300, 3400, 0, 0, 300, 3400, 0, 0, -16, 0, 4, 2, 0.1, 50, 1, 0, 90},
    {"Bus: Vintage 1 2xOS", 1, 0, 300, 3400, 0, 0, 300, 3400, 1, 0, -9, 1, 4, 3, 0.05, 25, 0, 4.1, 100},
    {"Master: Glue Vintage 2xOS", 1, 0, 300, 3400, 0, 0, 300, 3400, 1, 0, -9, 1, 1.5, 3, 10, 100, 0, 1.4, 90},
    {"Master: Expressive 2xOS", 1, 0, 300, 3400, 0, 0, 300, 3400, 1, 0, -7.5, 0, 2, 1, 0.05, 100, 1, 2.5, 70},
    {"Bus: Vintage Black 76", 0, 0, 1, 22049, 0, 0, 1, 22049, 0, 0, -7.1, 1, 4, 0, 4, 50, 0, 0, 100},
    {"Bus: Vintage Blue 76", 0, 0, 1, 22049, 0, 0, 1, 22049, 0, 0, -12.8, 1, 4, 3, 4, 20, 0, 1, 100},
};
// clang-format on
static_assert(std::size(kPresets) == 19);

}  // namespace

int Corvith::BuildFactoryPresets() {
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  for (const FactoryPreset& p : kPresets) {
    double values[kNumParams];
    for (double& v : values) v = d;
    values[kos_mode] = p.os;
    values[kin_enable_filter] = p.bandOn;
    values[kMB_HP] = p.bandLow;
    values[kMB_LP] = p.bandHigh;
    values[kMB_SL] = p.bandSlope;
    values[kdet_enable_filter] = p.detectorOn;
    values[kDF_HP] = p.detectorLow;
    values[kDF_LP] = p.detectorHigh;
    values[kCL_type] = p.type;
    values[kRMS_window] = p.rms;
    values[kThreshold_db] = p.threshold;
    values[kGainStage_mode] = p.stage;
    values[kRatio] = p.ratio;
    values[kKnee_db] = p.knee;
    values[kAttack_ms] = p.attack;
    values[kRelease_ms] = p.release;
    values[kAutoRelease] = p.autoRelease;
    values[kMakeupgain_db] = p.makeUp;
    values[kdry_wet] = p.dryWet;
    PresetParamValue pairs[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
      pairs[i] = {i, std::isnan(values[i]) ? ParameterAt(i)->defaultValue : values[i]};
    AddPresetFromNamedParams(p.name, kNumParams, pairs);
  }
  return int(std::size(kPresets));
}
