// The 27 declared parameters (each declared by the editor's layout just before its control), the named-parameter table
// and the "Reset" preset, and the check that a plain state chunk is Palomet's.
#include <iterator>

#include "framework/core/PlainStateCheck.h"
#include "products/Palomet/Palomet.h"

using namespace palomet;

namespace {

// One parameter's declaration as DeclareParameter reads it. The numbers are all doubles so that
// one row type serves every kind; they are cast to int for the enumeration and the whole-number
// parameters.
struct ParameterRow {
  const char* name;
  bool whole;  // an integer parameter: step 1, no unit
  // The step reaches only DefineDouble; for a whole-number row it is there for the reader.
  double defaultValue, minimum, maximum, step;
  const char* unit;
  // Handed to DefineDouble: 2 in the rows in Hz and ms, 1 in the others.
  double shape;
};

// In index order. "Mode" is the enumeration, declared with its texts.
constexpr ParameterRow kRows[] = {
    {"CurrentGain", false, 0, -24, 24, 0.1, "dB", 1},
    {"FilterMode", true, 0, 0, 1, 1, "", 1},
    {"LowCut", false, 300, 10, 22000, 1, "Hz", 2},
    {"HighCut", false, 3400, 10, 22000, 1, "Hz", 2},
    {"Mode", true, 0, 0, 2, 1, "", 1},
    {"TargetLevel", false, -18, -90, 0, 1, "dB", 1},
    {"Sensitivity", false, 400, 10, 3000, 1, "ms", 2},
    {"PreDelay", false, 0, 0, 3000, 1, "ms", 2},
    {"NoiseLevel", false, -48, -90, 0, 1, "dB", 1},
    {"RangeMin", false, -9, -24, 24, 1, "dB", 1},
    {"RangeMax", false, 9, -24, 24, 1, "dB", 1},
    {"IdleGain", false, 0, -24, 24, 1, "dB", 1},
    {"Volume", false, 0, -24, 24, 1, "dB", 1},
    {"AB", true, 0, 0, 1, 1, "", 1},
    {"Automation", true, 0, 0, 2, 1, "", 1},
    {"Sync", true, 0, 0, 1, 1, "", 1},
    {"ScopeXScale", false, 1, 0, 1, 0.1, "%", 1},
    {"ScopeXOffset", false, 0, 0, 1, 0.1, "%", 1},
    {"ScopeYScale", false, 1, 0, 1, 0.1, "%", 1},
    {"ScopeYOffset", false, 1, 0, 1, 0.1, "%", 1},
    {"ScopeInputOnOff", true, 1, 0, 1, 1, "", 1},
    {"ScopeOutputOnOff", true, 1, 0, 1, 1, "", 1},
    {"ScopeGainOnOff", true, 1, 0, 1, 1, "", 1},
    {"ScopeRideOnOff", true, 1, 0, 1, 1, "", 1},
    {"ScopePauseOnOff", true, 0, 0, 1, 1, "", 1},
    {"ScopeReset", true, 0, 0, 1, 1, "", 1},
    {"ScopeScreenOn", true, 1, 0, 1, 1, "", 1},
};
// This checks the number of rows, not their order. Two swapped rows would still compile and give
// each parameter the other's name and range.
static_assert(std::size(kRows) == kNumDeclared);

}  // namespace

namespace palomet {

// clang-format off
const PresetParamEntry kNamedParameterTable[] = {
    {"kFiltermode", kFilterMode, 2, "%d"},
    {"kLowCut", kLowCut, 4, "%.1lf"},
    {"kHighCut", kHighCut, 4, "%.1lf"},
    {"kInputmode", kMode, 2, "%d"},
    {"kTargetLevel", kTargetLevel, 4, "%.1lf"},
    {"kSensitivityMode", kSensitivity, 4, "%.1lf"},
    {"kPreDelay", kPreDelay, 4, "%.1lf"},
    {"kRangeMin", kRangeMin, 4, "%.1lf"},
    {"kRangeMax", kRangeMax, 4, "%.1lf"},
    {"kVolume", kVolume, 4, "%.1lf"},
    {"kAB", kAB, 2, "%d"},
    {"kAutomation", kAutomation, 2, "%d"},
    {"kSync", kSync, 2, "%d"},
    {"kXScale", kScopeXScale, 4, "%.1lf"},
    {"kXOffset", kScopeXOffset, 4, "%.1lf"},
    {"kYScale", kScopeYScale, 4, "%.1lf"},
    {"kYOffset", kScopeYOffset, 4, "%.1lf"},
    {"kInputOnOff", kScopeInputOnOff, 2, "%d"},
    {"kOutputOnOff", kScopeOutputOnOff, 2, "%d"},
    {"kGainOnOff", kScopeGainOnOff, 2, "%d"},
    {"kRideOnOff", kScopeRideOnOff, 2, "%d"},
    {"kPauseOnOff", kScopePauseOnOff, 2, "%d"},
    {"kScreenOn", kScopeScreenOn, 2, "%d"},
    {nullptr, -1, 0, nullptr},
};
// clang-format on

}  // namespace palomet

// Looks up the row by the parameter's index and defines the parameter object from it. The
// undeclared slots, 27 to 37, and indexes out of range are left alone, which also keeps the read
// of kRows inside the table.
void Palomet::DeclareParameter(int index) {
  if (index < 0 || index >= kNumDeclared) return;
  const ParameterRow& row = kRows[index];
  IParamValue* p = ParameterAt(index);
  // Tested before the whole flag, because this row is marked whole too and would otherwise become
  // a plain integer without its three texts.
  if (index == kMode)
    p->DefineEnum(row.name, int(row.defaultValue), {"Internal", "SideChain1", "SideChain2"});
  else if (row.whole)
    p->DefineInt(row.name, int(row.defaultValue), int(row.minimum), int(row.maximum));
  else
    p->DefineDouble(row.name, row.defaultValue, row.minimum, row.maximum, row.step, row.unit, "", row.shape);
}

// Builds the preset from the defaults held by the parameter objects, not from kRows, so the
// parameters must have been declared first. CurrentGain, NoiseLevel, IdleGain and ScopeReset have
// no row in the named table and get no pair.
void Palomet::AddResetPreset() {
  // The table has 24 rows, the last being the null terminator, so 23 pairs are enough.
  PresetParamValue pairs[std::size(kNamedParameterTable) - 1];
  int count = 0;
  // Stops at the null text; without that row the loop would run past the table and the array.
  for (const PresetParamEntry* e = kNamedParameterTable; e->text; ++e)
    pairs[count++] = {e->index, ParameterAt(e->index)->defaultValue};
  MakePresetFromNamedParams("Reset", count, pairs);
}

// The check comes before the base class sees the chunk, so a refused one returns -1 with the
// parameters untouched.
int Palomet::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  // The plain block names no product: another's, or one cut short, sets nothing.
  if (!PlainStateFits(*this, chunk, pos)) return -1;
  return IFxWrapper::ReadStateSelective(chunk, pos, selective);
}
