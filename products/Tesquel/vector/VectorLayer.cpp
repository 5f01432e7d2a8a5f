/*
 * Builds the elements of a layer and picks the one to draw. The specific factories all go through
 * AddElement, which allocates, appends and sets the kind, and then fill in the fields of their
 * kind. Both ways of drawing first ask Drawable, then set the animation of the chosen element and
 * let it draw itself.
 */
#include "products/Tesquel/vector/VectorLayer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr const char* kDefaultFace = "Verdana";

}  // namespace

VectorElement* VectorLayer::AddElement(VectorElementKind kind) noexcept {
  auto* e = new (std::nothrow) VectorElement();
  if (!e) return nullptr;
  // The layer owns an element only once the list holds it; a refused one is deleted here, so the
  // caller gets either an element owned by the layer or null.
  if (!elements.Append(e)) {
    delete e;
    return nullptr;
  }
  e->kind = kind;
  return e;
}

VectorElement* VectorLayer::AddRoundRect(double rectAspect, double cornerRadius) noexcept {
  VectorElement* e = AddElement(kRoundRect);
  if (e) {
    e->rectAspect = rectAspect;
    e->cornerRadius = cornerRadius;
  }
  return e;
}

VectorElement* VectorLayer::AddHorizontalLines(double aspect, double width, double spacing, bool oneSided) noexcept {
  VectorElement* e = AddElement(kHorizontalLines);
  if (e) {
    e->hlinesAspect = aspect;
    e->hlinesWidth = width;
    e->hlinesSpacing = spacing;
    e->hlinesOneSided = oneSided;
  }
  return e;
}

VectorElement* VectorLayer::AddTextPath(HeapString text, const char* face, int size, int bold, int slant, int hAlign,
                                        int vAlign) noexcept {
  VectorElement* e = AddElement(kTextPath);
  if (e) {
    e->text.Set(text.Get());
    e->fontFace = face ? face : kDefaultFace;
    e->fontSize = size;
    e->bold = bold;
    e->slant = slant;
    e->hAlign = hAlign;
    e->vAlign = vAlign;
  }
  return e;
}

VectorElement* VectorLayer::AddFontText(HeapString text, const char* face, int size, int style, int hAlign,
                                        int vAlign) noexcept {
  VectorElement* e = AddElement(kText);
  if (!e) return nullptr;
  e->text.Set(text.Get());
  e->fontFace = face ? face : kDefaultFace;
  e->fontSize = size;
  e->textStyle = style;
  e->hAlign = hAlign;
  e->vAlign = vAlign;
  // The font drawing style is filled beside the element's own fields, so the size, style and
  // alignment given here stand in both places.
  IFontStyle& s = e->fontStyle;
  // The zero fill keeps the name terminated: strncpy writes no terminator when the face fills all
  // kFaceSize - 1 characters.
  std::memset(s.face, 0, sizeof s.face);
  std::strncpy(s.face, e->fontFace, IFontStyle::kFaceSize - 1);
  s.size = size;
  s.colour = IArgbColour();
  s.style = style;
  // Only the style's copy is limited: an hAlign of 5 gives align 2 here, while the element's
  // hAlign stays 5.
  s.align = std::clamp(hAlign, 0, 2);
  // The style's own numbering: 1 top, 3 centred, 2 bottom.
  s.vertical = vAlign == 0 ? 1 : vAlign == 2 ? 2 : 3;
  return e;
}

VectorElement* VectorLayer::AddLabel(int mode, HeapString text, const char* face, int size, int type, int hAlign,
                                     int vAlign) noexcept {
  // Type 1 becomes the bold argument and type 2 a slant of 1; other types give a plain path.
  if (mode == 0) return AddTextPath(std::move(text), face, size, type == 1, type == 2 ? 1 : 0, hAlign, vAlign);
  // A size of 12 is passed on as 15. Types other than 1 and 2 become style 0.
  if (mode == 1) return AddFontText(std::move(text), face, size + 3, type == 1 || type == 2 ? type : 0, hAlign, vAlign);
  return nullptr;
}

VectorElement* VectorLayer::AddPanel(bool fixedSize, double cornerRadius, const IArgbColour& colour, bool filled,
                                     double lineWidth, bool shadow, double shadowDx, double shadowDy,
                                     double shadowOpacity, double shadowBlur) noexcept {
  VectorElement* e = AddRoundRect(0.0, cornerRadius);
  if (!e) return nullptr;
  e->fixedSize = fixedSize;
  e->colour = colour;
  e->colourTo = IArgbColour();
  e->colourAnimated = false;
  e->filled = filled;
  e->lineWidth = lineWidth;
  e->dashed = false;
  e->shadow = shadow;
  e->shadowDx = shadowDx;
  e->shadowDy = shadowDy;
  e->shadowOpacity = shadowOpacity;
  e->shadowBlur = shadowBlur;
  return e;
}

void VectorLayer::SetScale(double sx, double sy) noexcept {
  for (int i = 0; i < Count(); ++i) At(i)->SetScale(sx, sy);
}

// Writes the result on every path, which lets the callers leave theirs uninitialised. Hidden is
// tested before empty, so a hidden layer without elements gives true, and the empty test must
// precede the look at element 0.
bool VectorLayer::Drawable(bool* result) const noexcept {
  *result = true;
  if (!visible) return false;
  if (Count() == 0) {
    *result = false;
    return false;
  }
  // The first element alone decides whether this is a text layer, whatever kinds follow it.
  const int first = At(0)->kind;
  return textShown || (first != kTextPath && first != kText);
}

bool VectorLayer::Draw(IGraphics* graphics, const IBounds& bounds, int state, const IBlendSpec* blend) {
  bool result;
  if (!Drawable(&result)) return result;
  // Drawable has ruled out an empty layer, so the upper bound is at least 0. With three elements,
  // state 5 picks element 2 and state -1 picks element 0.
  VectorElement* e = At(std::clamp(state, 0, Count() - 1));
  // The same element may have been drawn at another t by DrawAnimated, so its animation is put
  // back to the start first.
  e->SetAnimation(0.0);
  return e->Draw(graphics, bounds, blend);
}

bool VectorLayer::DrawAnimated(IGraphics* graphics, const IBounds& bounds, double t, const IBlendSpec* blend) {
  bool result;
  if (!Drawable(&result)) return result;
  VectorElement* e = At(0);
  e->SetAnimation(t);
  return e->Draw(graphics, bounds, blend);
}
