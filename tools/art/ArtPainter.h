#pragma once
// Draws the images of an art table with cairo.
#include <string>

#include "tools/art/ArtImageSpec.h"

namespace art {

// Draws the image and writes it as PNG to the path; false with a message on failure.
bool PaintArtImage(const ArtImageSpec& spec, const std::string& path, std::string* error);

}  // namespace art
