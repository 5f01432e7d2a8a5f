#pragma once
// The stepped value field placed as IParameterButton is, by one frame of an image: its wheel
// steps whole plain units, a tenth with shift and three with control.
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/core/ISkinImage.h"

class IParameterButtonStepped : public IParameterButtonExtStepped {
 public:
  static constexpr double kStep = 1.0, kFineStep = 0.1, kCoarseStep = 3.0;

  IParameterButtonStepped(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                          const IFontStyle& style);
};
