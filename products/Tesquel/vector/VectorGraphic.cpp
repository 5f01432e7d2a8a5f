/*
 * Spreads the calls on a whole graphic over its stack of layers and their elements. Layers are
 * drawn in the order they were added, so later ones come out on top. The first element of the last
 * layer serves as the label, which the text, style and text box functions work on, so the label's
 * layer has to be added last. DrawLabel stores its text there and then draws the whole graphic.
 */
#include "products/Tesquel/vector/VectorGraphic.h"

#include <algorithm>

#include "framework/graphics/core/IControl.h"

// Takes ownership even on failure: a layer that cannot be stored is deleted, so the caller must
// not use it after a false. stateCount keeps the largest element count of the layers added.
bool VectorGraphic::AddLayer(VectorLayer* layer) noexcept {
  if (!layer) return false;
  const int count = layer->Count();
  if (!layers.Append(layer)) {
    delete layer;
    return false;
  }
  stateCount = std::max(stateCount, count);
  return true;
}

template <class F>
void VectorGraphic::ForEachElement(F f) noexcept {
  for (int i = 0; i < LayerCount(); ++i)
    for (int k = 0; k < Layer(i)->Count(); ++k) f(Layer(i)->At(k));
}

void VectorGraphic::SetScale(double sx, double sy) noexcept {
  if (!scalable) return;
  for (int i = 0; i < LayerCount(); ++i) Layer(i)->SetScale(sx, sy);
}

void VectorGraphic::SetEffectsEnabled(bool on) noexcept {
  ForEachElement([on](VectorElement* e) { e->effectsEnabled = on; });
}

void VectorGraphic::SetShadowBlurEnabled(bool on) noexcept {
  ForEachElement([on](VectorElement* e) { e->shadowBlurEnabled = on; });
}

void VectorGraphic::SetSurfaceCaching(bool on) noexcept {
  ForEachElement([on](VectorElement* e) { e->SetSurfaceCaching(on); });
}

bool VectorGraphic::Draw(IGraphics* graphics, const IBounds& bounds, int state, const IBlendSpec* blend) {
  if (!visible) return true;
  // Without layers the result stays false; otherwise it is the last layer's.
  bool result = false;
  for (int i = 0; i < LayerCount(); ++i) result = Layer(i)->Draw(graphics, bounds, state, blend);
  return result;
}

bool VectorGraphic::DrawAnimated(IGraphics* graphics, const IBounds& bounds, double t, const IBlendSpec* blend) {
  if (!visible) return true;
  bool result = false;
  for (int i = 0; i < LayerCount(); ++i) result = Layer(i)->DrawAnimated(graphics, bounds, t, blend);
  return result;
}

VectorElement* VectorGraphic::Label() const noexcept {
  const VectorLayer* last = Layer(LayerCount() - 1);
  return last ? last->At(0) : nullptr;
}

void VectorGraphic::SetText(const char* text) noexcept {
  if (VectorElement* e = Label()) e->text.Set(text);
}

IBounds VectorGraphic::TextBox(const IBounds& b) const noexcept {
  const VectorElement* e = Label();
  if (!e) return b;
  const int s = e->fontStyle.size;
  switch (e->vAlign) {
    case 0: return IBounds(b.left, b.top, b.right, b.top + s);
    case 2: return IBounds(b.left, b.bottom - s, b.right, b.bottom);
    default: {
      // Subtracting s / 2 and adding the full s keeps an odd size whole: 11 in a box from 0 to 40
      // gives 15 to 26.
      const int middle = (b.top + b.bottom) / 2;
      return IBounds(b.left, middle - s / 2, b.right, middle - s / 2 + s);
    }
  }
}

bool VectorGraphic::DrawLabel(IGraphics* graphics, IControl& control, const char* text) {
  // Empty text returns before SetText, so nothing is drawn and the earlier text stays stored.
  if (!text || !*text) return true;
  SetText(text);
  return Draw(graphics, control.drawBounds, 0, &control.blend);
}

void VectorGraphic::ShowLabel(bool shown) noexcept {
  if (VectorLayer* last = Layer(LayerCount() - 1)) last->textShown = shown;
}

const IFontStyle* VectorGraphic::TextStyle() const noexcept {
  const VectorElement* e = Label();
  return e ? &e->fontStyle : nullptr;
}
