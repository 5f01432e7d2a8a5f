/*
 * Exercises the image and font caches as local objects, then the shared image list from several
 * threads, and last the loading of PNG resources. The cache tests add entries by hand and vary one
 * part of the key at a time, so a wrong hit points at the part that was ignored. The loader tests
 * read resources embedded in the test module, so ids such as 101 and 206 must exist there.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/graphics/core/IFontCache.h"
#include "framework/graphics/core/IImageCache.h"
#include "framework/graphics/core/ImageCacheList.h"
#include "framework/graphics/core/LoadPngResource.h"
#include "platform/graphics/RasterPng.h"
#include "platform/os/Resources.h"

namespace {

// Gives up ownership through release(): the tests hand the raw pointer to a cache and never delete
// it themselves.
platform::RasterMemBitmap* Bitmap(int w, int h) { return platform::RasterMemBitmap::Create(w, h).release(); }

TEST(IImageCache, FindsByIdAndScaledCopiesBySourceAndSize) {
  IImageCache cache;
  EXPECT_EQ(cache.Find(101), nullptr);
  platform::RasterBitmap* knob = Bitmap(4, 40);
  platform::RasterBitmap* twin = Bitmap(4, 40);
  ASSERT_TRUE(cache.Add(knob, 101));
  ASSERT_TRUE(cache.Add(twin, 101));  // a second load of the same id stays, unseen
  EXPECT_EQ(cache.Find(101), knob);
  EXPECT_EQ(cache.Count(), 2);

  IImageCache scaled;
  platform::RasterBitmap* small = Bitmap(2, 20);
  platform::RasterBitmap* large = Bitmap(6, 60);
  platform::RasterBitmap* derived = Bitmap(2, 20);
  ASSERT_TRUE(scaled.Add(small, 101, knob));
  EXPECT_EQ(scaled.FindScaled(knob, 2, 20), small);
  EXPECT_EQ(scaled.FindScaled(knob, 6, 60), nullptr);  // another size is another copy
  ASSERT_TRUE(scaled.Add(large, 101, knob));
  EXPECT_EQ(scaled.FindScaled(knob, 6, 60), large);
  EXPECT_EQ(scaled.FindScaled(twin, 2, 20), nullptr);  // another source too, whatever its id
  // Same 2 x 20 size as small, so only the source pointer tells the two apart; the id of -1 plays
  // no part in the lookup.
  ASSERT_TRUE(scaled.Add(derived, -1, twin));
  EXPECT_EQ(scaled.FindScaled(twin, 2, 20), derived);
  scaled.Clear();
  EXPECT_EQ(scaled.Count(), 0);
  EXPECT_EQ(scaled.FindScaled(knob, 2, 20), nullptr);
  EXPECT_FALSE(cache.Add(nullptr, 5));
}

TEST(IFontCache, KeyIsSizeOrientationStyleAndExactFace) {
  IFontCache cache;
  IFontStyle style(12);
  EXPECT_EQ(cache.Find(style), nullptr);
  auto font = platform::RasterCachedFont::Create(style.MakeFontSpec());
  ASSERT_TRUE(font);
  platform::RasterCachedFont* made = font.get();
  // The cache receives the pointer itself, so made stays comparable after release() has emptied
  // font.
  ASSERT_TRUE(cache.Add(font.release(), style));

  IFontStyle otherQuality(12, nullptr, nullptr, 0, 2, 0, 3);  // quality and alignment are no part of the key
  EXPECT_EQ(cache.Find(otherQuality), made);
  struct Case {
    const char* name;
    IFontStyle style;
  } misses[] = {
      {"size", IFontStyle(13)},
      {"bold", IFontStyle(12, nullptr, nullptr, 1)},
      {"orientation", IFontStyle(12, nullptr, nullptr, 0, 0, 90)},
      {"letter case", IFontStyle(12, nullptr, "verdana")},
  };
  // Each case differs from style in one field, and the lower-case face shows that names are
  // compared with their case.
  for (const Case& c : misses) EXPECT_EQ(cache.Find(c.style), nullptr) << c.name;
}

TEST(ImageCacheList, SharedByThreadsUnderItsLock) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // The id ranges are disjoint, 1200 to 1249 for thread 2 for example, so an add lost to a
      // race shows up as a missing id.
      for (int i = 0; i < 50; ++i) ImageCacheAdd(Bitmap(1, 1), 1000 + t * 100 + i);
    });
  // Joined before the lookups, so every add has finished when the list is read.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 50; ++i) ASSERT_NE(ImageCacheFind(1000 + t * 100 + i), nullptr);
  EXPECT_EQ(ImageCacheFind(999), nullptr);
}

// Id 101 loads with a good name, which isolates the name check: the ending must be .png in any
// letter case, with its dot. 65536 + 101 would turn into 101 if cut to 16 bits, and must be
// refused.
TEST(LoadPngResource, NeedsAPngNameAndAGoodResource) {
  const auto module = platform::ThisModule();
  struct Case {
    int id;
    const char* name;
    bool loads;
  } cases[] = {
      {101, "knob.png", true},   {101, "KNOB.PNG", true},  {101, "a.b.Png", true}, {101, "knob.png.bak", false},
      {101, "knob", false},      {101, nullptr, false},    {101, "png", false},    {7, "seven.png", false},
      {102, "broken.png", false}, {999, "none.png", false}, {65536 + 101, "wrap.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadPngResource(module, c.id, c.name) != nullptr, c.loads) << c.id << " " << (c.name ? c.name : "(null)");
}

TEST(LoadPngResource, EditorsDrawingASharedImageFirstAtOnceSeeItDecoded) {
  const auto module = platform::ThisModule();
  const platform::ResourceBytes bytes = platform::FindPngResource(module, 206);
  ASSERT_TRUE(bytes);
  const auto expected = platform::RasterDecodePng(bytes.data, bytes.size);
  ASSERT_TRUE(expected);
  auto pixels = [](const platform::RasterBitmap& bitmap) {
    std::vector<uint32_t> all;
    for (int y = 0; y < bitmap.Height(); ++y) all.insert(all.end(), bitmap.Row(y), bitmap.Row(y) + bitmap.Width());
    return all;
  };
  const std::vector<uint32_t> decoded = pixels(*expected);
  for (int round = 0; round < 4; ++round) {
    // Loaded anew in each round, so the two threads compete for the first read four times.
    const std::unique_ptr<platform::RasterBitmap> shared = LoadPngResource(module, 206, "knob60.png");
    ASSERT_TRUE(shared);
    std::vector<uint32_t> seen[2];
    std::thread other([&] { seen[1] = pixels(*shared); });
    seen[0] = pixels(*shared);
    // Each thread fills its own element of seen, so the join is all that is needed before
    // comparing.
    other.join();
    EXPECT_EQ(seen[0], decoded);
    EXPECT_EQ(seen[1], decoded);
  }
}

}  // namespace
