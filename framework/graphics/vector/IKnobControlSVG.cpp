#include "framework/graphics/vector/IKnobControlSVG.h"

#include "framework/graphics/vector/VectorControlText.h"

IKnobControlSVG::IKnobControlSVG(IFxBase* plug, const IBounds& bounds, int paramIndex, double gearing)
    : IControl(plug, VectorControlLayout(bounds), paramIndex, IBlendSpec(0, 1.0f)), gearing(gearing) {}
