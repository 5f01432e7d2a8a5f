#pragma once
// A one-line text entry field: a child window that edits its text from Char and key messages,
// filters the characters it accepts, and tells its parent what happens with EntryNotify
// messages (FocusIn, FocusOut, Enter, Escape, and Key for any other key or character).
// The field is destroyed with its window.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/Window.h"

namespace platform {

// Integer: digits, "+" and "-"; Number adds ".", "K" and "k". Backspace always passes.
enum class EntryFilter { Any, Integer, Number };
enum class TextAlign { Left, Centre, Right };

struct TextEntrySpec {
  Rect rect;  // in the parent
  std::string text;
  TextAlign align = TextAlign::Left;
  FontSpec font;
  int limit = 0;  // most characters the field takes; 0 for no limit
  EntryFilter filter = EntryFilter::Any;
  uint32_t background = 0xffffffffu;  // straight ARGB
  uint32_t textColour = 0xff000000u;
};

class TextEntry {
public:
  static constexpr const char* kClassName = "EDIT";

  // Null without a parent window or when the window cannot be made.
  static TextEntry* Create(Window& parent, int controlId, const TextEntrySpec& spec);
  // The field of an entry window, else null.
  static TextEntry* FromWindow(Window* window);

  Window& GetWindow() const noexcept { return *mWindow; }
  const std::string& Text() const noexcept { return mText; }
  void SetText(const std::string& text);
  void SelectAll();
  bool AllSelected() const noexcept { return mAllSelected; }
  void SetColours(uint32_t background, uint32_t textColour);
  bool Accepts(char32_t character) const noexcept;

private:
  TextEntry() = default;
  static intptr_t Proc(Window& window, const WindowMessage& message);
  void Notify(EntryEvent event);
  void Type(char32_t character);
  void Paint();

  Window* mWindow = nullptr;
  std::string mText;
  TextAlign mAlign = TextAlign::Left;
  std::unique_ptr<RasterCachedFont> mFont;
  int mLimit = 0;
  EntryFilter mFilter = EntryFilter::Any;
  uint32_t mBackground = 0xffffffffu;
  uint32_t mTextColour = 0xff000000u;
  bool mAllSelected = false;
};

}  // namespace platform
