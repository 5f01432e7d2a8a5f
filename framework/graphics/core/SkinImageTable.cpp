/*
 * Finds skin images by id in a product's table and loads them through the image cache. Preloading
 * lists the entries not yet cached, sorts them by pixel count, and lets the calling thread and up
 * to three helpers draw work from one shared counter. The list must not change once a helper has
 * started, and the helpers are joined before the call returns because they work on an object on
 * its stack.
 */
#include "framework/graphics/core/SkinImageTable.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/ImageCacheList.h"
#include "platform/os/Thread.h"

const SkinImageEntry* FindSkinImage(std::span<const SkinImageEntry> table, int id) noexcept {
  for (const SkinImageEntry& entry : table)
    if (entry.id == id) return &entry;
  return nullptr;
}

ISkinImage LoadCachedSkinImage(IGraphics& editor, std::span<const SkinImageEntry> table, int id) {
  const SkinImageEntry* entry = FindSkinImage(table, id);
  return entry ? editor.LoadSkinImageCached(id, entry->name, entry->frames) : ISkinImage{};
}

namespace {

struct Preload {
  IGraphics* editor;
  std::vector<const SkinImageEntry*> missing;
  std::atomic<size_t> next{0};

  static void Run(void* context) noexcept {
    auto* p = static_cast<Preload*>(context);
    // The atomic fetch_add gives each index to exactly one thread. A thread stops at the first
    // index past the end, so the counter may finish above the list's size.
    for (size_t i; (i = p->next.fetch_add(1)) < p->missing.size();) {
      const SkinImageEntry& entry = *p->missing[i];
      if (platform::RasterBitmap* bitmap = p->editor->LoadImageResource(entry.id, entry.name)) {
        // Realized on the decoding thread before the cache can hand the bitmap to anyone else.
        bitmap->Realize();
        ImageCacheAdd(bitmap, entry.id);
      }
    }
  }
};

}  // namespace

void PreloadSkinImages(IGraphics& editor, std::span<const SkinImageEntry> table, std::span<const int> ids) {
  constexpr size_t kMaxThreads = 4;
  Preload preload{&editor, {}};
  for (int id : ids) {
    const SkinImageEntry* entry = FindSkinImage(table, id);
    // An id given twice is queued once; otherwise two threads could decode the same image.
    if (entry && !ImageCacheFind(id) && std::find(preload.missing.begin(), preload.missing.end(), entry) == preload.missing.end())
      preload.missing.push_back(entry);
  }
  // The largest first, so that no thread is left with a large one at the end.
  std::sort(preload.missing.begin(), preload.missing.end(), [](const SkinImageEntry* a, const SkinImageEntry* b) {
    // Widened before multiplying, so the pixel count of a large image does not overflow int.
    return int64_t(a->width) * a->height > int64_t(b->width) * b->height;
  });
  platform::Thread helpers[kMaxThreads - 1];
  // The calling thread works too, so five images take three helpers, two take one, and one takes
  // none. The size test also keeps 0 - 1 from wrapping round in the unsigned type.
  const size_t count = std::min(kMaxThreads - 1, preload.missing.size() > 1 ? preload.missing.size() - 1 : 0);
  for (size_t i = 0; i < count; ++i)
    if (!helpers[i].Start(&Preload::Run, &preload)) break;  // this thread decodes what is left
  Preload::Run(&preload);
  for (platform::Thread& helper : helpers) helper.Join();
}
