// The 59 parameters: names, kinds, defaults, ranges, units and mappings; the named-parameter
// table; the VU scale.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "framework/core/PlainStateCheck.h"
#include "products/Stalvik/Stalvik.h"

using namespace stalvik;

namespace {

// The kind decides which mirror DeclareParameters writes: kDouble goes to mirror.real, while
// kWhole and kEnumeration both go to mirror.whole. ApplyParameterChange makes the same split by
// the parameter's own type, so a row's kind has to suit the mirror its readers use.
enum Kind { kWhole, kDouble, kEnumeration };
// kLin needs no set-up in DeclareParameters, kLog has the logarithmic mapping prepared, and the
// two curves each get a table of points.
enum Mapping { kLin, kLog, kCurveA, kCurveB };

// A row carries no index of its own: its position in kRows is the parameter's index, so the rows
// must follow the Param enumerators exactly.
struct ParameterRow {
  const char* name;
  Kind kind;
  // Doubles serve every kind here; whole numbers and enumerations are cut to int when declared.
  // The step is passed on for kDouble rows only, and an enumeration's minimum and maximum are not
  // read at all.
  double defaultValue, minimum, maximum, step;
  // Reaches the parameter for kDouble rows only.
  const char* unit;
  Mapping mapping;
};

// In index order. Every "Off/On" switch is a whole number 0..1 without value texts.
constexpr ParameterRow kRows[] = {
    {"OS Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"ByPass Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"Phase Invert Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"In Volume", kDouble, 0, -144, 12, 0.1, "dB", kCurveA},
    {"Out Volume", kDouble, 0, -144, 12, 0.1, "dB", kCurveB},
    {"Analog Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"Gate Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"Gate Threshold", kDouble, -60, -90, 0, 1, "dB", kLin},
    {"Gate Attack", kDouble, 5, 1, 100, 1, "ms", kLog},
    {"Gate Hold", kDouble, 50, 1, 1000, 1, "ms", kLog},
    {"Gate Release", kDouble, 100, 1, 5000, 1, "ms", kLog},
    {"Filter Off/On", kWhole, 1, 0, 1, 1, "", kLin},
    {"FilterHP Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterHP F", kDouble, 30, 10, 1000, 1, "Hz", kLog},
    {"FilterHP Slope 6/12dB", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterLP Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterLP F", kDouble, 20000, 1000, 20000, 1, "Hz", kLog},
    {"FilterLP Slope 6/12dB", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterHF Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterHF Type", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterHF F", kDouble, 12000, 5000, 20000, 1, "Hz", kLog},
    {"FilterHF G", kDouble, 0, -18, 18, 0.1, "dB", kLin},
    {"FilterHMF Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterHMF F", kDouble, 6000, 1500, 12000, 1, "Hz", kLog},
    {"FilterHMF G", kDouble, 0, -18, 18, 0.1, "dB", kLin},
    {"FilterHMF Q", kDouble, 0.7, 0.5, 10, 0.1, "", kLog},
    {"FilterMF Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterMF F", kDouble, 1500, 500, 3300, 1, "Hz", kLog},
    {"FilterMF G", kDouble, 0, -18, 18, 0.1, "dB", kLin},
    {"FilterMF Q", kDouble, 0.7, 0.5, 10, 0.1, "", kLog},
    {"FilterLMF Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterLMF F", kDouble, 250, 80, 600, 1, "Hz", kLog},
    {"FilterLMF G", kDouble, 0, -18, 18, 0.1, "dB", kLin},
    {"FilterLMF Q", kDouble, 0.7, 0.5, 10, 0.1, "", kLog},
    {"FilterLF Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterLF Type", kWhole, 0, 0, 1, 1, "", kLin},
    {"FilterLF F", kDouble, 150, 30, 400, 1, "Hz", kLog},
    {"FilterLF G", kDouble, 0, -18, 18, 0.1, "dB", kLin},
    {"Compressor Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"Compressor Pre/Post", kWhole, 1, 0, 1, 1, "", kLin},
    {"Compressor Threshold", kDouble, 0, -30, 0, 0.1, "dB", kLin},
    {"Compressor Attack", kDouble, 10, 0.1, 100, 0.1, "ms", kLog},
    {"Compressor Release", kDouble, 0.1, 0.01, 10, 0.01, "s", kLog},
    {"Compressor Ratio", kDouble, 1.2, 1, 50, 0.1, "", kLog},
    {"Compressor Soft/Hard", kWhole, 1, 0, 1, 1, "", kLin},
    {"Saturation", kDouble, 0, 0, 100, 1, "%", kLin},
    {"VUMeter Mode", kWhole, kVuInput, 0, 3, 1, "", kLin},
    {"Compressor MakeUpGain", kDouble, 0, 0, 12, 0.1, "dB", kLin},
    {"Compressor Mix", kDouble, 100, 0, 100, 1, "%", kLin},
    {"Saturation Pre/Post", kWhole, 0, 0, 1, 1, "", kLin},
    {"Gate Mode Gate/Exp.", kWhole, 0, 0, 1, 1, "", kLin},
    {"Gate Range", kDouble, 72, 0, 72, 0.1, "dB", kLin},
    {"Routing Off/On", kWhole, 0, 0, 1, 1, "", kLin},
    {"Pos0", kEnumeration, kInputMeter, 0, 5, 1, "", kLin},
    {"Pos1", kEnumeration, kGateModule, 0, 5, 1, "", kLin},
    {"Pos2", kEnumeration, kNoise, 0, 5, 1, "", kLin},
    {"Pos3", kEnumeration, kEq, 0, 5, 1, "", kLin},
    {"Pos4", kEnumeration, kCompressor, 0, 5, 1, "", kLin},
    {"Pos5", kEnumeration, kSaturation, 0, 5, 1, "", kLin},
};
// Catches a missing or surplus row, but not two rows in swapped places: the order has to be kept
// by hand.
static_assert(std::size(kRows) == kNumParams);

// Pairs of dB and normalized position, both rising and ending at the -144 and 12 of the "In
// Volume" row. 0 dB sits at 0.5, so half the travel covers the top 12 dB.
constexpr IParamCurvePoint kCurveAPoints[] = {{-144, 0},  {-24, 0.1}, {-12, 0.2}, {-8, 0.3}, {-4, 0.4}, {0, 0.5},
                                              {2, 0.6},   {4, 0.7},   {6, 0.8},   {9, 0.9},  {12, 1.0}};
// From -48 dB upwards each point lies 8/51 above the one before (3, 11, 19, 27, 35, 43, 51), which
// puts 0 dB at 35/51, about 0.69 of the travel.
constexpr IParamCurvePoint kCurveBPoints[] = {{-144, 0},          {-48, 3.0 / 51}, {-24, 11.0 / 51}, {-12, 19.0 / 51},
                                              {-6, 27.0 / 51},    {0, 35.0 / 51},  {6, 43.0 / 51},   {12, 1.0}};
// Reading in dB to needle position.
constexpr IParamCurvePoint kVuScalePoints[] = {{-100, 0},    {-20, 0.08}, {-10, 0.18}, {-7, 0.295}, {-6, 0.36},
                                               {-5, 0.43},   {-4, 0.5},   {-3, 0.565}, {-2, 0.625}, {-1, 0.68},
                                               {0, 0.745},   {1, 0.8},    {2, 0.855},  {3, 0.91},   {4, 1.0}};

// Indexed by the Module enumerators, so the order must match theirs: text 3, "EQ", belongs to kEq.
// The number of texts is also the number of values each "Pos" parameter gets.
constexpr const char* kModuleTexts[] = {"Input Meter", "Gate", "Noise", "EQ", "Comp", "Sat"};

// Clears the curve first, so filling one again replaces its points instead of adding to them.
void Fill(IParamCurve& curve, const IParamCurvePoint* points, int count) {
  curve.Clear();
  for (int i = 0; i < count; ++i) curve.AddPoint(points[i].plain, points[i].normalized);
}

}  // namespace

namespace stalvik {

// The name is the enumerator's own spelling, so renaming an enumerator also renames its entry in
// the preset table. Kind 2 is written as an integer and the others with one decimal. kComp_release
// has its row written out because its range starts at 0.01 s: with one decimal, 0.04 would become
// "0.0".
#define STALVIK_ROW(enumerator, type) {#enumerator, enumerator, type, type == 2 ? "%d" : "%.1lf"}

// clang-format off
const PresetParamEntry kNamedParameterTable[] = {
    STALVIK_ROW(kos_mode, 2), STALVIK_ROW(kBypass, 2), STALVIK_ROW(kPhase, 2), STALVIK_ROW(kInVolume, 4),
    STALVIK_ROW(kOutVolume, 4), STALVIK_ROW(kAnalogoffon, 2), STALVIK_ROW(kGate_offon, 2),
    STALVIK_ROW(kGate_thres, 4), STALVIK_ROW(kGate_attack, 4), STALVIK_ROW(kGate_hold, 4),
    STALVIK_ROW(kGate_release, 4), STALVIK_ROW(kGate_rangemode, 2), STALVIK_ROW(kGate_range, 4),
    STALVIK_ROW(kAllEQ_offon, 2), STALVIK_ROW(kFilterHP_offon, 2), STALVIK_ROW(kFilterHP_freq, 4),
    STALVIK_ROW(kFilterHP_slope, 2), STALVIK_ROW(kFilterLP_offon, 2), STALVIK_ROW(kFilterLP_freq, 4),
    STALVIK_ROW(kFilterLP_slope, 2), STALVIK_ROW(kFilterHF_offon, 2), STALVIK_ROW(kFilterHF_type, 2),
    STALVIK_ROW(kFilterHF_freq, 4), STALVIK_ROW(kFilterHF_gain, 4), STALVIK_ROW(kFilterHMF_offon, 2),
    STALVIK_ROW(kFilterHMF_freq, 4), STALVIK_ROW(kFilterHMF_gain, 4), STALVIK_ROW(kFilterHMF_q, 4),
    STALVIK_ROW(kFilterMF_offon, 2), STALVIK_ROW(kFilterMF_freq, 4), STALVIK_ROW(kFilterMF_gain, 4),
    STALVIK_ROW(kFilterMF_q, 4), STALVIK_ROW(kFilterLMF_offon, 2), STALVIK_ROW(kFilterLMF_freq, 4),
    STALVIK_ROW(kFilterLMF_gain, 4), STALVIK_ROW(kFilterLMF_q, 4), STALVIK_ROW(kFilterLF_offon, 2),
    STALVIK_ROW(kFilterLF_type, 2), STALVIK_ROW(kFilterLF_freq, 4), STALVIK_ROW(kFilterLF_gain, 4),
    STALVIK_ROW(kComp_offon, 2), STALVIK_ROW(kComp_prepost, 2), STALVIK_ROW(kComp_thres, 4),
    STALVIK_ROW(kComp_attack, 4), {"kComp_release", kComp_release, 4, "%.2lf"}, STALVIK_ROW(kComp_ratio, 4),
    STALVIK_ROW(kComp_softhard, 2), STALVIK_ROW(kSat_val, 4), STALVIK_ROW(kVUMeter_mode, 2),
    STALVIK_ROW(kComp_makeupgain, 4), STALVIK_ROW(kComp_mix, 4), STALVIK_ROW(kSatMode, 2),
    STALVIK_ROW(kRoutingOffOn, 2), STALVIK_ROW(kRoutingPos0, 2), STALVIK_ROW(kRoutingPos1, 2),
    STALVIK_ROW(kRoutingPos2, 2), STALVIK_ROW(kRoutingPos3, 2), STALVIK_ROW(kRoutingPos4, 2),
    STALVIK_ROW(kRoutingPos5, 2),
    {nullptr, -1, 0, nullptr},
};
// clang-format on

#undef STALVIK_ROW

}  // namespace stalvik

// Walks the rows by index and, for each one, sets the mirror, defines the parameter and then adds
// its mapping. Slot order, filters and dynamics are not set up here, only the values they are
// built from.
void Stalvik::DeclareParameters() {
  for (int index = 0; index < kNumParams; ++index) {
    const ParameterRow& row = kRows[index];
    IParamValue* p = ParameterAt(index);
    // The mirror holds the default first; the parameter is defined from it.
    if (row.kind == kDouble) {
      // With mirror and parameter both at the default, ApplyParameterChange finds no difference
      // for an untouched value and skips the set-ups that depend on one.
      mirror.real[index] = row.defaultValue;
      p->DefineDouble(row.name, mirror.real[index], row.minimum, row.maximum, row.step, row.unit);
    } else if (row.kind == kWhole) {
      mirror.whole[index] = int(row.defaultValue);
      p->DefineInt(row.name, mirror.whole[index], int(row.minimum), int(row.maximum));
    } else {
      // The defaults of the six "Pos" rows name each module once, the permutation that
      // SetSlotsFromParameters requires.
      mirror.whole[index] = int(row.defaultValue);
      p->DefineEnum(row.name, mirror.whole[index], int(std::size(kModuleTexts)));
      for (int module = 0; module < int(std::size(kModuleTexts)); ++module) p->AddValueText(module, kModuleTexts[module]);
    }
    // Takes no arguments, so it must follow the definition that gives the parameter its range. The
    // kLog rows all have a minimum above zero, as a logarithm needs; the lowest is 0.01.
    if (row.mapping == kLog) p->PrepareLogMapping();
    if (row.mapping == kCurveA || row.mapping == kCurveB) {
      p->curveActive = true;
      if (row.mapping == kCurveA)
        Fill(p->curve, kCurveAPoints, int(std::size(kCurveAPoints)));
      else
        Fill(p->curve, kCurveBPoints, int(std::size(kCurveBPoints)));
    }
  }
  // Not a parameter's curve: UpdateMeterDisplay reads needle positions from it. It raises readings
  // to at least -100 first, the lowest point here, so silence lands at position 0 and 0 dB at
  // 0.745.
  Fill(vuScale, kVuScalePoints, int(std::size(kVuScalePoints)));
}

// Goes through the selective reader, so both ways in pass the same check.
int Stalvik::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

int Stalvik::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  // Checked before the base class reads anything: a chunk that does not fit gives -1 and never
  // reaches the wrapper's reader. Otherwise the wrapper's result is returned as it is.
  if (!PlainStateFits(*this, chunk, pos)) return -1;
  return IFxWrapper::ReadStateSelective(chunk, pos, selective);
}
