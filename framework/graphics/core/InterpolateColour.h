#pragma once
// The blend between two colours for a value between lo and hi (held to them): every channel,
// alpha included, trunc(high * t + low * (1 - t)) with t = (v - lo) / (hi - lo); the low colour
// when hi <= lo.
#include "framework/graphics/core/IArgbColour.h"

IArgbColour InterpolateColour(const IArgbColour& high, const IArgbColour& low, double hi, double lo, double v) noexcept;
