#include "products/Pellinor/Pellinor.h"

#include <algorithm>
#include <cmath>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace pellinor;

const int32_t Pellinor::kUniqueId = FourCharCode("QV30");

namespace {

// The AAX wrapper takes the parameter count a second time; no build has a side chain.
constexpr IFxWrapperExtras kExtras{Pellinor::kNumParameters, 0};

constexpr double kDefaultFrequencies[kBands] = {30, 50, 80, 100, 250, 500, 1000, 2000, 4000, 8000, 14000, 18000};

}  // namespace

Pellinor::Pellinor(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras),
      IFxGUIScale(kEditorWidth, kEditorHeight, 1.0, 0.5, 2.0),
      EqEngine(mirror, sampleRate, instanceLock),
      bandEditor(MakeBandEditor()) {
  // The parameter block of the state and of the presets is the XML document, and the preset
  // slots hold the sectioned chunk.
  xmlState = true;
  sectionedPresetVersion = kStateVersion;
  // The block takes its input as a finite copy: a 32-bit host's is converted so in one pass.
  finiteFloatInputs = true;
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  FactorForIndex(mirror.guiScale);

  for (int b = 0; b < kBands; ++b) {
    bands.frequency[b] = kDefaultFrequencies[b];
    bands.q[b] = 0.7;
  }
  DeclareParameters();
  AllocateEqWork(*this);
  InitEqEngine();
  AllocateReference();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  SetUpProductPresets(this, *this, kNamedParameterTable);

  BuildEditorLayout(editor, 0);
  PushParametersToGui();
  RefreshDisplayControls();
}

Pellinor::~Pellinor() = default;

void Pellinor::GuiOpened() {
  SizeEditorOnOpen(editor);
  // What changed while the window was closed is shown at its first tick.
  editorViewDue = true;
  scopeSettingsDue = true;
}

void Pellinor::EditorIdle() {}

void Pellinor::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  TickEqEngine([this] { displayUpdateDue = true; });
}

bool Pellinor::ReservedQuery() { return true; }
