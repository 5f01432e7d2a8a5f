// The editor's tick: the meter timer's newest correlation into its bar and text and a repaint of
// the phase meter, and the display's switch, zoom and update speed into the meter and its cover.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Nyssar/Nyssar.h"
#include "products/Nyssar/meter/IPhaseMeter.h"

void Nyssar::CorrelationText(double correlation, char (&text)[16]) noexcept {
  const double v = std::floor(10 * correlation + 0.5) / 10;
  if (v > 0)
    std::snprintf(text, sizeof text, "C:+%.1lf", v);
  else if (v < 0)
    std::snprintf(text, sizeof text, "C:%.1lf", v);
  else
    std::snprintf(text, sizeof text, "C:+0.0");
}

void Nyssar::GuiRefreshTick(IBounds*) {
  if (!editor) return;
  if (meterHandover.Fetch()) {
    const double r = meterHandover.Current().correlation;
    if (correlationBarControl >= 0) editor->SetControlValue(correlationBarControl, std::clamp((r + 1) * 0.5, 0.0, 1.0));
    if (IControl* text = editor->GetControl(correlationTextControl)) {
      char shown[16];
      CorrelationText(r, shown);
      text->SetText(shown);
    }
    if (IControl* meter = editor->GetControl(phaseMeterControl)) meter->RefreshValue(false);
  }
  if (displayStatePending.exchange(false, std::memory_order_acquire)) ShowDisplayState();
}

void Nyssar::ShowDisplayState() {
  NyssarMirrors m;
  {
    IScopedLock lock(&instanceLock);
    m = mirror;
  }
  if (IControl* cover = editor->GetControl(displayOffControl)) cover->SetHidden(m.display != 0);
  if (IPhaseMeter* meter = PhaseMeter()) {
    meter->zoom = m.zoom;
    meter->updateSpeed = m.updateSpeed;
    meter->RefreshValue(false);
  }
}

IPhaseMeter* Nyssar::PhaseMeter() const noexcept {
  return editor ? static_cast<IPhaseMeter*>(editor->GetControl(phaseMeterControl)) : nullptr;
}
