#include "framework/graphics/core/SkinImageTable.h"

const SkinImageEntry* FindSkinImage(std::span<const SkinImageEntry> table, int id) noexcept {
  for (const SkinImageEntry& entry : table)
    if (entry.id == id) return &entry;
  return nullptr;
}
