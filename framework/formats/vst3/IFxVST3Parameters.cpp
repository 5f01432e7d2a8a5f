// Host parameters, their texts and values, units and the program list.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/IScopedLock.h"
#include "framework/formats/vst3/IFxParameter.h"
#include "framework/formats/vst3/IFxVST3.h"
#include "platform/vst3/Vst3Constants.h"

// Registers the host's parameters and translates between their normalized values and the plug-in's
// own state. A product parameter's id is its index, so an id below mHostParameters goes directly
// to ParameterAt, while Preset and Bypass have fixed ids tested apart. Registration also collects
// the distinct group names in mGroups, from which the unit calls later answer, so it has to run
// before the host asks for units. The preset id doubles as the id of the single program list.
void IFxVST3::AddParameters() {
  if (NumPresets() >= 1) {
    // Steps are presets - 1, so 1.0 is the last preset and every step one preset.
    hostParameters.addParameter(std::make_unique<vst3::Parameter>("Preset", kPresetParamId, "", 0.0, PresetSteps(),
                                                                  vst3::kIsProgramChange, 0));
  }
  if (!isInstrument) {
    auto bypass = std::make_unique<vst3::StringListParameter>("Bypass", kBypassParamId,
                                                              vst3::kCanAutomate | vst3::kIsBypass, 0);
    // The order matters: "off" is entry 0 and "on" entry 1, matching the 0.0 and 1.0 of
    // getParamNormalized.
    bypass->appendString("off");
    bypass->appendString("on");
    hostParameters.addParameter(std::move(bypass));
  }
  for (int i = 0; i < mHostParameters; ++i) {
    IParamValue* parameter = ParameterAt(i);
    int32_t unit = 0;
    // A parameter without a group stays in unit 0, the root.
    if (parameter->group[0]) {
      const auto found = std::find(mGroups.begin(), mGroups.end(), std::string(parameter->group));
      if (found == mGroups.end()) {
        mGroups.emplace_back(parameter->group);
        // Unit ids start at 1 because 0 is the root, so the size after the append is the new id.
        // Groups "A", "B", "A" give units 1, 2, 1.
        unit = static_cast<int32_t>(mGroups.size());
      } else {
        unit = static_cast<int32_t>(found - mGroups.begin()) + 1;
      }
    }
    hostParameters.addParameter(std::make_unique<IFxParameter>(parameter, static_cast<vst3::ParamId>(i), unit));
  }
}

double IFxVST3::plainParamToNormalized(vst3::ParamId id, double plain) {
  if (id < static_cast<vst3::ParamId>(mHostParameters)) return ParameterAt(static_cast<int>(id))->PlainToNormalized(plain);
  // With 10 presets there are 9 steps, so plain 3 gives 3/9. With one preset or none there are no
  // steps, and 0.0 avoids a division by zero.
  if (id == kPresetParamId) return PresetSteps() > 0 ? std::clamp(plain / PresetSteps(), 0.0, 1.0) : 0.0;
  // Bypass lands here too; its plain values 0 and 1 are also its normalized ones.
  return plain;
}

double IFxVST3::getParamNormalized(vst3::ParamId id) {
  if (id == kBypassParamId) return bypassed ? 1.0 : 0.0;
  if (id == kPresetParamId) {
    // The process call's program changes set it, under the lock.
    IScopedLock lock(&instanceLock);
    return PresetSteps() > 0 ? static_cast<double>(currentPreset) / PresetSteps() : 0.0;
  }
  if (id < static_cast<vst3::ParamId>(mHostParameters)) return ParameterAt(static_cast<int>(id))->GetNormalized();
  return 0.0;
}

vst3::Result IFxVST3::setParamNormalized(vst3::ParamId id, double value) {
  // NaN or infinity would otherwise reach the conversion to int below, which is undefined for
  // them.
  if (!std::isfinite(value)) return vst3::kInvalidArgument;
  if (id == kBypassParamId) {
    bypassed = BypassFromNormalized(value);
    return vst3::kResultOk;
  }
  if (id == kPresetParamId) {
    // The same rounding as a program change in the process call, which reads and sets it under
    // the lock; nothing is loaded here.
    IScopedLock lock(&instanceLock);
    // Rounds to the nearest step: with 10 presets, 0.5 gives floor(4.5 + 0.5) = 5 and 1.0 gives 9.
    // The inner max keeps the upper limit at 0 when there are no presets, as std::clamp needs
    // limits in order.
    currentPreset = std::clamp(static_cast<int>(std::floor(value * PresetSteps() + 0.5)), 0, std::max(NumPresets() - 1, 0));
    return vst3::kResultOk;
  }
  if (id < static_cast<vst3::ParamId>(mHostParameters)) {
    // The process call sets parameters under the same lock. Only the value is stored here;
    // ApplyParameterChange is called from the parameter queues.
    IScopedLock lock(&instanceLock);
    ParameterAt(static_cast<int>(id))->SetFromNormalized(value);
    return vst3::kResultOk;
  }
  return vst3::kResultFalse;
}

int32_t IFxVST3::getUnitCount() { return static_cast<int32_t>(mGroups.size()) + 1; }

vst3::Result IFxVST3::getUnitInfo(int32_t unitIndex, vst3::UnitInfo* info) {
  // The last group's index equals the group count, since unit 0 is the root: two groups make 0, 1
  // and 2 valid.
  if (!info || unitIndex < 0 || unitIndex > static_cast<int32_t>(mGroups.size())) return vst3::kResultFalse;
  std::memset(info, 0, sizeof *info);
  if (unitIndex == 0) {
    info->id = 0;
    info->parentUnitId = -1;
    vst3::CopyField16(info->name, 128, "Root Unit");
    // Must equal the id getProgramListInfo gives, as this is how the host links the list to the
    // unit.
    info->programListId = static_cast<int32_t>(kPresetParamId);
  } else {
    info->id = unitIndex;
    info->parentUnitId = 0;
    // Undoes the offset of one made in AddParameters: unit 1 is mGroups[0].
    vst3::CopyField16(info->name, 128, mGroups[static_cast<size_t>(unitIndex - 1)].c_str());
    info->programListId = -1;
  }
  return vst3::kResultOk;
}

int32_t IFxVST3::getProgramListCount() { return NumPresets() > 0 ? 1 : 0; }

vst3::Result IFxVST3::getProgramListInfo(int32_t listIndex, vst3::ProgramListInfo* info) {
  if (listIndex != 0 || !info) return vst3::kResultFalse;
  std::memset(info, 0, sizeof *info);
  // NotifyProgramListChange sends this same id, and getProgramName refuses any other.
  info->id = static_cast<int32_t>(kPresetParamId);
  vst3::CopyField16(info->name, 128, "Factory Presets");
  info->programCount = NumPresets();
  return vst3::kResultOk;
}

vst3::Result IFxVST3::getProgramName(int32_t listId, int32_t programIndex, vst3::Char16* name) {
  if (listId != static_cast<int32_t>(kPresetParamId) || !name) return vst3::kResultFalse;
  vst3::CopyField16(name, 128, PresetName(programIndex));
  return vst3::kResultOk;
}

vst3::Result IFxVST3::getProgramInfo(int32_t, int32_t, const char*, vst3::Char16*) { return vst3::kNotImplemented; }
vst3::Result IFxVST3::getProgramPitchName(int32_t, int32_t, int16_t, vst3::Char16*) {
  return vst3::kNotImplemented;
}
vst3::Result IFxVST3::getUnitByBus(int32_t, int32_t, int32_t, int32_t, int32_t*) { return vst3::kNotImplemented; }
vst3::Result IFxVST3::setUnitProgramData(int32_t, int32_t, vst3::IBStream*) { return vst3::kNotImplemented; }
