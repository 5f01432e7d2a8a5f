#pragma once
// A parameter button for frequencies: the plain value as a number whose decimals shrink as it
// grows (three below 100, two below 1000, one below 10000, none above), without value texts or
// unit. Its wheel leaves the editor's mouse-down flag alone.
#include "framework/graphics/controls/IParameterButtonExt.h"

class IParameterButtonExtHz : public IParameterButtonExt {
 public:
  using IParameterButtonExt::IParameterButtonExt;

  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void ReadOutText(char* out, int size) const override;
};
