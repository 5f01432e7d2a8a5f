// The editor's controls against the layout (class, place, parameter, code and image of each), the
// file buttons and the reference line following the product, the about overlay, the style knob's
// modifiers, every file button driven through its dialog, the read-outs, the editor opened and
// closed while audio runs, and pictures of it in each activity state.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <typeinfo>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IBitmapOverlayControl_New.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/menus/IFileSelectorControl_Hidden.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/graphics/RasterPng.h"
#include "products/Lurasol/LurasolEditorLayout.h"
#include "products/Lurasol/match/CurveFiles.h"
#include "products/Lurasol/tests/LurasolTesting.h"

using namespace lurasol;
using editor_testing::ControlRow;

namespace {

constexpr int kNone = -1;
using Selector = IFileSelectorControl_Hidden;

#define BITMAP(x, y, img) \
  { typeid(IBitmapControl), x, y, 0, 0, kNone, kNone, img, nullptr }
#define SELECTOR(l, t, r, b, code) \
  { typeid(Selector), l, t, r, b, kNone, code, kNone, nullptr }

const ControlRow kRows[] = {
    {typeid(IPanelControl), 0, 0, 650, 470, kNone, kNone, kNone, nullptr},
    BITMAP(0, 0, kImgBackground),
    {typeid(IMyHelpMenuExt), 40, 84, 176, 144, kNone, kNone, kNone, "Info"},
    {typeid(IRadioButtonsControl_3), 66, 229, 309, 421, kActivityState, kNone, kNone, nullptr},
    {typeid(IKnobMultiControl), 319, 219, 403, 303, kReferenceMode, kNone, kImgReferenceKnob, nullptr},
    BITMAP(189, 44, kImgActivityBox),
    BITMAP(189, 44, kImgNeedle),
    {typeid(ISwitchControl), 198, 180, 0, 0, kAdMode, kNone, kImgAdSwitch, nullptr},
    {typeid(ITextControl), 238, 447, 528, 462, kNone, kNone, kNone, nullptr},
    BITMAP(80, 186, kImgCaptureLed),
    BITMAP(490, 186, kImgClipLed),
    {typeid(IKnobMultiControlText_New), 429, 227, 0, 0, kMix, kNone, kImgLevelKnob, nullptr},
    {typeid(IKnobMultiControlText_Stepped), 523, 227, 0, 0, kGain, kNone, kImgLevelKnob, nullptr},
    SELECTOR(84, 370, 112, 398, kLoadCapture),
    SELECTOR(162, 370, 190, 398, kSaveCapture),
    SELECTOR(250, 370, 278, 398, kLoadReference),
    SELECTOR(328, 370, 356, 398, kSaveReference),
    SELECTOR(40, 148, 176, 176, kConvertAudioFile),
    {typeid(ITextControl), 478, 355, 539, 390, kNone, kNone, kNone, nullptr},
    {typeid(IInvisibleClickControl), 478, 355, 539, 390, kNone, kPeakClick, kNone, nullptr},
    {typeid(IClickControl), 401, 356, 0, 0, kNone, kMatchClick, kImgMatchButton, nullptr},
    {typeid(IBitmapOverlayControl_New), 0, 0, 650, 470, kNone, kNone, kImgAbout, nullptr},
};

#undef BITMAP
#undef SELECTOR

// The centre of each file button, by command code 16 to 19.
const int kButtonX[4] = {98, 176, 264, 342};
constexpr int kButtonY = 384;

class LurasolEditorView : public ProductEditorTest<LurasolTest> {
 public:
  LurasolEditorView() : ProductEditorTest({100, 50, 750, 520}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    Ticks(1);
  }
  // The frame of its image a bitmap control shows.
  int Frame(int index) const {
    const auto* bitmap = static_cast<const IBitmapControl*>(Control(index));
    return int(std::lround((bitmap->image.frames - 1) * bitmap->value)) + 1;
  }
  const char* Text(int index) const { return static_cast<const ITextControl*>(Control(index))->text.Get(); }
  Selector* FileButton(int code) const { return static_cast<Selector*>(Control(13 + code - kLoadCapture)); }
  // The buttons of codes 16 to 19 that take a click: the dialog each opens is answered with a
  // cancel, so nothing else happens.
  std::string Responding() {
    std::string out;
    for (int i = 0; i < 4; ++i) {
      const size_t before = Backend().FileDialogsShown().size();
      Backend().AnswerFileDialog(std::nullopt);
      Click(kButtonX[i], kButtonY);
      out += Backend().FileDialogsShown().size() > before ? '1' : '0';
    }
    Ticks(3);
    return out;
  }
  void SetCapture(bool available) {
    IScopedLock lock(&plugin->instanceLock);
    plugin->captureAvailable = available;
    plugin->SyncEditor();
  }
  // The user's choice of a file in the dialog of the button of the code (nullopt: cancel), then
  // the editor's ticks that run its job.
  void Choose(int code, std::optional<std::string> path) {
    Backend().AnswerFileDialog(std::move(path));
    Click(kButtonX[code - kLoadCapture], kButtonY);
    Ticks(3);
  }
  std::string Path(const std::string& name) const { return dataFolder + name; }
  bool SavePicture(const std::string& name) {
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    const std::string path = PicturePath(dataFolder, name);
    std::printf("saved %s\n", path.c_str());
    return platform::RasterSavePng(*graphics->DrawBitmap(), path);
  }
};

}  // namespace

TEST_F(LurasolEditorView, EveryControlHasItsClassPlaceParameterCodeAndImage) {
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  EXPECT_EQ(plugin->activityBoxControl, 5);
  EXPECT_EQ(plugin->needleControl, 6);
  EXPECT_EQ(plugin->referenceTextControl, 8);
  EXPECT_EQ(plugin->captureLedControl, 9);
  EXPECT_EQ(plugin->clipLedControl, 10);
  EXPECT_EQ(plugin->peakTextControl, 18);
  EXPECT_EQ(plugin->aboutControl, 21);
  const struct {
    int id, frames;
  } frames[] = {{kImgCaptureButton, 2}, {kImgBypassButton, 2}, {kImgMatchStateButton, 2},
                {kImgReferenceKnob, 5}, {kImgActivityBox, 3},  {kImgAdSwitch, 2},
                {kImgCaptureLed, 3},    {kImgClipLed, 2},      {kImgLevelKnob, 101},
                {kImgNeedle, 5},        {kImgAbout, 1},        {kImgMatchButton, 2}};
  for (const auto& f : frames) EXPECT_EQ(FindEditorImage(f.id)->frames, f.frames) << f.id;
  // Three buttons in a row, each one frame of the first image, with the spare width split into
  // a gap after each.
  const auto* row = static_cast<const IRadioButtonsControl_3*>(Control(3));
  const SkinImageEntry* button = FindEditorImage(kImgCaptureButton);
  const int w = button->width, h = button->height / 2, gap = (243 - 3 * w) / 3;
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(row->ButtonBounds()[k], IBounds(66 + k * (w + gap), 229, 66 + k * (w + gap) + w, 229 + h)) << k;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(row->images[k].resourceId, kImgCaptureButton + k);
  // The selectors: open or save, their extensions, all from the product's data folder; the
  // conversion selector hidden for good.
  const struct {
    int code, action;
    const char* extensions;
  } selectors[] = {{kLoadCapture, Selector::kOpen, "lsx wav aiff"},
                   {kSaveCapture, Selector::kSave, "lsx"},
                   {kLoadReference, Selector::kOpen, "ref wav aiff"},
                   {kSaveReference, Selector::kSave, "ref"},
                   {kConvertAudioFile, Selector::kOpen, "wav aiff"}};
  for (int i = 0; i < 5; ++i) {
    const auto* s = static_cast<const Selector*>(Control(13 + i));
    EXPECT_EQ(plugin->fileSelectors[i], s);
    EXPECT_EQ(s->action, selectors[i].action) << i;
    EXPECT_STREQ(s->extensions.Get(), selectors[i].extensions);
    EXPECT_STREQ(s->initialFolder.Get(), plugin->ProductDataFolder().Get());
  }
  EXPECT_TRUE(Control(17)->hidden);
  const auto* about = static_cast<const IBitmapOverlayControl_New*>(Control(21));
  EXPECT_EQ(about->targetArea, IBounds(31, 368, 63, 400));
  EXPECT_EQ(about->textBounds, IBounds(180, 148, 470, 166));
  EXPECT_STREQ(about->text.Get(), "");
  EXPECT_EQ(about->textStyle.size, 13);
  EXPECT_EQ(Control(8)->textStyle.size, 14);
  EXPECT_EQ(Control(18)->textStyle.size, 16);
  EXPECT_STREQ(Text(18), "-144.0");
  EXPECT_STREQ(Text(8), "Custom Style: (None)");
  const auto* knob = static_cast<const IKnobMultiControl*>(Control(4));
  EXPECT_EQ(knob->direction, 0);
  EXPECT_EQ(knob->gearing, 4.0);
}

// While capturing no file button responds; after it, the loads do, and the saves only with a
// capture. The activity box shows frames 1, 2 and 3 for states 0, 1 and 2.
TEST_F(LurasolEditorView, FileButtonsAndActivityBoxFollowStateAndCapture) {
  const struct {
    int state;
    bool capture;
    const char* responding;
  } cases[] = {{kCapture, false, "0000"}, {kCapture, true, "0000"},  {kDryHeard, false, "1010"},
               {kMatched, false, "1010"}, {kDryHeard, true, "1111"}, {kMatched, true, "1111"}};
  for (const auto& c : cases) {
    SetFromHost(kActivityState, c.state);
    SetCapture(c.capture);
    Ticks(1);
    EXPECT_EQ(Responding(), c.responding) << c.state << " " << c.capture;
    EXPECT_EQ(Frame(plugin->activityBoxControl), c.state + 1);
  }
  // The activity row sets the state as the user's edit.
  Click(66 + 36, 240);
  Ticks(1);
  EXPECT_EQ(Value(kActivityState), kCapture);
  EXPECT_EQ(Responding(), "0000");
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());
}

TEST_F(LurasolEditorView, ReferenceLineIsCutAtFortySixCharacters) {
  const struct {
    int nameLength;
    const char* shown;
  } cases[] = {
      {0, "Custom Style: "},
      {31, "Custom Style: abcdefghijklmnopqrstuvwxyzabcde"},  // 45 characters: whole
      {32, "Custom Style: abcdefghijklmnopqrstuvwxyza..."},   // 46: 41 and "..."
      {50, "Custom Style: abcdefghijklmnopqrstuvwxyza..."},
  };
  for (const auto& c : cases) {
    std::string name;
    for (int i = 0; i < c.nameLength; ++i) name += char('a' + i % 26);
    {
      IScopedLock lock(&plugin->instanceLock);
      plugin->referenceName = name;
      plugin->SyncEditor();
    }
    Ticks(1);
    EXPECT_STREQ(Text(plugin->referenceTextControl), c.shown) << c.nameLength;
  }
  EXPECT_EQ(ReferenceLine(std::string(50, 'x')).size(), 44u);
}

// A click in the small rectangle opens the overlay over the whole editor; the next click anywhere
// closes it, and while closed a click elsewhere reaches the control beneath.
TEST_F(LurasolEditorView, AboutOverlayOpensOnItsAreaAndClosesOnAnyClick) {
  auto* about = static_cast<IBitmapOverlayControl_New*>(Control(plugin->aboutControl));
  const ISkinImage& image = about->image;
  ASSERT_NE(image.bitmap, nullptr);
  const auto painted = [&](int x, int y) {
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    return graphics->DrawBitmap()->Pixel(x, y);
  };
  const uint32_t closed = painted(325, 230);
  Click(600, 20);  // elsewhere: nothing opens
  Ticks(1);
  EXPECT_EQ(about->value, 0.0);
  Click(47, 384);
  Ticks(1);
  EXPECT_EQ(about->value, 1.0);
  EXPECT_EQ(about->hitBounds, IBounds(0, 0, 650, 470));
  EXPECT_NE(painted(325, 230), closed);
  // The file button beneath does not take the click that closes it.
  const size_t dialogs = Backend().FileDialogsShown().size();
  Click(kButtonX[0], kButtonY);
  Ticks(1);
  EXPECT_EQ(about->value, 0.0);
  EXPECT_EQ(about->hitBounds, IBounds(31, 368, 63, 400));
  EXPECT_EQ(painted(325, 230), closed);
  EXPECT_EQ(Backend().FileDialogsShown().size(), dialogs);
}

// The style knob: a drag over its height divided by the gearing, a wheel notch 0.01; Shift or
// Control ten times finer, never coarser.
TEST_F(LurasolEditorView, StyleKnobDragAndWheelWithAndWithoutModifiers) {
  const struct {
    int key;  // 0 none
    int dy, notches;
    double change;
  } cases[] = {
      {0, -42, 0, 0.125},
      {platform::kKeyShift, -42, 0, 0.0125},
      {platform::kKeyControl, -42, 0, 0.0125},
      {0, 42, 0, -0.125},
      {0, 0, 1, 0.01},
      {platform::kKeyShift, 0, 1, 0.001},
      {platform::kKeyControl, 0, -2, -0.002},
  };
  IControl* knob = Control(4);
  for (const auto& c : cases) {
    SetFromHost(kReferenceMode, 2);
    ASSERT_EQ(knob->value, 0.5);
    if (c.key) Hold(c.key, true);
    if (c.notches)
      Wheel(361, 261, c.notches);
    else
      Drag(361, 261, 0, c.dy);
    if (c.key) Hold(c.key, false);
    EXPECT_NEAR(knob->value - 0.5, c.change, 1e-9) << c.key << " " << c.dy << " " << c.notches;
  }
  // A full notch of the style reaches the product: 0.25 from 2 is style 3.
  SetFromHost(kReferenceMode, 2);
  Drag(361, 261, 0, -84);
  Ticks(1);
  EXPECT_EQ(Value(kReferenceMode), 3);
  EXPECT_EQ(plugin->referenceMode, 3);
}

// Every file button through its dialog: a load, a save, a cancel, a folder, a missing file and a
// file of the other kind; each says what the product says or nothing, and a failure changes nothing.
TEST_F(LurasolEditorView, FileButtonsThroughTheirDialogs) {
  ASSERT_TRUE(WriteCaptureFile(Path("take.lsx").c_str(), Sixths(0.1)));
  ASSERT_TRUE(WriteReferenceFile(Path("warm.ref").c_str(), Sixths(0.3)));
  ASSERT_TRUE(WriteReferenceFile(Path("other.lsx").c_str(), Sixths(0.3)));
  // Without a capture the save buttons are hidden; the loads ask for their kinds.
  Choose(kLoadCapture, std::nullopt);
  const platform::FileDialogRequest& asked = Backend().FileDialogsShown().back();
  EXPECT_FALSE(asked.save);
  EXPECT_EQ(asked.filter, "*.lsx;*.wav;*.aiff");
  EXPECT_FALSE(plugin->captureAvailable);
  Choose(kLoadCapture, dataFolder);  // a folder: no file of any kind
  Choose(kLoadCapture, Path("missing.lsx"));
  EXPECT_EQ(Boxes().back(), (std::pair<std::string, std::string>{Path("missing.lsx"), "Error Load"}));
  Choose(kLoadCapture, Path("other.lsx"));
  EXPECT_EQ(Boxes().back(), (std::pair<std::string, std::string>{Path("other.lsx"), "Error Load"}));
  EXPECT_FALSE(plugin->captureAvailable);
  Choose(kLoadCapture, Path("take.lsx"));
  EXPECT_TRUE(plugin->captureAvailable);
  EXPECT_TRUE(plugin->captured.Matches(Sixths(0.1)));
  // Its folder is where the next dialog of either capture button opens.
  EXPECT_STREQ(FileButton(kSaveCapture)->initialFolder.Get(), dataFolder.c_str());
  // With the capture the saves show and write.
  const size_t boxes = Boxes().size();
  Choose(kSaveCapture, Path("kept.lsx"));
  EXPECT_TRUE(Backend().FileDialogsShown().back().save);
  EXPECT_EQ(Backend().FileDialogsShown().back().filter, "*.lsx");
  Choose(kSaveReference, Path("kept.ref"));
  EXPECT_EQ(Backend().FileDialogsShown().back().filter, "*.ref");
  Choose(kSaveCapture, std::nullopt);
  EXPECT_EQ(Boxes().size(), boxes);
  SpectrumCurve back = Sixths(9);
  EXPECT_EQ(ReadCaptureFile(Path("kept.lsx").c_str(), back), CurveFileResult::kRead);
  EXPECT_TRUE(back.Matches(Sixths(0.1)));
  EXPECT_EQ(ReadReferenceFile(Path("kept.ref").c_str(), back), CurveFileResult::kRead);
  Choose(kSaveReference, Path("no/such/x.ref"));
  EXPECT_EQ(Boxes().back(), (std::pair<std::string, std::string>{Path("no/such/x.ref"), "Error Save"}));
  // A reference: its name on the reference line; a capture file in its place changes nothing.
  Choose(kLoadReference, Path("warm.ref"));
  EXPECT_EQ(plugin->referenceName, "warm.ref");
  EXPECT_STREQ(Text(plugin->referenceTextControl), "Custom Style: warm.ref");
  Choose(kLoadReference, Path("take.ref.lsx"));  // not a reference's extension: nothing
  Choose(kLoadReference, Path("gone.ref"));
  EXPECT_EQ(Boxes().back(), (std::pair<std::string, std::string>{Path("gone.ref"), "Error Load"}));
  EXPECT_EQ(plugin->referenceName, "warm.ref");
  EXPECT_TRUE(plugin->userReference.Matches(Sixths(0.3)));
}

// The needle, the lamps and the peak read-out follow the readings; a click on the read-out clears
// the peak, the match button brings it to 0 dBFS.
TEST_F(LurasolEditorView, ReadOutsFollowTheAudioAndTheirClicksAct) {
  SetFromHost(kReferenceMode, 3);
  SetFromHost(kActivityState, kMatched);
  // A match put to work after the audio would clear the peak it measured.
  ASSERT_TRUE(WaitForTheMatch(*plugin));
  PlayNoiseAndTone(5.0);
  Ticks(2);
  EXPECT_EQ(Frame(plugin->needleControl), 4);
  EXPECT_EQ(Frame(plugin->clipLedControl), 2);
  EXPECT_EQ(Frame(plugin->captureLedControl), 1);  // nothing captured yet
  const double peak = std::atof(Text(plugin->peakTextControl));
  EXPECT_GT(peak, 0.0);
  Click(420, 370);  // the match button
  Ticks(1);
  EXPECT_NEAR(Value(kGain), std::clamp(-peak, -24.0, 24.0), 0.051);
  Click(508, 372);  // the read-out; the next readings show the peak from there on
  EXPECT_EQ(plugin->outputPeak, 0.0);
  PlayNoiseAndTone(0.0);
  EXPECT_LT(std::atof(Text(plugin->peakTextControl)), peak - 3);
}

TEST_F(LurasolEditorView, OpensAndClosesWhileAudioRuns) {
  RepeatWhileAudioRuns([&] {
    Close();
    Open();
    Ticks(2);
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
  });
  EXPECT_EQ(graphics->ControlCount(), int(std::size(kRows)));
}

// Pictures to look at: each activity state with and without a capture, and the about overlay.
TEST_F(LurasolEditorView, PicturesOfEachState) {
  SetFromHost(kReferenceMode, 2);
  for (int state : {kCapture, kDryHeard, kMatched})
    for (bool capture : {false, true}) {
      SetFromHost(kActivityState, state);
      SetCapture(capture);
      {
        IScopedLock lock(&plugin->instanceLock);
        plugin->referenceName = capture ? "warm.ref" : "(None)";
      }
      PlayNoiseAndTone(0.5);
      Ticks(2);
      EXPECT_TRUE(SavePicture("lurasol_state" + std::to_string(state) + (capture ? "_capture" : "") + ".png"));
    }
  Click(47, 384);
  Ticks(1);
  EXPECT_TRUE(SavePicture("lurasol_about.png"));
}
