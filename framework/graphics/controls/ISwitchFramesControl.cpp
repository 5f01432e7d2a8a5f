/*
 * Cuts the drawn bounds into one click area per image frame at construction, then turns a press
 * into the value of the area it hits.
 */
#include "framework/graphics/controls/ISwitchFramesControl.h"

#include "framework/graphics/controls/IRadioButtonsControl_3.h"

ISwitchFramesControl::ISwitchFramesControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                           bool sideBySide, int blendMode)
    : ISwitchControl(plug, x, y, paramIndex, image, blendMode) {
  valueEntryDisabled = false;
  // An image without frames still counts as one, which keeps the division below from dividing by
  // zero.
  const int n = image.frames > 0 ? image.frames : 1;
  if (!areas.Resize(n * static_cast<int>(sizeof(IBounds)), false)) return;
  const IBounds& b = drawBounds;
  // The division drops the remainder: 100 pixels over 3 frames give areas of 33, and the last
  // pixel belongs to none.
  const int step = (sideBySide ? b.Width() : b.Height()) / n;
  IBounds* area = static_cast<IBounds*>(areas.Data());
  for (int i = 0; i < n; ++i)
    area[i] = sideBySide ? IBounds(b.left + i * step, b.top, b.left + (i + 1) * step, b.bottom)
                         : IBounds(b.left, b.top + i * step, b.right, b.top + (i + 1) * step);
}

const IBounds* ISwitchFramesControl::Area(int i) const noexcept {
  return i >= 0 && i < AreaCount() ? static_cast<const IBounds*>(areas.Data()) + i : nullptr;
}

void ISwitchFramesControl::HandlePress(int x, int y, const IMouseKeys&) {
  const int n = AreaCount();
  for (int i = 0; i < n; ++i) {
    // Neighbouring areas share an edge that only the later one contains, so the first hit is the
    // sole one.
    if (!Area(i)->Contains(x, y)) continue;
    value = IRadioButtonsControl_3::ButtonValue(n, i);
    break;
  }
  RefreshValue(true);
}
