// The vector looks of the editor: panels, boxes, buttons, switches, menus and the text styles of
// every label and readout, numbered as the editor's controls name them. Built once at scale 1;
// the readout colours re-colour the readout looks on every display refresh.
#include "framework/graphics/vector/VectorShape.h"
#include "framework/graphics/vector/VectorShapeList.h"
#include "products/Halvora/Halvora.h"
#include "products/Halvora/HalvoraEditorLayout.h"

using namespace halvora;

namespace {

using C = IArgbColour;

// Alpha comes first, then red, green and blue: 191 of 255 makes the shadow about three quarters
// opaque.
const C kShadow(191, 20, 20, 20);
const C kClear(0, 0, 0, 0);
const C kWhite(255, 255, 255, 255);
const C kBlack(255, 0, 0, 0);
const C kDim(255, 126, 129, 132);
const C kBright(255, 208, 209, 211);
const C kSoft(255, 194, 195, 196);
// The same grey as kSoft at about half opacity, for the off text of buttons whose on text is
// kSoft.
const C kHalfSoft(128, 194, 195, 196);
const C kDark(255, 19, 19, 19);
const C kSlate(255, 63, 68, 73);
const C kEdge(255, 11, 11, 11);
const C kSetupGrey(255, 148, 150, 160);  // "#9496A0"

// Filled by position in the brace lists below, so a later member can only be given with those
// before it: a shadowed box has to spell out frame width 1 to reach the shadow flag. Left out, the
// frame and the shadow are off.
struct Box {
  C fill;
  int radius;
  bool frame = false;
  C frameColour{};
  int frameWidth = 1;
  bool shadow = false;
};

// Shadow colour and the two numbers after it are the same for every box; a Box only decides
// whether there is a shadow.
void AddBox(VectorShapeList* layer, const Box& b) {
  layer->AddShape(b.fill, b.radius, b.frame, b.frameColour, b.frameWidth, b.shadow, kShadow, 1, 2);
}

// The three faces of the buttons: dark with a frame, light, dark without the frame.
const Box kFramedDark{kDark, 1, true, kSlate};
const Box kLight{kSlate, 1};
const Box kPlainDark{kDark, 1};

// The callers use the result without a null check, so n must be a number the table already holds.
VectorShape* Look(VectorShapeTable& table, int n) { return table.GetItem(n); }

void OneBox(VectorShapeTable& table, int n, const Box& box) {
  auto* layer = new VectorShapeList();
  AddBox(layer, box);
  Look(table, n)->AddLayer(layer);
}

// The style of a text control: one text shape whose text the control replaces.
void TextStyle(VectorShapeTable& table, int n, const C& colour, int size, int weight, int align,
               bool emptyLayerFirst = false) {
  // Puts a layer with a default shape below, which makes the text the second layer of the look
  // instead of the first. Looks 0, 1, 69 and 70 are built this way.
  if (emptyLayerFirst) {
    auto* empty = new VectorShapeList();
    empty->AddDefaultShape();
    Look(table, n)->AddLayer(empty);
  }
  auto* layer = new VectorShapeList();
  layer->AddTextShape(HeapString(""), colour, size, weight, align);
  Look(table, n)->AddLayer(layer);
}

// Two states of a face with a text over them.
void Button(VectorShapeTable& table, int n, const Box& off, const Box& on, const char* text, int size,
            const C& textOff, const C& textOn, int weight = 0) {
  // Both layers list their shapes in the same order, off before on, so that one state number
  // selects a matching face and text. The faces go in first because the text has to lie over them.
  auto* faces = new VectorShapeList();
  AddBox(faces, off);
  AddBox(faces, on);
  Look(table, n)->AddLayer(faces);
  auto* texts = new VectorShapeList();
  texts->AddTextShape(HeapString(text), textOff, size, weight, 1);
  texts->AddTextShape(HeapString(text), textOn, size, weight, 1);
  Look(table, n)->AddLayer(texts);
}

// A face in two states under one text style (value buttons and menus show their own text).
void ValueFace(VectorShapeTable& table, int n, const Box& off, const Box& on, const C& text, int size) {
  auto* faces = new VectorShapeList();
  AddBox(faces, off);
  AddBox(faces, on);
  Look(table, n)->AddLayer(faces);
  // One text shape serves both states: only the face changes, and the text keeps its colour.
  auto* texts = new VectorShapeList();
  texts->AddTextShape(HeapString(""), text, size, 0, 1);
  Look(table, n)->AddLayer(texts);
}

}  // namespace

// Reads the colour array while building, so the colours must be set before this runs. It only adds
// layers and clears none, which is why it belongs to construction; later colour changes go through
// RecolourReadoutLooks.
void Halvora::BuildShapeItems() {
  VectorShapeTable& t = shapeItems;
  // Only a starting colour: the labels, the units and looks 71 to 73 built with it are all given
  // their own readout's colour by RecolourReadoutLooks.
  const C& labelColour = colour[ReadoutSlot(1, 1)];

  // Readout panel.
  OneBox(t, 21, {C(255, 39, 39, 39), 2, true, C(128, 13, 13, 13), 1, true});
  // Row 0 belongs to readout group 2, because group 1 holds the colours of the panel itself. The
  // frames set here stay, since recolouring touches only fills and texts.
  for (int row = 0; row < kReadoutRows; ++row) {
    OneBox(t, kOuterBoxLooks[row], {C(255, 168, 173, 177), 5, true, C(255, 18, 18, 18), 1, true});
    OneBox(t, kInnerBoxLooks[row], {colour[ReadoutSlot(row + 2, 3)], 3, true, C(255, 18, 18, 18), 2});
    TextStyle(t, kLabelLooks[row], labelColour, 16, 1, 0);
    TextStyle(t, kUnitLooks[row], labelColour, 16, 1, 0);
  }
  {
    // Off is a fully transparent box and on adds a frame 3 wide. Both fills are clear, so whatever
    // lies beneath stays visible inside the frame.
    auto* frame = new VectorShapeList();
    AddBox(frame, {kClear, 3});
    AddBox(frame, {kClear, 3, true, C(192, 255, 128, 255), 3});
    Look(t, 105)->AddLayer(frame);
  }
  for (int n : {9, 11, 13, 15, 17}) TextStyle(t, n, kWhite, 26, 1, 2);
  TextStyle(t, 19, kWhite, 22, 0, 2);
  for (int n : {71, 72, 73}) TextStyle(t, n, labelColour, 16, 0, 2);
  // White only until the first recolouring, which sets all five from the value colours of their
  // readouts.
  for (int n : {75, 76, 77, 78, 79}) TextStyle(t, n, kWhite, 10, 0, 2);

  // Below the readout panel and in the top bar.
  TextStyle(t, 22, kDim, 12, 1, 0);
  TextStyle(t, 23, kDim, 10, 1, 0);
  TextStyle(t, 108, kDim, 10, 1, 0);
  TextStyle(t, 51, kDim, 12, 1, 0);
  TextStyle(t, 57, kDim, 12, 1, 0);
  {
    const char* texts[] = {"IL", "SL", "ML", "LIM"};
    // Looks 24 to 27 in the order of the texts. The three-letter LIM is set at 12 instead of 14.
    for (int i = 0; i < 4; ++i)
      Button(t, 24 + i, {C(255, 25, 25, 25), 2, true, kEdge}, {C(255, 63, 64, 56), 2, true, kEdge, 1, true}, texts[i],
             i < 3 ? 14 : 12, kHalfSoft, kSoft, 1);
  }
  TextStyle(t, 0, kBright, 15, 0, 1, true);
  TextStyle(t, 1, kBright, 12, 0, 0, true);
  TextStyle(t, 69, kBright, 18, 0, 1, true);
  TextStyle(t, 70, kBright, 14, 0, 1, true);

  // Meter and graph views.
  OneBox(t, 35, {kClear, 3, true, kSlate, 2});
  ValueFace(t, 44, {C(255, 50, 51, 52), 2, true, kEdge}, {C(128, 50, 50, 50), 2, true, kEdge}, kSoft, 18);
  {
    // Numbers and texts pair up by position. The numbers skip 64, which is the box with the X mark
    // built further down.
    const int looks[] = {62, 63, 65, 66};
    const char* texts[] = {"Set", "Clear", "Store", "Clear"};
    for (int i = 0; i < 4; ++i)
      Button(t, looks[i], {C(128, 50, 50, 50), 2, true, kEdge}, {C(255, 50, 51, 52), 2, true, kEdge}, texts[i], 14,
             kHalfSoft, kSoft);
  }
  {
    // Each row carries its own look number, so the rows may stand in any order, as 61 before 60
    // does. The longer the text, the smaller the size: 18 for two letters, 14 for three, 11 for
    // four.
    const struct {
      int look;
      const char* text;
      int size;
    } toggles[] = {{29, "IL", 18},   {30, "SL", 18},   {31, "ML", 18},   {32, "LRA", 14},
                   {101, "PLR", 14}, {102, "PSR", 14}, {58, "AlLM", 11}, {59, "AlPK", 11},
                   {61, "AlLR", 11}, {60, "LMTg", 11}, {106, "DIPr", 11}, {67, "Mem", 14}};
    for (const auto& g : toggles) Button(t, g.look, kFramedDark, kLight, g.text, g.size, kDim, kBright);
  }

  // Set-up view.
  OneBox(t, 34, {kSetupGrey, 1});
  {
    // The on state swaps the two colours: grey text on a dark face becomes dark text on a grey
    // face. The last look is 107, not 42, because 42 is a value face.
    const int looks[] = {36, 37, 38, 39, 40, 41, 107};
    const char* texts[] = {"Main 1", "Main 2", "Alerts 1", "Alerts 2", "GUI1", "GUI2", "Misc"};
    for (int i = 0; i < 7; ++i)
      Button(t, looks[i], {kDark, 1, true, kSetupGrey}, {kSetupGrey, 1}, texts[i], 16, kSetupGrey, kDark);
  }
  ValueFace(t, 42, kFramedDark, kPlainDark, kBright, 18);
  ValueFace(t, 45, kFramedDark, kPlainDark, kBright, 12);
  {
    // A single face lies under two texts, a blank and an X, so changing state changes only the
    // mark.
    auto* face = new VectorShapeList();
    AddBox(face, kFramedDark);
    Look(t, 64)->AddLayer(face);
    auto* mark = new VectorShapeList();
    mark->AddTextShape(HeapString(" "), kDim, 18, 0, 1);
    mark->AddTextShape(HeapString("X"), kBright, 18, 0, 1);
    Look(t, 64)->AddLayer(mark);
  }
  {
    const char* texts[] = {"Load", "Save", "Default"};
    // The same three texts are built twice, as looks 53 to 55 at size 18 and as looks 98 to 100 at
    // size 10.
    for (int i = 0; i < 3; ++i) {
      Button(t, 53 + i, kFramedDark, kLight, texts[i], 18, kDim, kBright);
      Button(t, 98 + i, kFramedDark, kLight, texts[i], 10, kDim, kBright);  // 38 pixels wide
    }
  }
  Button(t, 109, kFramedDark, kLight, "Folder", 18, kDim, kBright);
  TextStyle(t, 52, kBlack, 12, 0, 0);
  TextStyle(t, 46, kBlack, 18, 1, 0);
  TextStyle(t, 47, kBlack, 12, 1, 1);
  TextStyle(t, 48, kBlack, 12, 1, 0);
  TextStyle(t, 49, kBlack, 11, 1, 1);
  TextStyle(t, 50, kBlack, 12, 1, 2);
  // Where the places leave less room: two-line headings beside buttons, the cells of the column
  // grid and the unit beside the pre-gain.
  TextStyle(t, 68, kBlack, 15, 1, 0);
  TextStyle(t, 74, kBlack, 10, 1, 1);
  TextStyle(t, 56, kDim, 9, 1, 0);
}

// Needs the looks that BuildShapeItems made. It only overwrites colours in existing shapes and
// adds no layer, so it can run again and again without the looks growing.
void Halvora::RecolourReadoutLooks() noexcept {
  VectorShapeTable& t = shapeItems;
  for (int row = 0; row < kReadoutRows; ++row) {
    // Row 0 gives group 2. Within a group, colour 1 fills the outer box, 2 is for label and unit,
    // 3 fills the inner box and 4 is for the value.
    const int n = row + 2;
    Look(t, kOuterBoxLooks[row])->SetFillColour(colour[ReadoutSlot(n, 1)]);
    Look(t, kLabelLooks[row])->SetTextColour(colour[ReadoutSlot(n, 2)]);
    Look(t, kUnitLooks[row])->SetTextColour(colour[ReadoutSlot(n, 2)]);
    Look(t, kInnerBoxLooks[row])->SetFillColour(colour[ReadoutSlot(n, 3)]);
    Look(t, kValueLooks[row])->SetTextColour(colour[ReadoutSlot(n, 4)]);
  }
  Look(t, 21)->SetFillColour(colour[ReadoutSlot(1, 2)]);
  // These three looks lie outside the row tables and borrow the label colours of readouts 3, 4 and
  // 6.
  Look(t, 71)->SetTextColour(colour[ReadoutSlot(3, 2)]);
  Look(t, 72)->SetTextColour(colour[ReadoutSlot(4, 2)]);
  Look(t, 73)->SetTextColour(colour[ReadoutSlot(6, 2)]);
  // The small value texts follow the value colours of their readouts; 78 and 79 share readout 6.
  Look(t, 75)->SetTextColour(colour[ReadoutSlot(2, 4)]);
  Look(t, 76)->SetTextColour(colour[ReadoutSlot(3, 4)]);
  Look(t, 77)->SetTextColour(colour[ReadoutSlot(7, 4)]);
  Look(t, 78)->SetTextColour(colour[ReadoutSlot(6, 4)]);
  Look(t, 79)->SetTextColour(colour[ReadoutSlot(6, 4)]);
}
