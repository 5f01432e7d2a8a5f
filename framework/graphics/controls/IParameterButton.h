#pragma once
// A parameter's value as a text field, edited by drag, wheel and value entry: IParameterButtonExt
// under the name the product layouts give their plain value fields.
#include "framework/graphics/controls/IParameterButtonExt.h"

class IParameterButton : public IParameterButtonExt {
 public:
  using IParameterButtonExt::IParameterButtonExt;
};
