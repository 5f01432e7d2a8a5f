/*
 * Checks that bitmaps survive the trip to PNG bytes and back, and that damaged input is refused or
 * shown as clear pixels. One small image, encoded in memory, feeds three of the four tests: it is
 * decoded again, damaged in several ways, or registered as a module resource, while the remaining
 * test loads resources by id. Decoding from memory reports bad image data at once by returning
 * null. Loading a resource can succeed on the header alone, so an error in the image data shows
 * only once the pixels are used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics/RasterPng.h"
#include "platform/os/Resources.h"
#include "platform/graphics/tests/RasterTestUtil.h"

namespace {

using namespace platform;

std::unique_ptr<RasterMemBitmap> Sample() {
  // Opaque colours, a half-transparent one and a fully transparent one.
  const uint32_t straight[2][3] = {{0xffff0000, 0xff00ff00, 0xff0000ff}, {0x80ffffff, 0x00000000, 0xff123456}};
  auto b = RasterMemBitmap::Create(3, 2);
  // The bitmap holds premultiplied colours, so 0x80ffffff is stored as 0x80808080.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) b->Row(y)[x] = Premultiply(straight[y][x]);
  b->MarkDirty();
  return b;
}

TEST(RasterPng, RoundTripsSmallImages) {
  auto image = Sample();
  const std::vector<unsigned char> bytes = RasterEncodePng(*image);
  ASSERT_FALSE(bytes.empty());
  auto decoded = RasterDecodePng(bytes.data(), bytes.size());
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->Width(), 3);
  ASSERT_EQ(decoded->Height(), 2);
  // PNG holds straight alpha, so a half-transparent pixel is divided by its alpha and multiplied
  // again on the way; rounding may move a channel by one.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(rastertest::Near(decoded->Pixel(x, y), image->Pixel(x, y), 1)) << x << "," << y;

  const std::string path = testing::TempDir() + "raster_round_trip.png";
  ASSERT_TRUE(RasterSavePng(*image, path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  // 4096 bytes is only a ceiling: the count from fread cuts the buffer to the file's real length
  // before the comparison.
  std::vector<unsigned char> file(4096);
  file.resize(std::fread(file.data(), 1, file.size(), f));
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(file, bytes);

  auto empty = RasterMemBitmap::Create(0, 0);
  EXPECT_TRUE(RasterEncodePng(*empty).empty());
}

TEST(RasterPng, BadBytesGiveNoBitmap) {
  const std::vector<unsigned char> good = RasterEncodePng(*Sample());
  std::vector<unsigned char> corrupt = good;
  // Starts beyond the 33 bytes of signature and IHDR and spares the 12 bytes of the closing IEND
  // chunk, so the damage lies between them.
  for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;
  std::vector<unsigned char> huge = good;  // IHDR claims 100000 x 100000 (CRC fixed below fails anyway)
  // The width is at bytes 16 to 19 and the height at 20 to 23, high byte first: 00 01 86 a0 is
  // 100000.
  huge[16] = huge[20] = 0x00;
  huge[17] = huge[21] = 0x01;
  huge[18] = huge[22] = 0x86;
  huge[19] = huge[23] = 0xa0;

  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"nothing", {}},
      {"seven bytes of signature", std::vector<unsigned char>(good.begin(), good.begin() + 7)},
      {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8)},
      {"truncated", std::vector<unsigned char>(good.begin(), good.begin() + good.size() / 2)},
      {"corrupt data", corrupt},
      {"huge", huge},
      {"not a png", std::vector<unsigned char>(64, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy of exactly the bytes, so that a read past the end shows under the sanitizers.
    std::vector<unsigned char> exact(c.bytes);
    EXPECT_EQ(RasterDecodePng(exact.empty() ? nullptr : exact.data(), exact.size()), nullptr);
  }
}

TEST(RasterPng, LoadsResourcesOfTheModule) {
  const auto module = ThisModule();
  auto dot = RasterLoadPng(module, 101);
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->Width(), 1);
  EXPECT_EQ(dot->Height(), 1);
  EXPECT_EQ(RasterLoadPng(module, 7), nullptr);    // seven bytes
  EXPECT_EQ(RasterLoadPng(module, 102), nullptr);  // undecodable
  EXPECT_EQ(RasterLoadPng(module, 999), nullptr);  // missing
}

TEST(RasterPng, AResourceIsDecodedAtTheFirstUseOfItsPixels) {
  const std::vector<unsigned char> good = RasterEncodePng(*Sample());
  std::vector<unsigned char> corrupt = good;  // the header intact, the image data not
  const std::string idat = "IDAT";
  const auto data = std::search(corrupt.begin(), corrupt.end(), idat.begin(), idat.end());
  ASSERT_NE(data, corrupt.end());
  // The four letters of the chunk type stay as they are; the damage starts at the first byte of
  // the compressed data.
  for (auto i = data + 4; i < corrupt.end() - 12; ++i) *i ^= 0x5a;
  const ResourceEntry entries[] = {{310, "PNG", good.data(), good.data() + good.size()},
                                   {311, "PNG", corrupt.data(), corrupt.data() + corrupt.size()}};
  // The entries are bare pointers into the two vectors, which are declared earlier and so outlive
  // both the registration and the bitmaps loaded through it.
  const ResourceRegistration registration(ThisModule(), entries, 2);

  const auto eager = RasterDecodePng(good.data(), good.size());
  ASSERT_TRUE(eager);
  const auto deferred = RasterLoadPng(ThisModule(), 310);
  ASSERT_TRUE(deferred);
  EXPECT_EQ(deferred->Width(), 3);
  EXPECT_EQ(deferred->Height(), 2);
  EXPECT_EQ(deferred->Stride(), eager->Stride());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(deferred->Pixel(x, y), eager->Pixel(x, y)) << x << "," << y;

  // Known only when drawn: such an image is drawn clear, never as stale memory.
  const auto broken = RasterLoadPng(ThisModule(), 311);
  ASSERT_TRUE(broken);
  ASSERT_TRUE(broken->Surface());
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(broken->Pixel(x, y), 0u) << x << "," << y;
}

}  // namespace
