#pragma once
// A group of image buttons of which exactly one is lit: button i of n stands for the normalised
// value i / (n - 1), and the value lights the nearest button. Each image has two frames (unlit,
// lit); the first two buttons use their own image, every further one the third. A press on a
// button selects it and sends the value (a press beside every button resends the unchanged
// one); alt-click restores the default; value entry stays disabled. It follows the GUI scale:
// the images are rescaled and the buttons laid out again in the rescaled bounds.
#include <cstdint>

#include "framework/core/HeapBuffer.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl_3 : public IControl {
 public:
  static constexpr int kButtons = 3;
  enum Orientation { kColumn = 0, kRow = 1 };

  // The buttons are laid out with RadioButtonLayout; an editor that places them otherwise sets
  // them with SetButtonBounds.
  IRadioButtonsControl_3(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image1,
                         const ISkinImage& image2, const ISkinImage& image3, int32_t orientation, bool reverse);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  IBounds* ButtonBounds() const noexcept { return static_cast<IBounds*>(buttons.Data()); }
  void SetButtonBounds(int index, const IBounds& bounds) noexcept;

  // The button a value lights: int((n - 1) x value + 0.5) within 0..n - 1.
  static int LitButton(int count, double value) noexcept;
  // The value button index stands for; 0 in a group of one.
  static double ButtonValue(int count, int index) noexcept;
  // The press of a group of count buttons: alt-click restores the default, a right click opens
  // value entry, a press on a button selects it; the value is sent in every case but the entry.
  static void PressGroup(IControl& group, const IBounds* buttons, int count, int x, int y, const IMouseKeys& keys);

  HeapBuffer buttons{4096};  // IBounds, one per button
  ISkinImage images[kButtons];
  ISkinImage unscaledImages[kButtons];
  int32_t buttonCount = kButtons;
  bool reverse;
  int32_t orientation;
};
