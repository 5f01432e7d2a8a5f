// The preset list: the factory default record and the store flags of the parameters a preset
// carries.
#include <cstring>

#include "products/Halvora/Halvora.h"

using namespace halvora;

void Halvora::MarkPresetParameters() noexcept {
  // Everything that configures the measurement travels with a preset; the editor's view, the
  // outputs and the transport switches stay as the user has them.
  for (int i = kChannelConfig; i < kNumParameters; ++i) ParameterAt(i)->storeFlag = true;
  for (int i : {kLMChannelCalcMode, kTrigger}) ParameterAt(i)->storeFlag = false;
  ParameterAt(kPreGain)->storeFlag = true;
}

int Halvora::BuildFactoryPresets() { return 0; }

void Halvora::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }
