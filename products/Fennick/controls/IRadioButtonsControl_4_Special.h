#pragma once
// A row of four three-frame image buttons, one of them selected, each with a mark the plug-in
// sets (a snapshot stored in its slot): an unselected button shows frame 1, or frame 2 when
// marked; the selected one frame 3. Button i stands for i / 3. Placed and pressed as the other
// radio rows are (RadioButtonLayout, IRadioButtonsControl_3::PressGroup).
#include <cstdint>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl_4_Special : public IControl {
 public:
  static constexpr int kButtons = 4;

  IRadioButtonsControl_4_Special(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image1,
                                 const ISkinImage& image2, const ISkinImage& image3, const ISkinImage& image4,
                                 int32_t orientation, bool reverse);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  // The frame button shows now.
  int FrameOf(int button) const noexcept;
  void SetMark(int button, bool marked) noexcept;

  ISkinImage images[kButtons];
  IBounds buttons[kButtons];
  bool marks[kButtons] = {};
};
