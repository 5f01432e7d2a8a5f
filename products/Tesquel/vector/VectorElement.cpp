/*
 * Manages the storage behind a vector element and spreads scale and animation settings over its
 * fields. Gradient stops and curve nodes are kept as heap copies that the element owns, path
 * segments as raw bytes in one buffer, and a cached cairo surface is released with the element.
 * The adding methods return false when memory runs out.
 */
#include "products/Tesquel/vector/VectorElement.h"

#include <cairo.h>

#include <cstring>
#include <new>

namespace {

IFontStyle DefaultStyle() noexcept { return IFontStyle(12, nullptr, "Verdana"); }

// The list takes over the copy only if Append succeeds; otherwise it is deleted here. The
// destructor must name the same type in DeleteAll.
template <class T>
bool AppendCopy(PointerList& list, const T& item) noexcept {
  T* copy = new (std::nothrow) T(item);
  if (!copy) return false;
  if (list.Append(copy)) return true;
  delete copy;
  return false;
}

}  // namespace

VectorElement::VectorElement() noexcept : fontStyle(DefaultStyle()) {}

VectorElement::~VectorElement() {
  gradientStops.DeleteAll<VectorGradientStop>();
  curveNodes.DeleteAll<VectorPathNode>();
  if (mSurface) cairo_surface_destroy(mSurface);
}

void VectorElement::SetColours(const char* colourText, int alpha, bool animated, const char* colourToText,
                               int alphaTo) noexcept {
  colour = ColourFromHexTextAlpha(colourText, alpha);
  colourAnimated = animated;
  colourTo = ColourFromHexTextAlpha(colourToText, alphaTo);
}

bool VectorElement::AddGradientStop(const IArgbColour& c, double offset) noexcept {
  return AppendCopy(gradientStops, VectorGradientStop{c.A, c.R, c.G, c.B, offset});
}

bool VectorElement::AddCurveNode(const VectorPathNode& node) noexcept { return AppendCopy(curveNodes, node); }

bool VectorElement::AddSegment(const VectorPathSegment& segment) noexcept {
  const int used = segments.Size();
  segments.Resize(used + int(sizeof segment), false);
  // A failed Resize shows only in the size. The data pointer is fetched afterwards, as growing may
  // move the buffer.
  if (segments.Size() != used + int(sizeof segment)) return false;
  std::memcpy(static_cast<char*>(segments.Data()) + used, &segment, sizeof segment);
  return true;
}

void VectorElement::SetScale(double sx, double sy) noexcept {
  scaleX = sx;
  scaleY = sy;
  // The vertical scale alone sets the font size, and the fraction is cut off: 12 at 1.3 gives 15.
  // The font pointer is cleared because it belongs to the old size.
  fontStyle.size = static_cast<int32_t>(fontSize * sy);
  fontStyle.font = nullptr;
}

void VectorElement::SetAnimation(double t) noexcept { colourT = scaleT = moveT = rotateT = arcT = tickT = t; }

void VectorElement::SetSurfaceCaching(bool on) noexcept {
  mCacheSurface = on;
  if (!on && mSurface) {
    cairo_surface_destroy(mSurface);
    // Cleared so that the destructor does not destroy the surface a second time.
    mSurface = nullptr;
  }
}
