// The 20 parameters, the named-parameter table, the meter scale and the check that a plain
// state chunk is Drevik's.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "framework/core/PlainStateCheck.h"
#include "products/Drevik/Drevik.h"

using namespace drevik;

namespace {

struct ParameterRow {
  const char* name;
  bool whole;  // an integer parameter: step 1, no unit
  double defaultValue, minimum, maximum, step;
  const char* unit;
  double shape;
};

// In index order; defaults are the settings' initial values.
constexpr ParameterRow kRows[] = {
    {"OS Mode", true, 0, 0, 4, 1, "", 1},
    {"Gain", false, 0, 0, 24, 0.01, "dB", 1},
    {"Attack", false, 0, 0, 1000, 0.01, "ms", 5},
    {"Release", false, 0, 0, 1000, 0.01, "ms", 5},
    {"Auto Release", true, 0, 0, 1, 1, "", 1},
    {"Look Ahead", true, 0, 0, 1, 1, "", 1},
    {"Ceiling", false, 0, -24, 0, 0.01, "dBFS", 1},
    {"Drive", false, 0, 0, 24, 0.01, "dB", 1},
    {"Channel Link", false, 100, 0, 100, 1, "%", 1},
    {"Meter Mode", true, kMeterInput, 0, 2, 1, "", 1},
    {"Limit Mode", true, 0, 0, 1, 1, "", 1},
    {"Saturation Mode", true, 0, 0, 1, 1, "", 1},
    {"Dummy2", false, 0, 0, 1, 0.1, "", 1},
    {"Dummy3", false, 0, 0, 1, 0.1, "", 1},
    {"Dummy4", false, 0, 0, 1, 0.1, "", 1},
    {"Dummy5", false, 0, 0, 1, 0.1, "", 1},
    {"Dummy6", false, 0, 0, 1, 0.1, "", 1},
    {"Dummy7", false, 0, 0, 1, 0.1, "", 1},
    {"Dummy8", false, 0, 0, 1, 0.1, "", 1},
    {"Dummy9", false, 0, 0, 1, 0.1, "", 1},
};
static_assert(std::size(kRows) == kNumParams);

// Level in dB to the needle's position on the face: 0 dB at 0.78, +3.5 dB at the right end.
constexpr IParamCurvePoint kMeterScalePoints[] = {
    {-100, 0},   {-20, 0.035}, {-10, 0.135}, {-7, 0.26}, {-6, 0.335}, {-5, 0.42}, {-4, 0.5}, {-3, 0.575},
    {-2, 0.645}, {-1, 0.71},   {0, 0.78},    {1, 0.85},  {2, 0.91},   {3, 0.965}, {3.5, 1},
};

}  // namespace

namespace drevik {

// clang-format off
const PresetParamEntry kNamedParameterTable[] = {
    {"kGain", kGain, 4, "%.2lf"},
    {"kAttack", kAttack, 4, "%.2lf"},
    {"kRelease", kRelease, 4, "%.2lf"},
    {"kAutoRelease", kAutoRelease, 2, "%d"},
    {"kLookAhead", kLookAhead, 2, "%d"},
    {"kCeiling", kCeiling, 4, "%.2lf"},
    {"kDrive", kDrive, 4, "%.2lf"},
    {"kChLink", kChLink, 4, "%.1lf"},
    {"kMeterMode", kMeterMode, 2, "%d"},
    {"kLimitMode", kLimitMode, 2, "%d"},
    {nullptr, -1, 0, nullptr},
};
// clang-format on

}  // namespace drevik

void Drevik::DeclareParameters() {
  for (int index = 0; index < kNumParams; ++index) {
    const ParameterRow& row = kRows[index];
    IParamValue* p = ParameterAt(index);
    if (row.whole)
      p->DefineInt(row.name, int(row.defaultValue), int(row.minimum), int(row.maximum));
    else
      p->DefineDouble(row.name, row.defaultValue, row.minimum, row.maximum, row.step, row.unit, "", row.shape);
  }
  meterScale.Clear();
  for (const IParamCurvePoint& point : kMeterScalePoints) meterScale.AddPoint(point.plain, point.normalized);
}

int Drevik::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

int Drevik::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  // The plain block names no product: another's, or one cut short, sets nothing.
  if (!PlainStateFits(*this, chunk, pos)) return -1;
  return IFxWrapper::ReadStateSelective(chunk, pos, selective);
}
