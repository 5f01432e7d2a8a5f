#pragma once
// ColourFromHexText (IArgbColour.h) for a colour that must always be defined: a null or empty
// text is opaque black whatever the alpha.
#include "framework/graphics/core/IArgbColour.h"

IArgbColour ColourFromHexTextAlpha(const char* text, int32_t alpha) noexcept;
