#pragma once
// The three-state band switch of the dynamic equaliser (off, static, dynamic): a press steps
// forward and a right press back, both wrapping; Alt on an off band gives the last state, Ctrl
// the first on one, and either on a band that is on switches it off. It draws, rescales and
// double-clicks as the band on/off switch it extends.
#include "framework/graphics/controls/ISwitchControl_ExtActive.h"

class ISwitchControl_ExtActive1 : public ISwitchControl_ExtActive {
 public:
  using ISwitchControl_ExtActive::ISwitchControl_ExtActive;

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
};
