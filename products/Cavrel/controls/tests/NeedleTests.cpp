// The needle's angle for a value, about the middle of its image's bottom edge, read at the tip of
// a test needle whose tip is marked, at 100 % and at 400 % with four image pixels a unit.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "products/Cavrel/controls/IRotateBitmapControl.h"
#include "products/Cavrel/controls/tests/CavrelControlFixture.h"

namespace {

// The tip's red over the editor's dark background; the shaft is white.
bool IsTip(uint32_t pixel) { return ((pixel >> 16) & 255) > 150 && ((pixel >> 8) & 255) < 100; }

TEST_F(CavrelControlTest, NeedleTurnsAboutTheMiddleOfItsBottomEdge) {
  editor->imageScaleX = editor->imageScaleY = 4.0;
  // 20 x 40 units; the tip's 4 x 4 units at the top centre end 38 units above the pivot.
  auto* needle = Add(new IRotateBitmapControl(plug, 25, 5, Image(kNeedleImage)));
  const struct {
    double value, degrees;  // clockwise from upright
  } angles[] = {{0.0, -45.0}, {0.25, -22.5}, {0.5, 0.0}, {1.0, 45.0}};
  for (const int scale : {1, 4}) {
    editor->guiScaleX = editor->guiScaleY = scale;
    editor->ApplyScale(100, 100, scale, scale);
    ASSERT_EQ(needle->drawBounds, IBounds(25 * scale, 5 * scale, 45 * scale, 45 * scale));
    ASSERT_EQ(needle->image.width, 20 * scale) << "the image resampled for the scale";
    const double pivotX = 35 * scale, pivotY = 45 * scale, length = 38 * scale;
    auto tipAt = [&](double degrees) {
      const double r = degrees * std::numbers::pi / 180.0;
      return DrawnAt(static_cast<int>(std::floor(pivotX + length * std::sin(r))),
                     static_cast<int>(std::floor(pivotY - length * std::cos(r))));
    };
    for (const auto& a : angles) {
      needle->ReceiveValue(a.value);
      PaintAll();
      EXPECT_TRUE(IsTip(tipAt(a.degrees))) << scale << "00 %, value " << a.value;
      if (a.degrees != 0.0) {
        EXPECT_FALSE(IsTip(tipAt(-a.degrees))) << scale << "00 %, value " << a.value;
      }
      EXPECT_EQ(needle->pivotOffset, 20 * scale);
    }
  }
}

TEST_F(CavrelControlTest, NeedleDrawsAsTheWholeImageTurnedWould) {
  // The control turns only the part of the image that holds pixels; what lands must be what the
  // whole image gives, at a scale that leaves the cut edges odd as well.
  editor->imageScaleX = editor->imageScaleY = 4.0;
  auto* needle = Add(new IRotateBitmapControl(plug, 25, 5, Image(kNeedleImage)));
  for (const int scale : {1, 3}) {
    editor->guiScaleX = editor->guiScaleY = scale;
    editor->ApplyScale(100, 100, scale, scale);
    for (const double value : {0.1, 0.5, 0.8}) {
      needle->ReceiveValue(value);
      PaintAll();
      std::vector<uint32_t> drawn;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) drawn.push_back(DrawnAt(x, y));
      needle->SetHidden(true);
      PaintAll();
      const IBounds& b = needle->drawBounds;
      const int half = (b.bottom - b.top) / 2;
      editor->PaintRotatedImage(needle->image, b.left + (b.right - b.left) / 2, b.top + half,
                                value * std::numbers::pi / 2 - std::numbers::pi / 4, half);
      needle->SetHidden(false);
      int largest = 0;  // channel difference
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          for (int shift = 0; shift < 32; shift += 8) {
            const int a = (drawn[static_cast<size_t>(y * kWidth + x)] >> shift) & 255, b = (DrawnAt(x, y) >> shift) & 255;
            largest = std::max(largest, std::abs(a - b));
          }
      // The rasteriser's fixed-point rounding differs by a step or two for a source placed elsewhere;
      // a needle moved by a fraction of a pixel would differ by far more at its edges.
      EXPECT_LE(largest, 4) << scale << "00 %, value " << value;
    }
  }
}

}  // namespace
