// The preset list: the factory default record and the store flags of the parameters a preset
// carries.
#include <cstring>

#include "products/Halvora/Halvora.h"

using namespace halvora;

void Halvora::MarkPresetParameters() noexcept {
  // The parameters a selective preset recall applies: the measurement set-up, the alerts, the
  // meter scales and colours and the read-out colours but "RVC11" and "RVC13".
  static constexpr int kRanges[][2] = {{46, 50}, {53, 61}, {63, 107}, {109, 121}, {123, 135}, {137, 137}, {139, 162}};
  for (const auto& range : kRanges)
    for (int i = range[0]; i <= range[1]; ++i) ParameterAt(i)->storeFlag = true;
}

int Halvora::BuildFactoryPresets() { return 0; }

void Halvora::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }
