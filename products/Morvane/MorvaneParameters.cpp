// The 129 parameters: names, kinds, ranges, units and value texts. The defaults are the mirrors'
// initial values.
#include <cstdio>
#include <initializer_list>

#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

// A label for one value of a continuous parameter. The value is an int, so only whole numbers can
// carry a text.
struct ValueText {
  int value;
  const char* text;
};

// Numbers the texts from 0 in list order and takes the value count from the list's length. A
// text's position is therefore its parameter value: in {"Off", "2x", "4x"}, "4x" is 2, and
// inserting an entry shifts the meaning of those after it.
void Enum(IParamValue* p, const char* name, int defaultValue, std::initializer_list<const char*> texts) {
  p->DefineEnum(name, defaultValue, static_cast<int>(texts.size()));
  int value = 0;
  for (const char* text : texts) p->AddValueText(value++, text);
}

// Defines the range first, then attaches the labels, which name single points such as 0 or 100;
// with the default empty list none are added.
void Double(IParamValue* p, const char* name, double defaultValue, double min, double max, double step,
            const char* unit, std::initializer_list<ValueText> texts = {}) {
  p->DefineDouble(name, defaultValue, min, max, step, unit);
  for (const ValueText& text : texts) p->AddValueText(text.value, text.text);
}

}  // namespace

// Takes the defaults from the mirrors so that parameter and mirror start equal.
// ApplyParameterChange skips many values that match their mirror, so a default that differed from
// it would leave the two out of step.
void Morvane::DeclareParameters() {
  const MorvaneMirrors& m = mirror;
  auto at = [this](int index) { return ParameterAt(index); };
  // Each named list keeps its texts' array alive until the function returns, so it can be passed
  // repeatedly.
  const std::initializer_list<const char*> offOn = {"off", "on"}, offOnCapital = {"Off", "On"};

  Enum(at(kGuiScale), "GUI Scale", m.guiScale, {"50%", "75%", "100%", "125%", "150%", "175%", "200%"});
  Enum(at(kOsMode), "OS Mode", m.osMode, {"Off", "2x", "4x"});
  Enum(at(kAb), "AB", m.ab, offOn);
  Enum(at(kFilterMode), "Filter Mode", m.filterMode, {"Left/Right", "Mid/Side"});

  // Band b fills indices 4 + 8b to 11 + 8b; the last band ends at 99, just below kOutputGain.
  for (int b = 0; b < kBands; ++b) {
    char name[kParamTextSize];
    // Every call rewrites the same buffer, so a returned name lasts only until the next call: use
    // one per definition. Names count from 1, bands from 0.
    auto named = [&](const char* format) {
      std::snprintf(name, sizeof name, format, b + 1);
      return name;
    };
    Enum(at(BandParam(b, kFilterActive)), named("Active %d"), bands.active[b], offOn);
    // The default is a literal because bands.curveType holds the mapped curve type, not this
    // list's position, which is what MapBandTypeToCurveType takes.
    Enum(at(BandParam(b, kFilterType)), named("Type %d"), 0,
         {"A-Peak", "A-Low Cut", "A-High Cut", "A-Low Shelf", "A-High Shelf", "A-Tilt Shelf", "A-Flat Tilt",
          "A-Band Pass", "A-Notch", "Gain", "D-Peak", "D-Low Cut", "D-High Cut", "D-Low Shelf", "D-High Shelf",
          "D-Tilt Shelf", "D-Band Pass"});
    Enum(at(BandParam(b, kFilterSource)), named("ChMode %d"), bands.channelMode[b],
         {"Stereo", "Left/Mid", "Right/Side"});
    IParamValue* slope = at(BandParam(b, kFilterSlope));
    slope->DefineEnum(named("Slope %d"), bands.slope[b], 16);
    for (int k = 0; k < 16; ++k) {
      char text[kParamTextSize];
      // Value k stands for 6 * (k + 1) dB: 0 gives " 6 dB", 15 gives "96 dB".
      std::snprintf(text, sizeof text, "%2d dB", 6 * (k + 1));
      slope->AddValueText(k, text);
    }
    // The steps of gain, frequency and Q match the rounding in ApplyBandParameterChange:
    // hundredths for gain, thousandths for the other two.
    Double(at(BandParam(b, kFilterGain)), named("Gain %d"), bands.gain[b], -48.0, 30.0, 0.01, "dB");
    Double(at(BandParam(b, kFilterFreq)), named("Freq %d"), bands.frequency[b], 50.0, 20000.0, 0.001, "Hz");
    // A logarithmic mapping needs a minimum above zero, here 50 and for Q 0.01.
    at(BandParam(b, kFilterFreq))->PrepareLogMapping();
    Double(at(BandParam(b, kFilterQ)), named("Q %d"), bands.q[b], 0.01, 30.0, 0.001, "");
    at(BandParam(b, kFilterQ))->PrepareLogMapping();
    Enum(at(BandParam(b, kFilterSolo)), named("Solo %d"), bands.solo[b], offOn);
  }

  Double(at(kOutputGain), "Output Gain", m.outputGain, -48.0, 48.0, 0.1, "dB");
  Double(at(kVrdThreshold), "Vrd Threshold", m.vrdThreshold, -60.0, 30.0, 0.1, "dB");
  Double(at(kVrdAttack), "Vrd Attack", m.vrdAttack, 0.0, 100.0, 0.1, "%", {{0, "Fast"}, {100, "Slow"}});
  Double(at(kVrdRelease), "Vrd Release", m.vrdRelease, 0.0, 100.0, 0.1, "%", {{0, "Fast"}, {100, "Slow"}});
  Double(at(kVrdSelectivity), "Vrd Selectivity", m.vrdSelectivity, 0.0, 100.0, 1.0, "%", {{0, "Soft"}, {100, "Sharp"}});
  Double(at(kVrdSlope), "Vrd Slope", m.vrdSlope, -9.0, 9.0, 0.1, "db");
  Enum(at(kVrdQuality), "Vrd Quality Mode", m.vrdQuality, {"Eco", "Normal", "High", "Ultra", "Ultra 2"});
  Double(at(kVrdMix), "Vrd Mix", m.vrdMix, 0.0, 100.0, 1.0, "%", {{0, "Dry"}, {100, "Wet"}});
  Double(at(kVrdChannelLink), "Vrd Channel Link", m.vrdChannelLink, 0.0, 100.0, 1.0, "%");
  Enum(at(kScToggle), "SC Toggle", m.scToggle, offOnCapital);
  Enum(at(kScMonitorToggle), "SC Monitor Toggle", m.scMonitorToggle, offOnCapital);
  Double(at(kVrdGrStrength), "Vrd GR Strength", m.vrdGrStrength, 0.1, 10.0, 0.1, "");
  Double(at(kVrdMaxGr), "Vrd Max GR", m.vrdMaxGr, -90.0, 0.0, 0.1, "", {{-90, "OFF"}});
  // The leading "1:1" moves the other entries up by one against the online list: "High" is 2 there
  // and 3 here.
  Enum(at(kVrdQualityOffline), "Vrd Offline Quality Mode", m.vrdQualityOffline,
       {"1:1", "Eco", "Normal", "High", "Ultra", "Ultra 2"});
  // Shifted in the same way: "2x" is 1 in "OS Mode" and 2 here.
  Enum(at(kOsModeOffline), "OS Offline Mode", m.osModeOffline, {"1:1", "Off", "2x", "4x"});
  Enum(at(kVrdLinkQualityToRate), "Link Quality to SRate", m.linkQualityToRate, offOn);
  Enum(at(kParameterAb), "Parameter AB", m.parameterAb, {"A", "B"});
  Enum(at(kAnalyzerSource), "Analyzer Mode", m.analyzerSource, {"All", "Left", "Right", "Mid", "Side"});
  Enum(at(kMainMeterMode), "Main Meter Mode", m.mainMeterMode, {"Peak", "RMS", "EBU ML", "EBU SL", "VU"});
  Enum(at(kMainMeterChannelMode), "Main Meter Channel Mode", m.mainMeterChannelMode,
       {"In/Out", "In L/R", "Out L/R", "In M/S", "Out M/S", "Off"});
  Enum(at(kFennickLiteMode), "Fennick Lite Mode", m.fennickLiteMode,
       {"Fennick Lite off", "Fennick Lite fast", "Fennick Lite slow"});
  Enum(at(kDeltaMonitor), "Delta Monitor", m.deltaMonitor, offOnCapital);
  // The value is the zero-based band, so 0 shows "1". The previous and next buttons clamp to
  // kBands - 1, so this list must keep kBands entries.
  Enum(at(kCurrentFilterNr), "Current filter nr", m.currentFilterNr,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
  Enum(at(kShowFilterParameter), "Show Filter Parameter", m.showFilterParameter, offOn);
  Enum(at(kEqCheatSheet), "EQ Cheat Sheet", m.eqCheatSheet,
       {"Off", "Piano Keys", "General 1", "General 2", "Octaves", "Vocal", "Bass Guitar", "Electric Guitar",
        "Acoustic Guitar", "Piano", "Strings", "Drums:Bass Drum", "Drums:Snare", "Drums:Tom", "Drums:HiHat Cymbals"});
  Enum(at(kToggleTooltips), "Toggle Tooltips", m.toggleTooltips, offOn);
  Double(at(kEqScale), "EQ Scale", m.eqScale, 1.0, 100.0, 1.0, "%");
  Double(at(kGScale), "GScale", m.gScale, 1.0, 100.0, 1.0, "%");
  Enum(at(kShowSpectrumSlope), "Show Spectrum Slope", m.showSpectrumSlope, offOn);
}
