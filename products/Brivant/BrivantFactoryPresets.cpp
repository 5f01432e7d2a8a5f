// Brivant's factory presets: the instance's starting values as the first, then seventeen that
// set the first equaliser, gate and compressor for a source. Every one names the same 44
// parameters; the rest keep the values they have when the list is built.
#include "products/Brivant/Brivant.h"

using namespace brivant;

namespace {

// Sizes the id list, each row of values and the pairs array, and is the count passed along with
// every row. A new parameter needs this raised, its id added and a number put at the same position
// in all the rows. An array given fewer initializers than its size still compiles and is filled up
// with zeros; one too many is a compile error.
constexpr int kNamed = 44;
// Both the number of rows in kPresets and the result of BuildFactoryPresets. Set higher than the
// rows given, it leaves spare rows with a null name and zero values, which the loop would still
// add.
constexpr int kInstrumentPresets = 17;

// The parameters each preset names, in the order they are given.
constexpr int kPresetParams[kNamed] = {
    kOsMode,
    kBypass,
    kPhase0Invert,
    kAnalog_offon,
    kGate0_offon,
    kGate0_thres,
    kGate0_attack,
    kGate0_hold,
    kGate0_release,
    kAllEQ0_offon,
    kFilter0HP_offon,
    kFilter0HP_freq,
    kFilter0HP_slope,
    kFilter0LP_offon,
    kFilter0LP_freq,
    kFilter0LP_slope,
    kFilter0HF_offon,
    kFilter0HF_type,
    kFilter0HF_freq,
    kFilter0HF_gain,
    kFilter0HMF_offon,
    kFilter0HMF_freq,
    kFilter0HMF_gain,
    kFilter0HMF_q,
    kFilter0MF_offon,
    kFilter0MF_freq,
    kFilter0MF_gain,
    kFilter0MF_q,
    kFilter0LMF_offon,
    kFilter0LMF_freq,
    kFilter0LMF_gain,
    kFilter0LMF_q,
    kFilter0LF_offon,
    kFilter0LF_type,
    kFilter0LF_freq,
    kFilter0LF_gain,
    kComp0_offon,
    kComp0_thres,
    kComp0_attack,
    kComp0_release,
    kComp0_ratio,
    kMeterDisplayMode,
    kComp0_makeupgain,
    kComp0_mix};

// A value has no id beside it, so its position in kPresetParams alone gives it meaning. The last
// four numbers of Kick Drum are a ratio of 5.7, a meter display mode of 0, a make-up gain of 4 and
// a mix of 100, because kMeterDisplayMode stands between kComp0_ratio and kComp0_makeupgain.
struct FactoryPreset {
  const char* name;
  // Plain values, not normalized ones, such as 20000 for a frequency. A band that is off still
  // gets its numbers: Hi Hat has kFilter0HMF_offon at 0 and yet sets the frequency to 4464.6 and
  // the q to 2.8.
  double values[kNamed];  // enumerations as whole numbers
};

// clang-format off
constexpr FactoryPreset kPresets[kInstrumentPresets] = {
    {"Kick Drum", {0, 0, 0, 0, 0, -60, 5, 50, 100, 1, 0, 30, 0, 0, 20000, 0, 1, 1, 5572.6, 16.6, 1, 6679.4, -5.6, 1, 1, 1011.4, -10.2, 0.9, 1, 170.9, -2.3, 0.7, 1, 0, 50.5, 3.1, 1, -15.1, 9.3, 0.23, 5.7, 0, 4, 100}},
    {"Snare Drum", {0, 0, 0, 0, 1, -18.7, 5, 50, 100, 1, 0, 30, 0, 0, 20000, 0, 1, 1, 9009.6, 8.5, 1, 4464.6, 2.7, 2.8, 1, 1011.4, 3.8, 0.9, 1, 170.9, 2.9, 0.7, 1, 1, 216, 2.1, 1, -14.5, 20.1, 0.43, 10.5, 0, 0, 100}},
    {"Hi Hat", {0, 0, 0, 0, 0, -18.7, 5, 50, 100, 1, 1, 170.9, 1, 0, 20000, 0, 1, 1, 10125.1, 5.9, 0, 4464.6, 0, 2.8, 1, 807.7, -9, 0.5, 0, 249.7, 2.9, 0.7, 0, 1, 216, 2.1, 1, -9.8, 3.6, 0.43, 10.2, 0, 0, 100}},
    {"Rack Tom", {0, 0, 0, 0, 1, -16, 5, 50, 100, 1, 1, 167.7, 1, 0, 20000, 0, 1, 1, 10125.1, 1.8, 1, 5177.4, 3.3, 1.9, 1, 535.9, -11.2, 1, 0, 245.9, -11.6, 5.8, 0, 1, 216, 2.1, 1, -11.1, 3.6, 1.04, 9.8, 0, 0, 100}},
    {"Floor Tom", {0, 0, 0, 0, 1, -17.5, 5, 50, 100, 1, 0, 167.7, 1, 0, 20000, 0, 1, 1, 10950.8, 1.6, 1, 5177.4, 4, 1.9, 1, 773.9, -6.7, 1, 0, 309.2, 0.9, 0.5, 1, 0, 201.9, 4.1, 1, -13.5, 15, 1.04, 10, 0, 0, 100}},
    {"Over Heads", {0, 0, 0, 0, 1, -16, 5, 50, 100, 1, 1, 311, 1, 0, 20000, 0, 1, 1, 14838, 4.6, 1, 5359.8, 2.5, 1.5, 1, 1479.8, -3.3, 1.2, 0, 309.2, 0.9, 2.8, 1, 0, 266, 17.7, 0, -19.6, 8.3, 0.25, 39.3, 0, 0, 100}},
    {"Room", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 23.6, 1, 0, 20000, 0, 1, 1, 8215.4, -1.7, 1, 5359.8, 2.9, 0.7, 1, 1754.8, 5.3, 0.9, 1, 294.7, 7.3, 0.7, 1, 0, 320.6, -3.3, 1, -20.4, 5.7, 0.22, 32.9, 0, 0, 100}},
    {"Bass", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 0, 23.6, 1, 0, 20000, 0, 1, 0, 8215.4, -0.8, 1, 5359.8, -2.1, 0.7, 1, 1183, -2.6, 0.7, 0, 294.7, 7.3, 0.7, 1, 0, 320.6, -3.3, 1, -19.6, 8.3, 0.96, 6.2, 0, 0, 100}},
    {"Lead Vocal", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 114.9, 1, 0, 20000, 0, 1, 1, 12792.5, 2.7, 1, 3915.9, 2, 0.6, 1, 1019.6, 2.3, 1.8, 1, 583, 1.6, 0.7, 0, 0, 322.5, 0.4, 1, -14.7, 25.9, 0.47, 8.8, 0, 0, 100}},
    {"Backing Vocals", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 114.9, 1, 0, 20000, 0, 1, 1, 12792.5, 3.4, 0, 3915.9, -0.7, 0.6, 1, 1700.2, -2.1, 1.3, 0, 432.5, 0.7, 0.7, 0, 0, 322.5, 0.4, 1, -16, 8.3, 0.47, 8.8, 0, 0, 100}},
    {"Acoustic Guitar", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 114.9, 1, 0, 20000, 0, 1, 1, 7921.9, 3.4, 0, 3915.9, -0.7, 0.6, 1, 1700.2, -2.1, 1.3, 1, 432.5, -3.1, 0.7, 0, 0, 322.5, 0.4, 1, -16.3, 8.3, 0.47, 8.9, 0, 0, 100}},
    {"Classical Guitar", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 64.9, 1, 0, 20000, 0, 1, 1, 7921.9, 2, 1, 3915.9, -0.7, 0.6, 1, 1700.2, 0.9, 1.3, 1, 432.5, -2.2, 0.7, 0, 0, 322.5, 0.4, 1, -16.6, 9.1, 0.98, 3.5, 0, 0, 100}},
    {"Electric Guitar", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 33.9, 1, 0, 20000, 0, 1, 0, 9110, -1.9, 0, 3915.9, -0.7, 0.6, 1, 1147.4, 7.9, 0.6, 1, 432.5, -2.2, 0.7, 0, 0, 322.5, 0.4, 1, -19.2, 9.1, 0.96, 6.1, 0, 0, 100}},
    {"Rhythm Guitar", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 85.1, 1, 1, 11463.8, 1, 1, 0, 9110, -7, 1, 5323.2, 4.4, 0.7, 1, 1147.4, 0.5, 0.6, 1, 366.1, -2.9, 0.7, 1, 1, 138.2, -3.2, 1, -13, 31.7, 0.26, 6.1, 0, 0, 100}},
    {"Strings", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 34.7, 1, 0, 12579.1, 1, 1, 1, 14295.7, 2.8, 1, 6029.6, 2.7, 0.7, 1, 2306.2, -2.5, 0.6, 0, 377.6, 0.9, 0.7, 0, 1, 138.2, -3.2, 1, -13, 31.7, 1.24, 3.2, 0, 0, 100}},
    {"Piano", {0, 0, 0, 0, 0, -16, 5, 50, 100, 1, 1, 22.2, 1, 1, 15687.7, 0, 1, 0, 10176.4, 4.9, 1, 1991.9, 2.7, 0.7, 1, 741.5, 4.5, 2.5, 1, 128.2, -0.3, 0.7, 1, 1, 78.2, -2.5, 1, -12.9, 8.8, 0.7, 4, 0, 0, 100}},
    {"Analog fresh up", {1, 0, 0, 0, 0, -60, 5, 50, 100, 1, 1, 30, 1, 0, 20000, 0, 1, 0, 5000, 6.3, 0, 6000, 0, 0.7, 0, 1500, 0, 0.7, 0, 250, 0, 0.7, 0, 0, 150, 0, 0, -9, 10, 0.1, 2, 0, 0, 100}},
};
// clang-format on

}  // namespace

// The default goes in first, then the rows in array order. A parameter outside kPresetParams, such
// as kModuleDisplayMode, must already hold its intended value here, since no row sets it.
int Brivant::BuildFactoryPresets() {
  const HeapString name = DefaultPresetName();
  // Zero pairs and a null array override nothing. The string stays in a local so that the pointer
  // from Get() is valid throughout the call.
  MakePresetFromNamedParams(name.Get(), 0, nullptr);
  for (const FactoryPreset& preset : kPresets) {
    PresetParamValue pairs[kNamed];
    // Joins id and value by index: for Kick Drum, i = 5 pairs kGate0_thres with -60.
    for (int i = 0; i < kNamed; ++i) pairs[i] = {kPresetParams[i], preset.values[i]};
    AddPresetFromNamedParams(preset.name, kNamed, pairs);
  }
  // Counts the rows of kPresets alone, 17, without the default made before the loop.
  return kInstrumentPresets;
}

// Names no parameter, like the first preset above, but fills the record the caller passes in.
void Brivant::FactoryDefaultName(PresetRecord* record) { FillPresetFromNamedParams(record, "Factory Default", 0, nullptr); }
