#pragma once
// A product's table of its editor's image resources.
#include <span>

#include "framework/graphics/core/ISkinImage.h"

class IGraphics;

// One image: its resource id, the name the editor loads it by, its frames (stacked vertically)
// and its stored size in pixels.
struct SkinImageEntry {
  int id;
  const char* name;
  int frames;
  int width, height;
};

// The entry of id, null when the table has none.
const SkinImageEntry* FindSkinImage(std::span<const SkinImageEntry> table, int id) noexcept;
// The entry's image from the process-wide cache: a skin is decoded once for every instance of
// the process. No image for an id the table does not have.
ISkinImage LoadCachedSkinImage(IGraphics& editor, std::span<const SkinImageEntry> table, int id);
// Decodes into that cache, on up to four threads at once, the images of the ids it lacks, so
// that a skin of many large images (a theme at four pixels a unit) is ready in a fraction of the
// time one thread takes; LoadCachedSkinImage then finds them. Ids the table lacks are passed over.
void PreloadSkinImages(IGraphics& editor, std::span<const SkinImageEntry> table, std::span<const int> ids);
