// Drawing primitives and text of IGraphics: everything goes into the drawing bitmap.
#include "framework/graphics/core/IGraphics.h"

#include <algorithm>

#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/RasterDraw.h"

namespace {

// blend may be null here: FillBitmap passes it on untested.
int Mode(const IBlendSpec* blend) { return IBlendSpec::RasterModeOf(blend); }
float Weight(const IBlendSpec* blend) { return IBlendSpec::WeightOf(blend); }

}  // namespace

// Right and bottom lie outside the filled area: left 10 and right 14 fill 4 columns, 10 to 13.
bool IGraphics::FillBounds(const IArgbColour& colour, const IBounds& bounds, const IBlendSpec* blend) {
  return platform::RasterFillRect(mDrawBitmap.get(), bounds.left, bounds.top, bounds.right - bounds.left,
                                  bounds.bottom - bounds.top, colour.ToRaster(), Weight(blend), Mode(blend));
}

// The rectangles are gathered in a member that is refilled on each call, then drawn with one call
// to the kit.
bool IGraphics::FillBoundsList(const IArgbColour& colour, const IBounds* bounds, int count, const IBlendSpec* blend) {
  mRects.clear();
  for (int i = 0; i < count; ++i) mRects.push_back(bounds[i].ToRect());
  return platform::RasterFillRects(mDrawBitmap.get(), mRects.data(), int(mRects.size()), colour.ToRaster(),
                                   Weight(blend), Mode(blend));
}

bool IGraphics::PaintLine(const IArgbColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend,
                          bool antialias) {
  return platform::RasterLine(mDrawBitmap.get(), x1, y1, x2, y2, colour.ToRaster(), Weight(blend), Mode(blend),
                              antialias);
}

// Opacity comes from the colour's own alpha and not from the blend, of which just the mode counts.
// An alpha of 51 draws at 51 / 255 = 0.2.
bool IGraphics::PaintLineColourAlpha(const IArgbColour& colour, float x1, float y1, float x2, float y2,
                                     const IBlendSpec* blend, bool antialias) {
  return platform::RasterLine(mDrawBitmap.get(), x1, y1, x2, y2, colour.ToRaster(), colour.A / 255.0f, Mode(blend),
                              antialias);
}

// Takes its opacity from the colour's alpha, like PaintLineColourAlpha, and ignores the blend's
// weight. The result is true whatever the kit does.
bool IGraphics::PaintPolyline(const IArgbColour& colour, const double* xy, int pointCount, double width,
                              const IBlendSpec* blend, bool antialias) {
  platform::RasterPolyline(mDrawBitmap.get(), xy, pointCount, width, colour.ToRaster(), colour.A / 255.0f, Mode(blend),
                           antialias);
  return true;
}

bool IGraphics::PaintCircle(const IArgbColour& colour, int cx, int cy, float radius, const IBlendSpec* blend,
                            bool antialias) {
  return platform::RasterDisc(mDrawBitmap.get(), cx, cy, radius, colour.ToRaster(), Weight(blend), Mode(blend),
                              antialias);
}

bool IGraphics::PaintArc(const IArgbColour& colour, int cx, int cy, float radius, double start, double end,
                         const IBlendSpec* blend, bool antialias) {
  return platform::RasterArc(mDrawBitmap.get(), cx, cy, radius, start, end, colour.ToRaster(), Weight(blend),
                             Mode(blend), antialias);
}

bool IGraphics::FillTriangle(const IArgbColour& colour, int x1, int y1, int x2, int y2, int x3, int y3,
                             const IBlendSpec* blend) {
  return platform::RasterTriangle(mDrawBitmap.get(), x1, y1, x2, y2, x3, y3, colour.ToRaster(), Weight(blend),
                                  Mode(blend));
}

// Built from three rectangles and four discs. Bounds 0, 0 to 20, 10 with radius 3 give a middle
// band over x 3 to 17 at full height, and side bands 3 wide over y 3 to 7, which leave the corners
// to the discs.
bool IGraphics::FillRoundedBounds(const IArgbColour& colour, const IBounds& bounds, const IBlendSpec* blend,
                                  int radius, bool antialias) {
  const int l = bounds.left, t = bounds.top, w = bounds.Width(), h = bounds.Height(), r = radius;
  const IBounds bands[] = {{l + r, t, l + w - r, t + h}, {l, t + r, l + r, t + h - r}, {l + w - r, t + r, l + w, t + h - r}};
  for (const IBounds& band : bands) FillBounds(colour, band, blend);
  // The extra -1 is there because right and bottom are exclusive. With width 20 and radius 3 the
  // right centres lie at x 16, so a disc reaches column 19, the last one, just as the left centre
  // at 3 reaches column 0.
  const int centres[][2] = {{l + r, t + r}, {l + w - r - 1, t + h - r - 1}, {l + w - r - 1, t + r}, {l + r, t + h - r - 1}};
  for (const auto& c : centres) PaintCircle(colour, c[0], c[1], static_cast<float>(r), blend, antialias);
  return true;
}

// What the draw area cuts off at the left or top is also skipped in the source, so the picture
// stays in place. With dest.left 10, a draw area from 30 and srcX 0, reading starts at source
// column 20. False means there was nothing to draw.
bool IGraphics::PaintImage(const ISkinImage& image, const IBounds& dest, int srcX, int srcY, const IBlendSpec* blend) {
  const IBounds clipped = IBounds::Intersect(dest, drawArea);
  if (clipped.IsEmpty() || !image.bitmap) return false;
  return platform::RasterBlit(mDrawBitmap.get(), image.bitmap, clipped.left, clipped.top,
                              srcX + clipped.left - dest.left, srcY + clipped.top - dest.top,
                              clipped.right - clipped.left, clipped.bottom - clipped.top, Weight(blend), Mode(blend));
}

// Frames count from 1; 1 and lower values show the first. The upper end is not limited here, so
// the caller keeps frame within image.frames.
bool IGraphics::PaintImageFrame(const ISkinImage& image, const IBounds& dest, int frame, const IBlendSpec* blend) {
  int srcX = 0;
  int srcY = 0;
  // Each offset is worked out from the full size and rounded once, so that sizes which don't
  // divide evenly build up no error. A width of 100 with 3 frames starts frame 2 at 33 and frame 3
  // at 67.
  if (image.frames >= 2 && frame >= 2) {
    if (image.horizontal)
      srcX = static_cast<int>((frame - 1) * image.width / static_cast<double>(image.frames) + 0.5);
    else
      srcY = static_cast<int>(image.height * (frame - 1) / static_cast<double>(image.frames) + 0.5);
  }
  return PaintImage(image, dest, srcX, srcY, blend);
}

// The bitmap's top left pixel belongs at the target's top left corner. As in PaintImage, the
// source offset follows the clipping, and false means that nothing was visible.
bool IGraphics::BlitBitmapClipped(const platform::RasterBitmap* bitmap, const IBounds& target,
                                  const IBlendSpec* blend) {
  if (!bitmap || target.IsEmpty()) return false;
  const IBounds clipped = IBounds::Intersect(target, drawArea);
  if (clipped.IsEmpty()) return false;
  return platform::RasterBlit(mDrawBitmap.get(), bitmap, clipped.left, clipped.top, clipped.left - target.left,
                              clipped.top - target.top, clipped.right - clipped.left, clipped.bottom - clipped.top,
                              Weight(blend), Mode(blend));
}

// Takes just the size from bounds, not the position: the fill starts at the bitmap's own 0, 0.
// Bounds 50 wide on a bitmap 40 wide fill 40 columns.
bool IGraphics::FillBitmap(platform::RasterBitmap* bitmap, const IArgbColour& colour, const IBounds& bounds,
                           const IBlendSpec* blend) {
  if (!bitmap || bitmap->IsEmpty()) return false;
  const int width = std::min(bounds.Width(), bitmap->Width()), height = std::min(bounds.Height(), bitmap->Height());
  if (width <= 0 || height <= 0) return false;
  // Mode 1 overwrites the pixels below without regard to the weight; everything else, a null blend
  // included, is mixed by the kit.
  if (!blend || blend->mode != 1)
    return platform::RasterFillRect(bitmap, 0, 0, width, height, colour.ToRaster(), Weight(blend), Mode(blend));
  // The colour as it is stored, transparent ones included (the kit's copy would make it opaque).
  const uint32_t stored = platform::Premultiply(colour.ToRaster());
  for (int y = 0; y < height; ++y) std::fill_n(bitmap->Row(y), width, stored);
  // The pixels were written through Row and not by a drawing call of the kit, so the bitmap has to
  // be told of the change.
  bitmap->MarkDirty();
  return true;
}

// The point goes to the nearest pixel: 2.4 becomes 2 and 2.5 becomes 3. Points outside the bitmap
// return false and draw nothing.
bool IGraphics::PutBitmapPixel(platform::RasterBitmap* bitmap, const IArgbColour& colour, double x, double y,
                               const IBlendSpec* blend) {
  // Tested before the conversion to int, which cuts towards zero: x = -0.7 gives -0.2 and would
  // land in column 0. The negated form also turns NaN away, as comparisons with NaN are false.
  if (!bitmap || !(x + 0.5 >= 0 && y + 0.5 >= 0)) return false;
  const int px = int(x + 0.5), py = int(y + 0.5);
  if (px >= bitmap->Width() || py >= bitmap->Height()) return false;
  // The direct store can't mix, so it is kept for mode 1 at full weight.
  if (!blend || blend->mode != 1 || blend->weight < 1.0f)
    return platform::RasterFillRect(bitmap, px, py, 1, 1, colour.ToRaster(), Weight(blend), Mode(blend));
  // One store: a picture of many thousand points is drawn this way on every paint.
  bitmap->Row(py)[px] = platform::Premultiply(colour.ToRaster());
  bitmap->MarkDirty();
  return true;
}

// Rewrites bounds to the size of the text and draws nothing. Empty text leaves bounds as they
// were.
bool IGraphics::MeasureText(IFontStyle* style, const char* text, IBounds* bounds) {
  return PaintText(style, text, bounds, true);
}

// Measuring and painting share the font and flags, so a measured size fits what is later drawn.
// Null or empty text counts as success.
bool IGraphics::PaintText(IFontStyle* style, const char* text, IBounds* bounds, bool measure) {
  if (!text || !*text) return true;
  // While style->font is set it is used as it is, without a look at the style's other font
  // settings.
  platform::RasterCachedFont* font = style->font ? style->font : GetCachedFont(style);
  if (!font) return false;
  // The font object is reused between calls, so it must be given this style's colour each time.
  font->SetTextColour(style->colour.ToRaster());
  unsigned flags = platform::kTextNoClip;
  if (style->colour.A < 255) flags |= platform::kTextUseAlpha;
  // Alignment 0 is left, 1 is centred and any other value is right.
  if (style->align == 1)
    flags |= platform::kTextCentre;
  else if (style->align != 0)
    flags |= platform::kTextRight;
  // Vertical values 1 to 3 force a single line at the top, bottom or middle; with 0 the text may
  // take several lines.
  if (style->vertical == 1) flags |= platform::kTextSingleLine;
  if (style->vertical == 2) flags |= platform::kTextSingleLine | platform::kTextBottom;
  if (style->vertical == 3) flags |= platform::kTextSingleLine | platform::kTextVCentre;
  platform::Rect rect = bounds->ToRect();
  if (!measure) {
    font->DrawText(mDrawBitmap.get(), text, -1, rect, flags);
    return true;
  }

  // kTextCalcRect makes the kit write the needed size into rect instead of drawing, hence the null
  // bitmap.
  if (!font->DrawText(nullptr, text, -1, rect, flags | platform::kTextCalcRect)) return false;
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  if (style->align == 0) {
    bounds->right = bounds->left + w;
  } else if (style->align == 1) {
    // The middle stays where it was: bounds from 10 to 50 and a text 20 wide give centre 30, left
    // 20 and right 40. The left and right cases keep their own edge instead.
    const int centre = (bounds->left + bounds->right) / 2;
    bounds->left = centre - w / 2;
    bounds->right = bounds->left + w;
  } else {
    bounds->left = bounds->right - w;
  }
  // The top edge is kept for every vertical alignment, so the measured box does not show where
  // bottom or centred text would be painted.
  bounds->bottom = bounds->top + h;
  return true;
}
