// The editor: one skin of 420 x 400 pixels, built once at construction.
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Heskel/Heskel.h"
#include "products/Heskel/HeskelEditorLayout.h"

using namespace heskel;

namespace {

const SkinImageEntry kImages[] = {
    {kImgBackground, "resources/img/background.png", 1, 420, 400},
};

}  // namespace

std::span<const SkinImageEntry> heskel::EditorImages() noexcept { return kImages; }

void Heskel::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  graphics->AddControl(new IBitmapControl(this, 0, 0, LoadCachedSkinImage(*graphics, kImages, kImgBackground)));
}
