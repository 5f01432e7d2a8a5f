/*
 * Plays a whole user session without a display and checks the picture it leaves. Input injected at
 * the host travels to the editor child, whose window procedure draws into its own bitmap and marks
 * the changed area invalid. Advancing the clock then delivers the timers and the pending paints,
 * which copy that bitmap to the window. The snapshot puts host, editor and text entry together, so
 * its pixels are checked in host coordinates, 10 more each way than the editor's, and then
 * compared with the saved PNG.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/RasterPng.h"
#include "platform/graphics/TextEntry.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

namespace {

using namespace platform;

// A small editor: it draws into its own bitmap and presents the changed area on Paint,
// a dot where the left button goes down, a line while it drags, the keys it was given.
struct Sketch {
  std::unique_ptr<RasterSysBitmap> drawing = RasterSysBitmap::Create(160, 90);
  std::unique_ptr<RasterCachedFont> font = RasterCachedFont::Create(FontSpec{});
  int lastX = -1, lastY = -1;
  int ticks = 0;
  std::string keys;
};

intptr_t SketchProc(Window& w, const WindowMessage& m) {
  auto* s = static_cast<Sketch*>(w.UserData());
  switch (m.type) {
    case WindowMsg::Create:
      // The window procedure already needs the Sketch here, so the user data must be in place
      // before Create is sent.
      RasterFillRect(s->drawing.get(), 0, 0, 160, 90, 0xff202830, 1.0f, kRasterCopy);
      w.SetTimer(2, 40);
      return 0;
    case WindowMsg::ButtonDown:
      // The capture keeps moves coming when the pointer leaves the editor, and it also marks a
      // drag: MouseMove draws only while it is held.
      SetCapture(&w);
      RasterDisc(s->drawing.get(), m.x, m.y, 4.0, 0xffffc020, 1.0f, kRasterCopy | kRasterUseAlpha, true);
      s->lastX = m.x, s->lastY = m.y;
      // A disc of radius 4 with a pixel to spare for smoothed edges; right and bottom are
      // exclusive, hence 6. At (20, 20) this is {15, 15, 26, 26}.
      w.Invalidate({m.x - 5, m.y - 5, m.x + 6, m.y + 6});
      return 0;
    case WindowMsg::MouseMove:
      if (GetCapture() != &w) return 0;
      RasterLine(s->drawing.get(), s->lastX, s->lastY, m.x, m.y, 0xff40e0ff, 1.0f, kRasterCopy, true);
      // The box around both ends, whichever way the drag goes, with a pixel of margin: (20, 20) to
      // (30, 23) gives {19, 19, 32, 25}.
      w.Invalidate(Rect{std::min(s->lastX, m.x) - 1, std::min(s->lastY, m.y) - 1, std::max(s->lastX, m.x) + 2,
                        std::max(s->lastY, m.y) + 2});
      s->lastX = m.x, s->lastY = m.y;
      return 0;
    case WindowMsg::ButtonUp: ReleaseCapture(); return 0;
    case WindowMsg::Char: {
      s->keys += char(m.character);
      Rect r{4, 70, 156, 88};
      // The whole string is drawn anew for each key, so the strip is cleared first; otherwise
      // smoothed glyph edges would build up.
      RasterFillRect(s->drawing.get(), r.left, r.top, r.Width(), r.Height(), 0xff202830, 1.0f, kRasterCopy);
      s->font->SetTextColour(0xffe0e0e0);
      s->font->DrawText(s->drawing.get(), s->keys.c_str(), -1, r, kTextSingleLine | kTextVCentre);
      w.Invalidate(r);
      return 0;
    }
    case WindowMsg::Timer: ++s->ticks; return 0;
    case WindowMsg::Paint: w.Present(*s->drawing, m.update); return 0;
    default: return DefaultWindowProc(w, m);
  }
}

TEST(ScriptedSession, InputEndsUpInTheSavedPicture) {
  Window* host = CreateWindow({nullptr, false, "Host", {0, 0, 180, 110}, nullptr, nullptr});
  Sketch sketch;
  Window* editor = CreateWindow({host, true, "IFxWndClass", {10, 10, 170, 100}, &SketchProc, &sketch});
  ASSERT_TRUE(editor);
  editor->InvalidateAll();
  SetFocus(editor);

  InjectButton(*host, MouseButton::Left, true, 30, 30);
  for (int i = 1; i <= 10; ++i) InjectMouseMove(*host, 30 + 10 * i, 30 + 3 * i);
  InjectButton(*host, MouseButton::Left, false, 130, 60);
  InjectMouseMove(*host, 150, 20);  // no capture: no line
  for (int key : {'O', 'K'}) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
  TextEntrySpec spec;
  spec.rect = {100, 4, 156, 22};
  spec.text = "2.5k";
  spec.filter = EntryFilter::Number;
  TextEntry* entry = TextEntry::Create(*editor, 99, spec);
  ASSERT_TRUE(entry);
  entry->SelectAll();
  AdvanceClock(200);  // timers, then the pending paints
  // A 40 ms timer comes due five times in 200 ms.
  EXPECT_EQ(sketch.ticks, 5);

  auto shot = SnapshotWindow(*host);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Pixel(5, 5), 0u);                            // the host never painted
  // Three pixels above the centre is still inside the disc but clear of the drag line, which
  // starts at the centre and runs down to the right.
  EXPECT_EQ(Unpremultiply(shot->Pixel(30, 27)), 0xffffc020u);  // the dot, at the editor's offset
  EXPECT_EQ(Unpremultiply(shot->Pixel(15, 15)), 0xff202830u);  // background
  EXPECT_EQ(Unpremultiply(shot->Pixel(145, 40)), 0xff202830u);
  // Midway between (30, 30) and (130, 60). The line's blue is ff and the background's 30, so a
  // value above 80 means line even where its edge is blended.
  const uint32_t onLine = Unpremultiply(shot->Pixel(80, 45));  // half way along the drag
  EXPECT_GT(onLine & 0xff, 0x80u) << std::hex << onLine;
  // The entry's rectangle {100, 4, 156, 22} in the editor is {110, 14, 166, 32} in the host, the
  // area scanned here.
  int highlighted = 0;  // the entry's selected text, drawn over the editor
  for (int y = 14; y < 32; ++y)
    for (int x = 110; x < 166; ++x) highlighted += Unpremultiply(shot->Pixel(x, y)) == 0xff3399ffu;
  EXPECT_GT(highlighted, 100);

  const std::string path = testing::TempDir() + "scripted_session.png";
  ASSERT_TRUE(SaveWindowPng(*host, path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  std::vector<unsigned char> bytes(1 << 20);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  auto reloaded = RasterDecodePng(bytes.data(), bytes.size());
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->Width(), 180);
  EXPECT_EQ(reloaded->Pixel(30, 30), shot->Pixel(30, 30));
  if (!std::getenv("QF_KEEP_SNAPSHOTS")) std::remove(path.c_str());
  // The editor goes with its host while the Sketch it points to is still alive.
  DestroyWindow(host);
}

}  // namespace
