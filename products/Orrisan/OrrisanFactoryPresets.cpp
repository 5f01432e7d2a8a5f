// The factory presets: "Init" (the settings the list is built from) and the fifteen of the
// equaliser family (EqPresetTables.h) on Orrisan's parameters.
#include "products/Orrisan/Orrisan.h"
#include "products/Pellinor/dsp/EqPresetTables.h"

using namespace orrisan;

int Orrisan::BuildFactoryPresets() {
  // Slot 0 holds the settings the list is built from, under the default preset's name.
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  PresetParamValue pairs[kNamedParameterCount];
  for (int p = 0; p < kEqFactoryPresetCount; ++p)
    AddPresetFromNamedParams(EqFactoryPresetName(p), EqFactoryPresetPairs(p, kPresetLayout, pairs), pairs);
  return kEqFactoryPresetCount;
}

void Orrisan::FactoryDefaultName(PresetRecord* record) {
  FillPresetFromNamedParams(record, "Factory Default", 0, nullptr);
}
