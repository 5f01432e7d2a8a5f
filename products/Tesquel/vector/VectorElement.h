#pragma once
// One shape of a vector graphic (rectangle, ellipse, arc, star, triangle, line, tick ring, line
// grid, curve, text or segment path) with its stroke, fill, gradient, shadow, transforms,
// animation ranges and surface effects, and its drawing with cairo.
//
// Coordinates are pixels of the bounds an element is drawn into, its box (w x h, centre
// cx = w/2, cy = h/2). Relative elements (the default) give sizes, offsets and pivots in percent
// of the box and line widths in percent of half the shape's width; fixed-size elements give them
// in units times scaleX and scaleY (line width and corner radius times their geometric mean).
// Font sizes follow scaleY in both. Angles are degrees, 0 up, clockwise. An animated quantity
// is start + (end - start) x t, t set by each draw (VectorLayer).
#include <cstdint>

#include "framework/core/HeapBuffer.h"
#include "framework/core/HeapString.h"
#include "framework/core/PointerList.h"
#include "framework/graphics/core/ColourFromHexTextAlpha.h"
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_matrix cairo_matrix_t;
class IGraphics;

enum VectorElementKind : int32_t {
  kNoShape = 0,
  kRoundRect = 1,
  kEllipse = 2,
  kArc = 3,
  kStar = 4,
  kTriangle = 5,
  kLine = 6,
  kTicks = 7,
  kHorizontalLines = 8,
  kVerticalLines = 9,
  kCurvePath = 10,
  kTextPath = 11,
  kText = 12,
  kSegmentPath = 13,
  kImage = 14,  // no element carries an image: it draws nothing
};

struct VectorGradientStop {
  int32_t alpha = 255, red = 0, green = 0, blue = 0;
  double offset = 0.0;  // 0..1; for a vertical gradient 0 is the bottom
};

// A node of a curve path: incoming control point, anchor, outgoing control point. 128 is the
// left or top edge of the box, 384 the right or bottom one.
struct VectorPathNode {
  double inX = 0.0, inY = 0.0, x = 0.0, y = 0.0, outX = 0.0, outY = 0.0;
};

// A step of a segment path in units times the scale factors.
struct VectorPathSegment {
  enum Kind : int32_t { kMoveTo = 0, kLineTo = 1, kCurveTo = 2, kClose = 3 };
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
  int32_t kind = kMoveTo;
};

class VectorElement {
 public:
  VectorElement() noexcept;
  ~VectorElement();
  VectorElement(const VectorElement&) = delete;
  VectorElement& operator=(const VectorElement&) = delete;

  // colour and colourTo from "#rrggbb" texts (ColourFromHexTextAlpha: no text is opaque black).
  void SetColours(const char* colourText, int alpha, bool animated, const char* colourToText, int alphaTo) noexcept;
  // Each false when the list cannot grow.
  bool AddGradientStop(const IArgbColour& colour, double offset) noexcept;
  bool AddCurveNode(const VectorPathNode& node) noexcept;
  bool AddSegment(const VectorPathSegment& segment) noexcept;
  int SegmentCount() const noexcept { return segments.Size() / static_cast<int>(sizeof(VectorPathSegment)); }

  // The GUI scale; the text style's size follows the vertical factor and its font is made anew.
  void SetScale(double sx, double sy) noexcept;
  // The factor of all six animated quantities.
  void SetAnimation(double t) noexcept;

  // Draws the element into the bounds: the shadow, the shape, the surface effects, then the
  // composite onto the editor (a Text element through IGraphics::PaintText instead). The blend's
  // weight scales the alpha of the colour, the gradient and the text, never the shadow's. Empty
  // bounds, an invisible element and a cairo failure draw nothing. Always true.
  bool Draw(IGraphics* graphics, const IBounds& bounds, const IBlendSpec* blend);

  // The source of the main pass for a shape box of w x h (a gradient lies in surface pixels).
  void SetSource(cairo_t* cr, double w, double h, const IBlendSpec* blend) const;
  // The scale, move and rotate transforms, each applied after the ones before and after what
  // the matrix held, for a box centred on (cx, cy) whose shape box is w x h.
  void ApplyTransforms(cairo_matrix_t* matrix, double cx, double cy, double w, double h) const noexcept;
  // Blur, emboss and edge enhancement of the drawn surface, unless effects are off.
  void ApplySurfaceEffects(cairo_surface_t* surface, const IBounds& bounds) const noexcept;
  // Composites the surface at the bounds. Emboss and edge write straight colours (no longer
  // premultiplied by their alpha): keepPremultiplied says so, and they land as straight colours.
  static void BlitSurface(IGraphics* graphics, cairo_surface_t* surface, const IBounds& bounds,
                          bool keepPremultiplied) noexcept;

  // Keeps the drawing surface between draws of one size (the picture stays the same): faster,
  // at the cost of the surface's memory. Off by default.
  void SetSurfaceCaching(bool on) noexcept;

  // Rounded rectangle.
  double rectAspect = 0.0;  // > 0 narrows the width to (1 - a/100), < 0 the height to (1 - |a|/100)
  double cornerRadius = 0.0;
  bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
  // Ellipse.
  double ellipseAspect = 0.0;
  // Arc.
  double arcT = 0.0;
  double arcStart = 0.0, arcEnd = 360.0;
  double arcAspect = 0.0;
  double arcClosed = 1.0;  // non-zero closes the arc with a chord
  bool arcAnimated = false;
  double arcStartTo = 0.0, arcEndTo = 0.0;
  // Triangle, apex at the top centre.
  double triangleWidth = 100.0, triangleHeight = 100.0;
  // Line, up from the box's centre line.
  double lineLength = 100.0;
  // Ticks.
  double tickStart = 0.0, tickEnd = 360.0;
  double tickT = 0.0;
  double tickAspect = 0.0;
  double tickEndInset = 100.0, tickStartInset = 0.0;
  int32_t tickCount = 45;  // intervals: one tick more is drawn
  bool tickAnimated = false;
  double tickStartTo = 0.0, tickEndTo = 0.0;
  // Star.
  double starAspect = 0.0;
  double starInnerInset = 100.0;
  int32_t starPoints = 8;
  bool starSmooth = true;
  // Horizontal and vertical lines.
  double hlinesAspect = 0.0, hlinesWidth = 100.0, hlinesSpacing = 100.0;
  bool hlinesOneSided = false;
  double vlinesAspect = 0.0, vlinesHeight = 100.0, vlinesSpacing = 100.0;
  bool vlinesOneSided = false;
  // Curve path.
  bool curveClosed = true;
  PointerList curveNodes;  // of VectorPathNode, owned
  // Text (TextPath and Text).
  HeapString text;
  const char* fontFace = nullptr;  // a constant name; "" is cairo's default family
  int32_t fontSize = 11;
  int32_t bold = 0;
  int32_t slant = 0;      // 0 normal, 1 italic, 2 oblique
  int32_t textStyle = 0;  // Text only
  int32_t vAlign = 1;     // 0 top, 1 centre, 2 bottom
  int32_t hAlign = 1;     // 0 left, 1 centre, 2 right
  IFontStyle fontStyle;   // the Text element's style, and a value entry's
  // Segment path.
  HeapBuffer segments{4096};  // of VectorPathSegment

  double scaleX = 1.0, scaleY = 1.0;
  bool visible = true;
  bool filled = true;  // else stroked
  double lineWidth = 1.0;
  bool dashed = false;  // segment paths only
  double dashLength = 0.0;
  int32_t lineCap = 1;   // cairo's: 0 butt, 1 round, 2 square
  int32_t lineJoin = 0;  // cairo's: 0 miter, 1 round, 2 bevel
  double blurRadius = 0.0, emboss = 0.0, edge = 0.0;
  bool effectsEnabled = true;
  bool fixedSize = false;
  // Fill colour.
  bool colourAnimated = false;
  double colourT = 0.0;
  IArgbColour colourTo{255, 255, 255, 255};
  IArgbColour colour{255, 255, 255, 255};
  bool gradient = false;
  bool gradientHorizontal = true;
  PointerList gradientStops;  // of VectorGradientStop, owned
  // Shadow: a copy of the outline at an offset, in the shadow colour at shadowOpacity percent.
  bool shadow = false;
  double shadowDx = 0.0, shadowDy = 0.0;
  double shadowOpacity = 0.0;
  double shadowBlur = 0.0;
  IArgbColour shadowColour{255, 0, 0, 0};  // its alpha is not used
  bool shadowBlurEnabled = true;
  // Scale transform about the centre plus the pivot.
  bool scaleOn = false;
  double scalePivotX = 0.0, scalePivotY = 0.0;
  double scaleXPercent = 100.0, scaleYPercent = 100.0;
  double scaleXPercentTo = 100.0, scaleYPercentTo = 100.0;
  bool scaleAnimated = false;
  double scaleT = 0.0;
  // Move transform.
  bool moveOn = false;
  double moveX = 0.0, moveXTo = 100.0, moveY = 0.0, moveYTo = 100.0;
  bool moveAnimated = false;
  double moveT = 0.0;
  // Rotate transform about the centre plus the pivot; keep-upright orbits without turning.
  bool rotateOn = false;
  bool rotateKeepUpright = false;
  double rotatePivotX = 0.0, rotatePivotY = 0.0;
  double angle = 0.0, angleTo = 90.0;
  bool rotateAnimated = false;
  double rotateT = 0.0;

  int32_t kind = kNoShape;

 private:
  // The element's box w x h and shape box sw x sh.
  struct Box {
    double w, h, cx, cy, sw, sh;
  };
  enum class Pass { Shadow, Main };
  Box ShapeBox(int w, int h) const noexcept;
  void BuildOutline(cairo_t* cr, const Box& box, Pass pass) const;
  void BuildTextOutline(cairo_t* cr, const Box& box, Pass pass) const;
  static void ParallelLines(cairo_t* cr, const Box& box, double length, double spacing, bool oneSided, bool vertical);
  void FillOrStroke(cairo_t* cr, const Box& box) const;
  void DrawText(IGraphics* graphics, const IBounds& bounds, const IBlendSpec* blend) const;
  IArgbColour EffectiveColour() const noexcept;
  cairo_surface_t* TakeSurface(int width, int height) noexcept;
  void ReturnSurface(cairo_surface_t* surface) noexcept;

  bool mCacheSurface = false;
  cairo_surface_t* mSurface = nullptr;
};
