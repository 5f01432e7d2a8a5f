#pragma once
// One drawable element of a vector-drawn control: a rectangle, a rounded rectangle or a text,
// with its fill, outline and drop-shadow colours. Bodies are drawn with cairo into a surface
// of their own (margins for the outline, room for the shadow) that is then composited onto
// the editor; texts go straight to the editor through IGraphics. Sizes are in unscaled pixels
// and follow the element's scale factors.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"

class IGraphics;

class VectorShapeStyle {
 public:
  enum Kind : int32_t { kNone = 0, kRectangle = 3, kRoundedRectangle = 5, kText = 9 };
  enum Placement : int32_t { kTop = 0, kCentre = 1, kBottom = 2 };

  // Visible, kind 0, opaque black colours, no outline or shadow, "Verdana" 12 centred.
  VectorShapeStyle() noexcept;
  VectorShapeStyle(const VectorShapeStyle&) = delete;
  VectorShapeStyle& operator=(const VectorShapeStyle&) = delete;

  // Stores the factors, forgets the cached font and sizes the text for the vertical factor.
  void SetScale(double sx, double sy) noexcept;
  // Makes the element a text of the colour, size, style (0 normal, 1 bold, 2 italic) and
  // alignment (0 left, 1 centre, 2 right; other values keep centre), centred vertically.
  void InitText(HeapString text, const IArgbColour& colour, int size, int style, int align) noexcept;
  // Renders the element for the target rectangle. Always true.
  bool Draw(IGraphics* graphics, const IBounds& target) const;

  // The target with its top and bottom moved to where a line of the text style's size sits.
  IBounds TextBox(const IBounds& target) const noexcept;
  // The margin kept around the body for the outline, in scaled pixels.
  int Margin() const noexcept;
  // The surface the body is drawn in: the target grown by the margin and the shadow's room.
  IBounds SurfaceBox(const IBounds& target) const noexcept;

  bool visible = true;
  int32_t kind = kNone;
  IArgbColour fillColour;
  int32_t cornerRadius = 0;
  bool outline = false;
  IArgbColour outlineColour;
  int32_t lineWidth = 0;
  bool shadow = false;
  IArgbColour shadowColour;
  int32_t shadowX = 0;
  int32_t shadowY = 0;
  HeapString text;
  int32_t baseFontSize = 12;
  int32_t styleArgument = 0;
  int32_t placement = kCentre;
  int32_t alignArgument = 1;
  int32_t qualityArgument = 0;
  IFontStyle textStyle;
  double scaleX = 1.0;
  double scaleY = 1.0;
};
