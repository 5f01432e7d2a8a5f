/*
 * Combines a click code, a selector menu and a picture that follows the value. A press sends the
 * code, may run the menu, and then passes the value on; the wheel goes straight from the
 * parameter's current entry to a new value. Painting picks the frame either from the value or from
 * the menu's open state, which ShowMenu keeps.
 */
#include "products/Brivant/controls/IMyPopupRoutingMenuBrivant.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/core/SkinFrames.h"
#include "products/Brivant/controls/SelectorValue.h"

IMyPopupRoutingMenuBrivant::IMyPopupRoutingMenuBrivant(IFxBase* plug, int x, int y, int paramIndex, int32_t clickCode,
                                                       const ISkinImage& image, bool drawn, bool openFrameMode,
                                                       bool rightClickMenu)
    : IControl(plug, FrameBoundsAt(x, y, image), paramIndex),
      image(image),
      imageUnscaled(image),
      clickCode(clickCode),
      drawn(drawn),
      openFrameMode(openFrameMode),
      rightClickMenu(rightClickMenu) {
  itemCount = BuildSelectorMenu(plug, paramIndex, menu);
}

void IMyPopupRoutingMenuBrivant::SetScale(double scaleX, double scaleY) {
  IControl::SetScale(scaleX, scaleY);
  // Rescaling from the unscaled image each time keeps losses from adding up over several size
  // changes.
  image = RescaleSkinImage(plug ? plug->editor : nullptr, imageUnscaled, scaleX, scaleY);
}

void IMyPopupRoutingMenuBrivant::ShowMenu() {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics || itemCount < 2) return;
  // The flag is set only around the menu call, so a repaint during it shows frame 2 in
  // openFrameMode.
  menuOpen = true;
  const int k = RunSelectorMenu(*graphics, menu, CurrentSelectorEntry(plug, paramIndex), drawBounds);
  menuOpen = false;
  if (k >= 0) value = SelectorEntryValue(k, itemCount);
}

void IMyPopupRoutingMenuBrivant::HandlePress(int, int, const IMouseKeys& keys) {
  if (clickCode >= 0 && plug) plug->ApplyParameterChange(clickCode);
  if (!rightClickMenu || keys.R) ShowMenu();
  // This runs even when no menu opened or nothing was chosen, so the present value is passed on
  // again.
  pendingChange = true;
  RefreshValue(true);
  if (plug && plug->editor) plug->editor->mouseDown = false;
}

void IMyPopupRoutingMenuBrivant::HandleWheel(int, int, const IMouseKeys&, int delta) {
  if (itemCount < 2) return;
  value = SelectorWheelValue(CurrentSelectorEntry(plug, paramIndex), delta, itemCount);
  pendingChange = true;
  RefreshValue(true);
}

bool IMyPopupRoutingMenuBrivant::Paint(IGraphics* graphics) {
  if (!drawn) return true;
  // An image with no frames counts as one, because the clamp below needs an upper limit of at
  // least 1.
  const int frames = std::max(1, image.frames);
  // Frames count from 1: with 5 frames, value 0 gives frame 1, 0.5 gives 3 and 1 gives 5.
  const int frame = openFrameMode ? (menuOpen ? 2 : 1)
                                  : std::clamp(static_cast<int>(std::lround((frames - 1) * value)) + 1, 1, frames);
  graphics->PaintImageFrame(image, drawBounds, frame, &blend);
  return true;
}
