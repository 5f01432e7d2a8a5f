/*
 * Adds a constructor that takes the field's size from one image frame and fixes direction 0 and
 * kImageGearing.
 */
#include "framework/graphics/controls/IParameterButton.h"

#include "framework/graphics/core/SkinFrames.h"

IParameterButton::IParameterButton(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                   const IFontStyle& style)
    : IParameterButtonExt(plug, ImageFrameBounds(x, y, image), paramIndex, style, 0, kImageGearing) {}
