#pragma once
// The value button of an editor that rescales: IParameterButtonExt, whose value entry opens over
// the button's own bounds. A press with alt restores the default, a right press opens the entry,
// any other press is a drag over no distance (the value resent), which the drag then follows.
#include "framework/graphics/controls/IParameterButtonExt.h"

class IParameterButton_Mod : public IParameterButtonExt {
 public:
  using IParameterButtonExt::IParameterButtonExt;

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
};
