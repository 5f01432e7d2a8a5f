// The factory presets: the default preset (the values when the list is built, so a saved default
// where one was loaded) and "Presence", three dynamic bands over the presence region.
#include "products/Vardune/Vardune.h"

using namespace vardune;

namespace {

struct PresetBand {
  int active, type;
  double frequency, q, threshold, ratio, attack, release, range;
};

// clang-format off
constexpr PresetBand kPresence[kBands] = {
    {kOff,     DynamicBand::kLowShelf,  50,   0.7, 0,     2,   35,   80,   -9},
    {kDynamic, DynamicBand::kPeak,      275,  1.0, -15.6, 2,   11.1, 24.4, -3},
    {kOff,     DynamicBand::kPeak,      400,  0.7, 0,     2,   10,   20,   -9},
    {kOff,     DynamicBand::kPeak,      1000, 0.7, 0,     2,   5,    11,   -9},
    {kDynamic, DynamicBand::kPeak,      2500, 1.0, -15.2, 0.8, 2.5,  5.3,  -3},
    {kDynamic, DynamicBand::kHighShelf, 4500, 0.7, -16.5, 2,   1,    2,    -2},
};
// clang-format on

}  // namespace

int Vardune::BuildFactoryPresets() {
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  // Exactly the parameters of the named table: "OS Mode" off and every band's settings.
  PresetParamValue pairs[kNamedParameterCount];
  int count = 0;
  pairs[count++] = {kOsMode, 0};
  for (int b = 0; b < kBands; ++b) {
    const PresetBand& p = kPresence[b];
    for (const PresetParamValue& pair : {PresetParamValue{BandParam(b, kActive), double(p.active)},
                                         PresetParamValue{BandParam(b, kType), double(p.type)},
                                         PresetParamValue{BandParam(b, kChMode), 0},
                                         PresetParamValue{BandParam(b, kFreq), p.frequency},
                                         PresetParamValue{BandParam(b, kQ), p.q},
                                         PresetParamValue{BandParam(b, kMakeup), 0},
                                         PresetParamValue{BandParam(b, kThreshold), p.threshold},
                                         PresetParamValue{BandParam(b, kRatio), p.ratio},
                                         PresetParamValue{BandParam(b, kAttack), p.attack},
                                         PresetParamValue{BandParam(b, kRelease), p.release},
                                         PresetParamValue{BandParam(b, kRange), p.range}})
      pairs[count++] = pair;
  }
  AddPresetFromNamedParams("Presence", count, pairs);
  return 1;
}

void Vardune::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }
