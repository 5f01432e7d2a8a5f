#pragma once
// All of Tesquel's graphics at the sizes of the controls that show them, with texts and states
// such as the editor gives them, laid out in rows on one sheet: for a look at the whole art and
// for timing a frame of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/graphics/core/IGraphics.h"
#include "products/Tesquel/vector/TesquelGraphics.h"

namespace tesquel {

struct SheetItem {
  int index;
  int width, height;   // the control's, at 100 %
  const char* text;    // null: keeps the graphic's own
  int state;           // for state drawing
  double animation;    // >= 0: drawn animated instead
};

inline constexpr SheetItem kSheetItems[] = {
    {1, 16, 16, nullptr, 0, -1},       {2, 616, 56, nullptr, 0, -1},       {4, 179, 23, "Default", 0, -1},
    {5, 23, 23, nullptr, 0, -1},       {5, 23, 23, nullptr, 1, -1},        {6, 23, 23, nullptr, 0, -1},
    {7, 104, 22, "Quen", 0, -1},       {8, 104, 22, "field", 0, -1},       {9, 200, 16, "V4.3.4 Build: May  3 2020 VST3x32", 0, -1},
    {10, 68, 16, "Tesquel", 0, -1},    {11, 40, 40, nullptr, 0, -1},       {12, 68, 16, "PRECISION", 0, -1},
    {13, 50, 40, nullptr, 0, -1},      {13, 50, 40, nullptr, 1, -1},       {14, 16, 16, nullptr, 1, -1},
    {20, 38, 18, "MODE", 0, -1},       {21, 34, 18, nullptr, 0, -1},       {21, 34, 18, nullptr, 1, -1},
    {22, 46, 18, "-18.0", 0, -1},      {23, 34, 18, "RMS", 0, -1},         {24, 46, 18, "Stereo", 0, -1},
    {25, 46, 18, "Sum", 0, -1},        {26, 64, 18, "BS1770", 0, -1},      {30, 130, 106, nullptr, 0, -1},
    {31, 125, 35, "Integrated", 0, -1}, {32, 124, 50, "-23.0", 0, -1},     {33, 125, 17, "LUFS", 0, -1},
    {34, 130, 106, nullptr, 0, -1},    {35, 12, 12, nullptr, 0, -1},       {35, 12, 12, nullptr, 1, -1},
    {36, 124, 50, "-23.0", 0, -1},     {40, 62, 280, nullptr, 0, -1},      {41, 23, 126, "Peak Meter", 0, -1},
    {43, 16, 5, nullptr, 0, -1},       {43, 16, 5, nullptr, 1, -1},        {45, 16, 216, nullptr, 0, 0.7},
    {46, 26, 8, "-144.0", 0, -1},      {47, 20, 18, "12", 0, -1},          {48, 20, 12, "L", 0, -1},
    {52, 93, 35, "Momentary", 0, -1},  {53, 92, 50, "-18.0", 0, -1},       {54, 232, 236, nullptr, 0, -1},
    {55, 92, 50, "-24.0", 0, -1},      {56, 130, 106, nullptr, 0, -1},     {57, 125, 35, "Integrated", 0, -1},
    {58, 93, 35, "Range (Dial)", 0, -1}, {59, 125, 17, "LKFS", 0, -1},     {60, 12, 12, nullptr, 0, -1},
    {61, 16, 216, nullptr, 0, 0.9},    {62, 16, 5, nullptr, 1, -1},
};

// Where each item lies on a sheet of the width at the scale (rows of items, a gap apart).
inline std::vector<IBounds> LayOutSheet(double scale, int sheetWidth, int* sheetHeight) {
  std::vector<IBounds> places;
  const int gap = static_cast<int>(8 * scale);
  int x = gap, y = gap, rowHeight = 0;
  for (const SheetItem& item : kSheetItems) {
    const int w = static_cast<int>(item.width * scale), h = static_cast<int>(item.height * scale);
    if (x + w + gap > sheetWidth && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    places.push_back(IBounds(x, y, x + w, y + h));
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
  }
  *sheetHeight = y + rowHeight + gap;
  return places;
}

// Draws every item at its place; the texts are set first.
inline void DrawSheet(IGraphics* graphics, VectorGraphicTable& table, const std::vector<IBounds>& places) {
  for (size_t i = 0; i < places.size(); ++i) {
    const SheetItem& item = kSheetItems[i];
    VectorGraphic* g = table.GetItem(item.index);
    if (item.text) g->SetText(item.text);
    if (item.animation >= 0)
      g->DrawAnimated(graphics, places[i], item.animation, nullptr);
    else
      g->Draw(graphics, places[i], item.state, nullptr);
  }
}

}  // namespace tesquel
