// The factory presets: the default preset's name over the settings the list is built from, then
// ten metering standards, each giving the meter mode, the gains, the processing modes, the five
// reference levels and the delay; and the preset menu's save of the default preset.
#include "framework/graphics/core/IGraphics.h"
#include "products/Cavrel/Cavrel.h"

using namespace cavrel;

namespace {

struct FactoryPreset {
  const char* name;
  int meterMode;
  double refRms;  // the rest alike: Peak 0, EBU -23, VU -18, PPM -18, no gain, no delay, stereo
};

// The K-system's RMS references (K-12, K-14, K-20) read a sine 3 dB up, as AES17 does.
constexpr FactoryPreset kPresets[Cavrel::kFactoryPresetCount] = {
    {"VU Standard", kVu, -12},           {"PPM (IIa - BBC)", kPpm, -20}, {"RMS K-12", kRmsPlus3, -12},
    {"RMS K-14", kRmsPlus3, -14},        {"RMS K-20", kRmsPlus3, -20},   {"RMS Standard", kRms, 0},
    {"RMS +3dB (AES-17)", kRmsPlus3, 0}, {"EBUR128 ML", kEbuMl, 0},      {"EBUR128 SL", kEbuSl, 0},
    {"Peak Standard", kPeak, 0},
};

constexpr int kYes = 6;       // ShowMessageBox's answer
constexpr int kYesNoBox = 4;  // its question with Yes and No

}  // namespace

int Cavrel::BuildFactoryPresets() {
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  for (const FactoryPreset& p : kPresets) {
    const PresetParamValue pairs[] = {
        {kMeterMode, double(p.meterMode)},
        {kPreGainLeft, 0},
        {kPreGainRight, 0},
        {kProcessingMode, kStereo},
        {kProcessingMode1, 0},
        {kRefLevelPeak, 0},
        {kRefLevelEBU, -23},
        {kRefLevelRMS, p.refRms},
        {kRefLevelVU, -18},
        {kRefLevelPPM, -18},
        {kDelay, 0},
    };
    AddPresetFromNamedParams(p.name, int(std::size(pairs)), pairs);
  }
  return kFactoryPresetCount;
}

void Cavrel::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }

void Cavrel::SaveDefaultPreset(const char* folder) {
  if (editor &&
      PresetXmlFileIsValid(vendorText.Get(), productText.Get(), versionText.Get(), folder, "default", ".tps") &&
      editor->ShowMessageBox("Overwrite?", "Save Default Preset", kYesNoBox) != kYes)
    return;
  IFxPresetmanager::SaveDefaultPreset(folder);
}
