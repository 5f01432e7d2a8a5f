// The 137 parameters: names, kinds, ranges, units and value texts, and the table of those that
// presets carry. The defaults are the mirrors' and the band state's initial values.
#include <initializer_list>

#include "products/Orrisan/Orrisan.h"
#include "products/Pellinor/dsp/EqBandParameters.h"

using namespace orrisan;

namespace {

// Must stay above kNamedParameterTable: objects in one source file are initialised in order of
// definition, and that pointer is taken from this table.
const EqNamedParameterTable kNamedTable(kPresetLayout);

// The travel of "Freq %d" and "Q %d": half way is a sixteenth of the range.
constexpr double kBandShape = 4.0;
constexpr double kAnalyzerSpeedShape = 2.5;

}  // namespace

const PresetParamEntry* const orrisan::kNamedParameterTable = kNamedTable.Entries();

// Uses the mirrors and the band state as defaults, so it must run while they still hold their
// initial values; run later, it would turn the current settings into defaults. The "Reset
// Analyzer" command returns to the defaults declared here.
void Orrisan::DeclareParameters() {
  const OrrisanMirrors& m = mirror;
  auto at = [this](int index) { return ParameterAt(index); };
  // The switches are whole numbers 0 and 1 without texts.
  auto onOff = [&](int index, const char* name, int defaultValue) { at(index)->DefineInt(name, defaultValue, 0, 1); };
  // The range follows from the list: three texts give 0 to 2, and text k belongs to value k.
  // Reordering the texts therefore changes what an existing value means.
  auto texts = [&](int index, const char* name, int defaultValue, std::initializer_list<const char*> values) {
    at(index)->DefineInt(name, defaultValue, 0, static_cast<int>(values.size()) - 1);
    int k = 0;
    for (const char* text : values) at(index)->AddValueText(k++, text);
  };

  // Whole-number division turns the factor into the list position: 1 gives 0 (Off), 2 gives 1 and
  // 4 gives 2. It would not hold for a factor of 8, which gives 4 and not 3.
  at(kOsMode)->DefineEnum("OS Mode", m.osFactor / 2, {"Off", "2x", "4x"});
  onOff(kAb, "AB", m.ab);
  at(kFilterMode)->DefineEnum("Filter Mode", m.filterMode,
                              {"Zero Latency", "MinimumPhase Eco", "MinimumPhase High", "MinimumPhase Max",
                               "LinearPhase Eco", "LinearPhase High", "LinearPhase Max"});

  // The band block fills the indices from 3 to 98: the last field of the twelfth band is 10 + 11 *
  // 8 = 98, directly before kFScale.
  DeclareEqBandParameters(*this, {kFilterActive, kFilterParams, false, kBandShape}, bands);

  // The scales stop at 1, so unlike the offsets they cannot become zero.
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
  // Gives a text to this single value of an otherwise numeric range.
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
  // Relies on the five indices being consecutive and in the order of curveNames: c = 4 reaches
  // 124, which is kShowCurveSide.
  for (int c = 0; c < 5; ++c) onOff(kShowCurveAll + c, curveNames[c], m.showCurve[c]);
  texts(kSmoothSpectrumCurve, "Smooth Spectrum Curve", m.smoothSpectrumCurve, {"Smoothed", "ISO Smoothed", "Raw Data"});
  onOff(kShowOnlySelectedCurve, "Show only selected curve", m.showOnlySelectedCurve);
  onOff(kShowMax, "Show Max", m.showMax);
  onOff(kHiResAnalyzer, "HiRes Analyzer", m.hiResAnalyzer);
  texts(kFrequencyTracking, "Frequency Tracking", m.frequencyTracking, {"Off", "Pre Filter", "Post Filter"});
  texts(kSpectrogramMode, "Spectrogram Mode", m.spectrogramMode, {"Off", "Standard", "Heatmap"});
  // Declared as a plain switch, though it does not stay on: ApplyParameterChange answers a 1 by
  // starting the countdown that ends with it off again.
  onOff(kReset, "Reset", m.reset);
  onOff(kPredictivePostSpectrum, "Predictive Post Spectrum", m.predictivePostSpectrum);
  texts(kMainMeterMode, "Main Meter Mode", m.mainMeterMode, {"Peak", "RMS", "EBU ML", "EBU SL", "VU"});
  // "Off" has to remain at position 5, the value RefreshDisplayControls compares with to grey the
  // meters; a new choice placed before it would shift it.
  at(kMainMeterChannelMode)
      ->DefineEnum("Main Meter Mode", m.mainMeterChannelMode, {"In/Out", "In L/R", "Out L/R", "In M/S", "Out M/S", "Off"});
  at(kFennickLiteMode)
      ->DefineEnum("Fennick Lite Mode", m.fennickLiteMode,
                   {"Fennick Lite off", "Fennick Lite fast", "Fennick Lite slow"});
  onOff(kToggleTooltips, "Toggle Tooltips", m.toggleTooltips);
}
