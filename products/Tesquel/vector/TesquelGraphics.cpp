/*
 * Fills a table of vector graphics by index. BuildGraphics reserves the slots, then opens a
 * Builder for one index at a time, asks it for layers and sets up the elements in them; the
 * Builder hands each layer to the graphic once it is filled. Layers are drawn over one another in
 * the order they were added, while several elements in one layer are alternatives, of which the
 * control's state picks one. The small helpers hold looks that recur, and texts left empty here
 * are set by the controls at run time.
 */
#include "products/Tesquel/vector/TesquelGraphics.h"

#include <initializer_list>
#include <new>

namespace tesquel {
namespace {

enum LabelStyle { kPlain, kBold, kBoldItalic };
// The values are passed on as plain integers for the horizontal alignment, so they must not be
// renumbered.
enum Align { kLeft = 0, kCentre = 1, kRight = 2 };
constexpr const char* kDefaultFace = nullptr;  // the factories' "Verdana"
constexpr const char* kCairoDefaultFace = "";
constexpr const char* kDroidSans = "Droid Sans";
constexpr const char* kSegmentFace = "Repetition Scrolling";

IArgbColour Hex(const char* text, int alpha = 255) { return ColourFromHexTextAlpha(text, alpha); }

// Sets both axes alike. A later call replaces an earlier one: the preset name's box leaves Box at
// 90 % and ends at 95 %.
void ScaleBy(VectorElement* e, double percent) {
  e->scaleOn = true;
  e->scaleXPercent = e->scaleYPercent = percent;
}

void Shadow(VectorElement* e, double dx, double dy, double opacity, double blur) {
  e->shadow = true;
  e->shadowDx = dx;
  e->shadowDy = dy;
  e->shadowOpacity = opacity;
  e->shadowBlur = blur;
}

// A rounded box at 90 % about the centre.
VectorElement* Box(VectorLayer* layer, const IArgbColour& c) {
  VectorElement* e = layer->AddRoundRect(0.0, 10.0);
  e->colour = c;
  e->filled = true;
  e->lineWidth = 1.0;
  e->dashed = false;
  ScaleBy(e, 90.0);
  return e;
}

// Filled by position, so the order of the fields matters: the header bar's {false, false, true,
// false} rounds just the bottom left corner.
struct Corners {
  bool topLeft, topRight, bottomLeft, bottomRight;
};

VectorElement* Panel(VectorLayer* layer, const IArgbColour& c, Corners corners) {
  VectorElement* e = layer->AddPanel(true, 10.0, c, true, 1.0, true, 2.0, 2.0, 20.0, 20.0);
  e->roundTopLeft = corners.topLeft;
  e->roundTopRight = corners.topRight;
  e->roundBottomLeft = corners.bottomLeft;
  e->roundBottomRight = corners.bottomRight;
  return e;
}

// An empty text the controls fill, centred vertically; drawn as paths, or with the editor's
// fonts (three sizes larger) for a font label.
VectorElement* Label(VectorLayer* layer, const char* face, int size, LabelStyle style, Align h, const IArgbColour& c,
                     bool fontLabel = false) {
  // Bold italic needs the text path call, which takes two style flags where AddLabel is given one;
  // fontLabel has no effect for that style.
  VectorElement* e = style == kBoldItalic ? layer->AddTextPath(HeapString(), face, size, 1, 1, h, 1)
                                          : layer->AddLabel(fontLabel ? 1 : 0, HeapString(), face, size,
                                                            style == kBold ? 1 : 0, h, 1);
  e->colour = c;
  return e;
}

// Unlike Label, the text is fixed here and the face is the default one.
VectorElement* Word(VectorLayer* layer, const char* text, int size, Align h, const IArgbColour& c) {
  VectorElement* e = layer->AddTextPath(HeapString(text), kDefaultFace, size, 1, 0, h, 1);
  e->colour = c;
  return e;
}

// The graphic at index, built from its layers, each filled before it is added so that the
// alternatives it holds count as states.
class Builder {
 public:
  // The slot must already exist in the table, which is why BuildGraphics calls Preallocate before
  // it makes a Builder.
  Builder(VectorGraphicTable& table, int index) : mGraphic(table.GetItem(index)) {}
  // Adds the layer returned before, so that one must be complete by now; fill the new layer before
  // calling again.
  VectorLayer* Next() {
    Flush();
    mLayer = new VectorLayer();
    return mLayer;
  }
  // The last layer is added when the Builder goes out of scope, hence the braces around each
  // graphic in BuildGraphics.
  ~Builder() { Flush(); }
  VectorGraphic* Graphic() const { return mGraphic; }

 private:
  // Clearing the pointer keeps the next flush from adding the same layer twice. Before the first
  // Next there is nothing to add.
  void Flush() {
    if (mLayer) mGraphic->AddLayer(mLayer);
    mLayer = nullptr;
  }
  VectorGraphic* mGraphic;
  VectorLayer* mLayer = nullptr;
};

// A filled face with a hard shadow, and over it an outline at alpha 64, about a quarter opaque.
// The caller adds the text as a third layer.
void ButtonLayers(Builder& b) {
  Shadow(Box(b.Next(), Hex("#d9d9d6")), 0, 5, 25, 0);
  Box(b.Next(), Hex("#000000", 64))->filled = false;
}

void OneLabel(VectorGraphicTable& t, int index, const char* face, int size, LabelStyle style, Align h,
              const char* colour, double scale = 100.0, bool fontLabel = false) {
  Builder b(t, index);
  VectorElement* e = Label(b.Next(), face, size, style, h, Hex(colour), fontLabel);
  // At 100 % the element is left without scaling instead of being scaled by one.
  if (scale != 100.0) ScaleBy(e, scale);
}

// The text is scaled to 80 % against the box's 90 %, so that right-aligned digits stay clear of
// the box's edge.
void ValueBox(VectorGraphicTable& t, int index, const char* boxColour, const char* face, int size, LabelStyle style,
              const char* textColour) {
  Builder b(t, index);
  Box(b.Next(), Hex(boxColour));
  ScaleBy(Label(b.Next(), face, size, style, kRight, Hex(textColour)), 80.0);
}

// Both words go into one layer and so become two states: the light arrow is state 0, the dark one
// state 1, which the preset selector draws while the arrow is pressed. The negative moveY lifts
// the glyph a little.
void ArrowButton(VectorGraphicTable& t, int index, const char* arrow) {
  Builder b(t, index);
  VectorLayer* layer = b.Next();
  for (const char* colour : {"#efefef", "#8f8f8f"}) {
    VectorElement* e = Word(layer, arrow, 30, kCentre, Hex(colour));
    ScaleBy(e, 70.0);
    e->moveOn = true;
    e->moveX = 0.0;
    e->moveY = -4.0;
  }
}

// The ring has a layer to itself and stays the same in both states. The letters share a layer, so
// state 0 shows the M in the ring's colour and state 1 shows it in grey.
void MatchButton(VectorGraphicTable& t, int index, const char* colour) {
  Builder b(t, index);
  VectorElement* ring = b.Next()->AddRoundRect(0.0, 50.0);
  ring->colour = Hex(colour);
  ring->filled = false;
  ring->lineWidth = 10.0;
  ScaleBy(ring, 90.0);
  VectorLayer* letters = b.Next();
  Word(letters, "M", 10, kCentre, Hex(colour));
  Word(letters, "M", 10, kCentre, IArgbColour(255, 127, 127, 127));
}

// Not scaled, unlike Box, so it covers the control's whole area; the meter bar relies on this for
// its cover to hide the gradient completely.
VectorElement* Plain(VectorLayer* layer, const IArgbColour& c) {
  VectorElement* e = layer->AddRoundRect(0.0, 0.0);
  e->colour = c;
  e->filled = true;
  return e;
}

}  // namespace

// The cover has to be the later layer, as it hides the gradient below it. At value 0 it hides the
// whole bar. At 0.8 it has moved up by 80 %, uncovering the low colour up to 0.75 and the mid
// colour from there to 0.8.
void BuildMeterBar(VectorGraphicTable& table, int index, const IArgbColour& low, const IArgbColour& mid,
                   const IArgbColour& high) {
  Builder b(table, index);
  VectorElement* scale = Plain(b.Next(), Hex("#3e3e3e"));
  scale->gradient = true;
  scale->gradientHorizontal = false;
  const struct {
    const IArgbColour& colour;
    double offset;
  } stops[] = {{low, 0.0}, {low, 0.75}, {mid, 0.7501}, {mid, 5.0 / 6.0}, {high, 5.0 / 6.0 + 0.0001}, {high, 1.0}};
  for (const auto& s : stops) scale->AddGradientStop(s.colour, s.offset);
  VectorElement* cover = Plain(b.Next(), Hex("#3e3e3e"));
  // Only the vertical end point differs from the start, so the animation runs from 0 to -100 % and
  // moves the cover straight up.
  cover->moveOn = cover->moveAnimated = true;
  cover->moveX = cover->moveXTo = 0.0;
  cover->moveY = 0.0;
  cover->moveYTo = -100.0;
}

void BuildOverIndicator(VectorGraphicTable& table, int index, const IArgbColour& lit) {
  Builder b(table, index);
  Plain(b.Next(), Hex("#3e3e3e"));
  VectorLayer* lamp = b.Next();
  // The transparent element is needed as state 0, where the dark base shows through; without it
  // the opaque one would be state 0 and the lamp would look lit from the start.
  Plain(lamp, IArgbColour(0, lit.R, lit.G, lit.B));
  Plain(lamp, IArgbColour(255, lit.R, lit.G, lit.B));
}

void BuildPeakHoldText(VectorGraphicTable& table, int index) {
  OneLabel(table, index, kDroidSans, 8, kPlain, kCentre, "#000000");
}

// Indices are fixed numbers, so the table must start empty: a second call returns false and
// changes nothing. Slots not filled below, such as 0, 3 and 15 to 19, stay as Preallocate made
// them.
bool BuildGraphics(VectorGraphicTable& t) {
  if (t.Count() != 0 || !t.Preallocate(kGraphicCount)) return false;
  {
    Builder b(t, kGraphicResizeGrip);
    // Set on the graphic itself, not on a layer, so it applies to the grip as a whole.
    b.Graphic()->scalable = false;
    VectorElement* grip = b.Next()->AddHorizontalLines(0.0, 200.0, 50.0, true);
    grip->colour = IArgbColour(255, 127, 127, 127);
    grip->filled = false;
    grip->lineWidth = 30.0;
    ScaleBy(grip, 90.0);
    // Turns the horizontal lines into the diagonal hatching of a corner grip.
    grip->rotateOn = true;
    grip->angle = -45.0;
  }
  {
    Builder b(t, kGraphicHeaderBar);
    Panel(b.Next(), Hex("#e4d9bc"), {false, false, true, false});
  }
  {
    Builder b(t, 4);  // the preset name
    ScaleBy(Box(b.Next(), IArgbColour(255, 33, 34, 35)), 95.0);
    ScaleBy(Label(b.Next(), kCairoDefaultFace, 16, kBold, kCentre, IArgbColour(255, 181, 185, 188)), 95.0);
  }
  ArrowButton(t, 5, "<");
  ArrowButton(t, 6, ">");
  // Two graphics with the same look but for the colour, so that each word can hold its own text.
  for (const auto& [index, colour] : {std::pair{7, "#ffe268"}, std::pair{8, "#ffffff"}}) {  // the logo's words
    Builder b(t, index);
    Shadow(Label(b.Next(), kDefaultFace, 18, kBoldItalic, kLeft, Hex(colour)), 1, 10, 25, 0);
  }
  OneLabel(t, 9, kDroidSans, 10, kPlain, kLeft, "#DDEEFF");       // status line
  OneLabel(t, 10, kDefaultFace, 14, kPlain, kRight, "#404040");  // product title
  {
    Builder b(t, 11);  // badge
    VectorElement* disc = b.Next()->AddElement(kEllipse);
    disc->colour = IArgbColour(255, 61, 62, 63);
    ScaleBy(disc, 90.0);
    Shadow(disc, 5, 5, 25, 0);
    Word(b.Next(), "tq", 18, kCentre, IArgbColour(255, 255, 255, 255));
  }
  OneLabel(t, 12, kDefaultFace, 8, kPlain, kRight, "#404040");  // small title lines
  {
    Builder b(t, 13);  // reset
    VectorLayer* layer = b.Next();
    // State 0 is light with a shadow and state 1 dark without one, so the word seems to sink when
    // pressed.
    Shadow(Word(layer, "RESET", 12, kCentre, Hex("#efefef")), 5, 5, 25, 0);
    Word(layer, "RESET", 12, kCentre, Hex("#8f8f8f"));
  }
  {
    Builder b(t, 14);  // question mark
    VectorLayer* layer = b.Next();
    // The order is the reverse of the reset button's: state 0 is the dark mark, state 1 the light
    // one with the shadow.
    Word(layer, "?", 12, kLeft, Hex("#8f8f8f"));
    Shadow(Word(layer, "?", 12, kLeft, Hex("#efefef")), 5, 5, 25, 0);
  }
  OneLabel(t, 20, kDroidSans, 12, kPlain, kCentre, "#5a5b59");  // settings captions
  {
    Builder b(t, 21);  // on/off
    ButtonLayers(b);
    // Third layer, over the button's face and outline; its two words make OFF state 0 and ON state
    // 1.
    VectorLayer* layer = b.Next();
    layer->AddTextPath(HeapString("OFF"), kDroidSans, 12, 0, 0, kCentre, 1)->colour = Hex("#5a5b59");
    layer->AddTextPath(HeapString("ON"), kDroidSans, 12, 1, 0, kCentre, 1)->colour = Hex("#5a5b59");
  }
  {
    Builder b(t, 22);  // value button
    Shadow(Box(b.Next(), Hex("#44423c")), 0, 5, 25, 0);
    Label(b.Next(), kDroidSans, 12, kPlain, kCentre, Hex("#ffffe4"));
  }
  for (int index = 23; index <= 26; ++index) {  // one per menu, each with its own text
    Builder b(t, index);
    ButtonLayers(b);
    Label(b.Next(), kDroidSans, 12, kPlain, kCentre, Hex("#5a5b59"));
  }
  for (const auto& [index, colour] : {std::pair{30, "#eae7d4"}, std::pair{34, "#ece2a6"}, std::pair{56, "#070809"}}) {
    Builder b(t, index);  // read-out boxes
    Shadow(Box(b.Next(), Hex(colour)), 2, 2, 20, 20);
  }
  OneLabel(t, 31, kDefaultFace, 14, kPlain, kLeft, "#404040", 90.0);  // read-out titles
  ValueBox(t, 32, "#242424", kDefaultFace, 34, kBold, "#ffffff");
  OneLabel(t, 33, kDefaultFace, 12, kPlain, kRight, "#5c5b57");  // units
  MatchButton(t, 35, "#5c5b57");
  ValueBox(t, 36, "#070809", kSegmentFace, 40, kPlain, "#07daf8");
  {
    Builder b(t, kGraphicMeterPanel);
    Panel(b.Next(), Hex("#eae7d4"), {true, true, true, true});
  }
  {
    Builder b(t, 41);  // vertical meter texts
    // The colour given here is a placeholder that SetColours replaces on the next line. With
    // animation off, the null end colour is not needed.
    VectorElement* e = Label(b.Next(), kDefaultFace, 12, kBold, kLeft, IArgbColour());
    e->SetColours("#3c3c3a", 255, false, nullptr, 255);
    e->rotateOn = true;
    // A quarter turn, which makes the text run vertically.
    e->angle = -90.0;
  }
  // These helpers open a Builder of their own, so they must not be called inside a block that is
  // building the same index.
  BuildOverIndicator(t, kGraphicOverIndicator, Hex("#db693e"));
  BuildMeterBar(t, kGraphicMeterBar, Hex("#ffa540"), Hex("#e4d9bc"), Hex("#db693e"));
  BuildPeakHoldText(t, kGraphicPeakHoldText);
  {
    Builder b(t, 47);  // scale marks
    Plain(b.Next(), Hex("#f7f5ee"));
    // Made as a filled rectangle, then switched to an outline, so that it frames the fill below
    // without hiding it.
    VectorElement* frame = Plain(b.Next(), Hex("#959490"));
    frame->filled = false;
    frame->lineWidth = 10.0;
    Label(b.Next(), kDefaultFace, 10, kBold, kCentre, Hex("#959490"));
  }
  OneLabel(t, 48, kDefaultFace, 10, kBold, kCentre, "#959490");       // channel labels
  OneLabel(t, 52, kDefaultFace, 12, kPlain, kLeft, "#404040", 90.0);  // smaller read-out titles
  ValueBox(t, 53, "#242424", kDefaultFace, 24, kBold, "#ffffff");
  {
    Builder b(t, 54);  // meter section frame
    Panel(b.Next(), Hex("#e4d9bc"), {false, false, true, true});
  }
  ValueBox(t, 55, "#070809", kSegmentFace, 30, kPlain, "#07daf8");
  OneLabel(t, 57, kDefaultFace, 14, kPlain, kLeft, "#efe8a7", 90.0, true);  // dialogue titles
  OneLabel(t, 58, kDefaultFace, 12, kPlain, kLeft, "#efe8a7", 90.0, true);
  OneLabel(t, 59, kDefaultFace, 12, kPlain, kRight, "#efe8a7");  // dialogue units
  MatchButton(t, 60, "#efe8a7");
  BuildMeterBar(t, kGraphicDialogueMeterBar, Hex("#07daf8"), Hex("#8feefc"), Hex("#c1f5fd"));
  BuildOverIndicator(t, kGraphicDialogueOverIndicator, Hex("#c1f5fd"));

  // Both switches act on the table as a whole, so the blur of 20 that the read-out boxes ask for
  // is not drawn.
  t.SetEffectsEnabled(false);
  t.SetShadowBlurEnabled(false);
  return true;
}

}  // namespace tesquel
