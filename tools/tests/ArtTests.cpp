#include <gtest/gtest.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/art/ArtImageSpec.h"
#include "tools/art/ArtPainter.h"

namespace {

// The labels' text loads cairo's and fontconfig's process-wide font data; a program releases it
// before it ends, once nothing draws any more.
class FontDataRelease : public ::testing::Environment {
 public:
  void TearDown() override {
    cairo_debug_reset_static_data();
    FcFini();
  }
};
const auto* const kFontDataRelease = ::testing::AddGlobalTestEnvironment(new FontDataRelease);

TEST(ArtImageSpec, ReadsTableLines) {
  struct Case {
    const char* line;
    const char* file;
    art::ArtStyle style;
    int width, height, frames;
    bool horizontal;
    uint32_t c1, c2;
  };
  const Case cases[] = {
      {"knob.png knob 60 240 4", "knob.png", art::ArtStyle::Knob, 60, 240, 4, false, 0x404040, 0xc0c0c0},
      {"  bar.png gradient 10 100 1 v #000000 #ff0000", "bar.png", art::ArtStyle::Gradient, 10, 100, 1, false, 0,
       0xff0000},
      {"sw.png flat 40 10 2 h #102030", "sw.png", art::ArtStyle::Flat, 40, 10, 2, true, 0x102030, 0xc0c0c0},
      {"bg.png panel 872 450 1 #ffffff", "bg.png", art::ArtStyle::Panel, 872, 450, 1, false, 0xffffff, 0xc0c0c0},
      {"# a comment", "", art::ArtStyle::Flat, 0, 0, 1, false, 0x404040, 0xc0c0c0},
      {"", "", art::ArtStyle::Flat, 0, 0, 1, false, 0x404040, 0xc0c0c0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    art::ArtImageSpec spec;
    std::string error;
    ASSERT_TRUE(art::ParseArtLine(c.line, &spec, &error)) << error;
    EXPECT_EQ(spec.file, c.file);
    if (spec.file.empty()) continue;
    EXPECT_EQ(spec.style, c.style);
    EXPECT_EQ(spec.width, c.width);
    EXPECT_EQ(spec.height, c.height);
    EXPECT_EQ(spec.frames, c.frames);
    EXPECT_EQ(spec.horizontal, c.horizontal);
    EXPECT_EQ(spec.colour1, c.c1);
    EXPECT_EQ(spec.colour2, c.c2);
  }
}

TEST(ArtImageSpec, RefusesMalformedLines) {
  const char* bad[] = {
      "knob.png knob 60 241 4",           // frames do not divide the height
      "knob.png knob 60 240 0",           // no frames
      "knob.png wheel 60 240 4",          // unknown style
      "knob.bmp knob 60 240 4",           // not a PNG name
      "../knob.png knob 60 240 4",        // a path, not a name
      "knob.png knob 60 240",             // too short
      "knob.png knob 60 240 4 v #12345",  // short colour
      "knob.png knob 60 240 4 v #000000 #000000 #000000",
  };
  for (const char* line : bad) {
    art::ArtImageSpec spec;
    std::string error;
    EXPECT_FALSE(art::ParseArtLine(line, &spec, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

TEST(ArtImageSpec, TableNamesTheBadLine) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  EXPECT_FALSE(art::ParseArtTable("a.png flat 4 4 1\n\nb.png flat 4 5 2\n", &specs, &error));
  EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
  specs.clear();
  ASSERT_TRUE(art::ParseArtTable("# test images\na.png flat 4 4 1\nb.png knob 8 16 2\n", &specs, &error));
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[1].FrameHeight(), 8);
}

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Each frame of a flat strip is one colour, stepping from the first colour to the second.
TEST(ArtPainter, FlatStripHasOneColourPerFrame) {
  for (bool horizontal : {false, true}) {
    art::ArtImageSpec spec;
    spec.file = "strip.png";
    spec.style = art::ArtStyle::Flat;
    spec.width = horizontal ? 30 : 10;
    spec.height = horizontal ? 10 : 30;
    spec.frames = 3;
    spec.horizontal = horizontal;
    spec.colour1 = 0x000000;
    spec.colour2 = 0xff0000;
    const std::string path = ::testing::TempDir() + "qf_art_strip.png";
    std::string error;
    ASSERT_TRUE(art::PaintArtImage(spec, path, &error)) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), spec.width);
    EXPECT_EQ(cairo_image_surface_get_height(png), spec.height);
    const uint32_t expected[] = {0xff000000, 0xff800000, 0xffff0000};
    for (int frame = 0; frame < 3; ++frame)
      for (int corner = 0; corner < 2; ++corner) {
        const int along = frame * 10 + corner * 9;
        const int x = horizontal ? along : corner * 9, y = horizontal ? corner * 9 : along;
        const uint32_t px = PixelAt(png, x, y);
        EXPECT_EQ(px & 0xff00ffffu, expected[frame] & 0xff00ffffu) << frame;
        EXPECT_NEAR(double((px >> 16) & 255), double((expected[frame] >> 16) & 255), 1.0) << frame;
      }
    cairo_surface_destroy(png);
    std::remove(path.c_str());
  }
}

TEST(ArtImageSpec, ReadsTheWordmarkText) {
  art::ArtImageSpec spec;
  std::string error;
  ASSERT_TRUE(art::ParseArtLine("logo.png wordmark 270 165 1 v #d0d1d3 #3fa9f5 text=HALVORA", &spec, &error)) << error;
  EXPECT_EQ(spec.style, art::ArtStyle::Wordmark);
  EXPECT_EQ(spec.text, "HALVORA");
  EXPECT_EQ(spec.colour2, 0x3fa9f5u);
  ASSERT_TRUE(art::ParseArtLine("led.png led 24 96 4", &spec, &error)) << error;
  EXPECT_TRUE(spec.text.empty());
}

// The meter art: the icons' second frame is lit brighter than the first at the glyph, the
// lamp's four frames differ, and every image is opaque somewhere.
TEST(ArtPainter, MeterArtFramesDiffer) {
  struct Case {
    const char* line;
    int x, y;  // a point of the glyph in the first frame
  };
  const Case cases[] = {{"p.png icon-play 90 180 2 v #1c1d1f #3fd16a", 45, 45},
                        {"s.png icon-setup 90 180 2 v #1c1d1f #d0d1d3", 45, 22},
                        {"l.png icon-layout 90 180 2 v #1c1d1f #d0d1d3", 28, 45},
                        {"r.png icon-scroll 96 144 2 v #1c1d1f #3fd16a", 40, 36},
                        {"d.png led 24 96 4 v", 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    art::ArtImageSpec spec;
    std::string error;
    ASSERT_TRUE(art::ParseArtLine(c.line, &spec, &error)) << error;
    const std::string path = ::testing::TempDir() + "qf_art_meter.png";
    ASSERT_TRUE(art::PaintArtImage(spec, path, &error)) << error;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    const uint32_t first = PixelAt(png, c.x, c.y), second = PixelAt(png, c.x, c.y + spec.FrameHeight());
    EXPECT_EQ(first >> 24, 0xffu);
    EXPECT_NE(first, second);
    cairo_surface_destroy(png);
    std::remove(path.c_str());
  }
}

TEST(ArtPainter, UnwritablePathFails) {
  art::ArtImageSpec spec;
  spec.file = "x.png";
  spec.width = spec.height = 4;
  std::string error;
  EXPECT_FALSE(art::PaintArtImage(spec, "/nonexistent-folder/x.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

TEST(ArtImageSpec, DetailLinesAddToTheImageAbove) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("sel.png selector 40 40 2\n"
                                 "+ scale 2\n"
                                 "+ labels Off|On now\n"
                                 "+ rect 1 2 10 5 1 #000000 #ffffff #808080\n"
                                 "+ line 0 0 10 10 0.5 #ff0000\n"
                                 "+ text 0 0 20 10 7 #ffffff r bold  Two  words\n",
                                 &specs, &error))
      << error;
  ASSERT_EQ(specs.size(), 1u);
  const art::ArtImageSpec& s = specs[0];
  EXPECT_EQ(s.style, art::ArtStyle::Selector);
  EXPECT_EQ(s.scale, 2.0);
  EXPECT_EQ(s.Label(0), "Off");
  EXPECT_EQ(s.Label(1), "On now");
  EXPECT_EQ(s.Label(7), "On now");  // the last label repeats
  ASSERT_EQ(s.elements.size(), 3u);
  EXPECT_EQ(s.elements[0].kind, art::ArtElement::Rect);
  EXPECT_TRUE(s.elements[0].hasColour2 && s.elements[0].hasBorder);
  EXPECT_EQ(s.elements[0].border, 0x808080u);
  EXPECT_EQ(s.elements[1].kind, art::ArtElement::Line);
  EXPECT_EQ(s.elements[1].size, 0.5);
  EXPECT_EQ(s.elements[2].kind, art::ArtElement::Text);
  EXPECT_TRUE(s.elements[2].bold);
  EXPECT_EQ(s.elements[2].align, 'r');
  EXPECT_EQ(s.elements[2].text, "Two  words");

  const char* bad[] = {
      "+ labels a|b\n",                                  // no image above
      "a.png flat 4 4 1\n+ scale 0\n",                   // no scale
      "a.png flat 4 4 1\n+ rect 1 2 3 4 #000000\n",      // radius missing
      "a.png flat 4 4 1\n+ line 1 2 3 4 1\n",            // colour missing
      "a.png flat 4 4 1\n+ text 1 2 3 4 5 #000000 x hi\n",  // alignment
      "a.png flat 4 4 1\n+ text 1 2 3 4 5 #000000 c\n",  // no words
      "a.png flat 4 4 1\n+ circle 1 2 3\n",              // unknown detail
  };
  for (const char* table : bad) {
    specs.clear();
    EXPECT_FALSE(art::ParseArtTable(table, &specs, &error)) << table;
  }
}

// A theme's image takes another's elements with its colours mapped; the source stays as it was.
TEST(ArtImageSpec, LikeCopiesTheElementsOfAnEarlierImageInOtherColours) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("a.png compose 40 40 1\n"
                                 "+ rect 1 2 10 5 1 #102030 #405060 #102030\n"
                                 "+ text 0 0 20 10 7 #405060 c hi\n"
                                 "b.png compose 40 40 1\n"
                                 "+ line 0 0 4 4 1 #ffffff\n"
                                 "+ like a.png #102030=#aa0000 #405060=#00bb00\n",
                                 &specs, &error))
      << error;
  ASSERT_EQ(specs.size(), 2u);
  ASSERT_EQ(specs[1].elements.size(), 3u);
  EXPECT_EQ(specs[1].elements[1].colour1, 0xaa0000u);
  EXPECT_EQ(specs[1].elements[1].colour2, 0x00bb00u);
  EXPECT_EQ(specs[1].elements[1].border, 0xaa0000u);
  EXPECT_EQ(specs[1].elements[2].colour1, 0x00bb00u);
  EXPECT_EQ(specs[1].elements[2].text, "hi");
  EXPECT_EQ(specs[0].elements[0].colour1, 0x102030u);

  for (const char* bad : {"a.png flat 4 4 1\n+ like a.png\n",  // only earlier images
                          "a.png flat 4 4 1\nb.png flat 4 4 1\n+ like c.png\n",
                          "a.png flat 4 4 1\nb.png flat 4 4 1\n+ like a.png #000000\n"}) {
    specs.clear();
    EXPECT_FALSE(art::ParseArtTable(bad, &specs, &error)) << bad;
  }
}

cairo_surface_t* Painted(const art::ArtImageSpec& spec) {
  const std::string path = ::testing::TempDir() + "qf_art_" + spec.file;
  std::string error;
  EXPECT_TRUE(art::PaintArtImage(spec, path, &error)) << error;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  std::remove(path.c_str());
  return png;
}

int CountPixels(cairo_surface_t* s, int x0, int y0, int w, int h, uint32_t colour) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += (PixelAt(s, x, y) & 0xffffff) == colour;
  return n;
}

// A gain-reduction bar lights from the top down: none of it in frame 1, the top half half-way,
// all of it in the last frame.
TEST(ArtPainter, ReductionBarLightsFromTheTop) {
  art::ArtImageSpec bar;
  bar.file = "reduction.png";
  bar.style = art::ArtStyle::Reduction;
  bar.width = 10;
  bar.height = 3 * 60;
  bar.frames = 3;
  bar.colour1 = 0x202020;
  bar.colour2 = 0x00ff00;
  cairo_surface_t* b = Painted(bar);
  const struct {
    int frame, top, bottom;  // lit pixels in the frame's top and bottom half
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}};
  for (const auto& c : cases) {
    const int y = 60 * c.frame;
    EXPECT_EQ(CountPixels(b, 5, y + 2, 1, 26, 0x202020) == 0, c.top == 1) << c.frame;
    EXPECT_EQ(CountPixels(b, 5, y + 32, 1, 26, 0x202020) == 0, c.bottom == 1) << c.frame;
  }
  cairo_surface_destroy(b);
}

// A ring lights more of its segments with each frame and leaves its centre transparent, so that
// a panel under it shows; a level bar lights from the bottom, a wide bar from the left.
TEST(ArtPainter, RingsAndBarsLightWithTheirFrames) {
  art::ArtImageSpec ring;
  ring.file = "ring.png";
  ring.style = art::ArtStyle::Ring;
  ring.width = 80;
  ring.height = 240;
  ring.frames = 3;
  ring.colour1 = 0x202020;
  ring.colour2 = 0x00ff00;
  cairo_surface_t* r = Painted(ring);
  // Lit segments brighten towards white along the ring: green, whatever their red and blue.
  auto green = [&](int frame) {
    int n = 0;
    for (int y = frame * 80; y < frame * 80 + 80; ++y)
      for (int x = 0; x < 80; ++x) n += ((PixelAt(r, x, y) >> 8) & 255) > 200;
    return n;
  };
  int previous = -1;
  for (int frame = 0; frame < 3; ++frame) {
    const int lit = green(frame);
    EXPECT_GT(lit, previous) << frame;
    previous = lit;
    EXPECT_EQ(PixelAt(r, 40, frame * 80 + 40) >> 24, 0u) << frame;  // the centre: transparent
  }
  cairo_surface_destroy(r);

  art::ArtImageSpec level;
  level.file = "level.png";
  level.style = art::ArtStyle::Level;
  level.width = 10;
  level.height = 3 * 60;
  level.frames = 3;
  level.colour1 = 0x00ff00;
  level.colour2 = 0xff0000;
  cairo_surface_t* l = Painted(level);
  EXPECT_EQ(CountPixels(l, 5, 0, 1, 60, 0x00ff00), 0);                  // frame 1: dark
  EXPECT_GT(CountPixels(l, 5, 60 + 45, 1, 15, 0x00ff00), 0);            // frame 2: the bottom lit
  EXPECT_EQ(CountPixels(l, 5, 60, 1, 15, 0xff0000), 0);                 // ... not the top
  EXPECT_GT(CountPixels(l, 5, 120, 1, 8, 0xff0000), 0);                 // frame 3: the top lit
  cairo_surface_destroy(l);

  art::ArtImageSpec bar;
  bar.file = "bar.png";
  bar.style = art::ArtStyle::Bar;
  bar.width = 60;
  bar.height = 30;
  bar.frames = 3;
  bar.colour1 = 0x202020;
  bar.colour2 = 0x00ff00;
  cairo_surface_t* b = Painted(bar);
  EXPECT_EQ(CountPixels(b, 0, 5, 60, 1, 0x00ff00), 0);
  EXPECT_GT(CountPixels(b, 0, 15, 28, 1, 0x00ff00), 0);  // half lit: the left
  EXPECT_EQ(CountPixels(b, 32, 15, 28, 1, 0x00ff00), 0);
  EXPECT_GT(CountPixels(b, 32, 25, 28, 1, 0x00ff00), 0);  // all lit
  cairo_surface_destroy(b);
}

// A level bar of frames lights from the bottom up (frame 1 dark, the last all lit), only within
// its column; the reduction bar keeps to its column and rows too.
TEST(ArtPainter, MeterFramesLightFromTheBottomWithinTheirColumn) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(
      art::ParseArtTable("m.png meter 20 360 3 #00ff00 #ff0000\n+ column 12 6\n"
                         "r.png reduction 20 360 3 #202020 #00ff00\n+ column 2 6 20 100\n",
                         &specs, &error))
      << error;
  ASSERT_EQ(specs.size(), 2u);
  EXPECT_EQ(specs[0].columnX, 12);
  EXPECT_EQ(specs[0].columnWidth, 6);
  cairo_surface_t* m = Painted(specs[0]);
  auto channel = [](uint32_t pixel, int shift) { return (pixel >> shift) & 0xffu; };
  const struct {
    int frame;
    bool bottomLit, topLit;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}};
  for (const auto& c : cases) {
    const int y = 120 * c.frame;
    const uint32_t bottom = PixelAt(m, 14, y + 110), top = PixelAt(m, 14, y + 1);
    EXPECT_EQ(bottom >> 24, 0xffu) << c.frame;  // drawn, lit or dark
    EXPECT_EQ(top >> 24, 0xffu) << c.frame;
    EXPECT_EQ(channel(bottom, 8) > 150, c.bottomLit) << c.frame;  // the green foot
    EXPECT_EQ(channel(top, 16) > 150, c.topLit) << c.frame;       // the red head
    EXPECT_EQ(PixelAt(m, 6, y + 60) >> 24, 0u) << c.frame;        // beside the column: nothing
  }
  cairo_surface_destroy(m);
  cairo_surface_t* r = Painted(specs[1]);
  EXPECT_GT(channel(PixelAt(r, 4, 240 + 60), 8), 200u);  // lit green in the last frame
  EXPECT_EQ(PixelAt(r, 14, 240 + 60) >> 24, 0u);
  EXPECT_EQ(PixelAt(r, 4, 240 + 10) >> 24, 0u);  // above its rows: nothing
  cairo_surface_destroy(r);
  for (const char* bad : {"m.png meter 4 4 1\n+ column 1\n", "m.png meter 4 4 1\n+ column 1 0\n",
                          "m.png meter 4 4 1\n+ column 1 2 3\n", "m.png meter 4 4 1\n+ column 1 2 3 0\n"}) {
    specs.clear();
    EXPECT_FALSE(art::ParseArtTable(bad, &specs, &error)) << bad;
  }
}

// The dial's arc in the second colour grows with the frame; the frames of a selector differ by
// their labels; a switch's last frame is lit.
TEST(ArtPainter, FramesFollowTheirValues) {
  art::ArtImageSpec dial;
  dial.file = "dial.png";
  dial.style = art::ArtStyle::Dial;
  dial.width = 60;
  dial.height = 180;
  dial.frames = 3;
  dial.colour1 = 0x303030;
  dial.colour2 = 0xff0000;
  cairo_surface_t* d = Painted(dial);
  int previous = -1;
  for (int frame = 0; frame < 3; ++frame) {
    const int lit = CountPixels(d, 0, frame * 60, 60, 60, 0xff0000);
    EXPECT_GT(lit, previous) << frame;
    previous = lit;
  }
  cairo_surface_destroy(d);

  art::ArtImageSpec selector;
  selector.file = "selector.png";
  selector.style = art::ArtStyle::Selector;
  selector.width = 80;
  selector.height = 40;
  selector.frames = 2;
  selector.colour2 = 0xffffff;
  selector.labels = {"Off", "Mid/Side"};
  cairo_surface_t* s = Painted(selector);
  const int off = CountPixels(s, 0, 0, 80, 20, 0xffffff), mid = CountPixels(s, 0, 20, 80, 20, 0xffffff);
  EXPECT_GT(off, 0);
  EXPECT_GT(mid, off);
  cairo_surface_destroy(s);

  art::ArtImageSpec sw;
  sw.file = "switch.png";
  sw.style = art::ArtStyle::Switch;
  sw.width = 20;
  sw.height = 40;
  sw.frames = 2;
  sw.colour1 = 0x202020;
  sw.colour2 = 0xe0b040;
  cairo_surface_t* w = Painted(sw);
  const uint32_t up = PixelAt(w, 10, 10), lit = PixelAt(w, 10, 30);
  EXPECT_GT((lit >> 16) & 255, (up >> 16) & 255);
  cairo_surface_destroy(w);
}

}  // namespace

// A slider's thumb runs from the left end to the right one; a balance bar grows from the middle
// to the left in frame 1 and to the right in the last, with only its marker in the middle frame;
// a pan dial's ring lights from straight up towards its pointer's side.
TEST(ArtPainter, SlidersBalanceBarsAndPanDialsFollowTheirFrames) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("slider.png slider 100 60 3 #303840 #ff0000\n"
                                 "balance.png balance 100 30 3 #00ff00 #0000ff\n"
                                 "pan.png pandial 60 210 3 #303840 #ff0000\n",
                                 &specs, &error))
      << error;
  ASSERT_EQ(specs.size(), 3u);
  cairo_surface_t* slider = Painted(specs[0]);
  EXPECT_GT(CountPixels(slider, 0, 0, 30, 20, 0xff0000), 0);  // the thumb's mark at the left
  EXPECT_EQ(CountPixels(slider, 50, 0, 50, 20, 0xff0000), 0);
  EXPECT_EQ(CountPixels(slider, 0, 40, 70, 20, 0xff0000), 0);
  EXPECT_GT(CountPixels(slider, 70, 40, 30, 20, 0xff0000), 0);  // and at the right
  cairo_surface_destroy(slider);

  cairo_surface_t* balance = Painted(specs[1]);
  auto covered = [balance](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += (PixelAt(balance, x, y) >> 24) >= 0x80;
    return n;
  };
  EXPECT_GT(covered(0, 0, 48, 10), 100);
  EXPECT_EQ(covered(52, 0, 48, 10), 0);
  EXPECT_EQ(covered(0, 10, 47, 10) + covered(53, 10, 47, 10), 0);
  EXPECT_GT(covered(47, 10, 6, 10), 0);
  EXPECT_EQ(covered(0, 20, 48, 10), 0);
  EXPECT_GT(covered(52, 20, 48, 10), 100);
  cairo_surface_destroy(balance);

  cairo_surface_t* pan = Painted(specs[2]);
  EXPECT_GT(CountPixels(pan, 0, 0, 28, 60, 0xff0000), 20);
  EXPECT_EQ(CountPixels(pan, 32, 0, 28, 60, 0xff0000), 0);
  EXPECT_EQ(CountPixels(pan, 0, 140, 28, 60, 0xff0000), 0);
  EXPECT_GT(CountPixels(pan, 32, 140, 28, 60, 0xff0000), 20);
  cairo_surface_destroy(pan);
}

// A needle sweeps from the left (frame 1) over the top to the right (last frame) on transparency;
// an arc detail draws where its angles say, over a clear image.
TEST(ArtPainter, NeedleTurnsOverTransparencyAndArcsDrawTheirAngles) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("needle.png needle 100 240 3 #ff0000\n"
                                 "scale.png clear 100 80 1\n"
                                 "+ arc 50 100 90 -45 0 4 #00ff00\n",
                                 &specs, &error))
      << error;
  ASSERT_EQ(specs.size(), 2u);
  cairo_surface_t* needle = Painted(specs[0]);
  // Pixels at least half covered, in a box.
  auto covered = [needle](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += (PixelAt(needle, x, y) >> 24) >= 0x80;
    return n;
  };
  EXPECT_GT(covered(0, 0, 50, 80), 0);
  EXPECT_EQ(covered(52, 0, 48, 80), 0);
  EXPECT_GT(covered(45, 96, 10, 64), 0);  // the middle frame stands upright
  EXPECT_EQ(covered(0, 80, 44, 80) + covered(56, 80, 44, 80), 0);
  EXPECT_EQ(covered(0, 160, 48, 80), 0);
  EXPECT_GT(covered(50, 160, 50, 80), 0);
  cairo_surface_destroy(needle);
  cairo_surface_t* scale = Painted(specs[1]);
  int left = 0, right = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 100; ++x) (x < 50 ? left : right) += (PixelAt(scale, x, y) >> 24) >= 0x80;
  EXPECT_GT(left, 0);
  EXPECT_EQ(right, 0);  // nothing right of straight up
  EXPECT_EQ(PixelAt(scale, 99, 79) >> 24, 0u);
  cairo_surface_destroy(scale);
  const char* bad = "a.png clear 4 4 1\n+ arc 1 2 3 4 5 #000000\n";  // width missing
  specs.clear();
  EXPECT_FALSE(art::ParseArtTable(bad, &specs, &error));
}

// A caption is each frame's label on transparency: ink where the label stands, none around it.
TEST(ArtPainter, CaptionsDrawEachFramesLabelAlone) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("label.png caption 60 40 2 #202020\n+ labels WIDE TEXT|I\n", &specs, &error)) << error;
  cairo_surface_t* label = Painted(specs[0]);
  auto inked = [label](int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += (PixelAt(label, x, y) >> 24) >= 0x80;
    return n;
  };
  EXPECT_GT(inked(0, 0, 60, 20), inked(0, 20, 60, 20));  // the first frame's label is the wider
  EXPECT_GT(inked(25, 20, 10, 20), 0);
  EXPECT_EQ(inked(0, 20, 20, 20), 0);
  EXPECT_EQ(PixelAt(label, 0, 0) >> 24, 0u);
  cairo_surface_destroy(label);
}

namespace {

// The polar details: a tick on its ray between its radii, a label centred on its point, a filled
// polygon, a disc shaded from its centre to its edge, and colours of a chosen opacity; images in
// a folder of the output.
TEST(ArtPainter, PolarTicksLabelsPolygonsDiscsAndOpacity) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("dial/face.png clear 200 200 1\n"
                                 "+ tick 100 200 150 190 30 4 #ff0000\n"
                                 "+ label 100 200 120 -30 20 #00ff00 bold 8\n"
                                 "+ poly #0000ff 10 10 40 10 10 40\n"
                                 "+ disc 160 40 20 #ffffff #00000080\n",
                                 &specs, &error))
      << error;
  ASSERT_EQ(specs.size(), 1u);
  EXPECT_EQ(specs[0].file, "dial/face.png");
  ASSERT_EQ(specs[0].elements.size(), 4u);
  EXPECT_EQ(specs[0].elements[3].colour2, 0x80000000u);
  art::ArtImageSpec spec = specs[0];
  spec.file = "face.png";
  cairo_surface_t* face = Painted(spec);
  // The tick: 30 degrees right of up, from 150 to 190 pixels out of (100, 200).
  const double a = 30 * M_PI / 180;
  for (double r : {155.0, 170.0, 185.0})
    EXPECT_EQ(PixelAt(face, int(100 + r * std::sin(a)), int(200 - r * std::cos(a))) & 0xffffff, 0xff0000u) << r;
  EXPECT_EQ(PixelAt(face, int(100 + 140 * std::sin(a)), int(200 - 140 * std::cos(a))) >> 24, 0u);
  // The label's ink lies around its point, 30 degrees left of up at 120 pixels: (40, 96).
  EXPECT_GT(CountPixels(face, 30, 86, 20, 20, 0x00ff00), 10);
  EXPECT_EQ(CountPixels(face, 60, 86, 40, 40, 0x00ff00), 0);
  // The polygon fills its triangle only.
  EXPECT_EQ(PixelAt(face, 15, 15) & 0xffffff, 0x0000ffu);
  EXPECT_EQ(PixelAt(face, 35, 35) >> 24, 0u);
  // The disc: white at its centre, half transparent at its rim, nothing outside.
  EXPECT_GE(PixelAt(face, 160, 40) >> 24, 0xf8u);
  EXPECT_GE(PixelAt(face, 160, 40) & 255, 0xf0u);
  const uint32_t rim = PixelAt(face, 160, 58) >> 24;
  EXPECT_GT(rim, 0x80u);
  EXPECT_LT(rim, 0xf0u);
  EXPECT_EQ(PixelAt(face, 160, 63) >> 24, 0u);
  cairo_surface_destroy(face);

  const char* bad[] = {
      "../a.png clear 4 4 1\n",                              // a path out of the folder
      "a/b/c.png clear 4 4 1\n",                             // two folders deep
      "a.png clear 4 4 1\n+ tick 1 2 3 4 5 #000000\n",       // width missing
      "a.png clear 4 4 1\n+ label 1 2 3 4 5 #000000\n",      // no words
      "a.png clear 4 4 1\n+ poly #000000 1 2 3 4\n",         // two corners
      "a.png clear 4 4 1\n+ poly #000000 1 2 3 4 5\n",       // half a corner
      "a.png clear 4 4 1\n+ disc 1 2 0 #000000\n",           // no radius
      "a.png clear 4 4 1\n+ line 0 0 1 1 1 #00000000\n",     // no opacity
      "a.png clear 4 4 1\n+ line 0 0 1 1 1 #0000000\n",      // eight digits
  };
  for (const char* table : bad) {
    specs.clear();
    EXPECT_FALSE(art::ParseArtTable(table, &specs, &error)) << table;
  }
}

// The file holds straight colours: a colour of half opacity reads back (premultiplied by the
// reader) as that colour at that opacity, whatever its channels; clear stays clear.
TEST(ArtPainter, PartlyClearColoursKeepTheirChannelsInTheFile) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("shade.png clear 40 10 1\n"
                                 "+ rect 0 0 10 10 0 #ff804080\n"
                                 "+ rect 10 0 10 10 0 #2040c0ff\n"
                                 "+ rect 20 0 10 10 0 #ffffff20\n",
                                 &specs, &error))
      << error;
  cairo_surface_t* file = Painted(specs[0]);
  ASSERT_EQ(cairo_surface_status(file), CAIRO_STATUS_SUCCESS);
  const struct {
    int x;
    uint32_t argb;  // premultiplied, as cairo reads it
  } cases[] = {{5, 0x80804020}, {15, 0xff2040c0}, {25, 0x20202020}, {35, 0}};
  for (const auto& c : cases) {
    const uint32_t p = PixelAt(file, c.x, 5);
    for (int shift : {24, 16, 8, 0})
      EXPECT_NEAR(int(p >> shift & 255), int(c.argb >> shift & 255), 1) << c.x << " shift " << shift;
  }
  cairo_surface_destroy(file);
}

// Writing an image into a folder of the output makes the folder.
TEST(ArtPainter, ImagesGoIntoTheirFolders) {
  const std::string root = ::testing::TempDir() + "qf_art_folder";
  std::filesystem::remove_all(root);
  art::ArtImageSpec spec;
  std::string error;
  ASSERT_TRUE(art::ParseArtLine("2_classic4k/bg02.png flat 4 4 1 #123456", &spec, &error)) << error;
  const std::filesystem::path path = std::filesystem::path(root) / spec.file;
  std::filesystem::create_directories(path.parent_path());
  EXPECT_TRUE(art::PaintArtImage(spec, path.string(), &error)) << error;
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove_all(root);
}

// A glowing lamp is dark in frame 1 and lit, with its halo, in the last.
TEST(ArtPainter, GlowingLampsLightWithTheirHalo) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("led.png glowlamp 40 80 2 #200000 #ff2000\n", &specs, &error)) << error;
  cairo_surface_t* led = Painted(specs[0]);
  const uint32_t dark = PixelAt(led, 20, 20), lit = PixelAt(led, 20, 60);
  EXPECT_LT((dark >> 16) & 255, 0x60u);
  EXPECT_GT((lit >> 16) & 255, 0xc0u);
  EXPECT_EQ(PixelAt(led, 1, 21) >> 24, 0u);  // no halo while dark
  EXPECT_GT(PixelAt(led, 3, 61) >> 24, 0u);
  cairo_surface_destroy(led);
}

}  // namespace

// Details after "+ frame n" lie on that frame alone, after "+ frame 0" on every frame again; a
// mark is clear but for one segment at its frame's height in the column; a frame beyond the
// image's is refused.
TEST(ArtPainter, FrameDetailsAndMarksLieOnTheirFrames) {
  std::vector<art::ArtImageSpec> specs;
  std::string error;
  ASSERT_TRUE(art::ParseArtTable("digits.png clear 40 40 2\n+ frame 2\n+ rect 0 0 10 10 0 #ff0000\n"
                                 "+ frame 0\n+ rect 30 0 10 10 0 #00ff00\n"
                                 "peak.png mark 30 60 3 h #000000 #ffffff\n+ column 2 6\n",
                                 &specs, &error))
      << error;
  cairo_surface_t* digits = Painted(specs[0]);
  EXPECT_EQ(CountPixels(digits, 0, 0, 10, 10, 0xff0000), 0);
  EXPECT_EQ(CountPixels(digits, 0, 20, 10, 10, 0xff0000), 100);
  EXPECT_EQ(CountPixels(digits, 30, 0, 10, 10, 0x00ff00), 100);
  EXPECT_EQ(CountPixels(digits, 30, 20, 10, 10, 0x00ff00), 100);
  cairo_surface_destroy(digits);
  cairo_surface_t* peak = Painted(specs[1]);
  auto whiteRows = [peak](int frame) {
    std::vector<int> rows;
    for (int y = 0; y < 60; ++y)
      if (CountPixels(peak, frame * 10 + 2, y, 6, 1, 0xffffff) == 6 && (PixelAt(peak, frame * 10 + 4, y) >> 24) == 0xff)
        rows.push_back(y);
    return rows;
  };
  EXPECT_TRUE(whiteRows(0).empty());
  const std::vector<int> middle = whiteRows(1), top = whiteRows(2);
  ASSERT_FALSE(middle.empty());
  ASSERT_FALSE(top.empty());
  EXPECT_NEAR(middle.front(), 28, 2);
  EXPECT_LE(top.front(), 1);
  EXPECT_EQ(PixelAt(peak, 15, 5) >> 24, 0u);  // clear beside it
  cairo_surface_destroy(peak);
  EXPECT_FALSE(art::ParseArtTable("digits.png clear 40 40 2\n+ frame 3\n", &specs, &error));
}
