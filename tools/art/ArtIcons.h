#pragma once
// The meter art of the generator: backgrounds, wordmarks, lamps and the tool-bar icons.
#include <cairo.h>

#include "tools/art/ArtImageSpec.h"

namespace art {

// One frame of a meter-art style into a frame-sized area at the origin; t runs from 0 (frame 1)
// to 1 (last frame). Other styles draw nothing.
void PaintMeterArt(cairo_t* cr, const ArtImageSpec& spec, double t);

}  // namespace art
