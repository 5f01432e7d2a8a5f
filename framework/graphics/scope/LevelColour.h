#pragma once
// A colour along eight stops from red through yellow, green and blue to purple for a value
// between min and max (held to them); the display colours bands by log frequency with it.
#include "framework/graphics/core/IArgbColour.h"

IArgbColour LevelColour(double minimum, double maximum, double value) noexcept;
