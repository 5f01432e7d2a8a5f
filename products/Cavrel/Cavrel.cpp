#include "products/Cavrel/Cavrel.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/PresetParamEntry.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace cavrel;

const int32_t Cavrel::kUniqueId = FourCharCode("QV15");

namespace {

// The AAX wrapper takes the parameter count a second time; no build has a side chain.
constexpr IFxWrapperExtras kExtras{Cavrel::kNumParameters, 0};

// What a preset sets when it is selected: the meter mode and the reference levels.
constexpr PresetParamEntry kPresetParameters[] = {
    {"kMeterMode", kMeterMode, 3, "%d"},
    {"kRefLevelPeak", kRefLevelPeak, 4, "%.1f"},
    {"kRefLevelEBU", kRefLevelEBU, 4, "%.1f"},
    {"kRefLevelRMS", kRefLevelRMS, 4, "%.1f"},
    {"kRefLevelVU", kRefLevelVU, 4, "%.1f"},
    {"kRefLevelPPM", kRefLevelPPM, 4, "%.1f"},
    {nullptr, 0, 0, nullptr},
};

}  // namespace

Cavrel::Cavrel(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras),
      IFxGUIScale(kEditorWidth, kEditorHeight, 1.0, 0.5, 4.0, 14, 0.5) {
  sectionedPresetVersion = kStateVersion;
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  meterRate = sampleRate;
  meterBlockSize = blockSize;
  SetGuiScaleIndex(mirror.guiScale);
  DeclareParameters();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, static_cast<int>(mirror.framesPerSecond));

  SetUpProductPresets(this, *this, kPresetParameters);
  // A default preset may have set the scale, the layout or the theme: the mirrors follow every
  // load, and the meters are set up for what it left.
  SetGuiScaleIndex(mirror.guiScale);
  UpdateMeterSetup();
  ResetMeters();
  // What the parameter changes asked of the editor is done as it is built.
  editorActions = 0;
}

Cavrel::~Cavrel() = default;

void Cavrel::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  if (sampleRate == meterRate && blockSize == meterBlockSize) return;
  meterRate = sampleRate;
  meterBlockSize = blockSize;
  UpdateMeterSetup();
}

void Cavrel::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  // The delay rings too: nothing heard before the restart reaches the needles after it.
  for (CNeedleMeter& needle : needles) needle.Clear();
  for (CPeakHoldDetector& lamp : overLamp) lamp.Clear();
  displayCounter = 0;
  ResetMeters();
}

bool Cavrel::ReservedQuery() { return true; }
