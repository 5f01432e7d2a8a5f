// The 191 parameters. Defaults come from the setting members, which the constructor has set.
#include <cstdio>

#include "products/Halvora/Halvora.h"

using namespace halvora;

namespace {

// Numbers the texts from 0 in list order, so {"Off", "On"} gives 0 and 1. Code elsewhere compares
// these numbers, as HandleParameter does with the timer mode, so a text inserted in the middle
// would shift the meaning of those after it.
void Texts(IParamValue* p, std::initializer_list<const char*> texts) {
  int value = 0;
  for (const char* text : texts) p->AddValueText(value++, text);
}

// Takes the number of values from the list itself, so range and texts cannot drift apart. The
// default is an index into that list and has to lie below its size.
void Enum(IParamValue* p, const char* name, int defaultValue, std::initializer_list<const char*> texts) {
  p->DefineEnum(name, defaultValue, static_cast<int>(texts.size()));
  Texts(p, texts);
}

// Indexed by alert family, in the same order as the alerts array. The families from kLRAMin on
// must stay together at the end, because DeclareParameters gives them another range and unit.
const char* const kAlertNames[kAlertCount] = {
    "IL Min", "IL Dial Min", "SL Min", "ML Min", "IL Max", "IL Dial Max", "SL Max", "ML Max",
    "TP Max", "Peak Max", "LRA Min", "LRADial Min", "PLR Min", "PSR Min", "Dialog Min",
};

// In slot order: 6 loudness meter colours, 6 peak meter colours, then 27 readout colours, three
// for group 1 and four each for groups 2 to 7. ColourSlot relies on the same split at 6 and 12.
const char* const kColourNames[kColourCount] = {
    "LMC1",  "LMC2",  "LMC3",  "LMC4",  "LMC5",  "LMC6",  "PKC1",  "PKC2",  "PKC3",  "PKC4",
    "PKC5",  "PKC6",  "RVC11", "RVC12", "RVC13", "RVC21", "RVC22", "RVC23", "RVC24", "RVC31",
    "RVC32", "RVC33", "RVC34", "RVC41", "RVC42", "RVC43", "RVC44", "RVC51", "RVC52", "RVC53",
    "RVC54", "RVC61", "RVC62", "RVC63", "RVC64", "RVC71", "RVC72", "RVC73", "RVC74",
};

// The order is that of csvExport, which CaptureExportSettings copies unchanged into the export's
// columns, so a name moved here would switch a different column.
const char* const kCsvNames[kCsvColumnCount] = {
    "CSV Export IL",     "CSV Export SL",      "CSV Export ML",     "CSV Export LRA",     "CSV Export PxR",
    "CSV Export TP",     "CSV Export PK",      "CSV Export SLMAX",  "CSV Export MLMAX",   "CSV Export LRALOW",
    "CSV Export LRAHIG", "CSV Export TPMAX",   "CSV Export PKMAX",  "CSV Export AlertLM", "CSV Export AlertLRA",
    "CSV Export TPOVER", "CSV Export PKOVER",  "CSV Export MARKED", "CSV Export DIALPRESENT",
};

}  // namespace

// Joins three separate index ranges into the slots 0 to 38 of colour and colourValue. The third
// peak colour, kFirstPKColour + 2, gives 6 + 2 = 8, which is "PKC3". Anything else gives -1, and
// HandleParameter then goes on to treat it as another kind of setting.
int Halvora::ColourSlot(int index) noexcept {
  if (index >= kFirstLMColour && index < kFirstLMColour + 6) return index - kFirstLMColour;
  if (index >= kFirstPKColour && index < kFirstPKColour + 6) return 6 + index - kFirstPKColour;
  if (index >= kFirstReadoutColour && index < kFirstReadoutColour + 27) return 12 + index - kFirstReadoutColour;
  return -1;
}

// The setting members must hold their values before this runs, and each index used must already
// have its parameter object, since the pointers from ParameterAt are used unchecked here.
void Halvora::DeclareParameters() {
  auto at = [this](int index) { return ParameterAt(index); };

  // Each step is 25 percent, so index i stands for 50 + 25 * i: 2 is 100% and 10 is 300%.
  Enum(at(kGuiScale), "GUI Scale", guiScaleIndex,
       {"50%", "75%", "100%", "125%", "150%", "175%", "200%", "225%", "250%", "275%", "300%"});
  at(kGuiLayout)->DefineInt("GUI Layout", guiLayout, 1);
  Enum(at(kToggleTooltips), "Toggle Tooltips", tooltipsEnabled, {"Off", "On"});
  at(kSync)->DefineInt("Sync", sync, 1);
  at(kPlay)->DefineInt("Play", play, 1);
  at(kWriteAutomationData)->DefineInt("WriteAutomationData", writeAutomationData, 1);
  // SetPreGain turns -60 dB into a factor of 0.001. Its exact 0 starts at -144 dB, well below this
  // range.
  at(kPreGain)->DefineDouble("PreGain", preGainDb, -60, 60, 0.1, "dB");
  at(kDisplayMode)->DefineInt("DisplayMode", displayMode, 1);
  at(kSetup)->DefineInt("Setup", setupMode, 1);
  at(kSetupPage)->DefineInt("SetupPage", setupPage, 6);

  // Row i describes parameter kOutIL + i, so the rows must keep the order of the output indices.
  // Levels start at the floor of -144; ranges, ratios and flags start at 0.
  static constexpr struct {
    const char* name;
    double defaultValue, min, max, step;
    const char* unit;
    bool integer;
  } kOutputs[kOutputCount] = {
      {"OUT:IL", -144, -144, 144, 0.1, "LU", false},
      {"OUT:SL", -144, -144, 144, 0.1, "LU", false},
      {"OUT:ML", -144, -144, 144, 0.1, "LU", false},
      {"OUT:LRA", 0, -144, 144, 0.1, "LU", false},
      {"OUT:PLR", 0, -144, 144, 0.1, "LU", false},
      {"OUT:PSR", 0, -144, 144, 0.1, "LU", false},
      {"OUT:Peak/TP", -144, -144, 144, 0.1, "dBFS", false},
      {"OUT:Dialog Percentage", 0, 0, 100, 1, "%", false},
      {"OUT:Dialog Presence", 0, 0, 1, 1, "", true},
      {"OUT:SL Max", -144, -144, 144, 0.1, "LU", false},
      {"OUT:ML Max", -144, -144, 144, 0.1, "LU", false},
      {"OUT:LRA Low", -144, -144, 144, 0.1, "LU", false},
      {"OUT:LRA High", -144, -144, 144, 0.1, "LU", false},
      {"OUT:Peak/TP Max", -144, -144, 144, 0.1, "dBFS", false},
      {"OUT:IL Max Alert", 0, 0, 1, 1, "", true},
      {"OUT:SL Max Alert", 0, 0, 1, 1, "", true},
      {"OUT:ML Max Alert", 0, 0, 1, 1, "", true},
      {"OUT:Peak/TP Max Alert", 0, 0, 1, 1, "", true},
  };
  for (int i = 0; i < kOutputCount; ++i) {
    const auto& o = kOutputs[i];
    // An integer row uses only its name and default; its upper limit is the literal 1 here, not
    // the max of the row.
    if (o.integer) at(kOutIL + i)->DefineInt(o.name, static_cast<int>(o.defaultValue), 1);
    else at(kOutIL + i)->DefineDouble(o.name, o.defaultValue, o.min, o.max, o.step, o.unit);
    // Starts the captured copy at the declared default, so both agree before anything has been
    // measured.
    capturedOutputs[i] = o.defaultValue;
  }

  Enum(at(kGraphTimescale), "Graph Timescale", graphTimescale,
       {"10 s", "15 s", "30 s", "1 min", "2 min", "3 min", "4 min", "5 min", "10 min", "20 min", "30 min", "1 hr",
        "2 hr", "3 hr", "4 hr", "5 hr", "10 hr", "24 hr"});
  // The null at position 11 keeps "Graph PLR" and "Graph PSR" at offsets 12 and 13. These offsets
  // also index graphSwitch in StoreSetting, so closing the gap would move both switches.
  static const char* const kGraphNames[14] = {
      "Graph Scroll",          "Graph IL",              "Graph SL",          "Graph ML",
      "Graph LRA",             "Graph Alert LM",        "Graph Alert Peak",  "Graph Loudness Target",
      "Graph Alert Range",     "Graph Dialog Presence", "Graph Store",       nullptr,
      "Graph PLR",             "Graph PSR"};
  for (int i = 0; i < 14; ++i)
    if (kGraphNames[i]) at(kGraphScroll + i)->DefineInt(kGraphNames[i], graphSwitch[i], 1);
  Enum(at(kDistributionDisplayMode), "Distribution Display Mode", distributionDisplayMode,
       {"Off", "IL", "SL", "ML", "LRA", "PLR", "PSR"});

  Enum(at(kChannelConfig), "Channel Config", channelConfig,
       {"Stereo", "Left", "Right", "2.0 Ch", "2.1/3.0 Ch", "3.1/4.0 Ch", "4.1/5.0 Ch", "5.1/6.0 Ch", "6.1/7.0 Ch",
        "7.1/8.0 Ch", "8.1/9.0 Ch", "9.1/10.0 Ch"});
  // The list gives 44 values, the last three of them named "unused". StoreSetting replaces a value
  // outside 0 to kChannelRoutings - 1 with 0, the "(1:1)" entry.
  Enum(at(kChannelRouting), "Channel Routing", channelRouting,
       {"(1:1)",      "2.0 Stereo", "2.1 Stereo", "3.0 Cine",   "3.0 Music",  "3.1 Cine",   "3.1 Music",
        "4.0 Cine",   "4.0 Music",  "4.1 Cine",   "4.1 Music",  "4.1 ITU",    "5.0 Cine",   "5.0 Music",
        "5.1 Film",   "5.1 ITU",    "5.1 DTS",    "6.0 Cine",   "6.0 Music",  "6.1 Cine",   "6.1 Music",
        "7.0 Cine",   "7.0 Music",  "7.1 DTS1",   "7.1 DTS2",   "7.1 Dolby1", "7.1 Dolby2", "7.1 SDDS1",
        "7.1 SDDS2",  "8.0 Cine",   "8.0 Music",  "8.1 Cine",   "8.1 Music",  "9.0 Cine",   "9.1 DTS1",
        "9.1 DTS2",   "10.0 Cine",  "Custom 1",   "Custom 2",   "Custom 3",   "Custom 4",   "unused",
        "unused",     "unused"});
  Enum(at(kLMChannelCalcMode), "LM Channel Calc Mode", lmChannelCalcMode, {"Sum", "Avg", "Avg +3dB"});
  // The index is passed on as ExportSettings::unitMode, which expects exactly 0 for dB, 1 for LU
  // and 2 for LK.
  Enum(at(kUnitMode), "LM Unit Mode", lmUnitMode, {"dB", "LU", "LK"});
  at(kRefOffset)->DefineDouble("Reference Offset", referenceOffset, -120, 120, 0.1, "dBFS");
  at(kLoudnessTarget)->DefineDouble("IL Target Level", ilTargetLevel, -144, 144, 0.1, "dBFS");
  at(kPeakLimit)->DefineDouble("Max Peak Target Level", maxPeakTargetLevel, -144, 144, 0.1, "dBFS");
  Enum(at(kGateMode), "Gating mode", gatingMode, {"Off", "G8", "G10", "Dial"});
  at(kILAbsGate)->DefineDouble("IL Abs. Gate", -144, -144, 144, 0.1, "dBFS");
  at(kILAbsGate)->AddValueText(-144, "Off");
  at(kILRelGate)->DefineDouble("IL Rel. Gate", -144, -144, 144, 0.1, "dB");
  at(kILRelGate)->AddValueText(-144, "Off");
  // In milliseconds, so the range runs from 10 ms to one minute.
  at(kSLIntWindow)->DefineDouble("SL Integration Time", slIntegrationTime, 10, 60000, 1, "ms");
  at(kMLIntWindow)->DefineDouble("ML Integration Time", mlIntegrationTime, 10, 60000, 1, "ms");
  Enum(at(kWFilterMode), "WFilter Mode", weightingMode,
       {"Off", "Leq(K)", "Leq(A)", "Leq(B)", "Leq(C)", "Leq(M)", "Leq(A)+3", "Custom"});
  at(kWFilterLCFreq)->DefineDouble("Custom WFilter LC Freq", customLowCutFreq, 10, 22000, 1, "Hz");
  Enum(at(kWFilterLCSlope), "Custom WFilter LC Slope", customLowCutSlope, {"12 dB/Oct", "24 dB/Oct"});
  at(kWFilterHCFreq)->DefineDouble("Custom WFilter HC Freq", customHighCutFreq, 10, 22000, 1, "Hz");
  Enum(at(kWFilterHCSlope), "Custom WFilter HC Slope", customHighCutSlope, {"12 dB/Oct", "24 dB/Oct"});
  Enum(at(kLRangeMode), "Loudness Range Mode", loudnessRangeMode, {"LRA", "PLR", "PSR"});
  Enum(at(kTruePeakMode), "Peak Mode", peakMode, {"Peak", "True Peak"});
  // In the standalone build HandleParameter sends index 1, "TimeCode", back to 0, "Elapsed", so
  // these two must keep their places.
  Enum(at(kTimerMode), "Timer Mode", timerMode, {"Elapsed", "TimeCode", "System"});

  // Reused for the three names of each alert. The longest, such as "IL Dial Min Period" with 18
  // characters, fit easily.
  char name[64];
  for (int f = 0; f < kAlertCount; ++f) {
    // Three parameters in a row per alert: mode, level, period. Family 2, "SL Min", takes offsets
    // 6, 7 and 8 from kFirstAlert. ReloadAlerts reads the same layout, and HandleParameter divides
    // by 3 to find the family again.
    const int first = kFirstAlert + 3 * f;
    // From kLRAMin on, the level is a difference or a percentage rather than a level in dBFS, so
    // its range starts at 0 instead of -144. The unit is LU, except for the dialog alert, which
    // uses percent.
    const bool ratio = f >= kLRAMin;
    std::snprintf(name, sizeof name, "%s Mode", kAlertNames[f]);
    Enum(at(first), name, alerts[f].mode, {"Off", "On", "Auto"});
    std::snprintf(name, sizeof name, "%s Level", kAlertNames[f]);
    at(first + 1)->DefineDouble(name, alerts[f].threshold, ratio ? 0 : -144, 144, 0.1,
                                f == kDialogMin ? "%" : ratio ? "LU" : "dBFS");
    std::snprintf(name, sizeof name, "%s Period", kAlertNames[f]);
    at(first + 2)->DefineDouble(name, alerts[f].period, 0, 60, 1, "s");
    at(first + 2)->AddValueText(0, "Instant");
  }

  // Two groups of seven, each from the top down: over, maximum, four splits, minimum.
  // OrderMeterLevel relies on this order when it keeps a dragged level between its neighbours; the
  // over level is left out of that ordering.
  static const char* const kLevelNames[14] = {
      "LM Over Level",   "LM Max Level",      "LM Split1 Level",   "LM Split2 Level",   "LM Split3 Level",
      "LM Split4 Level", "LM Min Level",      "Peak Over Level",   "Peak MMax Level",   "Peak Split1 Level",
      "Peak Split2 Level", "Peak Split3 Level", "Peak Split4 Level", "Peak Min Level"};
  for (int i = 0; i < 14; ++i) {
    // The first seven go to the loudness meter and the rest to the peak meter: i = 9 gives
    // kPeakOverLevel + 2, "Peak Split1 Level". meterLevel holds both groups in one array, the peak
    // levels from 7 on.
    const int index = i < 7 ? kLMOverLevel + i : kPeakOverLevel + i - 7;
    at(index)->DefineDouble(kLevelNames[i], meterLevel[i], -144, 144, 0.1, "dBFS");
  }
  Enum(at(kScaleLabelModeLM), "LM Scale", lmScale, {"Std", "EBU", "BS1770", "K-System"});
  Enum(at(kScaleLabelModePK), "Peak Scale", peakScale, {"Std", "EBU", "BS1770"});

  for (int slot = 0; slot < kColourCount; ++slot) {
    // The reverse of ColourSlot, with the same limits: slot 14 gives kFirstReadoutColour + 2,
    // "RVC13". A change to one needs the same change to the other.
    const int index = slot < 6 ? kFirstLMColour + slot : slot < 12 ? kFirstPKColour + slot - 6
                                                                    : kFirstReadoutColour + slot - 12;
    // One 24-bit number holds red, green and blue from the top byte down: 0x9496A0 is 148, 150,
    // 160. HandleParameter splits it that way and makes the colour fully opaque, so no alpha is
    // kept here.
    at(index)->DefineInt(kColourNames[slot], colourValue[slot], 0xFFFFFF);
  }

  // Both indices reach the exports as the flags decimalComma and semicolon, so "Comma (,)" here
  // and "Semi. (;)" in the next list have to stay at 1.
  Enum(at(kExportDecimalFormat), "Export Decimal Format", exportDecimalFormat, {"Dot (.)", "Comma (,)"});
  Enum(at(kExportCsvSeparator), "Export CSV Data Separator", exportCsvDataSeparator, {"Comma (,)", "Semi. (;)"});
  Enum(at(kAutoExportLogCsv), "AutoExportLogCSV", autoExportLogCsv, {"Off", "On"});
  for (int i = 0; i < kCsvColumnCount; ++i) at(kFirstCsvExportFlag + i)->DefineInt(kCsvNames[i], csvExport[i], 1);

  at(kTrigger)->DefineInt("Trigger", 0, 1);
  // Wide enough for the ratio and short-term targets the factory presets carry (12 to 15 dB and
  // -26 to -12 dBFS); nothing reads them yet.
  at(kPxRTargetLevel)->DefineDouble("PxR Target Level", 0, 0, 144, 0.1, "dB");
  at(kSLTargetLevel)->DefineDouble("SL Target Level", 0, -144, 144, 0.1, "dBFS");
  Enum(at(kEnableLimiter), "Enable Limiter", enableLimiter, {"Off", "On"});
}
