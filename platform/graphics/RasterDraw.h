#pragma once
// Drawing operations of the raster kit. Colours are straight ARGB (A<<24 | R<<16 | G<<8 | B);
// opacity scales the result (1.0 leaves it unchanged). Every call returns false, drawing
// nothing, when nothing of it lands in the destination: a missing or empty bitmap, an empty
// rectangle, or one that lies outside either bitmap.
//
// Modes: kRasterCopy, kRasterAdd or kRasterDodge, optionally or-ed with kRasterUseAlpha (blend
// by the source's alpha; without it the source counts as opaque) and, for scaled and rotated
// copies, kRasterBilinear.
//   copy   : without alpha, dest = lerp(dest, source, opacity); with alpha, source over dest.
//   add    : dest + source x opacity, saturating at 255 per channel.
//   dodge  : colour dodge, dest / (1 - source) per channel, saturating.
// A source seen as opaque shows its stored colour, i.e. its colour over black.
#include <cstdint>

#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/Rect.h"

namespace platform {

inline constexpr int kRasterCopy = 0;
inline constexpr int kRasterAdd = 1;
inline constexpr int kRasterDodge = 2;
inline constexpr int kRasterBilinear = 0x100;
inline constexpr int kRasterUseAlpha = 0x10000;

// Copies width x height pixels from (sx, sy) of the source to (dx, dy) of the destination,
// clipped to both bitmaps.
bool RasterBlit(RasterBitmap* dest, const RasterBitmap* source, int dx, int dy, int sx, int sy, int width, int height,
                float opacity, int mode) noexcept;

// Resamples the source rectangle (floating point) into the destination rectangle; nearest
// pixel unless kRasterBilinear is set. Edges beyond the source repeat its border pixels.
bool RasterScaledBlit(RasterBitmap* dest, const RasterBitmap* source, int dx, int dy, int dw, int dh, double sx,
                      double sy, double sw, double sh, float opacity, int mode) noexcept;

// The whole source turned clockwise by angle degrees about its centre, which lands on
// (cx, cy) of the destination.
bool RasterRotatedBlit(RasterBitmap* dest, const RasterBitmap* source, double cx, double cy, double angle, float opacity,
                       int mode) noexcept;

bool RasterFillRect(RasterBitmap* dest, int x, int y, int width, int height, uint32_t colour, float opacity,
                    int mode) noexcept;

// The rectangles filled as one shape, in one pass: where they overlap the colour lands once.
// Rectangles that do not overlap come out as RasterFillRect would draw each.
bool RasterFillRects(RasterBitmap* dest, const Rect* rects, int count, uint32_t colour, float opacity,
                     int mode) noexcept;

// A line one pixel wide from pixel (x1, y1) to pixel (x2, y2), both end pixels included.
// Fractional end points place it between pixels; antialiasing spreads it over them.
bool RasterLine(RasterBitmap* dest, double x1, double y1, double x2, double y2, uint32_t colour, float opacity, int mode,
                bool antialias) noexcept;

// Connected lines of the given width through pixel centres (x, y pairs); a pair that is not a
// number ends one run and the next pair starts another. One stroke for the whole path, so an
// opacity below 1 blends it once, also where its segments meet.
bool RasterPolyline(RasterBitmap* dest, const double* xy, int pointCount, double width, uint32_t colour, float opacity,
                    int mode, bool antialias) noexcept;

bool RasterTriangle(RasterBitmap* dest, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour, float opacity,
                    int mode) noexcept;

// The one-pixel outline of a rectangle of width x height pixels at (x, y) whose corners are
// quarter circles of the radius (0 gives square corners).
bool RasterRoundedRect(RasterBitmap* dest, int x, int y, int width, int height, int radius, uint32_t colour,
                       float opacity, int mode, bool antialias) noexcept;

// A filled disc of the radius around the centre of pixel (cx, cy).
bool RasterDisc(RasterBitmap* dest, int cx, int cy, double radius, uint32_t colour, float opacity, int mode,
                bool antialias) noexcept;

// A one-pixel arc of the radius around the centre of pixel (cx, cy), from the start to the end
// angle in radians, clockwise, 0 pointing up. An end before the start goes the other way round.
bool RasterArc(RasterBitmap* dest, int cx, int cy, double radius, double start, double end, uint32_t colour,
               float opacity, int mode, bool antialias) noexcept;

}  // namespace platform
