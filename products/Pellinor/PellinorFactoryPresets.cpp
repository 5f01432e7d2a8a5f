// The factory presets: "Init" (the settings the list is built from) and the fifteen of the
// equaliser family (EqPresetTables.h), each giving all 86 parameters that presets carry.
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/EqPresetTables.h"

using namespace pellinor;

int Pellinor::BuildFactoryPresets() {
  // Slot 0 holds the settings the list is built from, under the default preset's name.
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  PresetParamValue pairs[kNamedParameterCount];
  for (int p = 0; p < kEqFactoryPresetCount; ++p)
    AddPresetFromNamedParams(EqFactoryPresetName(p), EqFactoryPresetPairs(p, kPresetLayout, pairs), pairs);
  return kFactoryPresetCount;
}

void Pellinor::FactoryDefaultName(PresetRecord* record) {
  FillPresetFromNamedParams(record, "Factory Default", 0, nullptr);
}
