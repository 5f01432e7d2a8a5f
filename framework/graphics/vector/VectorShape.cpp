/*
 * Stacks layers into one picture and paints them for a control state. AddLayer keeps the highest
 * element count as the state count, from which a value is turned into a state, and Paint fits that
 * state to each layer. Label text, style and place come from the reference element, so the order
 * in which layers are added matters.
 */
#include "framework/graphics/vector/VectorShape.h"

#include <algorithm>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/vector/VectorControlText.h"

bool VectorShape::AddLayer(VectorShapeList* layer) noexcept {
  if (!layer) return false;
  // The layer belongs to the shape from here on, even on failure, so the caller must not delete
  // it.
  if (!mLayers.Append(layer)) {
    delete layer;
    return false;
  }
  stateCount = std::max(stateCount, static_cast<int32_t>(layer->Count()));
  return true;
}

bool VectorShape::Paint(IGraphics* graphics, const IBounds& target, int state) const {
  bool result = false;
  for (int i = 0; i < LayerCount(); ++i) {
    const VectorShapeList* layer = Layer(i);
    if (!layer->drawn) continue;
    if (layer->Count() == 0) {
      result = false;
      continue;
    }
    // Layers may have fewer elements than the shape has states: a layer with one element shows it
    // in every state.
    const VectorShapeStyle* element = layer->At(std::clamp(state, 0, layer->Count() - 1));
    if (element->visible) element->Draw(graphics, target);
    result = true;
  }
  return result;
}

void VectorShape::SetScale(double sx, double sy) noexcept {
  if (!scalable) return;
  for (int i = 0; i < LayerCount(); ++i) Layer(i)->ScaleAll(sx, sy);
}

VectorShapeStyle* VectorShape::ReferenceElement() const noexcept {
  const VectorShapeList* last = Layer(LayerCount() - 1);
  return last ? last->At(0) : nullptr;
}

int VectorShape::StateForValue(double value) const noexcept { return VectorStateForValue(stateCount, value); }

bool VectorShape::DrawLabel(IGraphics* graphics, IControl& control, const char* text) {
  const VectorShapeStyle* reference = ReferenceElement();
  if (!reference || !text || !*text) return true;
  // Painting works on the control's copy of the style, which leaves the element's own unchanged.
  control.textStyle = reference->textStyle;
  control.textStyle.font = nullptr;  // the element's fonts are not this editor's
  IBounds box = reference->TextBox(control.drawBounds);
  graphics->PaintText(&control.textStyle, text, &box);
  return true;
}

void VectorShape::SetTextColour(const IArgbColour& colour) noexcept {
  if (VectorShapeStyle* e = ReferenceElement()) e->textStyle.colour = colour;
}

// Shows on a rectangle only, since a text element is painted in its textStyle colour.
void VectorShape::SetFillColour(const IArgbColour& colour) noexcept {
  if (VectorShapeStyle* e = ReferenceElement()) e->fillColour = colour;
}

void VectorShape::SetSecondStateTextColour(const IArgbColour& colour) noexcept {
  const VectorShapeList* first = Layer(0);
  if (VectorShapeStyle* e = first ? first->At(1) : nullptr) e->textStyle.colour = colour;
}
