#include "framework/graphics/core/SkinImageTable.h"

#include "framework/graphics/core/IGraphics.h"

const SkinImageEntry* FindSkinImage(std::span<const SkinImageEntry> table, int id) noexcept {
  for (const SkinImageEntry& entry : table)
    if (entry.id == id) return &entry;
  return nullptr;
}

ISkinImage LoadCachedSkinImage(IGraphics& editor, std::span<const SkinImageEntry> table, int id) {
  const SkinImageEntry* entry = FindSkinImage(table, id);
  return entry ? editor.LoadSkinImageCached(id, entry->name, entry->frames) : ISkinImage{};
}
