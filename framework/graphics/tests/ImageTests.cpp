// Skin images from the caches and the image drawing of the controls: frames of a strip, copies
// clipped to the area being painted, GUI-scaled copies.
#include <utility>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/core/ImageCacheList.h"
#include "framework/graphics/core/SkinImageTable.h"
#include "framework/graphics/tests/EditorFixture.h"
#include "platform/os/Module.h"

namespace {

// A strip of four frames stacked top to bottom, each 10 x 5 in one colour.
constexpr uint32_t kFrameColours[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};

std::unique_ptr<platform::RasterMemBitmap> MakeStrip() {
  auto strip = platform::RasterMemBitmap::Create(10, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) strip->Row(y)[x] = kFrameColours[y / 5];
  strip->MarkDirty();
  return strip;
}

class ImageTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    strip = MakeStrip();
    image.width = 10;
    image.height = 20;
    image.bitmap = strip.get();
    image.frames = 4;
  }
  uint32_t DrawnAt(int x, int y) const { return editor->DrawBitmap()->Pixel(x, y); }
  std::unique_ptr<platform::RasterMemBitmap> strip;
  ISkinImage image;
};

TEST_F(ImageTest, FramesOfAStripAndClippingToTheDrawingArea) {
  editor->drawArea = IBounds(0, 0, kWidth, kHeight);
  for (int frame = 0; frame <= 4; ++frame) {
    const IBounds dest(20 * frame, 60, 20 * frame + 10, 65);
    EXPECT_TRUE(editor->PaintImageFrame(image, dest, frame));
    // Frames are counted from 1; 0 shows the first one.
    EXPECT_EQ(DrawnAt(20 * frame + 5, 62), kFrameColours[frame <= 1 ? 0 : frame - 1]) << frame;
  }
  // Only the part inside the area is copied, from the matching place in the image.
  editor->drawArea = IBounds(100, 0, 105, kHeight);
  const uint32_t before = DrawnAt(99, 81);
  editor->PaintImage(image, IBounds(95, 75, 105, 95), 0, 0);
  EXPECT_EQ(DrawnAt(99, 81), before);
  EXPECT_EQ(DrawnAt(100, 81), kFrameColours[1]);  // image row 6
  EXPECT_EQ(DrawnAt(104, 94), kFrameColours[3]);
  EXPECT_FALSE(editor->PaintImage(image, IBounds(0, 0, 10, 10), 0, 0));  // outside the area

  // A bitmap blitted into a target: clipped to the target and the area.
  editor->drawArea = IBounds(0, 0, 110, kHeight);
  EXPECT_TRUE(editor->BlitBitmapClipped(strip.get(), IBounds(105, 0, 115, 20)));
  EXPECT_EQ(DrawnAt(105, 0), kFrameColours[0]);
  EXPECT_EQ(DrawnAt(109, 19), kFrameColours[3]);
  EXPECT_FALSE(editor->BlitBitmapClipped(strip.get(), IBounds()));
}

TEST_F(ImageTest, SkinImagesComeFromTheResourcesOnce) {
  editor->moduleHandle = platform::ThisModule();
  editor->imageScaleX = 2.0;
  editor->imageScaleY = 2.0;
  const ISkinImage dot = editor->LoadSkinImage(101, "dot.png", 1);
  ASSERT_NE(dot.bitmap, nullptr);
  EXPECT_EQ(dot.width, 1);
  EXPECT_EQ(dot.resourceId, 101);
  EXPECT_DOUBLE_EQ(dot.scaleX, 2.0);
  EXPECT_EQ(editor->LoadSkinImage(101, "DOT.PNG", 1).bitmap, dot.bitmap);  // decoded once
  const ISkinImage shared = editor->LoadSkinImageCached(101, "dot.png", 1);
  ASSERT_NE(shared.bitmap, nullptr);
  EXPECT_EQ(editor->LoadSkinImageCached(101, "dot.png", 1).bitmap, shared.bitmap);

  const struct {
    int id;
    const char* name;
  } failing[] = {{101, "dot.bmp"}, {101, nullptr}, {7, "seven.png"}, {102, "broken.png"}, {4242, "none.png"}};
  for (const auto& f : failing) {
    IGraphicsWin fresh(plug, 10, 10, 25);  // nothing cached yet
    fresh.moduleHandle = platform::ThisModule();
    const ISkinImage none = fresh.LoadSkinImage(f.id, f.name, 3);
    EXPECT_EQ(none.bitmap, nullptr) << f.id;
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.frames, 3);
  }
}

// A product's image by the id in its table comes from the process-wide cache; an id the table
// does not have gives no image.
TEST_F(ImageTest, AnImageOfATableComesFromTheCache) {
  editor->moduleHandle = platform::ThisModule();
  const SkinImageEntry table[] = {{7, "seven.png", 1, 1, 1}, {101, "dot.png", 1, 1, 1}};
  const ISkinImage dot = LoadCachedSkinImage(*editor, table, 101);
  ASSERT_NE(dot.bitmap, nullptr);
  EXPECT_EQ(dot.bitmap, editor->LoadSkinImageCached(101, "dot.png", 1).bitmap);
  EXPECT_EQ(dot.resourceId, 101);
  EXPECT_EQ(LoadCachedSkinImage(*editor, table, 102).bitmap, nullptr);
}

// Preloading decodes the table's images on several threads into the process-wide cache, each
// under its own id (the same pixels as a decode of its own); what is not a PNG, will not decode or
// is not in the table stays out, and LoadCachedSkinImage then finds the preloaded bitmaps.
TEST_F(ImageTest, PreloadedImagesAreInTheCacheUnderTheirOwnIds) {
  editor->moduleHandle = platform::ThisModule();
  const SkinImageEntry table[] = {{201, "strip1.png", 1, 1, 1},  {202, "strip2.png", 1, 1, 1}, {203, "strip3.png", 1, 1, 1},
                                  {206, "knob60.png", 1, 1, 1},  {207, "bar.png", 1, 1, 1},    {210, "button.png", 1, 1, 1},
                                  {7, "seven.png", 1, 1, 1},     {102, "broken.png", 1, 1, 1}};
  const int ids[] = {201, 202, 203, 206, 207, 210, 7, 102, 999, 201};
  PreloadSkinImages(*editor, table, ids);
  for (int id : {201, 202, 203, 206, 207, 210}) {
    SCOPED_TRACE(id);
    platform::RasterBitmap* cached = ImageCacheFind(id);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(LoadCachedSkinImage(*editor, table, id).bitmap, cached);
    const ISkinImage own = editor->LoadSkinImage(id, "own.png", 1);
    ASSERT_NE(own.bitmap, nullptr);
    ASSERT_EQ(own.bitmap->Width(), cached->Width());
    ASSERT_EQ(own.bitmap->Height(), cached->Height());
    for (int y = 0; y < cached->Height(); y += 3)
      for (int x = 0; x < cached->Width(); x += 3) ASSERT_EQ(cached->Pixel(x, y), own.bitmap->Pixel(x, y)) << x << ", " << y;
  }
  for (int id : {7, 102, 999}) EXPECT_EQ(ImageCacheFind(id), nullptr) << id;
}

TEST_F(ImageTest, BackgroundImageIsAnUnboundImageControlPaintedFirst) {
  editor->moduleHandle = platform::ThisModule();
  const int before = editor->ControlCount();
  IControl* first = editor->GetControl(0);
  editor->AddBackgroundImage(101, "dot.png");
  ASSERT_EQ(editor->ControlCount(), before + 1);
  EXPECT_EQ(editor->GetControl(1), first);
  auto* background = dynamic_cast<IBitmapControl*>(editor->GetControl(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->paramIndex, -1);
  EXPECT_EQ(background->image.bitmap, editor->LoadSkinImageCached(101, "dot.png", 1).bitmap);
  EXPECT_EQ(background->image.frames, 1);
  EXPECT_EQ(background->blend.mode, 1);
  EXPECT_EQ(background->drawBounds.left, 0);
  EXPECT_EQ(background->drawBounds.top, 0);
}

TEST_F(ImageTest, ScaledCopiesPerSizeUntilCleared) {
  const ISkinImage half = editor->GetScaledImage(image, 5, 10);
  ASSERT_NE(half.bitmap, nullptr);
  EXPECT_EQ(half.width, 5);
  EXPECT_EQ(half.frames, 4);
  EXPECT_EQ(half.bitmap->Pixel(2, 1), kFrameColours[0]);
  EXPECT_EQ(half.bitmap->Pixel(2, 8), kFrameColours[3]);
  EXPECT_EQ(editor->GetScaledImage(image, 5, 10).bitmap, half.bitmap);
  const ISkinImage twice = editor->GetScaledImage(image, 20, 40);  // another size, another copy
  EXPECT_EQ(twice.width, 20);
  EXPECT_NE(twice.bitmap, half.bitmap);
  editor->ClearScaledImageCache();
  EXPECT_EQ(editor->GetScaledImage(image, 20, 40).width, 20);

  ISkinImage own = editor->MakeScaledImage(image, 3, 6);  // not cached: the caller owns it
  EXPECT_EQ(own.resourceId, -1);
  delete own.bitmap;
}

// A picture a control keeps: filled from its origin, cleared to transparency in copy mode, drawn
// over otherwise; single pixels at the nearest place, stored as they are in copy mode.
TEST_F(ImageTest, FillsAndPixelsOfAnOffscreenPicture) {
  auto picture = platform::RasterMemBitmap::Create(8, 6);
  const IBlendSpec copy(1, 1.0f), over(0, 1.0f);
  ASSERT_TRUE(editor->FillBitmap(picture.get(), IArgbColour(255, 10, 20, 30), IBounds(0, 0, 8, 6), &copy));
  EXPECT_EQ(picture->Pixel(7, 5), 0xff0a141eu);
  ASSERT_TRUE(editor->FillBitmap(picture.get(), IArgbColour(0, 255, 255, 255), IBounds(0, 0, 4, 2), &copy));
  EXPECT_EQ(picture->Pixel(3, 1), 0u);  // cleared, not made opaque white
  EXPECT_EQ(picture->Pixel(4, 1), 0xff0a141eu);
  // Half black over it halves the colour and keeps it opaque.
  ASSERT_TRUE(editor->FillBitmap(picture.get(), IArgbColour(128, 0, 0, 0), IBounds(0, 0, 8, 6), &over));
  EXPECT_EQ(picture->Pixel(7, 5) >> 24, 0xffu);
  EXPECT_NEAR(int((picture->Pixel(7, 5) >> 8) & 255), 10, 1);
  EXPECT_FALSE(editor->FillBitmap(picture.get(), IArgbColour(255, 0, 0, 0), IBounds(), &copy));

  const IArgbColour yellow(255, 238, 219, 10);
  EXPECT_TRUE(editor->PutBitmapPixel(picture.get(), yellow, 2.49, 3.5, &copy));
  EXPECT_EQ(picture->Pixel(2, 4), 0xffeedb0au);
  EXPECT_TRUE(editor->PutBitmapPixel(picture.get(), yellow, -0.4, 0.0, &copy));  // rounds to 0
  EXPECT_EQ(picture->Pixel(0, 0), 0xffeedb0au);
  for (const auto& [x, y] : {std::pair{-0.6, 0.0}, std::pair{0.0, 5.6}, std::pair{7.5, 0.0}})
    EXPECT_FALSE(editor->PutBitmapPixel(picture.get(), yellow, x, y, &copy)) << x << " " << y;
  // Drawn by its alpha in the other modes.
  EXPECT_TRUE(editor->PutBitmapPixel(picture.get(), IArgbColour(255, 0, 0, 255), 5, 5, &over));
  EXPECT_EQ(picture->Pixel(5, 5), 0xff0000ffu);
}

// The editors of a process share their scaled copies: a second editor at the same size draws
// from the first one's copy, which lives until the last editor that holds it lets it go. At the
// image's own size the image itself is drawn, with no copy.
TEST_F(ImageTest, EditorsShareTheirScaledCopiesUntilTheLastLetsThemGo) {
  const int before = SharedScaledImageCount();
  EXPECT_EQ(editor->GetScaledImage(image, 10, 20).bitmap, strip.get());
  EXPECT_EQ(SharedScaledImageCount(), before);
  const ISkinImage half = editor->GetScaledImage(image, 5, 10);
  ASSERT_NE(half.bitmap, nullptr);
  EXPECT_EQ(SharedScaledImageCount(), before + 1);
  {
    IGraphicsWin other(plug, kWidth, kHeight, 25);
    const ISkinImage shared = other.GetScaledImage(image, 5, 10);
    EXPECT_EQ(shared.bitmap, half.bitmap);
    EXPECT_EQ(shared.bitmap->Pixel(2, 8), kFrameColours[3]);
    EXPECT_EQ(SharedScaledImageCount(), before + 1);
    editor->ClearScaledImageCache();
    EXPECT_EQ(SharedScaledImageCount(), before + 1) << "the other editor still holds it";
  }
  EXPECT_EQ(SharedScaledImageCount(), before);
}

}  // namespace
