// The editor's refresh tick: what the parameter changes left it (a rebuild for a theme or a
// layout, a rescale, a new frame rate, controls shown anew), a label restored with the state, and
// the needles, lamps and read-outs from the newest readings.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Cavrel/Cavrel.h"
#include "products/Cavrel/controls/ITextEditControl.h"

using namespace cavrel;

namespace {

// dB of an amplitude; minus infinity for silence.
double Db(double amplitude) noexcept {
  return amplitude > 0 ? 20 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

double Rounded(double db) noexcept { return std::floor(10 * db + 0.5) / 10; }

// A read-out's text of v (dB against the reference, rounded to 0.1 dB) and whether it is over:
// the programme meter's figure in "PPM" (4 at the reference, a figure every 4 dB, below 1 every
// 12 dB), else dB.
bool ReadoutText(double v, int meterMode, char* text, size_t size) {
  if (meterMode == kPpm) {
    if (v < -48)
      std::snprintf(text, size, "0.0");
    else
      std::snprintf(text, size, "%.1f", v < -12 ? 4.0 / 3 + v / 36 : 4 + v / 4);
    return v > kPpmOverDb;
  }
  if (v <= -144)
    std::snprintf(text, size, "-INF");
  else
    std::snprintf(text, size, "%.1f", v);
  return v > 0.01;
}

}  // namespace

void Cavrel::GuiRefreshTick(IBounds*) {
  if (!editor) return;
  const int actions = shown.opened ? editorActions.exchange(0) : 0;
  if (actions & kActionRebuild) {
    editor->Resize(EditorWidth(), EditorHeight(), 0);
    if (editor->ControlCount() == 0) RebuildGui(0);
  } else if (actions & kActionRescale) {
    editor->Resize(EditorWidth(), EditorHeight(), 1);
  }
  if (actions & kActionFrameRate) editor->SetFrameRate(static_cast<int>(ParameterAt(kFSP)->LoadValue()));
  if ((actions & kActionVisibility) && !(actions & kActionRebuild)) UpdateControlVisibility();
  HeapString restored;
  if (labelHandover.Take(&restored)) {
    shown.label.Set(restored.Get());
    if (IControl* label = editor->GetControl(controls.label)) label->SetText(restored.Get());
  }
  RefreshMeterDisplay();
}

void Cavrel::UpdateControlVisibility() {
  IGraphics* graphics = editor;
  if (!graphics || controls.needle[0] < 0) return;
  const bool two = EditorSetting(kGUILayout, 1) == kTwoNeedles;
  const bool buttons = EditorSetting(kButtonOnOff, 1) != 0, readouts = EditorSetting(kReadoutOnOff, 1) != 0;
  const int meterMode = EditorSetting(kMeterMode, kPpm), red = EditorSetting(kRedNeedleMode, 2);
  auto show = [graphics](int index, bool visible) {
    if (IControl* c = graphics->GetControl(index)) c->SetHidden(!visible);
  };
  // With one needle the second instrument lies outside the window, but its needles would reach
  // into it as they turn: none of it is drawn or hit.
  for (int i = controls.secondFirst; i >= 0 && i < graphics->ControlCount(); ++i) show(i, two);
  for (int k = 0; k < 2; ++k) {
    const bool present = k == 0 || two;
    for (int index : {controls.readout[2 * k], controls.readout[2 * k + 1], controls.currentLabel[k], controls.maxLabel[k]})
      show(index, present && readouts);
    show(controls.background[k], present && meterMode != kPpm);
    show(controls.vuInset[k], present && meterMode == kVu);
    show(controls.ppmBackground[k], present && meterMode == kPpm);
    show(controls.redNeedle[k], present && red != 0);
    if (IControl* legend = graphics->GetControl(controls.legend[k])) legend->ReceiveValue(meterMode / 6.0);
  }
  show(controls.matchButton, readouts);
  show(controls.linkSwitch, two && readouts);
  for (int index : {controls.guiScaleMenu, controls.fpsCaption, controls.fpsButton}) show(index, buttons);
  show(controls.processingMenu, buttons && !two);
  show(controls.processingMenu1, buttons && two);
  for (int k = 0; k < 5; ++k) show(controls.referenceButtons[k], kRefLevelPeak + k == ReferenceParameter(meterMode));
}

void Cavrel::RefreshMeterDisplay(bool force) {
  IGraphics* graphics = editor;
  if (!graphics || controls.needle[0] < 0 || controls.needle[1] < 0) return;
  if (!meterHandover.Fetch() && !force) return;
  const CavrelReadings& r = meterHandover.Current();
  const int meterMode = r.meterMode;
  const double reference = ParameterAt(ReferenceParameter(meterMode))->LoadValue();
  const IParamCurve& scale = meterMode == kPpm ? ppmScale : vuScale;
  const int red = EditorSetting(kRedNeedleMode, 2);
  const int needles = EditorSetting(kGUILayout, 1) == kTwoNeedles ? 2 : 1;
  auto set = [graphics](int index, double value) {
    if (IControl* c = graphics->GetControl(index)) c->ReceiveValue(value);
  };
  auto readout = [&](int index, double db) {
    auto* text = dynamic_cast<ITextControlExt*>(graphics->GetControl(index));
    if (!text) return;
    char shownText[16];
    const bool over = ReadoutText(Rounded(db), meterMode, shownText, sizeof shownText);
    const IArgbColour& colour = over ? shown.overColour : shown.readoutColour;
    if (!(text->unscaledStyle.colour == colour)) {
      text->unscaledStyle.colour = colour;
      text->textStyle.colour = colour;
      text->needsRedraw = true;
    }
    if (std::strcmp(text->text.Get(), shownText) != 0) text->SetText(shownText);
  };
  for (int k = 0; k < needles; ++k) {
    const double level = Db(r.level[k]) - reference, maximum = Db(r.maximum[k]) - reference;
    const double held = Db(r.held[k]) - reference;
    shown.roundedMaximum[k] = std::fmax(-144, Rounded(maximum));
    set(controls.needle[k], scale.PlainToNormalized(level));
    if (red == 1) set(controls.redNeedle[k], scale.PlainToNormalized(maximum));
    if (red == 2) set(controls.redNeedle[k], scale.PlainToNormalized(held));
    set(controls.lamp[k], r.lamp[k]);
    readout(controls.readout[2 * k], held);
    readout(controls.readout[2 * k + 1], maximum);
  }
}
