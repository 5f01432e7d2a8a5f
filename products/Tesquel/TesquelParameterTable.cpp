// The 44 parameters. Defaults are the setting members, which SetDefaults has set.
#include "framework/core/PresetParamEntry.h"
#include "products/Tesquel/Tesquel.h"

using namespace tesquel;

namespace tesquel {

// The header declares this array without a size, so the last row, with its null name and index -1,
// marks the end and must stay last. Rows with "%d" carry 2 and rows with "%.1lf" carry 4. A row's
// place is not its index: kRmsOffset stands after kRmsWindow although its index is lower. The
// factory presets also name gains, but no gain has a row here.
const PresetParamEntry kPresetParameterTable[] = {
    {"kType", kType, 2, "%d"},
    {"kRMSChannelConfig", kRmsChannelConfig, 2, "%d"},
    {"kRMSRefLevel", kRmsRefLevel, 4, "%.1lf"},
    {"kRMSMode", kRmsMeterMode, 2, "%d"},
    {"kRMSWindow", kRmsWindow, 4, "%.1lf"},
    {"kRMSDelta", kRmsOffset, 2, "%d"},
    {"kRMSWFilterMode", kRmsWeighting, 2, "%d"},
    {"kEBUChannelConfig", kEbuChannelConfig, 2, "%d"},
    {"kEBURefLevel", kEbuRefLevel, 4, "%.1lf"},
    {"kEBUDelta", kEbuOffset, 2, "%d"},
    {"kDIALChannelConfig", kDialChannelConfig, 2, "%d"},
    {"kDIALRefLevel", kDialRefLevel, 4, "%.1lf"},
    {"kDIALDelta", kDialOffset, 2, "%d"},
    {"kDIALWindow", kDialShortWindow, 4, "%.1lf"},
    {nullptr, -1, 0, nullptr},
};

}  // namespace tesquel

// Parameters are addressed by index, so the order of the calls does not decide which one is
// defined, but every index below kParameterCount needs its own line. The members are read here as
// defaults, so they must hold their default values before this runs.
void Tesquel::DefineParameters() {
  auto at = [this](int index) { return ParameterAt(index); };
  // A read-out: the plug-in writes it, and a host may record it.
  auto out = [&](int index, const char* name, double defaultValue, double min, double max, const char* unit) {
    at(index)->DefineDouble(name, defaultValue, min, max, 0.1, unit);
  };

  at(kGuiScale)->DefineDouble("GUI Scale", guiScale, kMinScale, kMaxScale, 0.1);
  at(kGuiLayout)->DefineInt("GUI Layout", guiLayout, 0, 1);
  // The labels follow MeterType: 0 is RMS, 1 EBU and 2 DIAL. Another order would put a label on a
  // different meter.
  at(kType)->DefineEnum("Type", type, {"RMS", "EBU", "DIAL"});
  at(kSync)->DefineEnum("Sync", sync, {"Off", "On"});
  at(kWriteAutomationData)->DefineEnum("WriteAutomationData", writeAutomation, {"Off", "On"});

  // Five labels match the range 0 to 4 that UseOf clamps to. A sixth would need a case there, or
  // it would measure like "6 Ch.".
  at(kRmsChannelConfig)->DefineEnum("RMS Channel Config", rmsChannelConfig, {"Stereo", "Left", "Right", "4 Ch.", "6 Ch."});
  at(kRmsGain)->DefineDouble("RMS Gain", rmsGainDb, -60, 60, 0.1, "dB");
  at(kRmsRefLevel)->DefineDouble("RMS RefLevel", rmsRefLevel, -120, 120, 0.1, "dBFS");
  at(kRmsOffset)->DefineEnum("RMS Offset", rmsOffset, {"Off", "On"});
  at(kRmsMeterMode)->DefineEnum("RMS Meter Mode", rmsMode, {"SUM", "AES17", "AVG"});
  at(kRmsWindow)->DefineDouble("RMS Window", rmsWindowMs, 10, 10000, 1, "ms", "", 2.5);
  // Presets store the position in this list: "TASA Leq(M)" sets 5, counted from 0, so a label
  // inserted before it would change what that preset selects.
  at(kRmsWeighting)->DefineEnum("RMS Weighting Filer Mode", rmsWeighting,
       {"---", "BS1770", "Leq(A)", "Leq(B)", "Leq(C)", "Leq(M)", "Leq(A)+3"});
  // Read-outs start at the bottom of their range, until WriteOutputParameters sends a measured
  // value.
  out(kOutRmsIl, "OUT:RMS IL", -144, -144, 24, "dBFS");
  out(kOutRmsMl, "OUT:RMS ML", -144, -144, 24, "dBFS");
  out(kOutRmsMlMax, "OUT:RMS ML Max", -144, -144, 24, "dBFS");
  out(kOutRmsPeakMax, "OUT:RMS Peak Max", -144, -144, 24, "dBFS");
  out(kOutRmsTpMax, "OUT:RMS TP Max", -144, -144, 24, "dBTP");
  out(kOutRmsCrest, "OUT:RMS Crest", 0, 0, 144, "dB");

  at(kEbuChannelConfig)->DefineEnum("EBU Channel Config", ebuChannelConfig, {"1.0", "2.0", "4.0", "4.1", "5.1"});
  at(kEbuGain)->DefineDouble("EBU Gain", ebuGainDb, -60, 60, 0.1, "LU");
  at(kEbuRefLevel)->DefineDouble("EBU RefLevel", ebuRefLevel, -60, 12, 0.1, "LUFS");
  at(kEbuOffset)->DefineEnum("EBU Offset", ebuOffset, {"Off", "On"});
  // Integrated loudness starts at -70, the absolute gate of ITU-R BS.1770, while the momentary and
  // short-term values reach down to -144.
  out(kOutEbuIl, "OUT:EBU IL", -70, -70, 24, "LUFS");
  out(kOutEbuMl, "OUT:EBU ML", -144, -144, 24, "LUFS");
  out(kOutEbuMlMax, "OUT:EBU ML Max", -144, -144, 24, "LUFS");
  out(kOutEbuSl, "OUT:EBU SL", -144, -144, 24, "LUFS");
  out(kOutEbuSlMax, "OUT:EBU SL Max", -144, -144, 24, "LUFS");
  out(kOutEbuTpMax, "OUT:EBU TP Max", -144, -144, 24, "dBTP");
  out(kOutEbuLra, "OUT:EBU LRA", 0, 0, 144, "LU");

  at(kDialChannelConfig)->DefineEnum("Dial Channel Config", dialChannelConfig, {"1.0", "2.0", "4.0", "4.1", "5.1"});
  at(kDialGain)->DefineDouble("Dial Gain", dialGainDb, -60, 60, 0.1, "LK");
  at(kDialRefLevel)->DefineDouble("Dial RefLevel", dialRefLevel, -60, 12, 0.1, "LKFS");
  at(kDialOffset)->DefineEnum("Dial Offset", dialOffset, {"Off", "On"});
  at(kDialShortWindow)->DefineDouble("Dial S-Window", dialShortWindowMs, 10, 99999, 1, "ms", "", 4.0);
  out(kOutDialIl, "OUT:DIAL IL", -70, -70, 24, "LKFS");
  out(kOutDialLra, "OUT:DIAL LRA", 0, 0, 144, "LK");
  out(kOutDialPercentage, "OUT:DIAL Percentage", 0, 0, 100, "%");
  out(kOutDialSl, "OUT:DIAL SL", -144, -144, 24, "LKFS");
  out(kOutDialSlMax, "OUT:DIAL SL Max", -144, -144, 24, "LKFS");
  out(kOutDialTpMax, "OUT:DIAL TP Max", -144, -144, 24, "dBTP");
  out(kOutDialNlra, "OUT:DIAL NLRA", 0, 0, 144, "LK");

  at(kReset)->DefineEnum("Reset", resetSwitch, {"Off", "On"});
  at(kToggleTooltips)->DefineEnum("Toggle Tooltips", tooltipsOn, {"Off", "On"});
  at(kEnableTruePeak)->DefineEnum("Enable TruePeak measurement", truePeakOn, {"Off", "On"});
}
