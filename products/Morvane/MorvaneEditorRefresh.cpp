// What the editor shows as parameters change and on its timer: the graph's settings and bands,
// visibility and greying, the meters and the engine's read-outs.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

void Morvane::ApplyScopeSettings() {
  if (!scope) return;
  scope->selectedBand = mirror.currentFilterNr;
  scope->zoomFrequency = 1.0;
  scope->offsetFrequency = 0.0;
  scope->UpdateFrequencyRange();
  scope->spectrumOffset = 0.0;
  scope->spectrumTilt = 3.0;
  scope->cheatSheetIndex = mirror.eqCheatSheet;
  scope->slopeReadout = mirror.showSpectrumSlope != 0;
  scope->curveActive = mirror.ab < 1;
  // The analysers pick the signal ("Analyzer Mode"); the graph draws their display points, the
  // input's in slate and the output's in a brighter steel blue over the dark well.
  scope->analyserMode = 1;
  scope->aLine1 = scope->aLine23 = IArgbColour(255, 74, 84, 98);
  scope->aFill1 = scope->aFill23 = IArgbColour(90, 52, 60, 72);
  scope->bLine1 = scope->bLine23 = IArgbColour(255, 96, 150, 184);
  scope->bFill1 = scope->bFill23 = IArgbColour(70, 60, 112, 146);
  ApplyScopeZoom();
}

void Morvane::LinkScopeToAnalysers() {
  if (!scope) return;
  // The arrays stay where they are while the paint reads them (a reset at another rate keeps
  // them); which arrays and how long is read under the lock that set-up holds.
  IScopedLock lock(&instanceLock);
  auto link = [](ScopeSource& source, const CSpectrumAnalyser& analyser) {
    source.pointCount = analyser.enabled && analyser.displayFrequencies ? analyser.displayCount : 0;
    source.pointFrequencies = analyser.displayFrequencies;
    source.pointLevels[0] = analyser.liveCurve;
    source.pointLevels[1] = analyser.averageCurve;
    source.pointLevels[2] = analyser.holdCurve;
    source.binCount = analyser.smoothed ? analyser.bins : 0;
    source.binLevels[0] = analyser.smoothed;
    source.binLevels[1] = analyser.average;
    source.binLevels[2] = analyser.hold;
  };
  link(scope->sourceA, inputAnalyser);
  link(scope->sourceB, outputAnalyser);
}

void Morvane::ScopePrePaint(void* plugin, IGraphics*) {
  Morvane* self = static_cast<Morvane*>(plugin);
  self->ProcessAnalysers();
  self->LinkScopeToAnalysers();
  self->TakePaintedCurves();
}

void Morvane::ApplyScopeZoom() { bandEditor.ShowView(); }

void Morvane::EditorParameterChanged(int index) {
  if (!editor) return;
  if (!editor->OnEditorThread()) {
    // A host's change on the audio thread: the tick shows it. The graph's own event is the
    // editor's input, with nothing to carry out from elsewhere.
    if (index != kCodeScope) editorMarks.Mark(index);
    return;
  }
  if (index >= kFilterActive && index < kOutputGain) {
    // The curve banks are designed; the handles and the panel follow.
    if (scope) scope->UpdateBandHandles();
    RefreshDisplayControls();
    return;
  }
  switch (index) {
    case kMainMeterChannelMode:
    case kShowFilterParameter:
      RefreshDisplayControls();
      break;
    case kCurrentFilterNr:
      if (scope) scope->selectedBand = mirror.currentFilterNr;
      RefreshDisplayControls();
      break;
    case kAb:
      // Bypassed, the curve and the handles are drawn as inactive.
      if (scope) {
        scope->curveActive = mirror.ab < 1;
        scope->UpdateBandHandles();
      }
      RefreshDisplayControls();
      break;
    case kEqCheatSheet:
    case kShowSpectrumSlope:
      ApplyScopeSettings();
      break;
    case kEqScale:
    case kGScale:
      ApplyScopeZoom();
      break;
    case kToggleTooltips:
      if (editor) editor->tooltips = mirror.toggleTooltips != 0;
      break;
    case kCodeScope:
      ApplyBandEditResult(DispatchScopeEvent());
      break;
    case kCodeZoomOut:
    case kCodeZoomIn:
      if (UserPressHeld()) {
        StepEqScale(index == kCodeZoomIn);
        StepGainScale(index == kCodeZoomIn);
      }
      break;
  }
}

void Morvane::EditorIdle() { RefreshScope(false); }

void Morvane::RefreshScope(bool always) {
  if (!editorOpen || !scope) return;
  const double gainReduction = GainReductionReadout(), slope = SlopeReadout();
  if (!always && gainReduction == scope->maxGainReduction && slope == scope->slopeValue) return;
  scope->maxGainReduction = gainReduction;
  scope->slopeValue = slope;
  scope->RefreshValue(false);
}

void Morvane::GuiRefreshTick(IBounds*) {
  ApplyPendingResize(editor);
  if (!editorMarks.Empty()) {
    // The reactions read the mirrors the audio thread writes.
    IScopedLock lock(&instanceLock);
    editorMarks.TakeEach([this](int index) { EditorParameterChanged(index); });
  }
  // Audio and parameter changes both ask for a refresh; both requests are taken here.
  const bool audio = meterHandover.Fetch();
  const bool changed = displayDataChanged.exchange(false);
  if (!(audio || changed) || !editorOpen) return;
  const double rate = processingRate.load(std::memory_order_relaxed);
  if (scope && scope->sampleRate != rate) {
    // A new rate moves the curve: the banks were designed for it, the graph follows.
    scope->sampleRate = rate;
    scope->UpdateBandHandles();
  }
  RefreshScope(true);
  UpdateMeterDisplays();
}

void Morvane::UpdateMeterDisplays() {
  if (!editor || !scope) return;
  const MeterReadings& readings = meterHandover.Current();
  for (int side = 0; side < 2; ++side) {
    const int* controls = meterControls[side];
    const double level = std::clamp(readings.levelDb[side], -60.0, 12.0);
    editor->SetControlValue(controls[0], (level + 60.0) / 72.0);
    const double held = readings.maximumDb[side];
    editor->SetControlValue(controls[1], 1.0 - (std::clamp(held, -60.0, 12.0) + 60.0) / 72.0);
    const double shown = std::floor(held * 10.0 + 0.5) / 10.0;
    char text[32];
    if (shown > -90.0)
      std::snprintf(text, sizeof text, "%.1lf", shown);
    else
      std::snprintf(text, sizeof text, "-inf");
    editor->GetControl(controls[2])->SetText(text);
    editor->SetControlValue(controls[3], readings.clipLamp[side]);
  }
}
