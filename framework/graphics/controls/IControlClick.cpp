/*
 * Forwards a press on its area to the plug-in as a fixed code, and is itself bound to no parameter
 * (-1).
 */
#include "framework/graphics/controls/IControlClick.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/vector/VectorControlText.h"

IControlClick::IControlClick(IFxBase* plug, const IBounds& bounds, int32_t code)
    : IControl(plug, VectorControlLayout(bounds), -1, IBlendSpec(0, 1.0f)), code(code) {}

void IControlClick::HandlePress(int, int, const IMouseKeys&) {
  if (plug) plug->ApplyParameterChange(code);
}
