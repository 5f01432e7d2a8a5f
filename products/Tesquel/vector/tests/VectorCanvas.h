#pragma once
// An editor's drawing bitmap without a window, for drawing vector graphics into and reading
// back at known pixels (premultiplied ARGB).
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/core/IGraphicsWin.h"

class VectorCanvas : public ::testing::Test {
 public:
  static constexpr uint32_t kBlack = 0xff000000u, kWhite = 0xffffffffu;

  void SetUp() override { Make(120, 80); }
  void Make(int width, int height) {
    plug = std::make_unique<RecordingWrapper>(0, "2-2");
    editor = new IGraphicsWin(plug.get(), width, height, 25);
    plug->ConnectGraphics(editor);
    editor->drawArea = IBounds(0, 0, width, height);
    Clear(kWhite);
  }
  void Clear(uint32_t colour) { editor->DrawBitmap()->Clear(colour); }
  uint32_t At(int x, int y) const { return editor->DrawBitmap()->Pixel(x, y); }
  static int Red(uint32_t p) { return int(p >> 16 & 255); }
  static int Green(uint32_t p) { return int(p >> 8 & 255); }
  static int Blue(uint32_t p) { return int(p & 255); }
  // The box of pixels that differ from the colour (empty when none do).
  IBounds Changed(uint32_t background) const {
    IBounds box(1 << 20, 1 << 20, -1, -1);
    const platform::RasterBitmap* b = editor->DrawBitmap();
    for (int y = 0; y < b->Height(); ++y)
      for (int x = 0; x < b->Width(); ++x)
        if (b->Pixel(x, y) != background) {
          box.left = std::min(box.left, x), box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
        }
    return box.right < 0 ? IBounds() : box;
  }

  std::unique_ptr<RecordingWrapper> plug;
  IGraphics* editor = nullptr;  // the plug's
};
