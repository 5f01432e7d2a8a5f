#pragma once
// Morvane's factory presets: a name and the (parameter, value) pairs it sets; every parameter it
// does not name keeps the value it has when the preset list is built.
#include "framework/core/PresetRecord.h"

namespace morvane {

inline constexpr int kFactoryPresetCount = 36;
inline constexpr int kMaxPresetPairs = 100;

const char* FactoryPresetName(int preset) noexcept;  // preset 0 .. kFactoryPresetCount - 1
// Fills pairs (room for kMaxPresetPairs) and returns how many it wrote.
int FactoryPresetPairs(int preset, PresetParamValue* pairs) noexcept;

}  // namespace morvane
