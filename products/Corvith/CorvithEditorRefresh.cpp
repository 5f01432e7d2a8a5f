// The editor's side of the meters: the refresh tick fetches the newest readings and histograms
// the audio thread handed over and writes the bars, read-out texts and lamps, and what the
// transfer-curve scope draws. Editor thread, no lock.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Corvith/Corvith.h"

void Corvith::GuiRefreshTick(IBounds*) {
  if (!editor) return;
  if (meterHandover.Fetch()) ShowMeterReadings(meterHandover.Current());
  if (histogramHandover.Fetch()) {
    shownHistograms = histogramHandover.Current();
    if (IControl* scope = editor->GetControl(meterControls.transferScope)) scope->RefreshValue(false);
  }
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
}
