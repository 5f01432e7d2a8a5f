#pragma once
// A parameter button for multiplication factors: its display text after an "x" and a blank.
#include "framework/graphics/controls/IParameterButtonExt.h"

class IParameterButtonExtFactor : public IParameterButtonExt {
 public:
  using IParameterButtonExt::IParameterButtonExt;

  void ReadOutText(char* out, int size) const override;
};
