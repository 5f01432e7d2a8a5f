/*
 * Measures and draws single lines of text with one shared font, made at its first use and kept
 * from then on, and turns menu labels into the text shown.
 */
#include "platform/graphics/SystemLook.h"

#include <memory>

namespace platform::look {

const RasterCachedFont& Font() {
  static std::unique_ptr<RasterCachedFont> font = RasterCachedFont::Create(FontSpec{-12, 0, 400, false});
  return *font;
}

int TextWidth(const std::string& text) {
  Rect r;
  Font().DrawText(nullptr, text.c_str(), -1, r, kTextCalcRect | kTextSingleLine);
  return r.Width();
}

void DrawLabel(RasterBitmap& bitmap, const std::string& text, Rect rect, uint32_t colour, unsigned flags) {
  // Every drawing with the shared face sets its colour first.
  auto& font = const_cast<RasterCachedFont&>(Font());
  font.SetTextColour(colour);
  font.DrawText(&bitmap, text.c_str(), -1, rect, flags | kTextSingleLine | kTextVCentre);
}

std::string MenuText(const std::string& label) {
  std::string shown;
  for (size_t i = 0; i < label.size(); ++i) {
    // Skips the marker and keeps the character after it: "&File" gives "File", "A&&B" gives "A&B",
    // and a lone "&" at the very end stays.
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    shown += label[i];
  }
  return shown;
}

}  // namespace platform::look
