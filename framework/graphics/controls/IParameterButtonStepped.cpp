/*
 * Sets up the stepped button from an image: one frame of it placed at x, y gives the bounds, and
 * the class constants give the three wheel steps.
 */
#include "framework/graphics/controls/IParameterButtonStepped.h"

#include "framework/graphics/controls/IParameterButton.h"
#include "framework/graphics/core/SkinFrames.h"

IParameterButtonStepped::IParameterButtonStepped(IFxBase* plug, int x, int y, int paramIndex,
                                                 const ISkinImage& image, const IFontStyle& style)
    : IParameterButtonExtStepped(plug, ImageFrameBounds(x, y, image), paramIndex, style, 0,
                                 IParameterButton::kImageGearing, -1, kStep, kFineStep, kCoarseStep) {}
