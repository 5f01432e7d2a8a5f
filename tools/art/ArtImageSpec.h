#pragma once
// One image of an art table: the file it goes to, how it is drawn, its size in image pixels,
// its frames (stacked top to bottom, or side by side) and two colours.
//
// A table line reads: <file.png> <style> <width> <height> <frames> [v|h] [#rrggbb [#rrggbb]] [text=WORD]
// Blank lines and lines starting with '#' are skipped.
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
};

struct ArtImageSpec {
  std::string file;
  ArtStyle style = ArtStyle::Flat;
  int width = 0;
  int height = 0;
  int frames = 1;
  bool horizontal = false;
  uint32_t colour1 = 0x404040;  // 0xRRGGBB
  uint32_t colour2 = 0xc0c0c0;
  std::string text;  // the wordmark's text

  int FrameWidth() const noexcept { return horizontal ? width / frames : width; }
  int FrameHeight() const noexcept { return horizontal ? height : height / frames; }
};

// Parses one table line. Returns false with a message for a malformed line; a blank or comment
// line gives true and an empty file name.
bool ParseArtLine(const std::string& line, ArtImageSpec* spec, std::string* error);

// Every image of a table text; false with "line N: ..." at the first malformed line.
bool ParseArtTable(const std::string& text, std::vector<ArtImageSpec>* specs, std::string* error);

}  // namespace art
