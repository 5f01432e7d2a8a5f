// The 20 parameters: names, kinds, defaults, ranges, units and shapes; the parameters presets
// carry; each parameter into its field of the settings.
#include <iterator>

#include "framework/core/ParameterRow.h"
#include "framework/core/PlainStateCheck.h"
#include "framework/dsp/COversampler.h"
#include "products/Kestrow/Kestrow.h"

using namespace kestrow;

namespace {

using enum ParameterRow::Kind;

// In this and the lists below, a text's position is the parameter value it stands for and nullptr
// ends the list. The number of texts must agree with the range in kRows: four here for 0 to 3.
constexpr const char* kOsTexts[] = {"off", "2x", "4x", "8x", nullptr};
constexpr const char* kDetectionTexts[] = {"Peak", "TruePeak", nullptr};
constexpr const char* kOffOn[] = {"off", "on", nullptr};
constexpr const char* kMonitorTexts[] = {"off", "Unity Gain", "Delta", nullptr};
constexpr const char* kChannelTexts[] = {"Stereo", "Mid/Side", nullptr};
constexpr const char* kClipTexts[] = {"Hard", "Soft", nullptr};
constexpr const char* kLoudnessTexts[] = {"off", "RMS", "EBU ML", "EBU SL", "EBU IL", "Dialog", nullptr};

// In index order.
constexpr ParameterRow kRows[] = {
    {"OS Mode", kEnumeration, 0, 0, 3, 1, "", 1, kOsTexts},
    {"Character", kDouble, 12, 0, 100, 1, "%", 1, nullptr},
    {"TruePeak Limiting", kEnumeration, 0, 0, 1, 1, "", 1, kDetectionTexts},
    {"Threshold", kDouble, 0, -60, 0, 0.01, "dB", 0.25, nullptr},
    {"Ceiling", kDouble, 0, -60, 0, 0.1, "dB", 0.25, nullptr},
    {"Attack", kDouble, 0, 0, 200, 0.1, "%", 4, nullptr},
    {"Release", kDouble, 1, 0, 1000, 0.1, "ms", 4, nullptr},
    {"AutoRelease", kEnumeration, 1, 0, 1, 1, "", 1, kOffOn},
    {"AutoRelease Dynamics", kDouble, 0, 0, 100, 1, "%", 1, nullptr},
    {"StereoLink", kDouble, 100, 0, 100, 1, "%", 1, nullptr},
    {"Monitor Mode", kEnumeration, 0, 0, 2, 1, "", 1, kMonitorTexts},
    {"Channel Mode", kEnumeration, 0, 0, 1, 1, "", 1, kChannelTexts},
    {"Clip Mode", kEnumeration, 0, 0, 1, 1, "", 1, kClipTexts},
    {"Toggle Tooltips", kEnumeration, 1, 0, 1, 1, "", 1, kOffOn},
    {"Loudness Mode", kEnumeration, 1, 0, 5, 1, "", 1, kLoudnessTexts},
    {"Loudness Sync", kEnumeration, 0, 0, 1, 1, "", 1, kOffOn},
    {"Reset Loudness", kWhole, 0, 0, 1, 1, "", 1, nullptr},
    {"Drive", kDouble, 0, 0, 36, 0.01, "dB", 1, nullptr},
    {"Drive Mode", kEnumeration, 0, 0, 1, 1, "", 1, kOffOn},
    {"Link Mode", kEnumeration, 0, 0, 1, 1, "", 1, kOffOn},
};
// Catches a missing or surplus row, but not two rows in the wrong order, which would give
// parameters each other's names and ranges.
static_assert(std::size(kRows) == kNumParams);

}  // namespace

namespace kestrow {

// clang-format off
const PresetParamEntry kPresetParameterTable[] = {
    {"kCeiling", kCeiling, 4, "%.1lf"},
    {"kCharacter", kCharacter, 4, "%.1lf"},
    {"kAttack", kAttack, 4, "%.1lf"},
    {"kRelease", kRelease, 4, "%.1lf"},
    {"kAutoRelease", kAutoRelease, 2, "%d"},
    {"kAutoRelease_Dynamics", kAutoReleaseDynamics, 4, "%.1lf"},
    {"kStereoLink", kStereoLink, 4, "%.1lf"},
    {"kClipMode", kClipMode, 2, "%d"},
    {"kLoudnessMode", kLoudnessMode, 2, "%d"},
    {"kLoudSync", kLoudnessSync, 2, "%d"},
    {"kDriveMode", kDriveMode, 2, "%d"},
    {nullptr, -1, 0, nullptr},
};
// clang-format on

}  // namespace kestrow

// Storing each parameter once the rows are defined brings the settings to the declared defaults.
// The results are dropped, so nothing that depends on a change, such as UpdateEngine, runs from
// here.
void Kestrow::DeclareParameters() {
  DefineParameters(*this, kRows);
  for (int index = 0; index < kNumParams; ++index) StoreParameter(index);
}

// The result says whether the setting moved, and ApplyParameterChange skips the costly follow-up
// work when it did not. FollowLink also calls it directly for the partner, because the re-entry
// guard stops the nested change before it would be stored.
bool Kestrow::StoreParameter(int index) {
  const IParamValue* p = ParameterAt(index);
  if (!p) return false;
  const double v = p->value;
  // The conversion drops any fraction, which suits the enumerations, whose values are whole.
  const int whole = int(v);
  // Compares exactly, without a tolerance, so the smallest move of a knob counts as a change and
  // entering the same value again does not.
  auto keep = [](auto& field, auto value) {
    const bool changed = field != value;
    field = value;
    return changed;
  };
  KestrowSettings& s = settings;
  // clang-format off
  switch (index) {
    // The field holds the oversampling factor and not the menu's index, so ApplyParameterChange
    // can compare it with the previous factor before selecting another stage.
    case kOsMode: return keep(s.factor, int(OversamplingFactorFromIndex(whole)));
    case kCharacter: return keep(s.characterPercent, v);
    case kTruePeak: return keep(s.truePeak, whole);
    case kThreshold: return keep(s.thresholdDb, v);
    case kCeiling: return keep(s.ceilingDb, v);
    case kAttack: return keep(s.attackPercent, v);
    case kRelease: return keep(s.releaseMs, v);
    case kAutoRelease: return keep(s.autoRelease, whole);
    case kAutoReleaseDynamics: return keep(s.dynamicsPercent, v);
    case kStereoLink: return keep(s.linkPercent, v);
    case kMonitorMode: return keep(s.monitorMode, whole);
    case kChannelMode: return keep(s.midSide, whole);
    case kClipMode: return keep(s.softClip, whole);
    case kToggleTooltips: return keep(s.tooltips, whole);
    case kLoudnessMode: return keep(s.loudnessMode, whole);
    case kLoudnessSync: return keep(s.loudnessSync, whole);
    // A press has no field to compare with: 1 reports a change each time, even twice running, and
    // the release to 0 reports none.
    case kResetLoudness: return whole != 0;
    case kDrive: return keep(s.driveDb, v);
    case kDriveMode: return keep(s.driveMode, whole);
    case kLinkMode: return keep(s.linkMode, whole);
    default: return false;
  }
  // clang-format on
}

// A full read takes the same path as a selective one, so both pass the check below.
int Kestrow::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

int Kestrow::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  // The check comes before the wrapper reads anything; a state that does not fit ends here with
  // -1, and otherwise the wrapper's own result is returned.
  if (!PlainStateFits(*this, chunk, pos)) return -1;
  return IFxWrapper::ReadStateSelective(chunk, pos, selective);
}
