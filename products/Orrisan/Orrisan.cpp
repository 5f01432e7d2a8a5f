#include "products/Orrisan/Orrisan.h"

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace orrisan;

const int32_t Orrisan::kUniqueId = FourCharCode("QV23");

namespace {

// The AAX wrapper takes the parameter count a second time; no build has a side chain.
constexpr IFxWrapperExtras kExtras{Orrisan::kNumParameters, 0};

constexpr double kDefaultFrequencies[kBands] = {30, 50, 80, 100, 250, 500, 1000, 2000, 4000, 8000, 14000, 18000};

}  // namespace

Orrisan::Orrisan(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras),
      EqEngine(mirror, sampleRate, instanceLock),
      bandEditor(MakeBandEditor()) {
  // The preset slots hold the sectioned chunk.
  sectionedPresetVersion = kStateVersion;
  SetProductStrings("Quenfield", kEffectName, kVersionText);

  for (int b = 0; b < kBands; ++b) {
    bands.frequency[b] = kDefaultFrequencies[b];
    bands.q[b] = 0.7;
  }
  DeclareParameters();
  AllocateEqWork(*this);
  InitEqEngine();
  AllocateReference();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  // The default preset first, then the factory presets and the user's files: "Factory Default"
  // (what "Reset to Default" restores) is taken from the values the default preset set.
  SetUpProductPresets(this, *this, kNamedParameterTable);

  BuildEditorLayout(editor);
  PushParametersToGui();
  RefreshDisplayControls();
}

Orrisan::~Orrisan() = default;

void Orrisan::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  TickEqEngine([this] { displayUpdateDue = true; });
  if (analyserShapeDue.exchange(false)) ReshapeAnalysers();
}

bool Orrisan::BuilderRuns() noexcept { return editor && editor->IdleThreadRunning(); }

void Orrisan::GuiOpened() {
  // What changed while the window was closed is shown at its first tick.
  editorViewDue = true;
  scopeSettingsDue = true;
}

void Orrisan::EditorIdle() { FinishReset(); }

void Orrisan::GuiRefreshTick(IBounds*) {
  FinishReset();
  RefreshEqEditor(*this);
}

void Orrisan::FinishReset() {
  // The button the user pressed goes back to off as the user's edit, so that the host records
  // it and a saved state does not start another reset when it is read.
  if (!resetDue.exchange(false)) return;
  BeginParameterEdit(kReset);
  SetParameterFromGUI(kReset, 0.0);
  EndParameterEdit(kReset);
}

bool Orrisan::ReservedQuery() { return true; }
