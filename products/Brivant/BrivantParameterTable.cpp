// The 263 parameters: names, kinds, ranges, units, mappings and value texts; the link tables of
// the module pairs; the VU scale. The mirrors take the declared defaults.
#include <cstdio>
#include <initializer_list>
#include <span>
#include <utility>

#include "products/Brivant/Brivant.h"

using namespace brivant;

namespace {

// Ties a text to an explicit value, for lists shown in another order than their values and for
// ranges where just single values have a text, such as 0 "Dry" and 100 "Wet".
struct ValueText {
  int value;
  const char* text;
};

// In these lists a text's position is its value, so a new text belongs at the end: inserting one
// earlier would shift the meaning of values already stored. At namespace scope the arrays behind
// the lists live as long as the program.
const std::initializer_list<const char*> kOffOn = {"off", "on"};
const std::initializer_list<const char*> kPlacements = {"Stereo", "Left", "Right", "Mid", "Side"};
// Value to slope is (value + 1) * 6 dB only up to value 3 (24dB); values 4 and 5 are 36 and 48 dB,
// so a slope cannot be computed from the value by that formula alone.
const std::initializer_list<const char*> kSlopes = {"6dB", "12dB", "18dB", "24dB", "36dB", "48dB"};
const std::initializer_list<const char*> kSideChainModes = {"internal", "external"};

// A name with the module digit d put in (each format has one %d).
struct Namer {
  // One buffer for all names: the next call overwrites the last result, so a single declaration
  // can use only one name from the same Namer. A longer name is cut to kParamTextSize - 1
  // characters.
  char text[kParamTextSize];
  const char* operator()(const char* format, int d) {
    std::snprintf(text, sizeof text, format, d);
    return text;
  }
};

class Declarer {
 public:
  explicit Declarer(IFxBase& fx) : fx(fx) {}

  // The number of texts sets the number of values, counted from 0, and defaultValue is a position
  // in the list: 2 in the GUI scale list means "100%".
  void Enum(int i, const char* name, int defaultValue, std::initializer_list<const char*> texts) {
    IParamValue* p = fx.ParameterAt(i);
    p->DefineEnum(name, defaultValue, static_cast<int>(texts.size()));
    int value = 0;
    for (const char* text : texts) p->AddValueText(value++, text);
  }
  // An enumeration whose texts are added in an order other than their values'.
  void EnumInOrder(int i, const char* name, int defaultValue, int count, std::initializer_list<ValueText> texts) {
    IParamValue* p = fx.ParameterAt(i);
    p->DefineEnum(name, defaultValue, count);
    for (const ValueText& t : texts) p->AddValueText(t.value, t.text);
  }
  // Texts are given to consecutive values from min upwards, not from 0. Without texts, as for the
  // saturation stages 1 to 5, the loop adds none.
  void Int(int i, const char* name, int defaultValue, int min, int max, std::initializer_list<const char*> texts = {}) {
    IParamValue* p = fx.ParameterAt(i);
    p->DefineInt(name, defaultValue, min, max);
    int value = min;
    for (const char* text : texts) p->AddValueText(value++, text);
  }
  void Linear(int i, const char* name, double defaultValue, double min, double max, double step, const char* unit,
              std::initializer_list<ValueText> texts = {}) {
    IParamValue* p = fx.ParameterAt(i);
    p->DefineDouble(name, defaultValue, min, max, step, unit);
    for (const ValueText& t : texts) p->AddValueText(t.value, t.text);
  }
  // The log mapping is prepared last, once Linear has defined the parameter's range.
  void Log(int i, const char* name, double defaultValue, double min, double max, double step, const char* unit) {
    Linear(i, name, defaultValue, min, max, step, unit);
    fx.ParameterAt(i)->PrepareLogMapping();
  }
  // A volume of -144 to +12 dB whose fader follows the seven points of the volume scale.
  void Volume(int i, const char* name) {
    Linear(i, name, 0.0, -144.0, 12.0, 0.1, "dB");
    IParamValue* p = fx.ParameterAt(i);
    p->curveActive = true;
    p->curve.Clear();
    // Each point is dB, then fader position. The 120 dB from -144 to -24 share the lowest 30/183
    // (16%) of the travel, while -24 to 0 dB takes (121.5 - 30)/183, exactly half. The first entry
    // spells out std::pair so that the list has a type and the others can be plain braces.
    for (const auto& [db, position] : {std::pair{-144.0, 0.0}, {-24.0, 30.0 / 183}, {-12.0, 60.5 / 183},
                                       {-6.0, 91.0 / 183}, {0.0, 121.5 / 183}, {6.0, 152.25 / 183}, {12.0, 1.0}})
      p->curve.AddPoint(db, position);
  }

 private:
  IFxBase& fx;
};

// Declares one equaliser: e is 0 or 1 and o shifts EQ1's indexes to its own. This holds only while
// EQ2's parameters lie in the same order as EQ1's, kEqStride further on.
void DeclareEq(Declarer& d, int e) {
  Namer n;
  const int o = e * kEqStride;
  // Of the two equalisers only the first starts switched on.
  d.Enum(kAllEQ0_offon + o, n("Filter%d Off/On", e), e == 0 ? 1 : 0, kOffOn);
  d.Enum(kFilter0_ProcMode + o, n("Filter%d Stereo Placement", e), 0, kPlacements);
  d.Enum(kFilter0_Solo + o, n("Filter%d Solo Off/On", e), 0, kOffOn);
  d.Enum(kFilter0HP_offon + o, n("Filter%d HP Off/On", e), 0, kOffOn);
  d.Log(kFilter0HP_freq + o, n("Filter%d HP F", e), 30, 20, 20000, 1, "Hz");
  d.Enum(kFilter0HP_slope + o, n("Filter%d HP Slope 6-48dB", e), 0, kSlopes);
  d.Enum(kFilter0LP_offon + o, n("Filter%d LP Off/On", e), 0, kOffOn);
  d.Log(kFilter0LP_freq + o, n("Filter%d LP F", e), 20000, 20, 20000, 1, "Hz");
  d.Enum(kFilter0LP_slope + o, n("Filter%d LP Slope 6-48dB", e), 0, kSlopes);
  struct Band {
    const char* name;
    double frequency;
    const char* shelf;  // null: no type
  };
  // Must stay in the order of enum EqBand, since row b is paired with kEqBandParams[b]. The shelf
  // text has to be set exactly where that table has a type (HF and LF), or a null text would be
  // added as a value's name.
  const Band bands[kEqBands] = {
      {"HF", 12000, "high shelf"}, {"HMF", 6000, nullptr}, {"MF", 1500, nullptr}, {"LMF", 250, nullptr},
      {"LF", 150, "low shelf"}};
  for (int b = 0; b < kEqBands; ++b) {
    const EqBandParams& p = kEqBandParams[b];
    char format[64];
    auto name = [&](const char* what) {
      // Formats in two steps: %%d comes out as %d, and n then puts the equaliser's digit in. For
      // HMF, "G" and e = 1, format becomes "Filter%d HMF G" and the name "Filter1 HMF G".
      std::snprintf(format, sizeof format, "Filter%%d %s %s", bands[b].name, what);
      return n(format, e);
    };
    d.Enum(p.offOn + o, name("Off/On"), 0, kOffOn);
    if (p.type >= 0) {
      // EQ1's types are enumerations, EQ2's ints of the same two values and texts.
      if (e == 0)
        d.Enum(p.type + o, name("Type"), 0, {bands[b].shelf, "bell"});
      else
        d.Int(p.type + o, name("Type"), 0, 0, 1, {bands[b].shelf, "bell"});
    }
    d.Log(p.frequency + o, name("F"), bands[b].frequency, 20, 20000, 1, "Hz");
    d.Linear(p.gain + o, name("G"), 0, -18, 18, 0.1, "dB");
    d.Log(p.q + o, name("Q"), 0.7, 0.1, 10, 0.1, "");
    d.Enum(p.solo + o, name("Solo"), 0, kOffOn);
  }
}

// The head of a dynamics module: on, placement, solo, the link switch (module 1 only) and the
// side-chain group from scFirst.
void DeclareHead(Declarer& d, const char* stem, int m, int offOn, int scFirst, const char* linkName) {
  Namer n;
  char format[64];
  auto name = [&](const char* what) {
    // The stem is passed as an argument, not as the format, so its own %d is copied unchanged and
    // filled by n in the next step: "Comp%d" and "SC LC F" give "Comp%d SC LC F", then "Comp0 SC
    // LC F".
    std::snprintf(format, sizeof format, "%s %s", stem, what);
    return n(format, m);
  };
  d.Enum(offOn, name("Off/On"), 0, kOffOn);
  // Placement, solo and link switch are reached by counting on from offOn, so these parameters
  // must stay adjacent and in this order.
  d.Enum(offOn + 1, name("Stereo Placement"), 0, kPlacements);
  d.Enum(offOn + 2, name("Solo Off/On"), 0, kOffOn);
  // Both modules of a pair use the first one's link switch, as their linkSwitch entries show. The
  // second passes null, and no parameter at its offOn + 3 is touched.
  if (linkName) d.Enum(offOn + 3, linkName, 0, kOffOn);
  // The limiters pass -1 and end here; going on would declare side-chain parameters over indexes
  // from -1 upwards.
  if (scFirst < 0) return;
  // Eight of the group's nine parameters follow. The caller declares the ninth, kScLink, because
  // its name does not follow one pattern for all modules.
  d.Enum(scFirst + kScMode, name("SC Mode In/Ext"), 0, kSideChainModes);
  d.Enum(scFirst + kScMonitor, name("SC Monitor Off/On"), 0, kOffOn);
  d.Enum(scFirst + kScLowCutOn, name("SC LC Off/On"), 0, kOffOn);
  d.Enum(scFirst + kScLowCutSlope, name("SC LC Slope"), 0, kSlopes);
  // The lower limit of 20 Hz on both cuts also keeps the logarithms in ApplySideChainChange
  // defined.
  d.Log(scFirst + kScLowCut, name("SC LC F"), 300, 20, 20000, 1, "Hz");
  d.Enum(scFirst + kScHighCutOn, name("SC HC Off/On"), 0, kOffOn);
  d.Enum(scFirst + kScHighCutSlope, name("SC HC Slope"), 0, kSlopes);
  d.Log(scFirst + kScHighCut, name("SC HC F"), 3400, 20, 20000, 1, "Hz");
}

// The settings are addressed as s to s + 7, so their order in the parameter list, from type to
// mix, is fixed by these lines. Inserting a parameter there means renumbering the offsets after
// it.
void DeclareCompressor(Declarer& d, int m) {
  Namer n;
  const SettingsModuleParams& p = kSettingsModuleParams[kDynComp1 + m];
  const int offOn = kSoloModuleParams[p.solo].offOn;
  DeclareHead(d, "Comp%d", m, offOn, p.sideChainFirst, m == 0 ? "Comp0 Comp1 link" : nullptr);
  d.Enum(p.sideChainFirst + kScLink, n("Comp%d SC LC/HC Link", m), 0, kOffOn);
  const int s = p.settingsFirst;  // Type
  d.Enum(s, n("Comp%d Type", m), 0, {"VCA", "FET", "OPTO"});
  d.Linear(s + 1, n("Comp%d Threshold", m), 0, -60, 0, 0.1, "dB");
  d.Log(s + 2, n("Comp%d Attack", m), 10, 0.1, 100, 0.1, "ms");
  // This release is in seconds, unlike the gate's, the de-esser's and the limiter's, which are in
  // ms: the default 0.1 here equals the gate's 100.
  d.Log(s + 3, n("Comp%d Release", m), 0.1, 0.01, 10, 0.01, "s");
  d.Log(s + 4, n("Comp%d Ratio", m), 2, 1, 50, 0.1, "");
  d.Enum(s + 5, n("Comp%d Auto release", m), 0, kOffOn);
  d.Linear(s + 6, n("Comp%d MakeUpGain", m), 0, -12, 12, 0.1, "dB");
  d.Linear(s + 7, n("Comp%d Mix", m), 100, 0, 100, 1, "%", {{0, "Dry"}, {100, "Wet"}});
}

void DeclareGate(Declarer& d, int m) {
  Namer n;
  const SettingsModuleParams& p = kSettingsModuleParams[kDynGate1 + m];
  const int offOn = kSoloModuleParams[p.solo].offOn;
  DeclareHead(d, "Gate%d", m, offOn, p.sideChainFirst, m == 0 ? "Gate0 Gate1 link" : nullptr);
  d.Enum(p.sideChainFirst + kScLink, n("Gate%d SC LC/HC Link", m), 0, kOffOn);
  const int s = p.settingsFirst;  // Threshold
  d.Linear(s, n("Gate%d Threshold", m), -60, -90, 0, 0.1, "dB");
  d.Log(s + 1, n("Gate%d Attack", m), 5, 0.1, 200, 0.1, "ms");
  d.Log(s + 2, n("Gate%d Hold", m), 50, 0, 1000, 0.1, "ms");
  d.Log(s + 3, n("Gate%d Release", m), 100, 0.1, 5000, 0.1, "ms");
  d.Enum(s + 4, n("Gate%d Mode Gate/Exp.", m), 0, {"gate", "expander"});
  // The default is also the minimum, and that one value reads "off" instead of a number of dB.
  d.Linear(s + 5, n("Gate%d Range", m), -72, -72, 0, 0.1, "dB", {{-72, "off"}});
}

void DeclareDeesser(Declarer& d, int m) {
  Namer n;
  const SettingsModuleParams& p = kSettingsModuleParams[kDynDeesser1 + m];
  const int offOn = kSoloModuleParams[p.solo].offOn;
  DeclareHead(d, "Dees%d", m, offOn, p.sideChainFirst, m == 0 ? "Dees0 Dees1 link" : nullptr);
  // Module 1's link switch of the side chain is spelled so.
  d.Enum(p.sideChainFirst + kScLink, m == 0 ? "Deess0 SC LC/HC Link" : "Dees1 SC LC/HC Link", 0, kOffOn);
  const int s = p.settingsFirst;  // Type
  d.Enum(s, n("Dees%d Type", m), 1, {"Low Shelf", "Bell", "High Shelf"});
  d.Enum(s + 1, n("Dees%d Wide Band Off/On", m), 0, kOffOn);
  // The pair's defaults differ here alone among the settings: 8000 Hz for the first de-esser and
  // 10000 Hz for the second.
  d.Log(s + 2, n("Dees%d Frequency", m), m == 0 ? 8000 : 10000, 20, 20000, 1, "Hz");
  d.Log(s + 3, n("Dees%d Q", m), 0.7, 0.1, 10, 0.1, "");
  d.Linear(s + 4, n("Dees%d Gain", m), 0, -24, 24, 0.1, "dB");
  d.Linear(s + 5, n("Dees%d Threshold", m), 0, -90, 0, 0.1, "dBFS");
  d.Log(s + 6, n("Dees%d Ratio", m), 2, 0.1, 10, 0.1, "");
  d.Log(s + 7, n("Dees%d Attack", m), 2, 1, 100, 0.1, "ms");
  d.Log(s + 8, n("Dees%d Release", m), 50, 1, 5000, 0.1, "ms");
  d.Linear(s + 9, n("Dees%d Range", m), -6, -24, 0, 0.1, "db");
  d.Linear(s + 10, n("Dees%d Output", m), 0, -12, 12, 0.1, "db");
  d.Enum(s + 11, n("Dees%d Listen Mode", m), 0, {"Off", "Delta", "Band"});
}

void DeclareLimiter(Declarer& d, int m) {
  Namer n;
  const SettingsModuleParams& p = kSettingsModuleParams[kDynLimit1 + m];
  const int offOn = kSoloModuleParams[p.solo].offOn;
  // With -1 for the side chain, DeclareHead makes only the switches; this matches the -1 entries
  // of the limiters in kSettingsModuleParams.
  DeclareHead(d, "Limit%d", m, offOn, -1, m == 0 ? "Limit0 Limit1 link" : nullptr);
  const int s = p.settingsFirst;  // Gain
  d.Linear(s, n("Limit%d Gain", m), 0, 0, 48, 0.1, "dB");
  d.Log(s + 1, n("Limit%d Release", m), 50, 0.1, 5000, 0.1, "ms");
  d.Enum(s + 2, n("Limit%d Auto release", m), 1, kOffOn);
  d.Linear(s + 3, n("Limit%d Ceiling", m), -0.1, -60, 0, 0.1, "dBFS");
}

}  // namespace

// Declares the parameters first, then copies their values to the mirrors and sets up what depends
// on them. FillLinkTables reads the parameters' types, so it too has to come after the
// declarations.
void Brivant::DeclareParameters() {
  Declarer d(*this);
  d.Enum(kOsMode, "OS Off/2x/4x", 0, {"off", "2x", "4x"});
  d.Enum(kGuiScale, "GUI Scale", 2, {"50%", "75%", "100%", "125%", "150%", "175%", "200%"});
  d.Enum(kBypass, "ByPass Off/On", 0, kOffOn);
  d.Enum(kFennickLiteMode, "Fennick Lite Mode", 0, {"Fennick Lite off", "Fennick Lite fast", "Fennick Lite slow"});
  d.Enum(kToggleTooltips, "Toggle Tooltips", 1, kOffOn);
  d.Enum(kPhase0Invert, "Phase0 Invert Off/On", 0, kOffOn);
  d.Enum(kPhase1Invert, "Phase1 Invert Off/On", 0, kOffOn);
  d.Volume(kInVolumeL, "In Volume L");
  d.Volume(kInVolumeR, "In Volume R");
  d.Enum(kLinkInVolume, "Link In Volume Off/On", 1, kOffOn);
  d.Volume(kOutVolumeL, "Out Volume L");
  d.Volume(kOutVolumeR, "Out Volume R");
  d.Enum(kLinkOutVolume, "Link Out Volume Off/On", 1, kOffOn);
  d.Enum(kLinkInOutVolume, "Link In/Out Volume Off/On", 0, kOffOn);
  d.Enum(kClipOffOn, "Clip Off/On", 0, kOffOn);
  d.Linear(kClipCeiling, "Clip Ceiling", -0.1, -60, 0, 0.1, "");
  d.Enum(kMeterDisplayMode, "Meter Display Mode", 0, {"In", "Gr", "Out"});
  // The default 4 is "VU", the same start value as meterMode in BrivantMeterReadings.
  d.Enum(kMeterMode, "Meter Mode", 4, {"PEAK", "RMS", "EBU ML", "EBU SL", "VU"});
  d.Linear(kVuReference, "VU Reference", -18, -36, 0, 1, "dBFS");
  d.Linear(kEbuSlReference, "EBU SL Reference", -23, -36, 0, 1, "dBFS");
  d.Linear(kEbuMlReference, "EBU ML Reference", -23, -36, 0, 1, "dBFS");
  d.Linear(kRmsReference, "RMS Reference", -12, -36, 0, 1, "dBFS");
  d.Linear(kPeakReference, "PEAK Reference", 0, -36, 0, 1, "dBFS");
  d.Enum(kMonitorMode0, "Monitor Mode 0", 0, kPlacements);
  d.Enum(kMonitorMode1, "Monitor Mode 1", 0, {"Normal", "In place"});
  Namer n;
  // Each slot's default is its own number, so the thirteen defaults hold every module code once.
  // The list below sets only the order of the texts; the value stored is the module's code in the
  // routing.
  for (int slot = 0; slot < kModuleSlots; ++slot)
    d.EnumInOrder(kRoutingPos0 + slot, n("Pos%d", slot), slot, kModuleSlots,
                  {{kInputMeter, "Input Meter"}, {kEq1, "EQ1"}, {kEq2, "EQ2"}, {kComp1, "Comp1"}, {kComp2, "Comp2"},
                   {kGate1, "Gate1"}, {kGate2, "Gate2"}, {kDeesser1, "Deesser1"}, {kDeesser2, "Deesser2"},
                   {kLimit1, "Limit1"}, {kLimit2, "Limit2"}, {kSat, "Sat"}, {kNoise, "Noise"}});
  d.Enum(kEqDisplayMode, "EQ Display Mode", 0, {"EQ1", "EQ2"});
  // These values are the page numbers that ShowModulePage enters from its kPage table, so both
  // must change together. The default 4 shows Comp1.
  d.EnumInOrder(kModuleDisplayMode, "Module Display Mode", 4, 9,
                {{4, "Comp1"}, {5, "Comp2"}, {0, "Gate1"}, {1, "Gate2"}, {2, "Deesser1"}, {3, "Deesser2"},
                 {7, "Limit1"}, {8, "Limit2"}, {6, "Sat"}});
  DeclareEq(d, 0);
  DeclareEq(d, 1);
  DeclareCompressor(d, 0);
  DeclareCompressor(d, 1);
  DeclareGate(d, 0);
  DeclareGate(d, 1);
  DeclareDeesser(d, 0);
  DeclareDeesser(d, 1);
  DeclareLimiter(d, 0);
  DeclareLimiter(d, 1);
  d.Enum(kSat_offon, "Saturation Off/On", 0, kOffOn);
  d.Enum(kSat_mode, "Saturation Mode", 0, {"clean", "warm", "crisp"});
  d.Int(kSat_stages, "Saturation Stages", 1, 1, 5);
  d.Linear(kSat_driveeven, "Saturation Even Harmonics", 0, 0, 100, 1, "%");
  d.Linear(kSat_driveodd, "Saturation Odd Harmonics", 0, 0, 100, 1, "%");
  d.Linear(kSat_fluctuation, "Saturation Fluctuation", 0, 0, 100, 1, "%");
  d.Enum(kAnalog_offon, "Analog Off/On", 0, kOffOn);
  d.Enum(kTheme, "Theme", 0, {"Default", "Amber", "Black", "Red"});
  d.Enum(kEQ_Tolerances, "EQ Component Tolerances Off/On", 0, kOffOn);

  for (int i = 0; i < kNumParams; ++i) mirror[i] = ParameterAt(i)->value;
  // Matches the defaults of the position parameters. Each module must sit in exactly one slot,
  // because SwapIntoSlot looks for the slot holding a module and does nothing if it finds none.
  for (int slot = 0; slot < kModuleSlots; ++slot) routing[slot] = slot;
  FillLinkTables();

  meterScaleCurve.Clear();
  // dB, then needle position from 0 to 1. The 80 dB from -100 to -20 get only 0.08 of the scale,
  // while -10 to 0 dB gets 0.745 - 0.18 = 0.565; full deflection is at +4 dB.
  for (const auto& [db, position] :
       {std::pair{-100.0, 0.0}, {-20.0, 0.08}, {-10.0, 0.18}, {-7.0, 0.295}, {-6.0, 0.36}, {-5.0, 0.43}, {-4.0, 0.5},
        {-3.0, 0.565}, {-2.0, 0.625}, {-1.0, 0.68}, {0.0, 0.745}, {1.0, 0.8}, {2.0, 0.855}, {3.0, 0.91}, {4.0, 1.0}})
    meterScaleCurve.AddPoint(db, position);
}

// Rows serve two purposes: Take finds changes through them and Follow carries them to the partner.
// A settings parameter without a row would therefore change without UpdateDynamics being run. The
// side-chain monitors are left out on purpose: only one may be on, so a pair cannot share its
// state.
void Brivant::FillLinkTables() {
  // Module 1's parameter and its twin, by kind, in table order.
  static constexpr std::pair<int, int> kCompressorLinks[] = {
      {kComp0_SCMode, kComp1_SCMode},         {kComp0_SCLCoffon, kComp1_SCLCoffon},
      {kComp0_SCLCSlope, kComp1_SCLCSlope},   {kComp0_SCLCf, kComp1_SCLCf},
      {kComp0_SCHCoffon, kComp1_SCHCoffon},   {kComp0_SCHCSlope, kComp1_SCHCSlope},
      {kComp0_SCHCf, kComp1_SCHCf},           {kComp0_SCLCHCLink, kComp1_SCLCHCLink},
      {kComp0_thres, kComp1_thres},           {kComp0_attack, kComp1_attack},
      {kComp0_release, kComp1_release},       {kComp0_ratio, kComp1_ratio},
      {kComp0_makeupgain, kComp1_makeupgain}, {kComp0_mix, kComp1_mix},
      {kComp0_type, kComp1_type},             {kComp0_autorelease, kComp1_autorelease}};
  static constexpr std::pair<int, int> kGateLinks[] = {
      {kGate0_SCMode, kGate1_SCMode},       {kGate0_SCLCoffon, kGate1_SCLCoffon}, {kGate0_SCLCSlope, kGate1_SCLCSlope},
      {kGate0_SCLCf, kGate1_SCLCf},         {kGate0_SCHCoffon, kGate1_SCHCoffon}, {kGate0_SCHCSlope, kGate1_SCHCSlope},
      {kGate0_SCHCf, kGate1_SCHCf},         {kGate0_SCLCHCLink, kGate1_SCLCHCLink}, {kGate0_thres, kGate1_thres},
      {kGate0_attack, kGate1_attack},       {kGate0_hold, kGate1_hold},           {kGate0_release, kGate1_release},
      {kGate0_range, kGate1_range},         {kGate0_rangemode, kGate1_rangemode}};
  // These 20 pairs already reach kMaxLinks, and fill does not check the count, so another pair
  // needs a larger kMaxLinks first.
  static constexpr std::pair<int, int> kDeesserLinks[] = {
      {kDees0_SCMode, kDees1_SCMode},         {kDees0_SCLCoffon, kDees1_SCLCoffon},
      {kDees0_SCLCSlope, kDees1_SCLCSlope},   {kDees0_SCLCf, kDees1_SCLCf},
      {kDees0_SCHCoffon, kDees1_SCHCoffon},   {kDees0_SCHCSlope, kDees1_SCHCSlope},
      {kDees0_SCHCf, kDees1_SCHCf},           {kDees0_SCLCHCLink, kDees1_SCLCHCLink},
      {kDees0_Freq, kDees1_Freq},             {kDees0_Q, kDees1_Q},
      {kDees0_Gain, kDees1_Gain},             {kDees0_Threshold, kDees1_Threshold},
      {kDees0_Ratio, kDees1_Ratio},           {kDees0_Attack, kDees1_Attack},
      {kDees0_Release, kDees1_Release},       {kDees0_MaxGr, kDees1_MaxGr},
      {kDees0_Output, kDees1_Output},         {kDees0_Type, kDees1_Type},
      {kDees0_Wideband, kDees1_Wideband},     {kDees0_Listen, kDees1_Listen}};
  static constexpr std::pair<int, int> kLimiterLinks[] = {{kLimit0_Gain, kLimit1_Gain},
                                                          {kLimit0_Release, kLimit1_Release},
                                                          {kLimit0_Ceiling, kLimit1_Ceiling},
                                                          {kLimit0_Autorelease, kLimit1_Autorelease}};
  auto fill = [this](int kind, std::span<const std::pair<int, int>> pairs) {
    // Starting from 0 makes a repeated call rebuild the table instead of appending to it.
    linkCount[kind] = 0;
    for (const auto& [a, b] : pairs) {
      // The type is read from the first parameter only, so both of a pair must be of the same
      // kind.
      const bool doubles = ParameterAt(a)->type == kParamDouble;
      // The pair is given the addresses of both mirrors, so it is tied to this instance and its
      // mirror array.
      links[kind][linkCount[kind]++] = LinkedParameterPair::Make(*this, &Brivant::EnterLinked, doubles, a, &mirror[a],
                                                                  b, &mirror[b]);
    }
  };
  // The kind given here is the index that the change handlers use through p.kind, so each table
  // has to go with its own kind.
  fill(kKindComp, kCompressorLinks);
  fill(kKindGate, kGateLinks);
  fill(kKindDeesser, kDeesserLinks);
  fill(kKindLimit, kLimiterLinks);
}
