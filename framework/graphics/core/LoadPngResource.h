#pragma once
// A skin image resource of a module: the PNG of type "PNG" with the id, when the name ends in
// ".png" (any letter case) after its last "."; null for any other name, an id outside 0..65535,
// or a resource that is missing, 7 bytes or shorter, or undecodable. Its pixels are decoded when
// first drawn or read (platform::RasterLoadPng).
#include <memory>

#include "platform/graphics/RasterBitmap.h"
#include "platform/os/Module.h"

bool IsPngName(const char* name) noexcept;
std::unique_ptr<platform::RasterBitmap> LoadPngResource(platform::ModuleHandle module, int resourceId,
                                                        const char* name) noexcept;
