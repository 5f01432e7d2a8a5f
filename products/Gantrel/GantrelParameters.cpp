// The parameters in index order, their defaults those of the settings, and the table of the
// parameters presets carry.
#include "products/Gantrel/Gantrel.h"

using namespace gantrel;

namespace gantrel {

// The texts are the enumerators' names: preset files name their values so.
const PresetParamEntry kPresetParameterTable[] = {
    {"kMeasureMode", kMeasureMode, 2, "%d"},
    {"kTargetLevel", kTargetLevel, 4, "%.1lf"},
    {"kCeiling", kCeiling, 4, "%.1lf"},
    {nullptr, -1, 0, nullptr},
};

}  // namespace gantrel

void Gantrel::DefineParameters() {
  const GantrelSettings d;
  auto onOff = [this](int index, const char* name, int defaultValue) {
    ParameterAt(index)->DefineEnum(name, defaultValue, {"off", "on"});
  };
  auto level = [this](int index, const char* name, double defaultValue, double min, double max, const char* unit) {
    ParameterAt(index)->DefineDouble(name, defaultValue, min, max, 0.1, unit, "", 1.0);
  };
  onOff(kTooltips, "Toggle Tooltips", d.tooltips);
  ParameterAt(kMeasureMode)
      ->DefineEnum("Measurement Mode", d.measureMode, {"EBU IL", "EBU SL Max", "RMS IL", "RMS SL Max", "Dialog"});
  onOff(kSync, "Sync Off/On", d.sync);
  onOff(kMono, "Mono Off/On", d.mono);
  ParameterAt(kMatchMode)->DefineEnum("MatchMode relative/absolute", d.matchMode, {"relative", "absolute"});
  level(kTargetLevel, "Target Level", d.targetLevel, -72, 0, "LUFS");
  level(kCeiling, "TP Ceiling", d.tpCeiling, -24, 0, "dBTP");
  level(kMatchGain, "Match Gain", d.matchGainDb, -60, 60, "LU");
  onOff(kLimiter, "Limiter off/on", d.limiter);
  ParameterAt(kMatch)->DefineInt("Match", 0, 1);
  onOff(kBypass, "Bypass off/on", d.bypass);
  ParameterAt(kResetMeter)->DefineInt("Reset Meter", 0, 1);
}
