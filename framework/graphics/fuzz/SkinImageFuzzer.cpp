// Arbitrary bytes as a skin image resource of the module, through the editor's image path: the
// resource lookup and PNG decode of LoadSkinImage, the image cache (a second load must hand out
// the first bitmap), every frame painted, and a scaled copy through the scaled-image cache.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/graphics/core/IGraphicsWin.h"
#include "platform/os/Resources.h"

namespace {

constexpr uint16_t kImageId = 300;
constexpr int kEditorWidth = 64, kEditorHeight = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::ResourceEntry entry{kImageId, "PNG", data, data + size};
  const platform::ResourceRegistration registration(platform::ThisModule(), &entry, 1);
  IGraphicsWin editor(nullptr, kEditorWidth, kEditorHeight, 25);
  editor.moduleHandle = platform::ThisModule();
  editor.CreateDrawBitmaps();
  editor.drawArea = IBounds(0, 0, kEditorWidth, kEditorHeight);

  // The frame count and orientation a product would declare, from the input's length.
  const int frames = int(size % 7) + 1;
  const bool horizontal = size % 2 == 1;
  const ISkinImage image = editor.LoadSkinImage(kImageId, "fuzz.png", frames, horizontal);
  if (editor.LoadSkinImage(kImageId, "fuzz.png", frames, horizontal).bitmap != image.bitmap) std::abort();
  if (!image.bitmap) return 0;
  if (image.width != image.bitmap->Width() || image.height != image.bitmap->Height()) std::abort();
  for (int frame = 1; frame <= frames; ++frame)
    editor.PaintImageFrame(image, IBounds(0, 0, kEditorWidth, kEditorHeight), frame);

  const int width = std::min(image.width, kEditorWidth) + 1, height = std::min(image.height, kEditorHeight) + 1;
  const ISkinImage scaled = editor.GetScaledImage(image, width, height);
  if (editor.GetScaledImage(image, width, height).bitmap != scaled.bitmap) std::abort();
  if (scaled.bitmap) editor.PaintImage(scaled, IBounds(0, 0, kEditorWidth, kEditorHeight), 0, 0);
  return 0;
}
