// The vector drawing model: elements drawn into the editor's bitmap and read at known pixels,
// layers and shapes choosing the element of a state, the table, and the drawing calls of
// IGraphics that the vector-drawn controls use.
#include <cairo.h>

#include <utility>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "framework/graphics/vector/VectorShapeTable.h"

namespace {

// Pixels read back are words of alpha, red, green and blue from the top byte down. The colours
// given to the elements name the same values, part by part.
constexpr uint32_t kBlack = 0xff000000, kRed = 0xffff0000, kBlue = 0xff0000ff, kWhite = 0xffffffff;
const IArgbColour kRedColour(255, 255, 0, 0), kBlueColour(255, 0, 0, 255), kWhiteColour(255, 255, 255, 255);

// Starts each test with the draw area open to the whole editor and a black bitmap, so a pixel that
// is not black was drawn by the test itself. Elements are drawn directly or through a layer and
// shape, without any control in between.
class VectorDrawTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    editor->drawArea = IBounds(0, 0, kWidth, kHeight);
    editor->DrawBitmap()->Clear(kBlack);
  }
  static VectorShapeStyle* Rectangle(VectorShapeList* layer, const IArgbColour& fill) {
    VectorShapeStyle* e = layer->At(layer->AddDefaultShape());
    // A default shape is turned into a plain rectangle, so that its corners are filled and the
    // edges can be checked to the pixel.
    e->kind = VectorShapeStyle::kRectangle;
    e->fillColour = fill;
    return e;
  }
  // True when no pixel of the rows from top to bottom (exclusive) differs from black.
  bool RowsUntouched(int top, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (DrawnAt(x, y) != kBlack) return false;
    return true;
  }
};

// Right and bottom are exclusive: a target of 10 to 30 fills columns 10 to 29, and rows 10 to 24
// for 10 to 25.
TEST_F(VectorDrawTest, FilledRectanglesCoverExactlyTheirTarget) {
  VectorShapeList layer;
  Rectangle(&layer, kRedColour)->Draw(editor, IBounds(10, 10, 30, 25));
  EXPECT_EQ(DrawnAt(10, 10), kRed);
  EXPECT_EQ(DrawnAt(29, 24), kRed);
  EXPECT_EQ(DrawnAt(30, 24), kBlack);
  EXPECT_EQ(DrawnAt(29, 25), kBlack);
  EXPECT_EQ(DrawnAt(9, 10), kBlack);

  // Half-transparent fills land over what is there.
  VectorShapeStyle* glass = Rectangle(&layer, IArgbColour(128, 255, 255, 255));
  glass->Draw(editor, IBounds(20, 10, 40, 25));
  // White at alpha 128 over black gives 128, or 0x80. At column 25 it lies over red, whose channel
  // stays full: 128 + 127 = 255.
  EXPECT_EQ(DrawnAt(35, 15) & 0xff, 0x80u);
  EXPECT_EQ(DrawnAt(25, 15) >> 16 & 0xff, 0xffu);
}

TEST_F(VectorDrawTest, RoundedCornersOutlinesAndScaledMargins) {
  VectorShapeList layer;
  // The flags decide, not the numbers: with the outline off, the width of 3 is stored as 0. The
  // same holds for the shadow offsets of the framed shape below.
  VectorShapeStyle* round = layer.At(layer.AddShape(kRedColour, 6, false, kWhiteColour, 3, false, kBlueColour, 0, 0));
  EXPECT_EQ(round->lineWidth, 0) << "no outline, no line width";
  round->Draw(editor, IBounds(40, 10, 70, 40));
  EXPECT_EQ(DrawnAt(40, 10), kBlack) << "the corner is cut";
  // The middles of the edges are full red, so only the corner is cut and the shape still reaches
  // its target's bounds.
  EXPECT_EQ(DrawnAt(55, 10), kRed);
  EXPECT_EQ(DrawnAt(40, 25), kRed);
  EXPECT_EQ(DrawnAt(55, 25), kRed);

  VectorShapeStyle* framed = layer.At(layer.AddShape(kRedColour, 0, true, kWhiteColour, 2, false, kBlueColour, 3, 3));
  EXPECT_EQ(framed->shadowX, 0) << "no shadow, no offsets";
  framed->Draw(editor, IBounds(80, 10, 100, 30));
  // A stroke of 2 on the edge: one pixel outside and one inside.
  EXPECT_EQ(DrawnAt(79, 20), kWhite);
  EXPECT_EQ(DrawnAt(80, 20), kWhite);
  EXPECT_EQ(DrawnAt(81, 20), kRed);
  EXPECT_EQ(DrawnAt(78, 20), kBlack);
  EXPECT_EQ(DrawnAt(90, 9), kWhite);

  // A zero width with an outline still strokes one pixel wide.
  VectorShapeStyle* thin = layer.At(layer.AddShape(kRedColour, 0, true, kWhiteColour, 0, false, kBlueColour, 0, 0));
  // One pixel centred on column 110 covers half of that column, so it is a blend and is compared
  // only with pure red. Column 111 is untouched by the stroke.
  thin->Draw(editor, IBounds(110, 10, 130, 30));
  EXPECT_NE(DrawnAt(110, 20), kRed);
  EXPECT_EQ(DrawnAt(111, 20), kRed);

  VectorShapeStyle* scaled = layer.At(layer.AddShape(kRedColour, 4, true, kWhiteColour, 3, false, kBlueColour, 0, 0));
  scaled->SetScale(1.5, 1.5);
  // Half of the scaled width 3 x 1.5 is 2.25, and a margin of 3 whole pixels has room for it. It
  // is added on all four sides: 10 - 3 = 7 and 20 + 3 = 23.
  EXPECT_EQ(scaled->Margin(), 3);
  EXPECT_EQ(scaled->SurfaceBox(IBounds(10, 10, 20, 20)), IBounds(7, 7, 23, 23));
}

TEST_F(VectorDrawTest, TheShadowUsesBothOfItsOffsets) {
  VectorShapeList layer;
  // The offsets differ, so using one of them for both directions would fail the pixel checks.
  VectorShapeStyle* e = layer.At(layer.AddShape(kRedColour, 0, false, kWhiteColour, 0, true, kBlueColour, 2, 4));
  e->kind = VectorShapeStyle::kRectangle;
  // Room is added on the right and below only: 140 + 6 x 2 = 152 and 30 + 6 x 4 = 54.
  EXPECT_EQ(e->SurfaceBox(IBounds(120, 10, 140, 30)), IBounds(120, 10, 152, 54)) << "room of six offsets";
  e->Draw(editor, IBounds(120, 10, 140, 30));
  EXPECT_EQ(DrawnAt(130, 20), kRed) << "the body lies on the shadow";
  // The shadow is the body moved by (2, 4), so it covers columns 122 to 141 and rows 14 to 33. The
  // pairs of pixels here and below sit on either side of each of its edges.
  EXPECT_EQ(DrawnAt(141, 13), kBlack);
  EXPECT_EQ(DrawnAt(141, 14), kBlue) << "down by the y offset";
  EXPECT_EQ(DrawnAt(121, 31), kBlack);
  EXPECT_EQ(DrawnAt(122, 31), kBlue) << "right by the x offset";
  EXPECT_EQ(DrawnAt(141, 33), kBlue);
  EXPECT_EQ(DrawnAt(142, 33), kBlack);
  EXPECT_EQ(DrawnAt(141, 34), kBlack);
}

TEST_F(VectorDrawTest, TextsSitInTheirBoxAndFollowTheScale) {
  VectorShapeList layer;
  VectorShapeStyle* text = layer.At(layer.AddTextShape(HeapString("HHHH"), kWhiteColour, 12, 1, 0));
  EXPECT_EQ(text->kind, VectorShapeStyle::kText);
  EXPECT_EQ(text->textStyle.style, 1);
  EXPECT_EQ(text->textStyle.align, 0);
  EXPECT_EQ(text->textStyle.quality, 3);
  EXPECT_EQ(text->placement, VectorShapeStyle::kCentre);
  EXPECT_EQ(text->fillColour, kWhiteColour);
  const IBounds target(10, 100, 110, 121);
  // The target is 21 high and the text 12, so centring starts it (21 - 12) / 2 = 4 rows down. Top
  // and bottom placement put the same 12 rows at either end.
  EXPECT_EQ(text->TextBox(target), IBounds(10, 104, 110, 116));
  text->Draw(editor, target);
  EXPECT_TRUE(RowsUntouched(0, 104)) << "nothing above the box";
  EXPECT_FALSE(RowsUntouched(104, 116)) << "the text lands in it";

  text->placement = VectorShapeStyle::kTop;
  EXPECT_EQ(text->TextBox(target), IBounds(10, 100, 110, 112));
  text->placement = VectorShapeStyle::kBottom;
  EXPECT_EQ(text->TextBox(target), IBounds(10, 109, 110, 121));
  // A placement that is none of the known ones gives the text the whole target.
  text->placement = 7;
  EXPECT_EQ(text->TextBox(target), target);

  VectorShapeStyle* small = layer.At(layer.AddTextShape(HeapString("x"), kWhiteColour, 11, 0, 5));
  EXPECT_EQ(small->textStyle.align, 1) << "an unknown alignment keeps centre";
  // Not a real font, just an address that is not null, to show that SetScale() drops the font held
  // for the old size. Keeping it would draw the text at 11 instead of 22.
  small->textStyle.font = reinterpret_cast<platform::RasterCachedFont*>(&layer);
  small->SetScale(2.0, 2.0);
  EXPECT_EQ(small->textStyle.size, 22);
  EXPECT_EQ(small->textStyle.font, nullptr);
}

TEST_F(VectorDrawTest, LayersShowTheElementOfTheState) {
  auto* layer = new VectorShapeList;
  const IArgbColour colours[] = {{255, 10, 0, 0}, {255, 20, 0, 0}, {255, 30, 0, 0}};
  for (const IArgbColour& c : colours) Rectangle(layer, c);
  VectorShape shape;
  ASSERT_TRUE(shape.AddLayer(layer));
  EXPECT_EQ(shape.stateCount, 3);
  // States past the end show the last element and negative ones the first, so a layer with fewer
  // elements than another still draws something.
  struct Case {
    int state;
    uint32_t red;
  } cases[] = {{0, 10}, {1, 20}, {2, 30}, {7, 30}, {-1, 10}};
  for (const Case& c : cases) {
    EXPECT_TRUE(shape.Paint(editor, IBounds(10, 10, 20, 20), c.state));
    EXPECT_EQ(DrawnAt(15, 15) >> 16 & 0xff, c.red) << "state " << c.state;
  }
  // The value times (states - 1) is rounded: 0.74 x 2 = 1.48 gives 1, and 0.76 x 2 = 1.52 gives 2.
  // A value above 1 is held at the last state.
  EXPECT_EQ(shape.StateForValue(0.74), 1);
  EXPECT_EQ(shape.StateForValue(0.76), 2);
  EXPECT_EQ(shape.StateForValue(3.0), 2);
  // As the controls see it: a value shows its nearest state; the label is the reference element.
  VectorArt& art = shape;
  EXPECT_EQ(art.StateCount(), 3);
  EXPECT_TRUE(art.DrawAnimated(editor, IBounds(10, 10, 20, 20), 0.76, nullptr));
  EXPECT_EQ(DrawnAt(15, 15) >> 16 & 0xff, 30u);
  // Text and style go to the reference element, the first element of the last layer. Here that is
  // the one layer's rectangle.
  art.SetText("Gain");
  EXPECT_STREQ(layer->At(0)->text.Get(), "Gain");
  EXPECT_EQ(art.TextStyle(), &layer->At(0)->textStyle);

  // An invisible element draws nothing but counts as drawn.
  layer->At(1)->visible = false;
  // The square still shows the red of the last paint, which would hide whether the invisible
  // element drew anything.
  editor->DrawBitmap()->Clear(kBlack);
  EXPECT_TRUE(shape.Paint(editor, IBounds(10, 10, 20, 20), 1));
  EXPECT_EQ(DrawnAt(15, 15), kBlack);

  // The last layer not skipped decides: an empty one gives false after an earlier one drew.
  auto* empty = new VectorShapeList;
  ASSERT_TRUE(shape.AddLayer(empty));
  EXPECT_FALSE(shape.Paint(editor, IBounds(10, 10, 20, 20), 0));
  // A layer switched off is passed over, so the result is that of the coloured layer before it.
  // ReferenceElement() does not pass over it and still looks in the empty last layer.
  empty->drawn = false;
  EXPECT_TRUE(shape.Paint(editor, IBounds(10, 10, 20, 20), 0));
  EXPECT_EQ(shape.ReferenceElement(), nullptr) << "the last layer has no element";
  // With no layer there is no result to pass on, so painting reports false.
  VectorShape none;
  EXPECT_FALSE(none.Paint(editor, IBounds(10, 10, 20, 20), 0));
}

TEST_F(VectorDrawTest, ColourSettersAndTheTable) {
  VectorShapeTable table;
  ASSERT_TRUE(table.Preallocate());
  // The table has a fixed size once filled. Valid indexes run from 0 to 109, and the ones just
  // outside give null.
  EXPECT_EQ(table.Count(), 110);
  EXPECT_EQ(table.GetItem(110), nullptr);
  EXPECT_EQ(table.GetItem(-1), nullptr);
  VectorShape* shape = table.GetItem(4);
  EXPECT_TRUE(shape->enabled && shape->scalable);
  EXPECT_EQ(shape->stateCount, 0);

  shape->SetSecondStateTextColour(kRedColour);  // no layer: nothing happens
  auto* face = new VectorShapeList;
  face->AddShape(kBlueColour, 2, false, kBlueColour, 0, false, kBlueColour, 0, 0);
  face->AddTextShape(HeapString("b"), kWhiteColour, 10, 0, 1);
  auto* label = new VectorShapeList;
  label->AddTextShape(HeapString("a"), kWhiteColour, 10, 0, 1);
  shape->AddLayer(face);
  shape->AddLayer(label);
  // Text and fill colour go to the first element of the last layer, the label. The colour of the
  // second state goes to the second element of the first layer, here face->At(1).
  shape->SetTextColour(kRedColour);
  shape->SetFillColour(kBlueColour);
  shape->SetSecondStateTextColour(kBlueColour);
  EXPECT_EQ(label->At(0)->textStyle.colour, kRedColour);
  EXPECT_EQ(label->At(0)->fillColour, kBlueColour);
  EXPECT_EQ(face->At(1)->textStyle.colour, kBlueColour);
  EXPECT_EQ(shape->ReferenceElement(), label->At(0));

  table.ScaleAllItems(2.0, 1.5);
  // Text size follows the 1.5 and not the 2.0: 10 x 1.5 = 15.
  EXPECT_EQ(label->At(0)->textStyle.size, 15);
  shape->scalable = false;
  table.ScaleAllItems(1.0, 1.0);
  EXPECT_EQ(label->At(0)->textStyle.size, 15) << "a shape that does not scale keeps its size";
  // Comes last, since the shape used above was taken from this table.
  table.FreeAllItems();
  EXPECT_EQ(table.Count(), 0);
}

TEST_F(VectorDrawTest, CairoSurfacesAreClippedToTheDrawingArea) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 0, 0, 1, 1);
  cairo_paint(cr);
  // The context was needed for painting only. The surface has a reference of its own, stays the
  // test's property through both blits and is destroyed at the end.
  cairo_destroy(cr);
  // The area ends at 15 in the middle of the target, so columns and rows 10 to 14 are drawn and
  // the rest is cut off.
  editor->drawArea = IBounds(0, 0, 15, 15);
  EXPECT_TRUE(editor->BlitCairoSurface(surface, IBounds(10, 10, 20, 20)));
  EXPECT_EQ(DrawnAt(10, 10), kBlue);
  EXPECT_EQ(DrawnAt(14, 14), kBlue);
  EXPECT_EQ(DrawnAt(15, 14), kBlack);
  EXPECT_EQ(DrawnAt(14, 15), kBlack);
  // Area and target do not meet at all. That still counts as success, so a control outside the
  // area being redrawn reports no error.
  editor->drawArea = IBounds(50, 50, 60, 60);
  EXPECT_TRUE(editor->BlitCairoSurface(surface, IBounds(10, 10, 20, 20))) << "an empty clip is no failure";
  cairo_surface_destroy(surface);
}

TEST_F(VectorDrawTest, FramesLinesAndRoundedOutlines) {
  // The frame is one pixel wide and lies inside its bounds, on rows and columns 10 and 19. Its
  // middle stays as it was.
  EXPECT_TRUE(editor->PaintBoundsFrame(kWhiteColour, IBounds(10, 10, 20, 20)));
  for (int x = 10; x < 20; ++x) {
    EXPECT_EQ(DrawnAt(x, 10), kWhite);
    EXPECT_EQ(DrawnAt(x, 19), kWhite);
  }
  for (int y = 11; y < 19; ++y) {
    EXPECT_EQ(DrawnAt(10, y), kWhite);
    EXPECT_EQ(DrawnAt(19, y), kWhite);
    EXPECT_EQ(DrawnAt(15, y), kBlack);
  }
  EXPECT_EQ(DrawnAt(20, 10), kBlack);
  // In bounds of one pixel the top and bottom rows leave no height for the sides, and the empty
  // fill makes the call return false.
  EXPECT_FALSE(editor->PaintBoundsFrame(kWhiteColour, IBounds(10, 10, 11, 11))) << "no side edges to fill";

  EXPECT_TRUE(editor->PaintLineF(kRedColour, 30.0f, 10.0f, 40.0f, 10.0f));
  EXPECT_EQ(DrawnAt(35, 10), kRed);
  EXPECT_EQ(DrawnAt(35, 11), kBlack);
  EXPECT_TRUE(editor->PaintLineF(kRedColour, 1000.0f, 10.0f, 2000.0f, 10.0f)) << "outside is still true";

  EXPECT_TRUE(editor->PaintRoundedBounds(kWhiteColour, IBounds(50, 10, 70, 30), nullptr, 4));
  EXPECT_EQ(DrawnAt(60, 10), kWhite);
  EXPECT_EQ(DrawnAt(69, 20), kWhite);
  // The radius of 4 leaves the corner pixel black, and the middle is black too because only the
  // outline is drawn.
  EXPECT_EQ(DrawnAt(50, 10), kBlack);
  EXPECT_EQ(DrawnAt(60, 20), kBlack);
}

TEST_F(VectorDrawTest, ValuesEnteredOnEveryBoundControl) {
  // The smallest control that can be created: it takes over the base constructors and draws
  // nothing, so the test sees just the values it is given.
  struct Recorder : IControl {
    using IControl::IControl;
    bool Paint(IGraphics*) override { return true; }
  };
  auto* a = Add(new Recorder(plug, IBounds(0, 0, 5, 5), kCtlAmount));
  auto* b = Add(new Recorder(plug, IBounds(5, 0, 10, 5), kCtlAmount));
  auto* other = Add(new Recorder(plug, IBounds(10, 0, 15, 5), kCtlGain));
  // Remembered because this control starts at whatever its own parameter gives it. The entry for
  // the other parameter must leave that value alone.
  const double gain = other->value;
  // One call has to reach both controls bound to the parameter as well as the parameter itself, so
  // that none of the three is left showing an older value.
  editor->EnterValueOnBoundControls(kCtlAmount, 0.25);
  EXPECT_EQ(a->value, 0.25);
  EXPECT_EQ(b->value, 0.25);
  EXPECT_EQ(other->value, gain);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kCtlAmount)->GetNormalized(), 0.25);
}

}  // namespace
