#pragma once
// The look of the window system's own windows (menus, the menu bar, message boxes, dialogs):
// one face and one set of colours on every back end, drawn with the raster kit.
#include <cstdint>
#include <string>

#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/Rect.h"

namespace platform::look {

inline constexpr uint32_t kFace = 0xfff2f2f2u;  // window and menu background
inline constexpr uint32_t kText = 0xff000000u;
inline constexpr uint32_t kGreyText = 0xff9a9a9au;
inline constexpr uint32_t kHighlight = 0xff3470c8u;  // a lit menu item, the default button's frame
inline constexpr uint32_t kHighlightText = 0xffffffffu;
inline constexpr uint32_t kFrame = 0xff7a7a7au;
inline constexpr uint32_t kGroupFrame = 0xffc4c4c4u;
inline constexpr uint32_t kField = 0xffffffffu;  // drop-down lists and check boxes
inline constexpr uint32_t kDisabledField = 0xffe8e8e8u;
inline constexpr uint32_t kButton = 0xffe0e0e0u;
inline constexpr uint32_t kButtonPressed = 0xffc8c8c8u;

// The system's text face; its line height sets the height of menu rows and dialog units.
const RasterCachedFont& Font();
int TextWidth(const std::string& text);
// One line of text in the rectangle, centred vertically; flags add kTextCentre or kTextRight.
void DrawLabel(RasterBitmap& bitmap, const std::string& text, Rect rect, uint32_t colour, unsigned flags = 0);

// A menu label as shown: "&" marks the mnemonic and is not shown, "&&" shows one "&".
std::string MenuText(const std::string& label);

}  // namespace platform::look
