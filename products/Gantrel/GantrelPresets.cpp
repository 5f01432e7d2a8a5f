// The factory presets: delivery targets of streaming services, broadcast standards, podcasts and
// audiobooks, each a measurement mode, a target and a true-peak ceiling.
#include <iterator>

#include "products/Gantrel/Gantrel.h"

using namespace gantrel;

namespace {

// Each table row becomes one named preset by way of three parameter values. BuildFactoryPresets
// first makes the default preset, then walks the table from top to bottom, so the row order is the
// order in which the presets are added. The targets and ceilings must stay within the ranges
// DefineParameters sets: -72 to 0 for the target and -24 to 0 for the ceiling.
struct DeliveryPreset {
  const char* name;
  int mode;
  double targetLevel, tpCeiling;
};

// clang-format off
constexpr DeliveryPreset kPresets[] = {
    {"EBU IL -23 LUFS -1TP",    kEbuIl,    -23, -1},
    {"EBU IL -20LUFS -1TP",     kEbuIl,    -20, -1},
    {"EBU IL -18LUFS -1TP",     kEbuIl,    -18, -1},
    {"EBU IL -16LUFS -1TP",     kEbuIl,    -16, -1},
    {"EBU IL -14LUFS -1TP",     kEbuIl,    -14, -1},
    {"EBU IL -12LUFS -1TP",     kEbuIl,    -12, -1},
    {"EBU IL -10LUFS -1TP",     kEbuIl,    -10, -1},
    {"EBU SL Max -23LUFS -1TP", kEbuSlMax, -23, -1},
    {"EBU SL Max -20LUFS -1TP", kEbuSlMax, -20, -1},
    {"EBU SL Max -14LUFS -1TP", kEbuSlMax, -14, -1},
    {"EBU SL Max -12LUFS -1TP", kEbuSlMax, -12, -1},
    {"EBU R128 IL",             kEbuIl,    -23, -1},
    {"BS1770-4 IL",             kEbuIl,    -24, -2},
    {"ATSC A/85 IL",            kEbuIl,    -24, -2},
    {"TRB-32 IL",               kEbuIl,    -24, -2},
    {"RMS IL -20dBFS -0.1TP",   kRmsIl,    -20, -0.1},
    {"RMS IL -14dBFS -0.1TP",   kRmsIl,    -14, -0.1},
    {"RMS IL -12dBFS -0.1TP",   kRmsIl,    -12, -0.1},
    {"RMS IL -10dBFS -0.1TP",   kRmsIl,    -10, -0.1},
    {"Amazon Alexa",            kEbuIl,    -14, -2},
    {"Podcast",                 kEbuIl,    -15, -1},
    {"YouTube",                 kEbuIl,    -14, -1},
    {"iTunes",                  kEbuIl,    -16, -1},
    {"Spotify",                 kEbuIl,    -14, -1},
    {"Spotify Loud",            kEbuIl,    -11, -2},
    {"Spotify Quiet",           kEbuIl,    -23, -1},
    {"Tidal",                   kEbuIl,    -14, -1},
    {"Replay Gain",             kEbuIl,    -14, -1},
    {"Pandora",                 kEbuIl,    -16, -1},
    {"Netflix 2017",            kEbuIl,    -21, -2},
    {"ACX Audiobook",           kEbuIl,    -18, -3},
    {"AES Streaming",           kEbuIl,    -16, -1},
    {"Dialog",                  kDialog,   -24, -2},
    {"Netflix 2019",            kDialog,   -27, -2},
};
// clang-format on

}  // namespace

// Returns the number of table rows, 34 as it stands, without counting the default preset made
// beforehand.
int Gantrel::BuildFactoryPresets() {
  // No pairs are given here, so the default preset names no parameter values of its own.
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  for (const DeliveryPreset& preset : kPresets) {
    // The same three parameters as in kPresetParameterTable. The match gain, limiter and bypass
    // are not among them, so a row says nothing about those. The mode goes in as a double like the
    // other values; ApplyParameter turns it back into an int.
    const PresetParamValue pairs[] = {
        {kMeasureMode, double(preset.mode)}, {kTargetLevel, preset.targetLevel}, {kCeiling, preset.tpCeiling}};
    AddPresetFromNamedParams(preset.name, int(std::size(pairs)), pairs);
  }
  return int(std::size(kPresets));
}
