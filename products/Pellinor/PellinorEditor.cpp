// The editor: one fixed layout of 872 x 632 pixels times the GUI scale, skinned with images stored
// at twice that resolution, and the rules that show, hide and grey its controls.
#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/PellinorEditorLayout.h"

using namespace pellinor;

namespace {

constexpr double kImageScale = 2.0;

}  // namespace

void Pellinor::BuildEditorLayout(IGraphics* graphics, int mode) {
  if (!graphics) return;
  if (mode == 1) {
    graphics->ClearScaledImageCache();
    graphics->guiScaleX = scaleX;
    graphics->guiScaleY = scaleY;
    graphics->imageScaleX = graphics->imageScaleY = kImageScale;
    graphics->ApplyScale(kEditorWidth, kEditorHeight, scaleX, scaleY);
    return;
  }
  if (mode != 0) return;

  graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  graphics->tooltips = mirror.toggleTooltips != 0;
  graphics->guiScaleX = scaleX;
  graphics->guiScaleY = scaleY;
  graphics->imageScaleX = graphics->imageScaleY = kImageScale;

  auto image = [graphics](int id) {
    const SkinImageEntry* entry = FindSkinImage(kEditorImages, id);
    return graphics->LoadSkinImage(id, entry->name, entry->frames);
  };
  backgroundControl = graphics->AddControl(new IBackgroundControl(this, 0, 0, image(kImgBackground)));
  largeBackgroundControl = graphics->AddControl(new IBackgroundControl(this, 0, 0, image(kImgLargeBackground)));

  // The controls take their drawn size now, not only after the first resize.
  graphics->ApplyScale(kEditorWidth, kEditorHeight, scaleX, scaleY);
}

void Pellinor::RebuildGui(int mode) {
  BuildEditorLayout(editor, mode);
  RefreshDisplayControls();
}

void Pellinor::RefreshDisplayControls() {
  if (!editor || backgroundControl < 0) return;
  if (mirror.largeScope == 0 || mirror.largeScope == 1) {
    const bool large = mirror.largeScope == 1;
    editor->GetControl(backgroundControl)->SetHidden(large);
    editor->GetControl(largeBackgroundControl)->SetHidden(!large);
  }
}
