// The parameters in index order, their defaults those of the settings, the VU scale, and the
// table of the parameters presets carry.
#include <initializer_list>
#include <utility>

#include "products/Ambrell/Ambrell.h"

using namespace ambrell;

namespace ambrell {

// The enumerator is also turned into the entry's name, so renaming kAttack_ms would rename it in
// the preset table too. Kind 2 goes with the whole-number format and kind 4 with one decimal,
// which is enough for steps of 0.1 and 1. The row with a null name and index -1 ends the table.
// Power, target level, output gain, "Out:Gain" and the meter, automation and side-chain modes have
// no row.
#define AMBRELL_ROW(enumerator, kind, format) \
  { #enumerator, enumerator, kind, format }

// clang-format off
const PresetParamEntry kPresetParameterTable[] = {
    AMBRELL_ROW(kLinkAR, 2, "%d"),          AMBRELL_ROW(kAttack_ms, 4, "%.1lf"),
    AMBRELL_ROW(kRelease_ms, 4, "%.1lf"),   AMBRELL_ROW(kAutoRel, 2, "%d"),
    AMBRELL_ROW(kNoiseLevel_db, 4, "%.1lf"), AMBRELL_ROW(kLinkMinMax, 2, "%d"),
    AMBRELL_ROW(kMinGain_db, 4, "%.1lf"),   AMBRELL_ROW(kMaxGain_db, 4, "%.1lf"),
    AMBRELL_ROW(kIdleGain_db, 4, "%.1lf"),  AMBRELL_ROW(kPreDelay, 2, "%d"),
    AMBRELL_ROW(kPreFilter, 2, "%d"),       AMBRELL_ROW(kLC_hz, 4, "%.1lf"),
    AMBRELL_ROW(kHC_hz, 4, "%.1lf"),        AMBRELL_ROW(kFilterFocus, 2, "%d"),
    {nullptr, -1, 0, nullptr},
};
// clang-format on

#undef AMBRELL_ROW

}  // namespace ambrell

// Must run first in the constructor, since the editor and the presets use these definitions.
// Defaults come from a fresh AmbrellSettings, so a default changed in that struct changes here too
// and both start equal. The needles' scale is filled here as well: a level at the target stands at
// 0.8, one 3 dB above it at 1.0.
void Ambrell::DeclareParameters() {
  const AmbrellSettings d;
  auto onOff = [this](int index, const char* name, int defaultValue) {
    ParameterAt(index)->DefineEnum(name, defaultValue, {"Off", "On"});
  };
  auto number = [this](int index, const char* name, double defaultValue, double min, double max, double step,
                       const char* unit, double shape) {
    ParameterAt(index)->DefineDouble(name, defaultValue, min, max, step, unit, "", shape);
  };
  // Points are pairs of plain value and position, in rising order, and their ends must meet the
  // parameter's own minimum and maximum.
  auto curve = [this](int index, std::initializer_list<std::pair<double, double>> points) {
    IParamValue* p = ParameterAt(index);
    p->curveActive = true;
    p->curve.Clear();
    for (const auto& [plain, normalized] : points) p->curve.AddPoint(plain, normalized);
  };
  number(kOutGain, "Out:Gain", d.outGainDb, -24, 24, 0.01, "dB", 1);
  onOff(kPower, "Power Off/On", d.power);
  onOff(kLinkAR, "Link A/R Off/On", d.linkAR);
  // Attack and release share one range, so a value the link copies from one to the other fits.
  number(kAttack_ms, "Attack ms", d.attackMs, 1, 5000, 1, "ms", 2);
  number(kRelease_ms, "Release ms", d.releaseMs, 1, 5000, 1, "ms", 2);
  onOff(kAutoRel, "Auto Release Off/On", d.autoRelease);
  number(kTargetLevel_db, "Target Level dB", d.targetDb, -72, 0, 0.1, "db", 1);
  // The upper 24 dB get two thirds of the travel, the lowest 36 dB only a sixth.
  curve(kTargetLevel_db, {{-72, 0}, {-36, 1.0 / 6}, {-24, 1.0 / 3}, {0, 1}});
  number(kOutputGain_db, "Output Gain dB", d.outputGainDb, -24, 24, 0.1, "db", 1);
  // Symmetric about 0 dB at the middle; the 12 dB from -6 to 6 take a third of the travel.
  curve(kOutputGain_db, {{-24, 0}, {-12, 1.0 / 6}, {-6, 1.0 / 3}, {0, 0.5}, {6, 2.0 / 3}, {12, 5.0 / 6}, {24, 1}});
  ParameterAt(kVuMeterMode)->DefineEnum("VUMeter Mode", d.vuMeterMode, {"In", "Out"});
  number(kNoiseLevel_db, "Noise Level dB", d.noiseDb, -72, 0, 0.1, "db", 0.5);
  onOff(kLinkMinMax, "Link Min/Max Off/On", d.linkMinMax);
  // The range is symmetric, as is the maximum's, so the linked opposite, such as 6 for -6, is
  // within it.
  number(kMinGain_db, "Min Gain dB", d.minGainDb, -24, 24, 0.1, "db", 1);
  number(kMaxGain_db, "Max Gain dB", d.maxGainDb, -24, 24, 0.1, "db", 1);
  number(kIdleGain_db, "Idle Gain dB", d.idleGainDb, -24, 24, 0.1, "db", 1);
  onOff(kPreDelay, "PreDelay Off/On", d.preDelay);
  // The position of a name is the mode's number, which ApplyParameter stores as it is, so names
  // may not be reordered. The ten entries match the ten frames of the filter menu's picture.
  ParameterAt(kPreFilter)
      ->DefineEnum("PreFilter Mode", d.preFilter,
                   {"Off", "LowCut", "HighCut", "LowCut-HighCut", "Speech", "Vocal", "Bass", "Unused", "Unused",
                    "Unused"});
  number(kLC_hz, "LowCut Hz", d.lowCutHz, 10, 22000, 1, "Hz", 2);
  number(kHC_hz, "HighCut Hz", d.highCutHz, 10, 22000, 1, "Hz", 2);
  onOff(kFilterFocus, "Filter Focus Off/On", d.filterFocus);
  ParameterAt(kGainAutomationMode)->DefineEnum("Gain Automation Mode", d.automationMode, {"Off", "Write", "Read"});
  ParameterAt(kSideChainMode)->DefineEnum("Side Chain Mode", d.sideChainMode, {"Off", "Follow", "Fix"});

  // The needles' scale: a level in dB relative to the target, -20 to +3.
  for (const auto& [db, position] : {std::pair{-20.0, 0.0}, {-10.0, 0.11}, {-7.0, 0.25}, {-6.0, 0.33}, {-5.0, 0.42},
                                     {-4.0, 0.5}, {-3.0, 0.58}, {-2.0, 0.66}, {-1.0, 0.73}, {0.0, 0.8}, {1.0, 0.87},
                                     {2.0, 0.93}, {3.0, 1.0}})
    vuScale.AddPoint(db, position);
}
