// The file selectors with scripted dialogs (save, open, cancel) and the colour field with its
// chooser, its text entry and valid and malformed colour texts.
#include <string>
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/IColorPicker1.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/menus/IFileSelectorControl_New.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "framework/graphics/vector/IFileSelectorControl_SVG.h"
#include "framework/graphics/vector/VectorShapeTable.h"
#include "platform/graphics/TextEntry.h"

namespace {

// Drives two file selectors, one drawn from a bitmap and one from vector shapes, and a colour
// field. The answer of each dialog is scripted before the press that opens it. A selector reports
// to the plug-in by codes, and the onChange callback paints it at that very moment to catch how it
// looks. The colour is one parameter holding a whole number from 0 to 0xFFFFFF, which SetColour
// and Colour write and read, while the field holds the same colour normalised.
const IMouseKeys kLeft(true, false, false, false, false), kRight(false, true, false, false, false),
    kShift(true, false, true, false, false);
// The selector constructors take the code sent after the dialog first, so kAfter stands ahead of
// kBefore in the arguments although kBefore arrives first.
constexpr int kBefore = kFirstCode + 5, kAfter = kFirstCode + 4;

class FileSelectorButtonTest : public ControlFixture {};

TEST_F(FileSelectorButtonTest, SaveDialogStartsOnTheSelectedFileAndNotifiesAroundIt) {
  auto* selector =
      Add(new IFileSelectorControl_New(plug, 10, 10, kAfter, kBefore, Image(kImgStrip2, 2), "/data/", "csv"));
  EXPECT_EQ(selector->drawBounds, IBounds(10, 10, 20, 20)) << "one frame of the image";
  std::vector<int> states;
  std::vector<uint32_t> looks;
  // Runs once per code, inside the click, so state 1 and the open look are caught before the
  // dialog has been answered. It refers to locals of this test and must not be called once the
  // body has ended.
  plug->onChange = [&](int) {
    states.push_back(selector->state);
    editor->drawArea = IBounds(0, 0, kWidth, kHeight);
    selector->Paint(editor);
    looks.push_back(DrawnAt(15, 15));
  };
  selector->SetSelectedFileString(HeapString("Halvora-LMData-1.csv"));
  Backend().AnswerFileDialog("/exports/run.csv");
  Click(15, 15);
  ASSERT_EQ(Backend().FileDialogsShown().size(), 1u);
  const platform::FileDialogRequest& request = Backend().FileDialogsShown()[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.fileName, "Halvora-LMData-1.csv");
  EXPECT_EQ(request.folder, "/data/");
  EXPECT_EQ(request.filter, "*.csv");
  EXPECT_EQ(plug->Codes(), (std::vector<int>{kBefore, kAfter}));
  EXPECT_EQ(states, (std::vector<int>{1, 2}));
  EXPECT_EQ(looks, (std::vector<uint32_t>{0xffff0000u, 0xff000000u})) << "the second frame while open";
  HeapString chosen;
  selector->GetSelectedFile(&chosen);
  EXPECT_STREQ(chosen.Get(), "/exports/run.csv");

  // Cancelled: the path is empty, the plug-in still hears of it.
  Backend().AnswerFileDialog(std::nullopt);
  Click(15, 15);
  selector->GetSelectedFile(&chosen);
  EXPECT_STREQ(chosen.Get(), "");
  EXPECT_EQ(plug->Codes().back(), kAfter);
  // Two codes for each of the two dialogs, the cancelled one included.
  EXPECT_EQ(plug->Codes().size(), 4u);
}

TEST_F(FileSelectorButtonTest, VectorSelectorOpensWithoutABeforeCode) {
  VectorShapeTable table;
  ASSERT_TRUE(table.Preallocate());
  auto* face = new VectorShapeList;
  // The two shapes play the part of the two image frames: red 10 paints as 0xff0a0000 when idle,
  // red 200 as 0xffc80000 while open.
  for (int red : {10, 200}) {
    VectorShapeStyle* e = face->At(face->AddDefaultShape());
    e->kind = VectorShapeStyle::kRectangle;
    e->fillColour = IArgbColour(255, red, 0, 0);
  }
  table.GetItem(0)->AddLayer(face);
  auto* selector = Add(new IFileSelectorControl_SVG(plug, IBounds(40, 10, 80, 30), kAfter, table.GetItem(0),
                                                    IFileSelectorBase::kOpen, "/colours/", "mcls"));
  std::vector<uint32_t> looks;
  plug->onChange = [&](int) {
    editor->drawArea = IBounds(0, 0, kWidth, kHeight);
    selector->Paint(editor);
    looks.push_back(DrawnAt(50, 20));
  };
  selector->SetSelectedFile("/colours/old.mcls");
  Backend().AnswerFileDialog("/colours/warm.mcls");
  Click(50, 20);
  EXPECT_EQ(plug->Codes(), (std::vector<int>{kAfter})) << "no before code: -1";
  EXPECT_FALSE(Backend().FileDialogsShown()[0].save);
  EXPECT_EQ(Backend().FileDialogsShown()[0].fileName, "/colours/old.mcls");
  EXPECT_STREQ(selector->selectedFile.Get(), "/colours/warm.mcls");
  EXPECT_EQ(looks, (std::vector<uint32_t>{0xff0a0000u})) << "state 2 looks like state 0";
  // With no before code the callback does not run while the dialog is up, so the open look is
  // reached by setting the state by hand.
  selector->state = IFileSelectorBase::kDialogOpen;
  selector->Paint(editor);
  EXPECT_EQ(DrawnAt(50, 20), 0xffc80000u);
}

class ColourFieldTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    // Defined before the field that is bound to it is built. With a step of 1 each colour is one
    // whole number, and a double holds all of them exactly.
    Param(kCtlFreq)->DefineDouble("Colour", 0.0, 0.0, double(0xFFFFFF), 1.0);
    field = Add(new IColorPicker1(plug, IBounds(10, 10, 90, 30), kCtlFreq, IFontStyle(11), IFontStyle(12), "Level"));
  }
  IParamValue* Param(int index) { return plug->ParameterAt(index); }
  // Writes the parameter directly, so nothing is sent, and copies the normalised form into the
  // field so that both agree before a press.
  void SetColour(uint32_t rgb) {
    Param(kCtlFreq)->value = rgb;
    field->value = Param(kCtlFreq)->GetNormalized();
  }
  // The cast cuts the fraction: a value a hair under 0x336699 would read as 0x336698, so the way
  // back from the normalised value has to land on the whole number.
  uint32_t Colour() const { return static_cast<uint32_t>(plug->ParameterAt(kCtlFreq)->value); }

  IColorPicker1* field = nullptr;
};

TEST_F(ColourFieldTest, ConversionsBetweenColoursAndIntegers) {
  EXPECT_EQ(ColourToRgbInt(IArgbColour(255, 18, 52, 86)), 0x123456u);
  EXPECT_EQ(ColourToRgbInt(IArgbColour(0, 18, 52, 86)), 0x123456u) << "alpha is dropped";
  IArgbColour c;
  RgbIntToColour(&c, 0x123456);
  EXPECT_EQ(c, IArgbColour(255, 18, 52, 86));
}

TEST_F(ColourFieldTest, PaintsTheColourWithAnInvertedLabel) {
  SetColour(0x204060);
  editor->drawArea = IBounds(0, 0, kWidth, kHeight);
  field->Paint(editor);
  EXPECT_EQ(DrawnAt(12, 20), 0xff204060u);
  EXPECT_EQ(DrawnAt(10, 20), 0xff000000u) << "the outline";
  // The paint sets this colour: 255 - 32, 255 - 64 and 255 - 96.
  EXPECT_EQ(field->labelStyle.colour, IArgbColour(255, 223, 191, 159));
  EXPECT_EQ(field->radius, 2);
  editor->ApplyScale(kWidth, kHeight, 2.0, 2.0);
  EXPECT_EQ(field->radius, 4);
  // The label grows from 12 to 24 and the entry from 11 to 22, so the label style is the second of
  // the two given to the constructor.
  EXPECT_EQ(field->labelStyle.size, 24);
  EXPECT_EQ(field->entryStyle.size, 22);
  EXPECT_EQ(field->labelBounds, IBounds(20, 20, 180, 60));
}

// The inverted colour where it reads; on mid-tones, whose inversion is another mid-tone, black or
// white, whichever contrasts more.
TEST(ColourFieldLabel, ReadsOnEveryColour) {
  // 0x808080 shows why inverting alone is not enough: it gives 0x7F7F7F, one step away and
  // unreadable. 0x0000FF is still inverted, to 0xFFFF00.
  const struct { uint32_t field, label; } cases[] = {
      {0x204060, 0xDFBF9F}, {0x2B2C30, 0xD4D3CF}, {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF},
      {0x5F85A7, 0x000000}, {0x919898, 0x000000}, {0x808080, 0x000000}, {0xFF8000, 0x000000},
      {0x386B95, 0xFFFFFF}, {0x0000FF, 0xFFFF00},
  };
  for (const auto& c : cases) {
    IArgbColour field;
    RgbIntToColour(&field, c.field);
    const IArgbColour label = IColorPicker1::LabelColourOn(field);
    EXPECT_EQ(ColourToRgbInt(label), c.label) << std::hex << c.field;
    // Checked apart, because ColourToRgbInt drops the alpha.
    EXPECT_EQ(label.A, 255);
  }
}

TEST_F(ColourFieldTest, ShiftInvertsAndTheChooserPicks) {
  SetColour(0xFF8000);
  // 0xFFFFFF - 0xFF8000 = 0x007FFF. This press opens no chooser: the one dialog counted below
  // belongs to the plain press.
  field->HandlePress(20, 20, kShift);
  EXPECT_EQ(Colour(), 0x007FFFu);
  Backend().AnswerColourDialog(0x336699);
  field->HandlePress(20, 20, kLeft);
  ASSERT_EQ(Backend().ColourDialogsShown().size(), 1u);
  EXPECT_EQ(Backend().ColourDialogsShown()[0].rgb, 0x007FFFu) << "opens on the current colour";
  EXPECT_EQ(Backend().ColourDialogsShown()[0].title, "Select Color");
  EXPECT_EQ(Colour(), 0x336699u);
  const size_t sent = plug->SentValues(kCtlFreq).size();
  Backend().AnswerColourDialog(std::nullopt);
  field->HandlePress(20, 20, kLeft);
  EXPECT_EQ(Colour(), 0x336699u) << "cancelled: nothing changes";
  EXPECT_EQ(plug->SentValues(kCtlFreq).size(), sent);
}

TEST_F(ColourFieldTest, RightClickOffersTheColourAsText) {
  SetColour(0x00A0FF);
  field->HandlePress(20, 20, kRight);
  platform::TextEntry* entry = editor->EntryField();
  ASSERT_NE(entry, nullptr);
  // Zeros are kept in front to make six digits, as AcceptTextEntry refuses a text of any other
  // length.
  EXPECT_EQ(entry->Text(), "#00A0FF");
  EXPECT_EQ(Colour(), 0x00A0FFu);
}

TEST_F(ColourFieldTest, OnlySevenCharacterTextsWithAHashAreTaken) {
  // 0x123456 is set before each text, so expecting it means that the text was refused. Only the
  // length and the hash decide that: in #12zz56 reading stops at the first z and leaves 0x12, and
  // in #zzzzzz there is nothing to read, which gives 0.
  const struct {
    const char* text;
    uint32_t expected;
  } cases[] = {
      {"#00a0ff", 0x00A0FF}, {"#00A0FF", 0x00A0FF}, {"00A0FF", 0x123456},  {"#00A0F", 0x123456}, {"#00A0FF0", 0x123456},
      {"#zzzzzz", 0x000000}, {"#12zz56", 0x000012}, {"#-00001", 0x000000}, {"", 0x123456},
  };
  for (const auto& c : cases) {
    SetColour(0x123456);
    field->AcceptTextEntry(c.text);
    EXPECT_EQ(Colour(), c.expected) << c.text;
  }
  SetColour(0x123456);
  field->AcceptTextEntry(nullptr);
  EXPECT_EQ(Colour(), 0x123456u);
}

}  // namespace
