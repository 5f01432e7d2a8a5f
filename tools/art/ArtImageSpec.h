#pragma once
// One image of an art table: the file it goes to, how it is drawn, its size in image pixels,
// its frames (stacked top to bottom, or side by side) and two colours.
//
// A table line reads: <file.png> <style> <width> <height> <frames> [v|h] [#rrggbb [#rrggbb]] [text=WORD]
// The file may lie in a folder of the output folder ("folder/file.png", one plain name deep).
// Blank lines and lines starting with '#' are skipped. Lines starting with '+' add to the image
// above them (coordinates in drawn pixels, multiplied by the image's scale; a colour of a detail
// may also be written #rrggbbaa, aa its opacity from 01 to ff):
//   + scale <factor>                         image pixels per drawn pixel (default 1)
//   + labels <text>|<text>|...               one label per frame (the last one repeats); a label
//                                            starting with '@' is a glyph: left right up down plus
//                                            minus menu power gear link
//   + rect <x> <y> <w> <h> <radius> #top [#bottom [#border]]   a filled (gradient) rounded box
//   + line <x1> <y1> <x2> <y2> <width> #colour
//   + text <x> <y> <w> <h> <size> #colour <l|c|r> [bold] <words...>   vertically centred in the box
//   + arc <cx> <cy> <r> <from> <to> <width> #colour   degrees clockwise from straight up
//   + tick <cx> <cy> <r1> <r2> <angle> <width> #colour   the ray at the angle from r1 out to r2
//   + label <cx> <cy> <r> <angle> <size> #colour [bold] <words...>   centred on the ray's point at r
//   + poly #colour <x> <y> <x> <y> <x> <y> ...   a filled polygon of three corners or more
//   + disc <cx> <cy> <r> #centre [#edge]      a filled circle, shaded from its centre to its edge
//   + like <file> [#old=#new ...]            the elements of an earlier image of the table, with
//                                            each colour #old drawn as #new
//   + column <x> <w> [<y> <h>]               where a meter's or gain-reduction bar's segments lie in
//                                            the frame (default: its whole width and height)
//   + frame <n>                              the elements after it are drawn on frame n alone
//                                            (counted from 1; 0: on every frame again)
// The elements are drawn in order over every frame (or over their own, after "+ frame").
#include <cstdint>
#include <string>
#include <vector>

namespace art {

enum class ArtStyle {
  Flat,      // each frame one flat colour, from the first colour (frame 1) to the second (last frame)
  Gradient,  // the whole image a vertical gradient from the first colour (top) to the second
  Panel,     // a background: vertical gradient with a darker border
  Knob,      // a dial whose pointer turns from -135 degrees (frame 1) to +135 degrees (last frame)
  Button,    // a rounded button, lit from the first colour (frame 1) to the second (last frame)
  // Meter art. Icons are a dark rounded face (the first colour) with a symbol that lights up in
  // the second colour from frame 1 to the last frame; the led runs off, red, green and amber.
  Backdrop,  // an editor background: dark gradient from the first colour to the second, a title bar
  Wordmark,  // the text in the first colour over a row of rising level bars in the second
  Led,
  IconPlay, IconReset, IconSync, IconWrite, IconView, IconSetup, IconTable, IconLog, IconLayout, IconScroll,
  Dial,      // a knob cap inside a ring whose arc in the second colour grows from -135 degrees (frame 1)
             // to +135 degrees (last frame)
  Selector,  // a menu field per frame: the frame's label in the second colour and an open-menu mark
  Switch,    // a push switch: frame 1 dark, the last one lit in the second colour, with the label
  Lamp,      // a lamp from dark (frame 1) to fully lit in the second colour (last frame)
  Meter,     // a segmented level bar from the first colour (bottom) over amber to the second (top);
             // of several frames, lit from the bottom up over none of the height (frame 1) to all
             // of it (last frame), the rest dark
  Reduction, // a gain-reduction bar: segments in the first colour, lit in the second from the top
             // down over none of the height (frame 1) to all of it (last frame)
  Compose,   // a vertical gradient from the first colour to the second under the elements alone
  Clear,     // transparent under the elements alone (an overlay: a bezel, a meter's glass)
  Caption,   // the frame's label alone, centred in the first colour on transparency (a legend that
             // changes with the value, over a face)
  Needle,    // a meter needle in the first colour on transparency, turning about a pivot a quarter
             // of the height below the bottom centre from -45 degrees (frame 1) to +45 (last frame)
  Ring,      // a ring of segments around a transparent centre (what lies under it shows there), lit
             // in the second colour from -135 degrees over the frame's share of 270 degrees
  Level,     // a level bar of segments lit from the bottom to the frame's height: the first colour
             // up to two thirds (-12 dB of a -60..+12 dB bar), amber to five sixths (0 dB), then
             // the second colour; unlit segments dark
  Bar,       // segments lit in the second colour up to the frame's share, the others in the first:
             // bottom up when the frame is taller than wide, else left to right
  GlowLamp,  // a round lamp whose lens lights from the first colour (frame 1) to the second (last
             // frame), with a halo that grows as it lights
  Slider,    // a horizontal track whose thumb runs from the left end (frame 1) to the right end (last
             // frame), the track lit in the second colour up to the thumb
  Balance,   // on transparency, a bar from the middle to the frame's place across the width: from
             // the left end (frame 1, in the first colour) to the right end (last frame, the second)
  PanDial,   // a dial in the frame's top square whose pointer turns from -144 degrees (frame 1) to
             // +144 (last frame), the ring lit in the second colour from straight up to the pointer
  Mark,      // on transparency, one segment of a meter's column in the second colour with an edge in
             // the first, at the frame's share of the height from the bottom (frame 1: none): a
             // peak hold or a threshold drawn over a meter
};

struct ArtElement {
  enum Kind { Rect, Line, Text, Arc, Tick, Label, Poly, Disc } kind = Rect;
  // A line's end point is (w, h); an arc's radius is w and it runs from the angle h to `to`; a
  // tick runs from the radius w to h at the angle `to`, a label lies at the radius w and the angle
  // `to`; a disc's radius is w.
  double x = 0, y = 0, w = 0, h = 0;
  double to = 0;
  double size = 0;                    // radius, line width or font size
  uint32_t colour1 = 0, colour2 = 0, border = 0;
  bool hasColour2 = false, hasBorder = false, bold = false;
  char align = 'c';
  std::string text;
  std::vector<double> points;  // a polygon's corners, x and y in turn
  int frame = 0;               // the one frame it is drawn on (from 1), 0 for every frame
};

struct ArtImageSpec {
  std::string file;
  ArtStyle style = ArtStyle::Flat;
  int width = 0;
  int height = 0;
  int frames = 1;
  bool horizontal = false;
  uint32_t colour1 = 0x404040;  // 0xRRGGBB (a detail's 0xAARRGGBB: a top byte of 0 is opaque)
  uint32_t colour2 = 0xc0c0c0;
  std::string text;  // the wordmark's text
  double scale = 1.0;
  std::vector<std::string> labels;
  std::vector<ArtElement> elements;
  // Drawn pixels; a width of 0: the whole frame, a height of 0: the whole height.
  double columnX = 0, columnWidth = 0, columnY = 0, columnHeight = 0;
  int detailFrame = 0;  // the frame the next elements go on ("+ frame")

  // The label of a frame: its own, else the last one, else empty.
  const std::string& Label(int frame) const noexcept;

  int FrameWidth() const noexcept { return horizontal ? width / frames : width; }
  int FrameHeight() const noexcept { return horizontal ? height : height / frames; }
};

// Parses one table line. Returns false with a message for a malformed line; a blank or comment
// line gives true and an empty file name.
bool ParseArtLine(const std::string& line, ArtImageSpec* spec, std::string* error);

// Adds one '+' line to the image it follows; false with a message for a malformed one.
bool ParseArtDetail(const std::string& line, ArtImageSpec* spec, std::string* error);

// Every image of a table text; false with "line N: ..." at the first malformed line.
bool ParseArtTable(const std::string& text, std::vector<ArtImageSpec>* specs, std::string* error);

}  // namespace art
