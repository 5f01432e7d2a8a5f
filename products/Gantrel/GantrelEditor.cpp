// The editor: one fixed window of 624 x 500 pixels, built once at construction, and what the
// refresh tick shows of the read-outs the audio thread hands over.
#include "framework/graphics/core/IGraphics.h"
#include "products/Gantrel/Gantrel.h"

using namespace gantrel;

void Gantrel::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  graphics->AddBackgroundPanel(IArgbColour(255, 36, 38, 42));
  graphics->tooltips = settings.tooltips != 0;
}

void Gantrel::ShowModeLabels() { modeLabelsDue.store(false, std::memory_order_relaxed); }

void Gantrel::ShowReadouts() {
  if (!editor) return;
  if (modeLabelsDue.exchange(false, std::memory_order_acq_rel)) ShowModeLabels();
  editor->tooltips = ParameterAt(kTooltips)->LoadValue() != 0;
  readoutHandover.Fetch();
}
