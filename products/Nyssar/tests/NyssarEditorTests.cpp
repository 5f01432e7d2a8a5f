// Nyssar's editor on the headless window system: every control against the layout, the value
// knobs' texts, the editing rules as the user meets them (a section switched on by dragging its
// value but not by the wheel or a host, the pan buttons and the exchange button, the greyed
// sections), the cover over the meter with the display's switch above it, the preset and help
// menus, pictures with a signal running and with the display off, and open and close cycles
// while audio runs.
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Nyssar/NyssarEditorLayout.h"
#include "products/Nyssar/controls/IKnobMultiControlText_New1.h"
#include "products/Nyssar/tests/NyssarEditorTesting.h"
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"

namespace {

using namespace nyssar;
using editor_testing::ControlRow;

constexpr int kNone = editor_testing::kNoRowValue;

class NyssarEditor : public NyssarEditorTest {};

#define AT(type, x, y, param, code, image) {typeid(type), x, y, 0, 0, param, code, image, nullptr}
#define IN(type, l, t, r, b, param, code) {typeid(type), l, t, r, b, param, code, kNone, nullptr}
#define SWITCH(x, y, param) AT(ISwitchControl, x, y, param, kNone, kImgOnOff)
#define VALUE(x, y, param, image) AT(IKnobMultiControlText_New1, x, y, param, kNone, image)
#define PAN_BUTTON(x, y, code) AT(IClickControl, x, y, kNone, code, kImgPanButton)

const ControlRow kRows[kControlCount] = {
    IN(IPanelControl, 0, 0, 256, 670, kNone, kNone),
    AT(IBitmapControl, 0, 0, kNone, kNone, kImgBackground),
    IN(IMyHelpMenuExt, 160, 0, 256, 32, kNone, kNone),
    IN(IExtPresetMenu1New, 10, 43, 246, 63, kNone, kNone),
    SWITCH(229, 242, kMono2Stereo_offon),
    VALUE(64, 234, kMono2StereoStrength_pct, kImgMono2StereoKnob),
    SWITCH(229, 297, kStereoWidth_offon),
    VALUE(64, 289, kStereoWidthStrength_pct, kImgStereoWidthKnob),
    SWITCH(229, 377, kPan_offon),
    AT(IKnobMultiControlText_New, 56, 387, kPanPosition_pct, kNone, kImgPanKnob),
    PAN_BUTTON(121, 387, 21),
    PAN_BUTTON(88, 508, 22),
    PAN_BUTTON(154, 508, 23),
    PAN_BUTTON(153, 396, 24),
    PAN_BUTTON(177, 419, 25),
    PAN_BUTTON(186, 452, 26),
    PAN_BUTTON(177, 485, 27),
    PAN_BUTTON(89, 396, 28),
    PAN_BUTTON(65, 419, 29),
    PAN_BUTTON(56, 452, 30),
    PAN_BUTTON(65, 485, 31),
    AT(IMyPopupMenu, 41, 340, kPanLaw, kNone, kImgPanLaw),
    AT(IClickControl, 103, 340, kNone, 20, kImgExchange),
    VALUE(161, 340, kPanSpeed, kImgPanSpeedKnob),
    SWITCH(107, 551, kSpectralPan_offon),
    VALUE(23, 584, kSpectralPanXOverFreq_hz, kImgSlider),
    SWITCH(229, 551, kBassFocus_offon),
    VALUE(145, 584, kBassFocusXOverFreq_hz, kImgSlider),
    IN(IPhaseMeter, 16, 80, 240, 176, kNone, kNone),
    AT(IBitmapControl, 27, 193, kNone, kNone, kImgCorrelationScale),
    AT(IBitmapControl, 27, 193, kNone, kNone, kImgCorrelationBar),
    IN(ITextControl, 113, 173, 143, 185, kNone, kNone),
    AT(IBitmapControl, 0, 80, kNone, kNone, kImgDisplayOff),
    SWITCH(11, 89, kDisplay_offon),
};

// The image a control draws, and the rectangle its frame covers.
const ISkinImage* DrawnImage(const IControl* c) {
  if (auto* p = dynamic_cast<const IKnobMultiControlText_New1*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IKnobMultiControlText_New*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IBitmapControlExt*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IBitmapControl*>(c)) return &p->image;
  return nullptr;
}
IBounds FrameOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IKnobMultiControlText_New1*>(c)) return p->imageBounds;
  return c->drawBounds;
}

TEST_F(NyssarEditor, EveryControlHasItsClassPlaceParameterAndImage) {
  ASSERT_EQ(graphics->ControlCount(), kControlCount);
  for (int i = 0; i < kControlCount; ++i) {
    const ControlRow& row = kRows[i];
    const IControl* c = Control(i);
    SCOPED_TRACE(testing::Message() << "control " << i << " at " << row.left << ", " << row.top);
    EXPECT_EQ(typeid(*c), row.type);
    const IBounds frame = FrameOf(c);
    EXPECT_EQ(frame.left, row.left);
    EXPECT_EQ(frame.top, row.top);
    if (row.right != 0) {
      EXPECT_EQ(frame.right, row.right);
      EXPECT_EQ(frame.bottom, row.bottom);
    }
    EXPECT_EQ(c->paramIndex, row.param);
    EXPECT_EQ(editor_testing::CodeOf(c), row.code);
    if (row.image == kNone) continue;
    const ISkinImage* image = DrawnImage(c);
    const SkinImageEntry* entry = FindSkinImage(EditorImages(), row.image);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(image->resourceId, row.image);
    EXPECT_EQ(image->frames, entry->frames);
    EXPECT_EQ(frame.Width(), entry->width);
    EXPECT_EQ(frame.Height(), entry->height / entry->frames);
  }
  // The value knobs own their text strips below them: the style's size and a pixel.
  EXPECT_EQ(Control(kCtlMono2StereoKnob)->drawBounds.bottom, 234 + 32 + 14);
  EXPECT_EQ(static_cast<ITextControl*>(Control(kCtlCorrelationText))->text.Get(), std::string("C:+0.0"));
  // The frames of the law button are the laws.
  EXPECT_EQ(FindSkinImage(EditorImages(), kImgPanLaw)->frames, 6);
  EXPECT_EQ(&Meter(), plugin->PhaseMeter());
}

// Over the Mono2Stereo knob (greyed, as the section is off) its strip shows "20 %" on the panel
// colour; away, what lies beneath. Hovering sends nothing.
TEST_F(NyssarEditor, HoverShowsTheValueAndUnitUnderAKnob) {
  auto* knob = static_cast<IKnobMultiControlText_New1*>(Control(kCtlMono2StereoKnob));
  ASSERT_TRUE(knob->greyed);
  char display[kDisplayTextLength + 1], text[kReadoutTextLength + 1];
  ParameterDisplayText(plugin.get(), kMono2StereoStrength_pct, display);
  ComposeReadout(display, ParameterUnitLabel(plugin.get(), kMono2StereoStrength_pct), true, text);
  EXPECT_STREQ(text, "20 %");
  auto strip = [&] {
    PaintAll();
    std::vector<uint32_t> pixels;
    for (int y = knob->textBounds.top; y < knob->textBounds.bottom; ++y)
      for (int x = knob->textBounds.left; x < knob->textBounds.right; ++x)
        pixels.push_back(graphics->DrawBitmap()->Pixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> away = strip();
  Hover(139, 250);
  EXPECT_TRUE(knob->hovered);
  const std::vector<uint32_t> over = strip();
  int changed = 0;
  for (size_t i = 0; i < away.size(); ++i) changed += over[i] != away[i];
  EXPECT_GT(changed, int(away.size()) / 2);
  Hover(139, 450);
  EXPECT_FALSE(knob->hovered);
  EXPECT_EQ(strip(), away);
  EXPECT_TRUE(plugin->SentValues(kMono2StereoStrength_pct).empty());
}

// Dragging a section's value switches the section on, and the host hears both edits; the wheel
// on the same knob, and a host's change, change the value alone.
TEST_F(NyssarEditor, DraggingAValueSwitchesItsSectionOnTheWheelAndAHostDoNot) {
  Wheel(139, 250, 3);
  EXPECT_NEAR(Value(kMono2StereoStrength_pct), 23, 1e-9);
  EXPECT_EQ(Value(kMono2Stereo_offon), 0);
  EXPECT_EQ(plugin->mirror.mono2Stereo, 0);
  Drag(139, 250, 0, -20);
  EXPECT_GT(Value(kMono2StereoStrength_pct), 23);
  EXPECT_EQ(Value(kMono2Stereo_offon), 1);
  EXPECT_EQ(plugin->mirror.mono2Stereo, 1);
  EXPECT_EQ(EditCalls(kMono2Stereo_offon),
            (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));

  SetFromHost(kPan_offon, 0);
  SetFromHost(kPanPosition_pct, 60);
  EXPECT_EQ(Value(kPan_offon), 0);
  Drag(126, 440, 0, -30);
  EXPECT_EQ(Value(kPan_offon), 1);
  EXPECT_GT(Value(kPanPosition_pct), 60);
}

// A pan button sets its position as an edit and switches panning on; it is lit while held. The
// exchange button mirrors the position and leaves the pan mode.
TEST_F(NyssarEditor, ThePanButtonsAndTheExchangeButton) {
  SetFromHost(kPan_offon, 0);
  IControl* left100 = Control(kCtlFirstPanButton + (kCommandLastPanButton - kCommandPanCentre));
  ASSERT_EQ(left100->drawBounds.left, 65);
  ASSERT_EQ(left100->drawBounds.top, 485);
  Press(70, 490);
  EXPECT_EQ(left100->value, 1.0);
  EXPECT_EQ(Value(kPanPosition_pct), -100);
  EXPECT_EQ(plugin->mirror.panPosition, -100);
  EXPECT_EQ(Value(kPan_offon), 1);
  Release(70, 490);
  EXPECT_EQ(left100->value, 0.0);
  EXPECT_EQ(EditCalls(kPanPosition_pct),
            (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
  const std::vector<double> sent = plugin->SentValues(kPanPosition_pct);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NEAR(sent[0], plugin->ParameterAt(kPanPosition_pct)->PlainToNormalized(-100), 1e-12);

  SetFromHost(kPan_offon, 0);
  SetFromHost(kPanPosition_pct, 30);
  Click(120, 350);  // the exchange button
  EXPECT_EQ(Value(kPanPosition_pct), -30);
  EXPECT_EQ(plugin->mirror.panPosition, -30);
  EXPECT_EQ(Value(kPan_offon), 0);
}

// The controls of a section that is off are greyed; those of pan's spectral part only while pan
// and spectral pan are both on.
TEST_F(NyssarEditor, TheControlsOfASectionThatIsOffAreGreyed) {
  const struct {
    int mono2Stereo, width, pan, spectral, bass;
  } states[] = {{0, 0, 0, 0, 0}, {1, 0, 1, 0, 1}, {0, 1, 1, 1, 0}, {1, 1, 0, 1, 1}};
  for (const auto& s : states) {
    SetFromHost(kMono2Stereo_offon, s.mono2Stereo);
    SetFromHost(kStereoWidth_offon, s.width);
    SetFromHost(kPan_offon, s.pan);
    SetFromHost(kSpectralPan_offon, s.spectral);
    SetFromHost(kBassFocus_offon, s.bass);
    Ticks(2);
    const struct {
      int param;
      bool on;
    } expected[] = {{kMono2StereoStrength_pct, s.mono2Stereo == 1}, {kStereoWidthStrength_pct, s.width == 1},
                    {kPanPosition_pct, s.pan == 1},                 {kPanLaw, s.pan == 1},
                    {kPanSpeed, s.pan == 1},                        {kSpectralPan_offon, s.pan == 1},
                    {kSpectralPanXOverFreq_hz, s.pan == 1 && s.spectral == 1},
                    {kBassFocusXOverFreq_hz, s.bass == 1},          {kMono2Stereo_offon, true}};
    for (const auto& e : expected) EXPECT_EQ(Control(BoundTo(e.param))->greyed, !e.on) << e.param;
  }
}

// Dragging the crossover slider right raises the frequency, ten times less with Shift.
TEST_F(NyssarEditor, TheCrossoverSliderDragsRightToRaise) {
  const double start = plugin->ParameterAt(kSpectralPanXOverFreq_hz)->GetNormalized();
  Drag(73, 592, 20, 0);
  const double plain = plugin->ParameterAt(kSpectralPanXOverFreq_hz)->GetNormalized() - start;
  EXPECT_NEAR(plain, 20.0 / 100 / 4, 1e-9);
  Hold(platform::kKeyShift, true);
  Drag(73, 592, 20, 0);
  Hold(platform::kKeyShift, false);
  EXPECT_NEAR(plugin->ParameterAt(kSpectralPanXOverFreq_hz)->GetNormalized() - start, 1.1 * 20.0 / 100 / 4, 1e-9);
}

// With the display off the cover hides the meter and its read-outs; the switch above it still
// takes the click that brings the display back.
TEST_F(NyssarEditor, TheCoverHidesTheMeterAndTheDisplaySwitchStaysUsable) {
  EXPECT_TRUE(Control(kCtlDisplayCover)->hidden);
  Click(19, 97);
  EXPECT_EQ(Value(kDisplay_offon), 0);
  Ticks(2);  // a frame of the editor's 30 a second
  EXPECT_FALSE(Control(kCtlDisplayCover)->hidden);
  Click(19, 97);
  EXPECT_EQ(Value(kDisplay_offon), 1);
  Ticks(2);
  EXPECT_TRUE(Control(kCtlDisplayCover)->hidden);
}

// The preset name opens the compact menu with the seven factory presets; one chosen keeps the
// pan position. The help menu has no tooltip entry, and its about text names the product.
TEST_F(NyssarEditor, ThePresetAndHelpMenus) {
  SetFromHost(kPanPosition_pct, -40);
  Backend().AnswerMenu("More Stereo");
  Click(128, 53);
  ASSERT_FALSE(Backend().MenusShown().empty());
  EXPECT_EQ(Value(kStereoWidth_offon), 1);
  EXPECT_EQ(Value(kStereoWidthStrength_pct), 150);
  EXPECT_EQ(Value(kPanPosition_pct), -40);
  EXPECT_STREQ(plugin->PresetName(0), "More Stereo");

  Backend().AnswerMenuCancel();
  Click(208, 16);
  ASSERT_EQ(Backend().MenusShown().size(), 2u);
  std::vector<std::string> labels;
  for (const auto& item : Backend().MenusShown().back().menu.items) labels.push_back(item.label);
  for (const std::string& label : labels) EXPECT_EQ(label.find("Tooltip"), std::string::npos) << label;
  auto* help = static_cast<IMyHelpMenuExt*>(Control(2));
  EXPECT_STREQ(help->buildDate.Get(), "Apr 16 2020");
  EXPECT_EQ(help->tooltipIndex, -1);
}

// Pictures for a look: a signal running (a wide mix, part out of phase), and the display off.
TEST_F(NyssarEditor, PicturesWithASignalAndWithTheDisplayOff) {
  SetFromHost(kStereoWidth_offon, 1);
  SetFromHost(kStereoWidthStrength_pct, 160);
  PlayNoiseAndTone(2.0);
  std::vector<double> l(512), r(512), o0(512), o1(512);
  double* in[] = {l.data(), r.data()};
  double* out[] = {o0.data(), o1.data()};
  for (int block = 0; block < 40; ++block) {
    for (int i = 0; i < 512; ++i) {
      const double t = (block * 512 + i) / 48000.0;
      l[size_t(i)] = 0.5 * std::sin(2 * M_PI * 220 * t) + 0.2 * std::sin(2 * M_PI * 1330 * t);
      r[size_t(i)] = 0.45 * std::sin(2 * M_PI * 220 * t + 0.6) - 0.15 * std::sin(2 * M_PI * 770 * t);
    }
    plugin->ProcessDoubleBlock(in, 2, out, 2, 512);
    if (block % 3 == 2) Ticks(1);
  }
  PaintAll();
  const std::string running = PicturePath(dataFolder, "nyssar_editor.png");
  EXPECT_TRUE(platform::RasterSavePng(*graphics->DrawBitmap(), running));
  std::printf("saved %s\n", running.c_str());
  EXPECT_NE(Meter().displayedCorrelation, 0.0);
  SetFromHost(kDisplay_offon, 0);
  Ticks(2);
  PaintAll();
  const std::string off = PicturePath(dataFolder, "nyssar_editor_display_off.png");
  EXPECT_TRUE(platform::RasterSavePng(*graphics->DrawBitmap(), off));
  std::printf("saved %s\n", off.c_str());
}

// The editor opened and closed again and again while another thread processes; each time it
// paints what the audio hands over.
TEST_F(NyssarEditor, OpensAndClosesWhileAudioRuns) {
  RepeatWhileAudioRuns([this] {
    Close();
    Open();
    Ticks(2);
    PaintAll();
  });
}

}  // namespace
