#pragma once
// One program slot: whether it holds a state, its name and its state chunk.
#include "framework/core/IStateBuffer.h"

inline constexpr int kPresetNameSize = 256;  // 255 characters and the terminator

class PresetRecord {
 public:
  explicit PresetRecord(int index) noexcept;  // empty, named "empty <index>"
  PresetRecord(const PresetRecord&) = delete;
  PresetRecord& operator=(const PresetRecord&) = delete;

  bool initialised = false;
  char name[kPresetNameSize] = {};
  IStateBuffer chunk;
};

// One value of a preset filler: the parameter's index and its plain value (a whole number for
// boolean, integer and enumeration parameters).
struct PresetParamValue {
  int index;
  double value;
};
