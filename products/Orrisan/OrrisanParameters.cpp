// The 137 parameters: names, kinds, ranges, units and value texts, and the table of those that
// presets carry. The defaults are the mirrors' and the band state's initial values.
#include <cstdio>
#include <initializer_list>

#include "products/Orrisan/Orrisan.h"

using namespace orrisan;

namespace {

const EqNamedParameterTable kNamedTable(kPresetLayout);

// The travel of "Freq %d" and "Q %d": half way is a sixteenth of the range.
constexpr double kBandShape = 4.0;
constexpr double kAnalyzerSpeedShape = 2.5;

}  // namespace

const PresetParamEntry* const orrisan::kNamedParameterTable = kNamedTable.Entries();

void Orrisan::DeclareParameters() {
  const OrrisanMirrors& m = mirror;
  auto at = [this](int index) { return ParameterAt(index); };
  // The switches are whole numbers 0 and 1 without texts.
  auto onOff = [&](int index, const char* name, int defaultValue) { at(index)->DefineInt(name, defaultValue, 0, 1); };
  auto texts = [&](int index, const char* name, int defaultValue, std::initializer_list<const char*> values) {
    at(index)->DefineInt(name, defaultValue, 0, static_cast<int>(values.size()) - 1);
    int k = 0;
    for (const char* text : values) at(index)->AddValueText(k++, text);
  };

  at(kOsMode)->DefineEnum("OS Mode", m.osFactor / 2, {"Off", "2x", "4x"});
  onOff(kAb, "AB", m.ab);
  at(kFilterMode)->DefineEnum("Filter Mode", m.filterMode,
                              {"Zero Latency", "MinimumPhase Eco", "MinimumPhase High", "MinimumPhase Max",
                               "LinearPhase Eco", "LinearPhase High", "LinearPhase Max"});

  for (int b = 0; b < kBands; ++b) {
    char name[kParamTextSize];
    auto named = [&](const char* format) {
      std::snprintf(name, sizeof name, format, b + 1);
      return name;
    };
    onOff(BandParam(b, kFilterActive), named("Active %d"), bands.active[b]);
    at(BandParam(b, kFilterType))
        ->DefineEnum(named("Type %d"), bands.type[b],
                     {"A - Peak", "A - Low Cut", "A - High Cut", "A - Low Shelf", "A - High Shelf", "A - Tilt Shelf",
                      "A - Flat Tilt", "A - Band Pass", "A - Notch", "D - Peak", "D - Low Cut", "D - High Cut",
                      "D - Low Shelf", "D - High Shelf", "D - Tilt Shelf", "D - Band Pass"});
    at(BandParam(b, kFilterSource))
        ->DefineEnum(named("ChMode %d"), bands.channelMode[b], {"All", "Left", "Right", "Mid", "Side"});
    IParamValue* slope = at(BandParam(b, kFilterSlope));
    slope->DefineEnum(named("Slope %d"), bands.slope[b], 16);
    for (int k = 0; k < 16; ++k) {
      char text[kParamTextSize];
      std::snprintf(text, sizeof text, "%2d dB", 6 * (k + 1));
      slope->AddValueText(k, text);
    }
    at(BandParam(b, kFilterGain))->DefineDouble(named("Gain %d"), bands.gain[b], -48.0, 48.0, 0.01, "dB");
    at(BandParam(b, kFilterFreq))
        ->DefineDouble(named("Freq %d"), bands.frequency[b], 10.0, 48000.0, 0.001, "Hz", "", kBandShape);
    at(BandParam(b, kFilterQ))->DefineDouble(named("Q %d"), bands.q[b], 0.01, 100.0, 0.001, "", "", kBandShape);
    onOff(BandParam(b, kFilterSolo), named("Solo %d"), bands.solo[b]);
  }

  at(kFScale)->DefineDouble("FScale", m.fScale, 1.0, 100.0, 1.0, "%");
  at(kFOffset)->DefineDouble("FOffset", m.fOffset, 0.0, 100.0, 1.0, "%");
  at(kGScale)->DefineDouble("GScale", m.gScale, 1.0, 100.0, 1.0, "%");
  at(kDbOffset)->DefineDouble("DBOffset", m.dbOffset, -60.0, 60.0, 0.1, "dB");
  at(kSpectrumSlope)->DefineDouble("Slope", m.spectrumSlope, -9.0, 9.0, 0.1, "%");
  onOff(kPreFilterSpectrum, "Pre Filter Spectrum", m.preFilterSpectrum);
  onOff(kPostFilterSpectrum, "Post Filter Spectrum", m.postFilterSpectrum);
  onOff(kHold, "Hold", m.hold);
  at(kAnalyzerMode)->DefineEnum("Analyzer Mode", m.analyzerMode, {"All", "Left", "Right", "Mid", "Side"});
  at(kPhase)->DefineEnum("Phase", m.phase, {"Normal", "Invert"});
  at(kOutputGain)->DefineDouble("Output Gain", m.outputGain, -48.0, 48.0, 0.1, "dB");
  onOff(kShowReference, "Show Reference", m.showReference);
  at(kRefAgv)->DefineDouble("Ref AGV", m.refAgv, -60.0, 60.0, 0.1, "dB");
  onOff(kAnalyzerShowGrid, "AnalyzerShowGrid", m.analyzerShowGrid);
  at(kAnalyzerSpeed)
      ->DefineDouble("Analyzer Speed", m.analyzerSpeed, 0.0, 9999.0, 1.0, "ms", "", kAnalyzerSpeedShape);
  at(kAnalyzerSpeed)->AddValueText(kAnalyzerSpeedAverage, "AVG");
  onOff(kShowAddEqCurves, "Show Add EQ Curves", m.showAddEqCurves);
  onOff(kShowMusicalNote, "Show Musical Note", m.showMusicalNote);
  at(kEqCheatSheet)
      ->DefineEnum("EQ Cheat Sheet", m.eqCheatSheet,
                   {"Off", "Piano Keys", "General 1", "General 2", "Octaves", "Vocal", "Bass Guitar",
                    "Electric Guitar", "Acoustic Guitar", "Piano", "Strings", "Drums:Bass Drum", "Drums:Snare",
                    "Drums:Tom", "Drums:HiHat Cymbals"});
  onOff(kLargeScope, "Large Scope", m.largeScope);
  onOff(kLinkEq, "Link EQ", m.linkEq);
  at(kEqScale)->DefineDouble("EQ Scale", m.eqScale, 1.0, 100.0, 1.0, "%");
  const char* const curveNames[5] = {"Show Curve All", "Show Curve Left", "Show Curve Right", "Show Curve Mid",
                                     "Show Curve Side"};
  for (int c = 0; c < 5; ++c) onOff(kShowCurveAll + c, curveNames[c], m.showCurve[c]);
  texts(kSmoothSpectrumCurve, "Smooth Spectrum Curve", m.smoothSpectrumCurve, {"Smoothed", "ISO Smoothed", "Raw Data"});
  onOff(kShowOnlySelectedCurve, "Show only selected curve", m.showOnlySelectedCurve);
  onOff(kShowMax, "Show Max", m.showMax);
  onOff(kHiResAnalyzer, "HiRes Analyzer", m.hiResAnalyzer);
  texts(kFrequencyTracking, "Frequency Tracking", m.frequencyTracking, {"Off", "Pre Filter", "Post Filter"});
  texts(kSpectrogramMode, "Spectrogram Mode", m.spectrogramMode, {"Off", "Standard", "Heatmap"});
  onOff(kReset, "Reset", m.reset);
  onOff(kPredictivePostSpectrum, "Predictive Post Spectrum", m.predictivePostSpectrum);
  texts(kMainMeterMode, "Main Meter Mode", m.mainMeterMode, {"Peak", "RMS", "EBU ML", "EBU SL", "VU"});
  at(kMainMeterChannelMode)
      ->DefineEnum("Main Meter Mode", m.mainMeterChannelMode, {"In/Out", "In L/R", "Out L/R", "In M/S", "Out M/S", "Off"});
  at(kFennickLiteMode)
      ->DefineEnum("Fennick Lite Mode", m.fennickLiteMode,
                   {"Fennick Lite off", "Fennick Lite fast", "Fennick Lite slow"});
  onOff(kToggleTooltips, "Toggle Tooltips", m.toggleTooltips);
}
