/*
 * Runs a one-line text field as a child window whose user data points back to the field object.
 * Proc takes the window's messages: focus and key messages become notifications to the parent,
 * while a character is announced first and then, if the field still exists, edited into the UTF-8
 * text. Selection is all or nothing and there is no caret, so typing and Backspace work at the end
 * of the text. Changes invalidate the window, and Paint redraws it from the stored state.
 */
#include "platform/graphics/TextEntry.h"

#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/WindowSystem.h"

namespace platform {
namespace {

size_t CodePoints(const std::string& s) {
  size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character, so counting the others counts code points: C3
  // A9 counts as one.
  for (unsigned char c : s) n += (c & 0xc0) != 0x80;
  return n;
}

// Values from 0x110000 up append nothing. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xc0 | (c >> 6));
    s += char(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += char(0xe0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3f));
    s += char(0x80 | (c & 0x3f));
  } else if (c < 0x110000) {
    s += char(0xf0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3f));
    s += char(0x80 | ((c >> 6) & 0x3f));
    s += char(0x80 | (c & 0x3f));
  }
}

}  // namespace

TextEntry* TextEntry::Create(Window& parent, int controlId, const TextEntrySpec& spec) {
  // Frees the entry when no window can be made; after the release below, the Destroy branch of
  // Proc deletes it.
  std::unique_ptr<TextEntry> entry(new TextEntry);
  entry->mText = spec.text;
  entry->mAlign = spec.align;
  entry->mFont = RasterCachedFont::Create(spec.font);
  entry->mLimit = spec.limit;
  entry->mFilter = spec.filter;
  entry->mBackground = spec.background;
  entry->mTextColour = spec.textColour;
  WindowSpec ws;
  ws.parent = &parent;
  ws.child = true;
  ws.className = kClassName;
  ws.rect = spec.rect;
  ws.proc = &TextEntry::Proc;
  ws.userData = entry.get();
  ws.controlId = controlId;
  entry->mWindow = CreateWindow(ws);
  if (!entry->mWindow) return nullptr;
  entry->mWindow->InvalidateAll();
  return entry.release();  // the window owns it from here
}

TextEntry* TextEntry::FromWindow(Window* window) {
  // The user data is known to be a TextEntry only when the window runs this class's procedure, so
  // that is checked before the cast.
  if (!IsWindow(window) || window->Proc() != &TextEntry::Proc) return nullptr;
  return static_cast<TextEntry*>(window->UserData());
}

void TextEntry::SetText(const std::string& text) {
  mText = text;
  mAllSelected = false;
  mWindow->InvalidateAll();
}

void TextEntry::SelectAll() {
  mAllSelected = true;
  mWindow->InvalidateAll();
}

void TextEntry::SetColours(uint32_t background, uint32_t textColour) {
  mBackground = background;
  mTextColour = textColour;
  mWindow->InvalidateAll();
}

bool TextEntry::Accepts(char32_t c) const noexcept {
  if (c == char32_t(kKeyBackspace)) return true;
  if (c < 0x20 || c == 0x7f) return false;
  // Covers the digits as well as both signs. Position is not looked at, so "1-2" passes as
  // Integer.
  const bool sign = (c >= '0' && c <= '9') || c == '+' || c == '-';
  switch (mFilter) {
    case EntryFilter::Integer: return sign;
    case EntryFilter::Number: return sign || c == '.' || c == 'K' || c == 'k';
    default: return true;
  }
}

void TextEntry::Notify(EntryEvent event) {
  WindowMessage m;
  m.type = WindowMsg::EntryNotify;
  m.entryEvent = event;
  m.controlId = mWindow->ControlId();
  // Send runs the parent's handler before it returns, so the field may already be gone afterwards.
  if (Window* parent = mWindow->Parent()) parent->Send(m);
}

void TextEntry::Type(char32_t c) {
  if (!Accepts(c)) return;
  if (c == char32_t(kKeyBackspace)) {
    if (mAllSelected) {
      mText.clear();
    } else {
      while (!mText.empty() && (static_cast<unsigned char>(mText.back()) & 0xc0) == 0x80) mText.pop_back();
      // The loop has dropped the continuation bytes and this takes the lead byte, so C3 A9 goes
      // with one Backspace.
      if (!mText.empty()) mText.pop_back();
    }
  } else {
    // Clearing comes before the limit check, so a full field that is selected still takes the
    // character replacing its text.
    if (mAllSelected) mText.clear();
    if (mLimit > 0 && CodePoints(mText) >= size_t(mLimit)) return;
    AppendUtf8(mText, c);
  }
  mAllSelected = false;
  mWindow->InvalidateAll();
}

void TextEntry::Paint() {
  RasterBitmap& b = mWindow->Bitmap();
  const bool selected = mAllSelected && !mText.empty();
  RasterFillRect(&b, 0, 0, b.Width(), b.Height(), mBackground, 1.0f, kRasterCopy);
  if (!mFont) return;
  Rect r{2, 0, b.Width() - 2, b.Height()};
  const unsigned align = mAlign == TextAlign::Centre ? kTextCentre : mAlign == TextAlign::Right ? kTextRight : 0;
  if (selected) {
    // A copy, because measuring overwrites the rectangle that the text is later drawn in.
    Rect ink = r;
    mFont->DrawText(nullptr, mText.c_str(), -1, ink, kTextCalcRect);
    const int w = ink.Width();
    // Repeats the alignment DrawText will use, so the highlight lies under the text: with r from 2
    // to 98 and a width of 40, centred text starts at 2 + (96 - 40) / 2 = 30.
    const int left = align == kTextCentre ? r.left + (r.Width() - w) / 2 : align == kTextRight ? r.right - w : r.left;
    RasterFillRect(&b, left, (b.Height() - ink.Height()) / 2, w, ink.Height(), 0xff3399ffu, 1.0f, kRasterCopy);
  }
  mFont->SetTextColour(selected ? 0xffffffffu : mTextColour);
  mFont->DrawText(&b, mText.c_str(), -1, r, align | kTextSingleLine | kTextVCentre);
}

intptr_t TextEntry::Proc(Window& window, const WindowMessage& m) {
  TextEntry* entry = static_cast<TextEntry*>(window.UserData());
  if (!entry) return DefaultWindowProc(window, m);
  switch (m.type) {
    case WindowMsg::Destroy:
      // Cleared before the delete, so a later message takes the default path above and FromWindow
      // returns null.
      window.SetUserData(nullptr);
      delete entry;
      return 0;
    case WindowMsg::FocusIn: entry->Notify(EntryEvent::FocusIn); return 0;
    case WindowMsg::FocusOut: entry->Notify(EntryEvent::FocusOut); return 0;
    case WindowMsg::KeyDown:
      entry->Notify(m.virtualKey == kKeyEnter ? EntryEvent::Enter : m.virtualKey == kKeyEscape ? EntryEvent::Escape
                                                                                               : EntryEvent::Key);
      return 0;
    case WindowMsg::Char:
      entry->Notify(EntryEvent::Key);
      // The parent may have closed the field in answer.
      if (TextEntry::FromWindow(&window) == entry) entry->Type(m.character);
      return 0;
    case WindowMsg::ButtonDown:
      SetFocus(&window);
      return 0;
    case WindowMsg::Paint: entry->Paint(); return 0;
    default: return DefaultWindowProc(window, m);
  }
}

}  // namespace platform
