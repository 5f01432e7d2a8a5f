// The editor's side of the meters and labels: the refresh tick fetches the newest readings the
// audio thread handed over and writes the bars, lights and read-out texts, and sets the labels,
// the knob shown in the centre and the tooltips as the settings now stand. Editor thread, no lock.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Kestrow/Kestrow.h"

using namespace kestrow;

namespace {

void SetText(IGraphics* editor, int index, const char* text) {
  if (IControl* control = editor->GetControl(index)) control->SetText(text);
}

void SetHidden(IGraphics* editor, int index, bool hidden) {
  if (IControl* control = editor->GetControl(index)) control->SetHidden(hidden);
}

}  // namespace

void Kestrow::GuiRefreshTick(IBounds*) {
  if (!editor) return;
  UpdateMeterLabels();
  if (!meterHandover.Fetch()) return;
  const KestrowMeterReadings& r = meterHandover.Current();
  char text[32];
  for (int m = 0; m < KestrowMeterReadings::kMeters; ++m) {
    editor->SetControlValue(controls.bars[m], r.bar[m]);
    const bool reduction = m == MultiChannelLimiter::kReductionLeft || m == MultiChannelLimiter::kReductionRight;
    FormatMaximum(text, sizeof text, r.maximumDb[m], !reduction);
    SetText(editor, controls.maxima[m], text);
  }
  for (int c = 0; c < 2; ++c) {
    editor->SetControlValue(controls.inputClip[c], r.inputClip[c] ? 1.0 : 0.0);
    editor->SetControlValue(controls.outputClip[c], r.outputClip[c] ? 1.0 : 0.0);
    FormatLoudness(text, sizeof text, r.loudness[c]);
    SetText(editor, controls.loudness[c], text);
  }
}

void Kestrow::UpdateMeterLabels() {
  // The parameters as they stand, whichever thread set them.
  const int truePeak = int(ParameterAt(kTruePeak)->LoadValue());
  const int loudnessMode = int(ParameterAt(kLoudnessMode)->LoadValue());
  const int driveMode = int(ParameterAt(kDriveMode)->LoadValue());
  const int tooltips = int(ParameterAt(kToggleTooltips)->LoadValue());
  KestrowEditorControls& c = controls;
  if (truePeak != c.shownTruePeak) {
    c.shownTruePeak = truePeak;
    for (int label : c.unitLabels) SetText(editor, label, truePeak ? "dBTP" : "dBFS");
  }
  if (loudnessMode != c.shownLoudnessMode) {
    c.shownLoudnessMode = loudnessMode;
    SetText(editor, c.loudnessLabels[0], "CURRENT");
    SetText(editor, c.loudnessLabels[1], loudnessMode == kLoudnessEbuIntegrated ? "LRA" : "MAX.");
  }
  if (driveMode != c.shownDriveMode) {
    c.shownDriveMode = driveMode;
    SetHidden(editor, c.thresholdKnob, driveMode != 0);
    SetHidden(editor, c.thresholdPanel, driveMode != 0);
    SetHidden(editor, c.driveKnob, driveMode == 0);
    SetHidden(editor, c.drivePanel, driveMode == 0);
    if (IControl* link = editor->GetControl(c.linkButton)) link->SetGreyed(driveMode != 0);
  }
  if (tooltips != c.shownTooltips) {
    c.shownTooltips = tooltips;
    editor->tooltips = tooltips != 0;
  }
}
