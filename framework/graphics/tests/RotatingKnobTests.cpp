// The turning knobs: an image turned about its centre or a point below it, and a knob composed of
// a base shown through a turned mask with a turned top image, checked at known pixels.
#include <cmath>
#include <memory>
#include <numbers>

#include "framework/graphics/controls/IKnobMaskRotationControl.h"
#include "framework/graphics/controls/IKnobRotatingImageControl.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

constexpr uint32_t kBackground = 0xff1e1e3cu;  // the fixture's panel
constexpr uint32_t kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu, kYellow = 0xffffff00u;

// A transparent square with a pointer of one colour from the top edge towards the centre, one
// or two columns wide about the middle.
std::unique_ptr<platform::RasterMemBitmap> Pointer(int side, uint32_t colour, int length) {
  auto bitmap = platform::RasterMemBitmap::Create(side, side);
  bitmap->Clear(0);
  for (int y = 0; y < length; ++y)
    for (int x = (side - 1) / 2; x <= side / 2; ++x) bitmap->Row(y)[x] = colour;
  bitmap->MarkDirty();
  return bitmap;
}

std::unique_ptr<platform::RasterMemBitmap> Filled(int side, uint32_t colour) {
  auto bitmap = platform::RasterMemBitmap::Create(side, side);
  bitmap->Clear(colour);
  return bitmap;
}

ISkinImage Skin(platform::RasterBitmap* bitmap) {
  ISkinImage image;
  image.width = bitmap->Width();
  image.height = bitmap->Height();
  image.bitmap = bitmap;
  return image;
}

class RotatingKnobTest : public ControlFixture {};

TEST_F(RotatingKnobTest, ImageTurnsWithTheValueAboutItsCentreOrAPointBelow) {
  const auto pointer = Pointer(21, kRed, 8);
  const double quarter = std::numbers::pi / 2;
  // Centred on (110, 60): the pointer covers column 110, rows 50 to 57 when upright.
  auto* knob = Add(
      new IKnobRotatingImageControl(plug, IBounds(100, 50, 121, 71), kCtlAmount, Skin(pointer.get()), 0.0, quarter));
  // Turned half round about (110, 70) the same pointer covers rows 83 to 90 instead of 63 to 70.
  auto* offset = Add(new IKnobRotatingImageControl(plug, IBounds(200, 50, 221, 71), kCtlAmount, Skin(pointer.get()),
                                                   0.0, 2 * quarter, 10));
  offset->value = 0.0;
  const struct {
    double value;
    int x, y;
    uint32_t colour;
  } cases[] = {
      {0.0, 110, 51, kRed},        {0.0, 110, 57, kRed}, {0.0, 110, 59, kBackground}, {0.0, 118, 60, kBackground},
      {1.0, 120, 60, kRed},        {1.0, 113, 60, kRed}, {1.0, 112, 60, kBackground}, {1.0, 110, 51, kBackground},
      {0.5, 110, 51, kBackground},  // an eighth turn misses both upright and level pixels
  };
  for (const auto& c : cases) {
    knob->value = c.value;
    PaintAll();
    EXPECT_EQ(DrawnAt(c.x, c.y), c.colour) << c.value << " at " << c.x << "," << c.y;
  }
  // On the diagonal the filtering mixes red with red: nearly pure red.
  const uint32_t diagonal = DrawnAt(115, 55);
  EXPECT_GE((diagonal >> 16) & 255, 0xF0u);
  EXPECT_EQ(diagonal & 0xFFFF, 0u);
  offset->value = 1.0;
  PaintAll();
  EXPECT_EQ(DrawnAt(210, 85), kRed);
  EXPECT_EQ(DrawnAt(210, 90), kRed);
  EXPECT_EQ(DrawnAt(210, 66), kBackground);
  offset->value = 0.0;  // upright, the offset changes nothing
  PaintAll();
  EXPECT_EQ(DrawnAt(210, 51), kRed);
  EXPECT_EQ(DrawnAt(210, 85), kBackground);
}

TEST_F(RotatingKnobTest, MaskShowsTheBaseAndTheTopLiesOver) {
  const auto base = Filled(20, kGreen), mask = Pointer(20, kRed, 6), top = Pointer(20, kBlue, 2);
  // The base's green plus the mask's red: yellow where the mask is; the top's blue over that.
  auto* knob = Add(new IKnobMaskRotationControl(plug, IBounds(200, 100, 220, 120), kCtlAmount, Skin(base.get()),
                                                Skin(mask.get()), Skin(top.get()), 0.0, 90.0));
  // A second, smaller knob composed in the same editor after the first.
  const auto smallBase = Filled(10, kGreen), smallMask = Pointer(10, kRed, 3);
  Add(new IKnobMaskRotationControl(plug, IBounds(20, 20, 30, 30), kCtlAmount, Skin(smallBase.get()),
                                   Skin(smallMask.get()), Skin(smallMask.get()), 0.0, 90.0))
      ->value = 0.0;
  const struct {
    double value;
    int x, y;
    uint32_t colour;
  } cases[] = {
      {0.0, 209, 104, kYellow},     {0.0, 210, 103, kYellow},     {0.0, 209, 100, kBlue},
      {0.0, 210, 101, kBlue},       {0.0, 209, 107, kBackground},  // below the mask the base stays hidden
      {0.0, 216, 110, kBackground}, {0.0, 201, 101, kBackground}, {1.0, 215, 109, kYellow},
      {1.0, 219, 110, kBlue},       {1.0, 209, 104, kBackground}, {1.0, 209, 100, kBackground},
  };
  for (const auto& c : cases) {
    knob->value = c.value;
    PaintAll();
    EXPECT_EQ(DrawnAt(c.x, c.y), c.colour) << c.value << " at " << c.x << "," << c.y;
  }
  EXPECT_EQ(DrawnAt(24, 21), kRed);  // the small knob's top, its own mask's red over yellow
  EXPECT_EQ(DrawnAt(24, 27), kBackground);

  // Only the drawing area is drawn into.
  knob->value = 0.0;
  PaintAll();
  knob->value = 1.0;
  editor->drawArea = IBounds(200, 100, 215, 120);
  knob->Paint(editor);
  EXPECT_EQ(DrawnAt(209, 104), kYellow);  // left from before: transparent parts keep what lies under them
  EXPECT_EQ(DrawnAt(219, 110), kBackground);
}

}  // namespace
