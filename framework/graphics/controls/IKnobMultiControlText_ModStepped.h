#pragma once
// IKnobMultiControlText_Mod whose drag and wheel move the parameter's plain value in whole steps,
// as the stepped knobs do.
#include <cstdint>

#include "framework/graphics/controls/IKnobMultiControlText_Mod.h"
#include "framework/graphics/controls/KnobStepping.h"

class IKnobMultiControlText_ModStepped : public IKnobMultiControlText_Mod {
 public:
  IKnobMultiControlText_ModStepped(IFxBase* plug, int x, int y, const IBounds& bounds, const IBounds& textBounds,
                                   int paramIndex, const ISkinImage& image, const IFontStyle& style,
                                   int32_t direction, double gearing, int32_t dragLength, double normalStep,
                                   double shiftStep, double controlStep);

  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  KnobStepping stepping;
};
