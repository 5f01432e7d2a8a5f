// What the editor does on its timer: the pending resize, the deferred reference capture, the
// view and display options that parameter changes asked for, and the meters the audio thread
// handed over.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Pellinor/Pellinor.h"

using namespace pellinor;

void Pellinor::GuiRefreshTick(IBounds*) {
  ApplyPendingResize(editor);
  // A chosen audio file is analysed on the second tick after the choice, so that the editor has
  // redrawn (the menu closed) before the capture holds up its thread.
  if (captureState == kCaptureArmed && ++captureTicks > 1) {
    captureTicks = 0;
    captureState = kCaptureDue;
  }
  if (captureState == kCaptureDue) RunDueCapture();
  if (analyserShapeDue.exchange(false)) ReshapeAnalysers();
  RefreshEqEditor(*this);
}

void Pellinor::UpdateMeterDisplays() {
  if (!editor || meterControls[0] < 0) return;
  ShowMainMeterReadings(*editor, meterControls, meterHandover.Current());
}

void Pellinor::ArmReferenceCapture(const char* path) {
  capturePath.Set(path);
  captureTicks = 0;
  captureState = kCaptureArmed;
}

void Pellinor::RunDueCapture() {
  captureState = kCaptureRunning;
  UpdateAnalyzers(capturePath.Get());
  // Success or failure, the user is told: the file as the text, the outcome as the caption.
  if (editor) editor->ShowMessageBox(capturePath.Get(), captureMessage.Get(), 0);
  captureState = kCaptureIdle;
  capturePath.Set("");
  scopeSettingsDue = true;
}
