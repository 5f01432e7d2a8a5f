/*
 * Checks the name and id before asking the platform loader for the image.
 */
#include "framework/graphics/core/LoadPngResource.h"

#include <cstring>
#include <strings.h>

#include "platform/graphics/RasterPng.h"

bool IsPngName(const char* name) noexcept {
  const char* dot = name ? std::strrchr(name, '.') : nullptr;
  // Only the last extension counts: "a.png.bak" fails.
  return dot && strcasecmp(dot + 1, "png") == 0;
}

std::unique_ptr<platform::RasterBitmap> LoadPngResource(platform::ModuleHandle module, int resourceId,
                                                        const char* name) noexcept {
  // The range check must precede the cast, which would wrap 65536 to 0.
  if (!IsPngName(name) || resourceId < 0 || resourceId > 0xffff) return nullptr;
  return platform::RasterLoadPng(module, uint16_t(resourceId));
}
