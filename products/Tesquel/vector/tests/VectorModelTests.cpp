// The vector graphics model: factories, state counts, scaling and the switches.
#include <gtest/gtest.h>

#include <string>

#include "products/Tesquel/vector/VectorGraphicTable.h"

namespace {

// The graphic takes its state count from a layer while AddLayer runs. Three elements put into a
// layer afterwards leave the count at 0, two present beforehand make it 2, and a later empty layer
// does not lower it. A layer therefore has to be filled before it is added.
TEST(VectorModel, StateCountsCountWhatALayerHoldsWhenAdded) {
  VectorGraphic graphic;
  auto* filledLater = new VectorLayer();
  ASSERT_TRUE(graphic.AddLayer(filledLater));
  filledLater->AddRoundRect(0, 0);
  filledLater->AddRoundRect(0, 0);
  filledLater->AddRoundRect(0, 0);
  EXPECT_EQ(graphic.StateCount(), 0) << "filled after it was added";
  auto* two = new VectorLayer();
  two->AddRoundRect(0, 0);
  two->AddRoundRect(0, 0);
  ASSERT_TRUE(graphic.AddLayer(two));
  EXPECT_EQ(graphic.StateCount(), 2);
  ASSERT_TRUE(graphic.AddLayer(new VectorLayer()));
  EXPECT_EQ(graphic.StateCount(), 2) << "an empty layer";
  EXPECT_FALSE(graphic.AddLayer(nullptr));
}

TEST(VectorModel, LabelsInTheirTwoRenderings) {
  // Mode 0 makes path text that keeps the size 10 and turns type 1 into the bold flag and type 2
  // into the slant. Mode 1 makes font text, where 10 becomes 13 and the type goes to textStyle
  // instead; type 5 falls back to 0.
  const struct {
    int mode, size, type;
    int kind, fontSize, bold, slant, textStyle;
  } cases[] = {
      {0, 10, 0, kTextPath, 10, 0, 0, 0}, {0, 10, 1, kTextPath, 10, 1, 0, 0}, {0, 10, 2, kTextPath, 10, 0, 1, 0},
      {1, 10, 0, kText, 13, 0, 0, 0},     {1, 10, 1, kText, 13, 0, 0, 1},     {1, 10, 2, kText, 13, 0, 0, 2},
      {1, 10, 5, kText, 13, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.type));
    VectorLayer layer;
    VectorElement* e = layer.AddLabel(c.mode, HeapString("Gain"), nullptr, c.size, c.type, 2, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->fontSize, c.fontSize);
    EXPECT_EQ(e->bold, c.bold);
    EXPECT_EQ(e->slant, c.slant);
    EXPECT_EQ(e->textStyle, c.textStyle);
    EXPECT_STREQ(e->text.Get(), "Gain");
    EXPECT_STREQ(e->fontFace, "Verdana");
    EXPECT_EQ(e->hAlign, 2);
    EXPECT_EQ(e->vAlign, 0);
    if (c.kind == kText) {  // the editor-font style: size, style, alignment and the top placement
      EXPECT_STREQ(e->fontStyle.face, "Verdana");
      EXPECT_EQ(e->fontStyle.size, c.fontSize);
      EXPECT_EQ(e->fontStyle.style, c.textStyle);
      EXPECT_EQ(e->fontStyle.align, 2);
      EXPECT_EQ(e->fontStyle.vertical, 1);
      EXPECT_EQ(e->fontStyle.colour, IArgbColour());
    }
  }
  VectorLayer layer;
  // A mode other than the two above, here 2, returns null and must leave no half-made element in
  // the layer.
  EXPECT_EQ(layer.AddLabel(2, HeapString("x"), "Droid Sans", 10, 0, 1, 1), nullptr);
  EXPECT_EQ(layer.Count(), 0);
  // A longer face is cut to the style's 31 characters.
  VectorElement* e = layer.AddFontText(HeapString(), "A face name well over thirty-two characters", 9, 0, 1, 1);
  EXPECT_EQ(std::string(e->fontStyle.face), std::string("A face name well over thirty-two characters").substr(0, 31));
  // The style numbers vertical placement differently from the element: 1 is stored as 3 here, and
  // 0 became 1 for the labels above.
  EXPECT_EQ(e->fontStyle.vertical, 3);
}

TEST(VectorModel, ScalingFontsAndSwitches) {
  VectorGraphicTable table;
  ASSERT_TRUE(table.Preallocate(3));
  EXPECT_EQ(table.Count(), 3);
  // Three graphics give the valid indexes 0 to 2, and an index just past either end returns null.
  EXPECT_EQ(table.GetItem(3), nullptr);
  EXPECT_EQ(table.GetItem(-1), nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* layer = new VectorLayer();
    layer->AddFontText(HeapString("x"), nullptr, 11, 0, 1, 1);
    // The fixedSize flag does not keep SetScale from storing its factors, as the check of this
    // element's scaleY shows.
    layer->AddRoundRect(0, 0)->fixedSize = true;
    table.GetItem(i)->AddLayer(layer);
  }
  // This has to precede SetScale, which skips the graphic when it is called.
  table.GetItem(1)->scalable = false;
  table.SetScale(2.0, 1.5);
  const VectorElement* text = table.GetItem(0)->Layer(0)->At(0);
  // The font follows the second, vertical factor; the first would have given 22.
  EXPECT_EQ(text->fontStyle.size, 16);  // 11 x 1.5, truncated
  EXPECT_EQ(text->scaleX, 2.0);
  EXPECT_EQ(table.GetItem(0)->Layer(0)->At(1)->scaleY, 1.5);
  EXPECT_EQ(table.GetItem(1)->Layer(0)->At(0)->scaleX, 1.0) << "not scalable";
  EXPECT_EQ(table.GetItem(1)->Layer(0)->At(0)->fontStyle.size, 11);

  // Unlike the scale, both switches also reach the graphic that is not scalable.
  table.SetEffectsEnabled(false);
  table.SetShadowBlurEnabled(false);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) {
      EXPECT_FALSE(table.GetItem(i)->Layer(0)->At(k)->effectsEnabled);
      EXPECT_FALSE(table.GetItem(i)->Layer(0)->At(k)->shadowBlurEnabled);
    }

  // The label is element 0 of the last layer.
  VectorGraphic* g = table.GetItem(2);
  g->SetText("-23.0");
  EXPECT_STREQ(g->Layer(0)->At(0)->text.Get(), "-23.0");
  // TextStyle returns the element's own style and not a copy, so the pointer is good only while
  // that element exists.
  EXPECT_EQ(g->TextStyle(), &g->Layer(0)->At(0)->fontStyle);
  VectorGraphic none;
  none.SetText("ignored");
  EXPECT_EQ(none.TextStyle(), nullptr);
}

TEST(VectorModel, ColoursAndPathData) {
  VectorElement e;
  EXPECT_EQ(e.colour, IArgbColour(255, 255, 255, 255));
  // The text supplies red, green and blue and the number after it the alpha, which IArgbColour
  // takes first.
  e.SetColours("#3c3c3a", 128, true, nullptr, 7);
  EXPECT_EQ(e.colour, IArgbColour(128, 0x3c, 0x3c, 0x3a));
  EXPECT_TRUE(e.colourAnimated);
  EXPECT_EQ(e.colourTo, IArgbColour()) << "no text is opaque black";
  // Each segment carries its index in x1, so reading 299 from the last one shows that it arrived
  // intact and in its place after the list had grown.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(e.AddSegment({double(i), 0, 0, 0, 0, 0, VectorPathSegment::kLineTo}));
  EXPECT_EQ(e.SegmentCount(), 300);
  EXPECT_EQ(static_cast<const VectorPathSegment*>(e.segments.Data())[299].x1, 299.0);
}

}  // namespace
