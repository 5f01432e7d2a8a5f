/*
 * A press runs the file dialog and reports its end by moving the control's value. HandlePress goes
 * from open to chosen around the dialog call, Paint shows the image in the open state alone, and
 * NeedsRedraw turns the chosen state back to idle.
 */
#include "framework/graphics/menus/IFileChooserControl.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"

IFileChooserControl::IFileChooserControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image,
                                         int dialogMode, const char* folder, const char* extensions)
    : IControl(plug, bounds, paramIndex, IBlendSpec(0, 1.0f)),
      image(image),
      folder(folder),
      extensions(extensions),
      dialogMode(dialogMode) {}

void IFileChooserControl::HandlePress(int, int, const IMouseKeys&) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  state = kDialogOpen;
  RefreshValue(false);
  graphics->ShowFileDialog(&chosenFile, dialogMode, &folder, extensions.Get());
  // Adding 1 and wrapping gives the toggle: 0 becomes 1, and 1 becomes 2 and then 0.
  value += 1.0;
  if (value > 1.0) value = 0.0;
  state = kChosen;
  RefreshValue(true);
}

bool IFileChooserControl::Paint(IGraphics* graphics) {
  if (state == kDialogOpen) graphics->PaintImage(image, drawBounds, 0, 0, nullptr);
  return true;
}

bool IFileChooserControl::NeedsRedraw() const {
  if (needsRedraw) return true;
  if (state != kChosen) return false;
  // Asking consumes the state, so the image is cleared by one extra redraw; this is why state is
  // mutable.
  state = kIdle;
  return true;
}
