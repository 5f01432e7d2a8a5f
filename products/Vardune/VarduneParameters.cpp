// The 120 parameters: names, kinds, ranges, units and value texts, and the table of those a
// preset carries. The defaults are the mirrors' initial values.
#include <cstdio>
#include <initializer_list>

#include "products/Vardune/Vardune.h"

using namespace vardune;

namespace vardune {

// clang-format off
#define VARDUNE_BAND_ENTRIES(b)                                                                     \
  {"kFilter_Active+" #b "*FILTER_PARAM", BandParam(b, kActive), 2, "%d"},                           \
  {"kFilter_Type+" #b "*FILTER_PARAM", BandParam(b, kType), 3, "%d"},                               \
  {"kFilter_Source+" #b "*FILTER_PARAM", BandParam(b, kChMode), 3, "%d"},                           \
  {"kFilter_Freq+" #b "*FILTER_PARAM", BandParam(b, kFreq), 4, "%.3lf"},                            \
  {"kFilter_Q+" #b "*FILTER_PARAM", BandParam(b, kQ), 4, "%.3lf"},                                  \
  {"kFilter_Gain+" #b "*FILTER_PARAM", BandParam(b, kMakeup), 4, "%.2lf"},                          \
  {"kFilter_Threshold+" #b "*FILTER_PARAM", BandParam(b, kThreshold), 4, "%.1lf"},                  \
  {"kFilter_Ratio+" #b "*FILTER_PARAM", BandParam(b, kRatio), 4, "%.3lf"},                          \
  {"kFilter_Attack+" #b "*FILTER_PARAM", BandParam(b, kAttack), 4, "%.1lf"},                        \
  {"kFilter_Release+" #b "*FILTER_PARAM", BandParam(b, kRelease), 4, "%.1lf"},                      \
  {"kFilter_MaxGR+" #b "*FILTER_PARAM", BandParam(b, kRange), 4, "%.1lf"},

// A row gives a key, the parameter index, a kind code and the printf format of the value. The
// count of 67 is one row for OS Mode plus 6 bands of 11 settings, and the extra element is the
// closing row with a null name and index -1. The macro pastes its argument into the key, so it
// needs a literal digit and cannot be driven by a loop; keys count bands from 0, while the
// displayed names count from 1.
const PresetParamEntry kNamedParameterTable[kNamedParameterCount + 1] = {
    {"kos_mode", kOsMode, 3, "%d"},
    VARDUNE_BAND_ENTRIES(0) VARDUNE_BAND_ENTRIES(1) VARDUNE_BAND_ENTRIES(2)
    VARDUNE_BAND_ENTRIES(3) VARDUNE_BAND_ENTRIES(4) VARDUNE_BAND_ENTRIES(5)
    {nullptr, -1, 0, nullptr},
};
// clang-format on

#undef VARDUNE_BAND_ENTRIES

}  // namespace vardune

namespace {

// An integer switch or choice with a text for each of its values 0, 1, ...
void IntWithTexts(IParamValue* p, const char* name, int defaultValue, std::initializer_list<const char*> texts) {
  // The range follows from the list: three texts give 0 to 2. An empty list would put the maximum
  // at -1, below the minimum, so at least one text is needed.
  p->DefineInt(name, defaultValue, 0, static_cast<int>(texts.size()) - 1);
  int value = 0;
  // A text's position is its value, so reordering a list changes what a stored number means.
  for (const char* text : texts) p->AddValueText(value++, text);
}

void Double(IParamValue* p, const char* name, double defaultValue, double min, double max, double step,
            const char* unit, bool logarithmic = false) {
  // The range is set before the logarithmic mapping is prepared on it.
  p->DefineDouble(name, defaultValue, min, max, step, unit);
  if (logarithmic) p->PrepareLogMapping();
}

}  // namespace

// Gives each of the 120 indices its definition: 4 global ones, 6 bands of 13 settings and 38 from
// kFScale on. Defaults are read from the mirrors at the time of the call, so running this after a
// parameter change would turn the current settings into defaults.
void Vardune::DeclareParameters() {
  const VarduneMirrors& m = mirror;
  // The result is used unchecked below, so the parameter objects must exist before this runs.
  auto at = [this](int index) { return ParameterAt(index); };

  at(kGuiScale)->DefineEnum("GUI Scale", m.guiScale, {"50%", "75%", "100%", "125%", "150%", "175%", "200%"});
  // The mirror holds the factor, not the choice: halving 1, 2 and 4 in integers gives 0, 1 and 2,
  // the inverse of OversamplingFactor.
  at(kOsMode)->DefineEnum("OS Mode", m.oversampling / 2, {"Off", "2x", "4x"});
  at(kAb)->DefineInt("AB", m.ab, 0, 1);
  at(kAnalyzerMode)->DefineEnum("Analyzer Mode", m.analyzerMode, {"All", "Left", "Right", "Mid", "Side"});

  for (int b = 0; b < kBands; ++b) {
    // One buffer serves all names of a band. Each call of named overwrites it, so a returned
    // pointer shows its name only until the next call.
    char name[kParamTextSize];
    auto named = [&](const char* format) {
      std::snprintf(name, sizeof name, format, b + 1);
      return name;
    };
    // For band 2, kFreq resolves to 4 + 2 * 13 + 3 = 33.
    auto p = [&](int setting) { return at(BandParam(b, setting)); };
    p(kActive)->DefineInt(named("Active %d"), bands.active[b], 0, 2);
    // Presets write DynamicBand type codes into this parameter, so the order of the names has to
    // follow those codes.
    p(kType)->DefineEnum(named("Type %d"), bands.type[b], {"LowShelf", "Peak EQ", "HighShelf"});
    p(kChMode)->DefineEnum(named("ChMode %d"), bands.channelMode[b], {"All", "Left", "Right", "Mid", "Side"});
    // The steps of the band's decimal settings match the decimals ApplyBandParameterChange rounds
    // to: 0.001 here goes with 3 places. A finer step would offer values that round to the
    // mirrored one and change nothing.
    Double(p(kFreq), named("Freq %d"), bands.frequency[b], 10, 20000, 0.001, "Hz", true);
    Double(p(kQ), named("Q %d"), bands.q[b], 0.01, 100, 0.001, "", true);
    Double(p(kMakeup), named("Makeup %d"), bands.makeup[b], -48, 48, 0.01, "dB");
    Double(p(kThreshold), named("Threshold %d"), bands.threshold[b], -90, 0, 0.1, "dB");
    // Ratios below 1 are in range, and the Presence preset uses 0.8.
    Double(p(kRatio), named("Ratio %d"), bands.ratio[b], 0.5, 50, 0.01, "", true);
    Double(p(kAttack), named("Attack %d"), bands.attack[b], 0, 1000, 0.1, "ms", true);
    Double(p(kRelease), named("Release %d"), bands.release[b], 0, 1000, 0.1, "ms", true);
    Double(p(kRange), named("Range %d"), bands.range[b], -60, 0, 0.1, "dB");
    p(kSolo)->DefineInt(named("Solo %d"), bands.solo[b], 0, 1);
    // UsesSideChain and FiltersDetector test these positions: 2 and 3 hear the side chain, while 0
    // and 2 pass through the detector's filter.
    p(kExtSc)->DefineEnum(named("ExtSC %d"), bands.sideChain[b], {"Internal", "Internal+", "Side-Chain", "Side-Chain+"});
  }

  Double(at(kFScale), "FScale", m.fScale, 1, 100, 1, "%");
  Double(at(kFOffset), "FOffset", m.fOffset, 0, 100, 1, "%");
  Double(at(kGScale), "GScale", m.gScale, 1, 100, 1, "%");
  // The parameter moves in tenths, but its mirror takes the floor: 2.7 becomes 2 and -0.5 becomes
  // -1.
  Double(at(kDbOffset), "DBOffset", m.dbOffset, -60, 60, 0.1, "dB");
  Double(at(kSlope), "Slope", m.slope, -9, 9, 0.1, "%");
  at(kPreFilterSpectrum)->DefineInt("Pre Filter Spectrum", m.preFilterSpectrum, 0, 1);
  at(kSidechainSpectrum)->DefineInt("Sidechain Spectrum", m.sidechainSpectrum, 0, 1);
  at(kPostFilterSpectrum)->DefineInt("Post Filter Spectrum", m.postFilterSpectrum, 0, 1);
  at(kHold)->DefineInt("Hold", m.hold, 0, 1);
  at(kAnalyzerShowGrid)->DefineInt("AnalyzerShowGrid", m.analyzerShowGrid, 0, 1);
  at(kShowPreFilterCurves)->DefineInt("Show Pre-Filter Curves", m.showPreFilterCurves, 0, 1);
  at(kLinkEq)->DefineInt("Link EQ", m.linkEq, 0, 1);
  Double(at(kEqScale), "EQ Scale", m.eqScale, 1, 100, 1, "%");
  Double(at(kOutputGain), "Output Gain", m.outputGain, -48, 48, 0.1, "dB");
  Double(at(kAnalyzerSpeed), "Analyzer Speed", m.analyzerSpeed, 0, 9999, 1, "ms", true);
  // This must stay equal to the maximum above, because ApplyAnalyserDecay recognises averaging by
  // comparing the speed with the parameter's maximum.
  at(kAnalyzerSpeed)->AddValueText(9999, "AVG");
  at(kShowMusicalNote)->DefineInt("Show Musical Note", m.showMusicalNote, 0, 1);
  at(kEqCheatSheet)->DefineEnum("EQ Cheat Sheet", m.eqCheatSheet,
                                {"Off", "Piano Keys", "General 1", "General 2", "Octaves", "Vocal", "Bass Guitar",
                                 "Electric Guitar", "Acoustic Guitar", "Piano", "Strings", "Drums:Bass Drum",
                                 "Drums:Snare", "Drums:Tom", "Drums:HiHat Cymbals"});
  // The order is that of the five consecutive indices from kShowCurveAll, and ApplyParameterChange
  // uses the same offset into showCurve.
  const char* const curveNames[5] = {"Show Curve All", "Show Curve Left", "Show Curve Right", "Show Curve Mid",
                                     "Show Curve Side"};
  for (int c = 0; c < 5; ++c) at(kShowCurveAll + c)->DefineInt(curveNames[c], m.showCurve[c], 0, 1);
  IntWithTexts(at(kSmoothSpectrumCurve), "Smooth Spectrum Curve", m.smoothSpectrumCurve,
               {"Smoothed", "ISO Smoothed", "Raw Data"});
  at(kShowOnlySelectedCurve)->DefineInt("Show only selected curve", m.showOnlySelectedCurve, 0, 1);
  at(kShowMax)->DefineInt("Show Max", m.showMax, 0, 1);
  at(kHiResAnalyzer)->DefineInt("HiRes Analyzer", m.hiResAnalyzer, 0, 1);
  IntWithTexts(at(kFrequencyTracking), "Frequency Tracking", m.frequencyTracking, {"Off", "Pre-Filter", "Post-Filter"});
  IntWithTexts(at(kSpectrogramMode), "Spectrogram Mode", m.spectrogramMode, {"Off", "Standard", "Heat map"});
  at(kPredictivePostSpectrum)->DefineInt("Predictive Post Spectrum", m.predictivePostSpectrum, 0, 1);
  at(kLargeScope)->DefineInt("Large Scope", m.largeScope, 0, 1);
  // The mirror keeps the percentage as it is, 0 to 100, not a fraction.
  Double(at(kMix), "Mix", m.mix, 0, 100, 1, "%");
  at(kToggleTooltips)->DefineInt("Toggle Tooltips", m.toggleTooltips, 0, 1);
  IntWithTexts(at(kGrMeterMode), "GR Meter Mode", m.grMeterMode, {"12dB", "6dB", "3dB"});
  IntWithTexts(at(kMainMeterMode), "Main Meter Mode", m.mainMeterMode, {"Peak", "RMS", "EBU ML", "EBU SL", "VU"});
  at(kMainChannelMode)->DefineEnum("Main Channel Mode", m.mainChannelMode,
                                   {"In/Out", "In L/R", "Out L/R", "In M/S", "Out M/S", "Off"});
  at(kFennickLiteMode)->DefineEnum("Fennick Lite Mode", m.fennickLiteMode,
                                   {"Fennick Lite off", "Fennick Lite fast", "Fennick Lite slow"});
  at(kMonitor)->DefineEnum("Monitor", m.monitor, {"Off", "On"});
  // This is the last index, 119. An index without a case of its own in ApplyParameterChange is run
  // as an editor command, so a new parameter needs a case there as well as a definition here and a
  // higher kNumParams.
  at(kDeltaSpectrum)->DefineInt("Delta In/Out Spectrum", m.deltaSpectrum, 0, 1);
}
