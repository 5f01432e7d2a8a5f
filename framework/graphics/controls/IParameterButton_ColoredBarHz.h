#pragma once
// The coloured-bar button for frequencies: the plain value with fewer decimals as it grows, no
// value texts or unit; greyed, only the background is drawn.
#include "framework/graphics/controls/IParameterButton_ColoredBar.h"

class IParameterButton_ColoredBarHz : public IParameterButton_ColoredBar {
 public:
  using IParameterButton_ColoredBar::IParameterButton_ColoredBar;

  void ReadOutText(char* out, int size) const override;

 protected:
  bool OnlyBackgroundWhenGreyed() const noexcept override { return true; }
};
