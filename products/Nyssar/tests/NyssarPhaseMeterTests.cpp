// The phase meter in the editor: the correlation of two sines a phase apart, as the meter shows
// it and as the bar and text read it; points at the pixels the goniometer puts them; the fade at
// the update speed and none at 0; a double click's clearing; the mouse on zoom and speed.
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/controls/ITextControl.h"
#include "products/Nyssar/tests/NyssarEditorTesting.h"

namespace {

using namespace nyssar;
using product_signals::Set;

class NyssarPhaseMeter : public NyssarEditorTest {
 public:
  void SetUp() override {
    NyssarEditorTest::SetUp();
    if (HasFatalFailure()) return;
    // Every stage off: the meter sees the input.
    Set(*plugin, kPan_offon, 0);
  }
  // Seconds of two sines (997 Hz) a phase apart through the plug-in, the editor ticking as it
  // does at 30 frames a second.
  void Play(double seconds, double phaseDegrees, double level = 0.5) {
    std::vector<double> l(480), r(480), o0(480), o1(480);
    double* in[] = {l.data(), r.data()};
    double* out[] = {o0.data(), o1.data()};
    const double phi = phaseDegrees * std::numbers::pi / 180;
    for (int block = 0; block < int(seconds * 100); ++block, frame += 480) {
      for (int i = 0; i < 480; ++i) {
        const double w = 2 * std::numbers::pi * 997 * double(frame + i) / 48000;
        l[size_t(i)] = level * std::sin(w);
        r[size_t(i)] = level * std::sin(w + phi);
      }
      plugin->ProcessDoubleBlock(in, 2, out, 2, 480);
      if (block % 3 == 2) Ticks(2);
    }
  }
  long frame = 0;
};

// Settled, the shown correlation is cos phi within 0.02, the bar at its place on -1..1 and the
// text rounded to a tenth; silence glides back to 0.
TEST_F(NyssarPhaseMeter, TheCorrelationOfTwoSinesIsTheCosineOfTheirPhase) {
  for (double phi : {0.0, 45.0, 90.0, 135.0, 180.0}) {
    Play(2.5, phi);
    const double expected = std::cos(phi * std::numbers::pi / 180);
    EXPECT_NEAR(Meter().displayedCorrelation, expected, 0.02) << phi;
    EXPECT_NEAR(Control(kCtlCorrelationBar)->value, (Meter().displayedCorrelation + 1) / 2, 1e-3) << phi;
    char text[16];
    Nyssar::CorrelationText(expected, text);
    EXPECT_EQ(static_cast<ITextControl*>(Control(kCtlCorrelationText))->text.Get(), std::string(text)) << phi;
  }
  Play(3, 0, 0);
  EXPECT_NEAR(Meter().displayedCorrelation, 0, 0.02);
}

// What piles up while the editor is closed is analysed oldest first when it opens: the
// correlation ends on the newest signal.
TEST_F(NyssarPhaseMeter, AfterTheEditorWasClosedTheCorrelationEndsOnTheNewestSignal) {
  Close();
  Play(4, 0);
  Play(1, 180);
  Open();
  PaintAll();
  EXPECT_LT(Meter().displayedCorrelation, -0.95);
}

// Display 202 x 74 at (27, 91): radius 74, base line in the picture's row 74, 0.7 x 74 pixels for
// full scale on one channel. Mono goes up the middle, one channel alone up its diagonal,
// anti-phase along the base line (left of the middle when the right channel is negative).
TEST_F(NyssarPhaseMeter, PointsLandWhereTheGoniometerPutsThem) {
  const IPhaseMeter::Geometry& g = Meter().Shape();
  EXPECT_EQ(g.display, IBounds(27, 91, 229, 165));
  EXPECT_EQ(g.radius, 74);
  EXPECT_EQ(g.centreX, 128);
  EXPECT_EQ(g.baseY, 165);
  const double ps = 0.7 * 74, r = std::numbers::sqrt2 / 2;
  const struct {
    double left, right, x, y;
  } rows[] = {
      {0.5, 0.5, 101, 74 - 0.5 * std::numbers::sqrt2 * ps},          // M
      {0.5, 1e-9, 101 - 0.5 * r * ps, 74 - 0.5 * r * ps},            // L
      {0.0, 0.5, 101 + 0.5 * r * ps, 74 - 0.5 * r * ps},             // R
      {0.5, -0.5, 101 - 0.5 * std::numbers::sqrt2 * ps, 74},         // S, right negative
      {-0.5, 0.5, 101 + 0.5 * std::numbers::sqrt2 * ps, 74},         // S, left negative
      {1.0, 1.0, 101, 74 - 0.7 * 1.41421356 * 74},                   // full scale on both
  };
  for (const auto& row : rows) {
    Meter().picture->Clear(0);
    Meter().updateSpeed = 0;
    PaintPoints({{row.left, row.right}});
    SCOPED_TRACE(testing::Message() << row.left << ", " << row.right);
    EXPECT_NE(PictureAt(row.x, row.y), 0u);
    int lit = 0;
    for (int y = 0; y < Meter().picture->Height(); ++y)
      for (int x = 0; x < Meter().picture->Width(); ++x) lit += Meter().picture->Pixel(x, y) != 0;
    EXPECT_EQ(lit, 1);
  }
  // Below the base line nothing is drawn; the largest points stop at 1.42 x full scale.
  Meter().picture->Clear(0);
  Meter().zoom = 5;
  std::mt19937 random(3);
  std::uniform_real_distribution<double> big(-4.0, 4.0);
  std::vector<std::pair<double, double>> frames;
  for (int i = 0; i < 3000; ++i) frames.push_back({big(random), big(random)});
  frames.push_back({-1.0, -1.0});
  PaintPoints(frames);
  double farthest = 0;
  int lit = 0;
  for (int y = 0; y < Meter().picture->Height(); ++y)
    for (int x = 0; x < Meter().picture->Width(); ++x)
      if (Meter().picture->Pixel(x, y) != 0) {
        ++lit;
        farthest = std::max(farthest, std::hypot(x - 101.0, y - 74.0));
      }
  EXPECT_GT(lit, 100);
  EXPECT_LE(farthest, 1.42 * ps + 0.75);
  EXPECT_GE(farthest, 1.42 * ps - 1.5);
}

// At 0 % the points stay as drawn; at 100 % each paint takes a twentieth of them; a double click
// clears the picture at the next paint, the points of that paint included.
TEST_F(NyssarPhaseMeter, PointsFadeAtTheUpdateSpeedAndADoubleClickClears) {
  Meter().updateSpeed = 0;
  PaintPoints({{0.5, 0.5}});
  const uint32_t drawn = PictureAt(101, 74 - 0.5 * std::numbers::sqrt2 * 0.7 * 74);
  ASSERT_NE(drawn, 0u);
  for (int paint = 0; paint < 30; ++paint) PaintPoints({{0.1, -0.9}});
  EXPECT_EQ(PictureAt(101, 74 - 0.5 * std::numbers::sqrt2 * 0.7 * 74), drawn);
  Meter().updateSpeed = 100;
  for (int paint = 0; paint < 30; ++paint) PaintPoints({{0.1, -0.9}});
  const uint32_t faded = PictureAt(101, 74 - 0.5 * std::numbers::sqrt2 * 0.7 * 74);
  EXPECT_LT((faded >> 8) & 255, ((drawn >> 8) & 255) / 4);

  platform::InjectDoubleClick(*window, 128, 120);
  Release(128, 120);
  PaintPoints({{0.5, 0.5}, {0.2, 0.3}});
  for (int y = 0; y < Meter().picture->Height(); ++y)
    for (int x = 0; x < Meter().picture->Width(); ++x) ASSERT_EQ(Meter().picture->Pixel(x, y), 0u) << x << " " << y;
}

// Dragging up raises the zoom, right the update speed, by the distance over the meter's size;
// the wheel steps the zoom, with Shift the speed.
TEST_F(NyssarPhaseMeter, TheMouseSetsZoomAndUpdateSpeed) {
  Drag(100, 150, 56, -48);  // a quarter of the width, half the height
  EXPECT_NEAR(Value(kZoomLevel), 3.0, 1e-9);
  EXPECT_NEAR(Value(kUpdateSpeed_pct), 75, 1e-9);
  Wheel(100, 150, 5);
  EXPECT_NEAR(Value(kZoomLevel), 3.2, 1e-9);
  Hold(platform::kKeyShift, true);
  Wheel(100, 150, 5);
  Hold(platform::kKeyShift, false);
  EXPECT_NEAR(Value(kUpdateSpeed_pct), 80, 1e-9);
  Ticks(2);
  EXPECT_NEAR(Meter().zoom, 3.2, 1e-9);
  EXPECT_NEAR(Meter().updateSpeed, 80, 1e-9);
  // A click without moving changes nothing, so the host hears nothing.
  plugin->ClearCalls();
  Click(100, 150);
  EXPECT_TRUE(plugin->SentValues(kZoomLevel).empty());
}

}  // namespace
