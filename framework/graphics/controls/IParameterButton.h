#pragma once
// A parameter's value as a text field, edited by drag, wheel and value entry: IParameterButtonExt
// under the name the product layouts give their plain value fields. Placed by an image, it is as
// large as one frame of it (the skin draws the field; the image only gives the size).
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/core/ISkinImage.h"

class IParameterButton : public IParameterButtonExt {
 public:
  static constexpr double kImageGearing = 4.0;

  using IParameterButtonExt::IParameterButtonExt;
  IParameterButton(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, const IFontStyle& style);
};
