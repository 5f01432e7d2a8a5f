// The editor's side of the meters and scopes: the refresh tick fetches the newest readings and
// histograms the audio thread handed over and writes the bars, read-out texts and lamps, and what
// the transfer-curve scope draws, the settings the scopes' curves follow and the newest step
// response the background tick finished. Editor thread, no lock.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Corvith/Corvith.h"
#include "products/Corvith/controls/IScope1.h"
#include "products/Corvith/controls/IScope2.h"

void Corvith::GuiRefreshTick(IBounds*) {
  if (!editor) return;
  if (meterHandover.Fetch()) ShowMeterReadings(meterHandover.Current());
  if (histogramHandover.Fetch()) {
    shownHistograms = histogramHandover.Current();
    if (IControl* scope = editor->GetControl(meterControls.transferScope)) scope->RefreshValue(false);
  }
  if (scopeSettings.Fetch() && transferScope) transferScope->SetSettings(scopeSettings.Current());
  if (stepResponseJob.Fetch()) {
    stepResponse = stepResponseJob.Curve();
    if (stepScope) stepScope->RefreshValue(false);
  }
}

void Corvith::GuiOpened() {
  IFxWrapper::GuiOpened();
  stepResponseJob.SetActive(true);
}

void Corvith::GuiClosing() {
  stepResponseJob.SetActive(false);
  IFxWrapper::GuiClosing();
}

void Corvith::ShowMeterReadings(const CorvithMeterReadings& readings) {
  shownReadings = readings;
  for (int m = 0; m < kCorvithMeters; ++m) {
    editor->SetControlValue(meterControls.bar[m], readings.bar[m]);
    if (IControl* readout = editor->GetControl(meterControls.readout[m])) {
      char text[16];
      FormatMeterReadout(readings.readoutDb[m], m == kGainReductionMeter, text, sizeof text);
      readout->SetText(text);
    }
  }
  for (int lamp = 0; lamp < kCorvithLamps; ++lamp)
    editor->SetControlValue(meterControls.lamp[lamp], readings.clip[lamp] ? 1.0 : 0.0);
  if (transferScope)
    transferScope->SetBars(readings.heldInputDb, readings.heldOutputDb, readings.currentInputDb,
                           readings.currentOutputDb);
}
