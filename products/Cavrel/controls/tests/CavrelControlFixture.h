#pragma once
// A small product with the parameters Cavrel's controls serve (GUI scale, theme, a frame rate
// for the value button, the label's action) and its label restored as Cavrel's state reader
// restores it: left for the editor by whatever thread reads the state, set by the refresh tick.
// It records each parameter change it applies and whether it was the user's gesture.
#include <utility>
#include <vector>

#include "framework/core/TextHandover.h"
#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "products/Cavrel/controls/ITextEditControl.h"

enum CavrelTestParam { kScale, kTheme, kRate, kLabel, kNumCavrelTestParams };
enum CavrelTestImage { kNeedleImage = 311, kMenuImage, kPushImage };

class CavrelTestProduct : public RecordingWrapper {
 public:
  CavrelTestProduct() : RecordingWrapper(kNumCavrelTestParams, "2-2", 0, kFormatVST3) {
    ParameterAt(kScale)->DefineEnum("GUI Scale", 1, {"50%", "100%", "200%", "400%"});
    ParameterAt(kTheme)->DefineEnum("Theme", 0, {"White", "Classic", "Black", "Retro"});
    ParameterAt(kRate)->DefineDouble("FSP", 25.0, 10.0, 60.0, 1.0);
    ParameterAt(kLabel)->DefineInt("Label", 0, 0, 1);
  }
  void ApplyParameterChange(int index) override {
    applied.emplace_back(index, IsEditorGesture(index));
    // The label's action: the product takes the text the user confirmed.
    if (index == kLabel && label && editor && editor->OnEditorThread()) confirmed.Set(label->CopyText().Get());
  }
  // The state reader's part for the control, on the thread that restores the state.
  void RestoreLabel(const char* text) { labelHandover.Leave(text); }
  void GuiRefreshTick(IBounds*) override {
    HeapString text;
    if (labelHandover.Take(&text) && label) label->SetText(text.Get());
  }

  std::vector<std::pair<int, bool>> applied;  // parameter, gesture
  ITextEditControl* label = nullptr;
  HeapString confirmed;
  TextHandover labelHandover;
};

class CavrelControlTest : public ProductControlFixture<CavrelTestProduct> {
 public:
  void Ticks(int count) { platform::AdvanceClock(40 * count); }
};
