/*
 * Passes the layout and the parameter binding to IControl and keeps the drag gearing.
 */
#include "framework/graphics/vector/IKnobControlSVG.h"

#include "framework/graphics/vector/VectorControlText.h"

IKnobControlSVG::IKnobControlSVG(IFxBase* plug, const IResizeLayout& layout, int paramIndex, double gearing)
    : IControl(plug, layout, paramIndex, IBlendSpec(0, 1.0f)), gearing(gearing) {}
