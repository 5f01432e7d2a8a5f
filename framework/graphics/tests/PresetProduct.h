/*
 * Sets up a small plug-in with known presets and notes what the preset bar asks of it. Its
 * constructor goes in a fixed order: parameters, product strings, paths, preset manager, then the
 * default preset and the list. Tests steer it through refusedKind, which makes it turn down one
 * kind of transfer, and read codes to see which commands arrived.
 */
#pragma once
// A product with a preset manager for the preset menus: three parameters (the third carries no
// store flag), three factory presets and the user presets of its data folder.
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/testing/RecordingWrapper.h"

enum { kPGain, kPMode, kPScale, kNumPresetParams };

class PresetProduct : public RecordingWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  PresetProduct()
      : RecordingWrapper(kNumPresetParams, "2-2", 1, "PresetBar", "", "Quenfield", 0x10301, FourCharCode("PbTs"),
                         FourCharCode("Qnfd"), 0, false, true, false, kFormatVST3) {
    ParameterAt(kPGain)->DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    ParameterAt(kPMode)->DefineEnum("Mode", 0, 4);
    ParameterAt(kPScale)->DefineDouble("GUI Scale", 1.0, 0.5, 2.0, 0.01);
    // Keeps this parameter out of preset files, so loading one leaves its value alone.
    ParameterAt(kPScale)->storeFlag = false;
    SetProductStrings("Quenfield", "PresetBar", "1.3.1");
    // Set before SetUpPaths, and the paths before Setup, which is handed both folders.
    IFxPathes::plugin = this;
    SetUpPaths();
    IFxPresetmanager::Setup(this, ProductDataFolder().Get(), FormatDataFolder().Get());
    LoadDefaultPreset(true);
    RebuildPresetList(true);
  }
  int BuildFactoryPresets() override {
    // Fills the working slot, slot 0. The three presets added next take slots 1 to 3, and the
    // returned count leaves slot 0 out.
    MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
    const PresetParamValue a[] = {{kPGain, 6.0}}, b[] = {{kPGain, -6.0}, {kPMode, 2}}, c[] = {{kPMode, 3}};
    AddPresetFromNamedParams("Factory A", 1, a);
    AddPresetFromNamedParams("Factory B", 2, b);
    AddPresetFromNamedParams("Factory C", 1, c);
    return 3;
  }
  void FactoryDefaultName(PresetRecord* record) override {
    const PresetParamValue d[] = {{kPGain, -3.0}};
    FillPresetFromNamedParams(record, "My Default", 1, d);
  }
  bool AllowStateTransfer(int kind) override { return kind != refusedKind; }
  void ApplyParameterChange(int index) override {
    // Drops real parameter indices, so codes lists just the bar's commands.
    if (index >= kNumPresetParams) codes.push_back(index);
  }

  std::vector<int> codes;
  int refusedKind = 0;
};
