// The editor's 244 controls against the layout tables: class, rectangle at 100 %, graphic,
// binding or action, text, tooltip and type groups, and the slots the display operations write;
// the rectangles at other scales, the rescale and the type groups shown.
#include <typeinfo>
#include <vector>

#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/vector/IBitmapControl_SVG1.h"
#include "framework/graphics/vector/IMyPopupMenu_SVG1.h"
#include "framework/graphics/vector/ISwitchControl_SVG1.h"
#include "products/Tesquel/tests/TesquelEditorRig.h"
#include "products/Tesquel/vector/TesquelControls.h"
#include "products/Tesquel/vector/TesquelMenus.h"

namespace {

using namespace tesquel;
using editor_testing::ControlRow;

// R, E and D are the bits 1 << type for RMS, EBU and Dial, so a row can name several groups, as R
// | E does for shared meter bars. A is zero: the control belongs to no type group and does not
// depend on the type chosen.
constexpr int R = 1, E = 2, D = 4, A = 0;

// The graphic a control draws, as its index in the plug-in's table; -1 for none.
int GraphicIndexOf(const Tesquel& fx, const IControl* c) {
  // The casts are not exclusive: if a control matches several, the last match decides. Switches
  // and knobs have no cast of their own, yet their rows expect a graphic, so it has to come
  // through a base class tried here. A control that matches none leaves the pointer null.
  const VectorArt* art = nullptr;
  if (auto* p = dynamic_cast<const IBitmapControl_SVG1*>(c)) art = p->shape;
  if (auto* p = dynamic_cast<const IBitmapControlClickNew_SVG1*>(c)) art = p->shape;
  if (auto* p = dynamic_cast<const ITextControl_SVG1*>(c)) art = p->shape;
  if (auto* p = dynamic_cast<const IMyPopupMenu_SVG1*>(c)) art = p->shape;
  if (auto* p = dynamic_cast<const IParameterButton_SVG1*>(c)) art = p->shape;
  if (auto* p = dynamic_cast<const IPresetMenu_SVG1_New*>(c)) art = p->shape;
  if (auto* p = dynamic_cast<const ISVGClickControl*>(c)) art = p->graphic;
  if (auto* p = dynamic_cast<const ISVGResizeControl*>(c)) art = p->graphic;
  // Compares addresses, so the control must draw the table's own object and not an equal copy. A
  // graphic outside the table gives -1 too, just like having none.
  for (int i = 0; art && i < fx.vectorGraphics.Count(); ++i)
    if (fx.vectorGraphics.GetItem(i) == art) return i;
  return -1;
}

// The action a control sends: the click, text and push buttons' and the resize drag's.
int ActionOf(const IControl* c) {
  // The first match returns, unlike in GraphicIndexOf. Controls bound to a parameter are told
  // apart by paramIndex, so -1 here is no error.
  if (auto* p = dynamic_cast<const IInvisibleClickControl_SVG1*>(c)) return p->action;
  if (auto* p = dynamic_cast<const ITextControl_SVG2*>(c)) return p->action;
  if (auto* p = dynamic_cast<const ISVGClickControl*>(c)) return p->action;
  if (auto* p = dynamic_cast<const ISVGResizeControl*>(c)) return p->dragAction;
  return -1;
}

// The rows of the tables in attach order.
std::vector<ControlRow> EditorRows(const char* versionLabel) {
  // The order of the calls below is the expected control index, and the slot numbers in the tests
  // rest on it. Adding or moving a row shifts the indices of those behind it.
  std::vector<ControlRow> rows;
  // Takes a position and a size and stores edges: the preset menu's 180, 4, 235, 23 becomes 180,
  // 4, 415, 27. The arguments are not in the row's order; graphic comes before param here, and
  // text before tooltip.
  auto row = [&rows](const std::type_info& type, int x, int y, int w, int h, int graphic, int param, int code,
                     const char* text, const char* tooltip, int groups) {
    rows.push_back({type, x, y, x + w, y + h, param, code, graphic, tooltip, text, groups});
  };
  // The row keeps the pointer and not a copy, so a text that is no literal, such as versionLabel,
  // must outlive the rows.
  auto text = [&](int x, int y, int w, int h, int graphic, const char* s, int groups) {
    row(typeid(ITextControl_SVG1), x, y, w, h, graphic, -1, -1, s, "", groups);
  };
  // The null text makes the comparison skip the text check, whereas an empty string would be
  // compared.
  auto bitmap = [&](int x, int y, int w, int h, int graphic, int groups) {
    row(typeid(IBitmapControl_SVG1), x, y, w, h, graphic, -1, -1, nullptr, "", groups);
  };
  // Background and header.
  for (int g : {R, E, D}) row(typeid(IPanelControlSVG), 0, 0, 616, 352, -1, -1, -1, nullptr, "", g);
  // Both bitmaps of one type are added before the next type's, so indices 3 to 8 alternate between
  // the two graphics.
  for (int g : {R, E, D}) bitmap(0, 32, 616, 56, 2, g), bitmap(384, 88, 232, 236, 54, g);
  bitmap(506, 38, 40, 40, 11, A);
  text(542, 38, 68, 16, 10, "Tesquel", A);
  text(542, 48, 68, 16, 12, "DIGITAL", A);
  text(542, 56, 68, 16, 12, "PRECISION", A);
  text(542, 64, 68, 16, 12, "METER", A);
  text(6, 5, 104, 22, 7, "Qu", A);
  text(32, 5, 104, 22, 8, "enfield", A);
  row(typeid(IInvisibleClickControl_SVG1), 0, 0, 128, 32, -1, -1, 58, nullptr, "Ctrl mouse click to reset GUI scale", A);
  row(typeid(IMyHelpMenuExt_SVG1), 504, 32, 112, 48, -1, -1, -1, nullptr, "Info", A);
  row(typeid(IExtPresetMenu_SVG1_New), 180, 4, 235, 23, 4, -1, -1, nullptr, "Preset menu", A);
  text(6, 334, 200, 16, 9, versionLabel, A);
  // Settings bar.
  auto caption2 = [&](int x, int w, const char* top, const char* bottom, int g) {
    // Adds two rows, the upper line first and the lower one 12 pixels beneath it, so a caption
    // takes two indices.
    text(x, 35, w, 18, 20, top, g), text(x, 47, w, 18, 20, bottom, g);
  };
  text(10, 41, 38, 18, 20, "MODE", A);
  row(typeid(IMyPopupMenu_SVG1), 12, 65, 34, 18, 23, kType, -1, nullptr, "Measurement mode: RMS/EBU/Dial", A);
  text(52, 41, 34, 18, 20, "SYNC", A);
  row(typeid(ISwitchControl_SVG1), 52, 65, 34, 18, 21, kSync, -1, nullptr, "DAW sync off/on", A);
  caption2(89, 38, "WRITE", "AUTO.", A);
  row(typeid(ISwitchControl_SVG1), 91, 65, 34, 18, 21, kWriteAutomationData, -1, nullptr, "Automation data off/on", A);
  row(typeid(ISVGClickControl1), 333, 317, 50, 40, 13, kReset, -1, nullptr, "Reset measurement", A);
  // Holds what differs between the types; places and graphics shared by the three are written once
  // in the loop below.
  const struct {
    int g, config, gain, ref, offset, captionX, captionW;
    const char* configTip;
  } types[] = {{R, kRmsChannelConfig, kRmsGain, kRmsRefLevel, kRmsOffset, 128, 50,
                "Channel configuration: Stereo/Left/Right/4.0/6.0"},
               {E, kEbuChannelConfig, kEbuGain, kEbuRefLevel, kEbuOffset, 130, 46,
                "Channel configuration: 1.0/2.0/4.0/4.1/5.1"},
               {D, kDialChannelConfig, kDialGain, kDialRefLevel, kDialOffset, 130, 46,
                "Channel configuration: 1.0/2.0/4.0/4.1/5.1"}};
  // Each type gets a complete set of its own controls at nearly the same places, told apart by the
  // group. The shared part makes 11 rows; RMS adds 9 and Dial 3, so the loop yields 20 + 11 + 14 =
  // 45 rows.
  for (const auto& t : types) {
    caption2(t.captionX, t.captionW, "CH.", "CONFIG", t.g);
    row(typeid(IMyPopupMenu_SVG1), 130, 65, 46, 18, 24, t.config, -1, nullptr, t.configTip, t.g);
    text(181, 41, 46, 18, 20, "GAIN", t.g);
    row(typeid(IParameterButton_SVG1), 181, 65, 46, 18, 22, t.gain, -1, nullptr, "Additional pre-gain", t.g);
    caption2(232, 46, "REF", "LEVEL", t.g);
    row(typeid(IParameterButton_SVG1), 232, 65, 46, 18, 22, t.ref, -1, nullptr, "Reference level", t.g);
    caption2(283, 34, "OFF", "SET", t.g);
    row(typeid(ISwitchControl_SVG1), 283, 65, 34, 18, 21, t.offset, -1, nullptr,
        "Show measurement against reference level", t.g);
    // The extra RMS rows come after the shared ones and before the EBU set, so they push back the
    // indices of the later types.
    if (t.g == R) {
      caption2(322, 46, "RMS", "MODE", R);
      row(typeid(IMyPopupMenu_SVG1), 322, 65, 46, 18, 25, kRmsMeterMode, -1, nullptr,
          "Calculation method: Sum/AES17/Average", R);
      caption2(371, 58, "RMS", "WINDOW", R);
      row(typeid(IParameterButton_SVG1), 377, 65, 46, 18, 22, kRmsWindow, -1, nullptr, "RMS Window size", R);
      caption2(429, 64, "WEIGHT", "FILTER", R);
      row(typeid(IMyPopupMenu_SVG1), 429, 65, 64, 18, 26, kRmsWeighting, -1, nullptr,
          "Additional pre-filter: BS1770/Leq(A)/Leq(B)/Leq(C)/Leq(M)/Leq(A)+3dB", R);
    }
    if (t.g == D) {
      caption2(371, 58, "SL", "WINDOW", D);
      row(typeid(IParameterButton_SVG1), 377, 65, 46, 18, 22, kDialShortWindow, -1, nullptr, "S-Window in ms", D);
    }
  }
  // The read-out cells: type, place, kind, background, titles, value, unit, tooltips and match.
  const struct {
    // The match number is the action that sets the level against the reference; -1 marks a cell
    // without one, which then has no tooltip for it and gets no button.
    int g, x, y;
    bool wide;
    int background;
    const char *t1, *t2, *value, *unit, *tip;
    int match;
    const char* matchTip;
  } cells[] = {
      {R, 10, 98, true, 30, "RMS", "Integrated", "-144.0", "dBFS", "RMS Integrated", 46,
       "Match RMS Integrated with reference level"},
      {R, 130, 98, true, 34, "RMS", "Momentary", "-144.0", "dBFS", "RMS Momentary", -1, nullptr},
      {R, 250, 98, true, 30, "RMS", "Momentary Max", "-144.0", "dBFS", "RMS Momentary Max.", 47,
       "Match RMS Momentary Max with reference level"},
      {R, 10, 208, true, 34, "Peak", "Max", "-144.0", "dBFS", "Max. Peak level", 48,
       "Match Peak level with reference level"},
      {R, 130, 208, true, 30, "True Peak", "Max", "-144.0", "dBTP", "Max. True Peak level", 49,
       "Match True Peak level with reference level"},
      {R, 250, 208, true, 34, " ", "Crest", "0.0", "dB", "Crest (Peak - RMS Integrated)", -1, nullptr},
      {E, 10, 98, true, 30, "Integrated", "Loudness", "-144.0", "LUFS", "Integrated Loudness", 50,
       "Match Integrated Loudness with reference level"},
      {E, 130, 98, true, 34, "Short-Term", "Loudness", "-144.0", "LUFS", "Short-Term Loudness", -1, nullptr},
      {E, 250, 98, true, 30, "Short-Term", "Loudness Max", "-144.0", "LUFS", "Short-Term Loudness Max.", 51,
       "Match Short-Term Loudness Max. with reference level"},
      {E, 10, 208, false, 34, "Momentary", "Loudness", "-144.0", "LUFS", "Momentary Loudness", -1, nullptr},
      {E, 100, 208, false, 30, "Momentary", "Loudness Max", "-144.0", "LUFS", "Momentary Loudness Max.", 52,
       "Match Momentary Loudness Max. with reference level"},
      {E, 190, 208, false, 34, "True Peak", "Max", "-144.0", "dBTP", "Max. True Peak level", 53,
       "Match Max. True Peak level with reference level"},
      {E, 280, 208, false, 30, "Loudness", "Range", "-144.0", "LU", "Loudness Range", -1, nullptr},
      {D, 10, 98, true, 56, "Integrated", "Loudness (Dial)", "-144.0", "LKFS", "Integrated Loudness", 54,
       "Match Integrated Loudness with reference level"},
      {D, 130, 98, true, 56, "Short-Term", "Loudness", "-144.0", "LKFS", "Short-Term Loudness", -1, nullptr},
      {D, 250, 98, true, 56, "Short-Term", "Loudness Max", "-144.0", "LKFS", "Short-Term Loudness Max.", 55,
       "Match Short-Term Loudness Max. with reference level"},
      {D, 10, 208, false, 56, "Loudness", "Range (Dial)", "-144.0", "LK", "Loudness Range Dial", -1, nullptr},
      {D, 100, 208, false, 56, "Dialog", "Percentage", "0", "%", "Dialog Percentage in %", -1, nullptr},
      {D, 190, 208, false, 56, "True Peak", "Max", "-144.0", "dBTP", "Max. True Peak level", 57,
       "Match Max. True Peak level with reference level"},
      {D, 280, 208, false, 56, "Loudness", "Range", "-144.0", "LK", "Loudness Range", -1, nullptr},
  };
  // Emits background, two titles, value and unit, then the button if there is one. A cell
  // therefore takes five or six rows, and the unit directly follows the value, as the slot checks
  // require.
  for (const auto& c : cells) {
    const bool upper = c.y == 98;
    // Reads as three cases: Dial by row of cells, the lower EBU row, and the rest, meaning RMS and
    // the upper EBU row.
    const int titles = c.g == D ? (upper ? 57 : 58) : c.g == E && !upper ? 52 : 31;
    const int value = c.g == D ? (upper ? 36 : 55) : c.g == E && !upper ? 53 : 32;
    const int unit = c.g == D ? 59 : 33, match = c.g == D ? 60 : 35;
    // Wide cells stand 120 pixels apart and narrow ones 90, so neighbouring backgrounds overlap by
    // 10 and 8 pixels.
    const int d = c.g == D ? 9 : 5, w = c.wide ? 130 : 98;
    bitmap(c.x, c.y, w, 106, c.background, c.g);
    text(c.x + d, c.y - 2, w - 5, 35, titles, c.t1, c.g);
    text(c.x + d, c.y + 12, w - 5, 35, titles, c.t2, c.g);
    // A cell with a match uses the clickable text class and carries the same action as its button,
    // so two controls send it. For the first cell the rectangle starts at 13, 135 and is 124 by
    // 50.
    row(c.match >= 0 ? typeid(ITextControl_SVG2) : typeid(ITextControl_SVG1), c.x + 3, c.y + 37, w - 6, 50, value, -1,
        c.match, c.value, c.tip, c.g);
    text(c.x - 4, c.y + 85, w - 5, 17, unit, c.unit, c.g);
    if (c.match >= 0) row(typeid(ISVGClickControl), c.x + 8, c.y + 87, 12, 12, match, -1, c.match, nullptr, c.matchTip, c.g);
  }
  // The meter section.
  for (int x : {400, 464, 528}) bitmap(x, 92, 62, 280, 40, A);
  text(591, 245, 23, 126, 41, "Peak Meter", A);
  text(591, 101, 23, 66, 41, "DBFS", A);
  // Labels stand 36 pixels apart for 12 dB, which is 3 pixels per dB. The bars are 216 high, so
  // they span 72 dB, the range of BarPosition: 0 dB lies 180 pixels above the bottom edge at 328,
  // at 148, where the second label's box begins.
  for (int x : {422, 486, 550})
    for (int r = 0; r < 6; ++r) text(x, 112 + 36 * r, 20, 18, 47, (const char*[]){"12", "0", "12", "24", "36", "48"}[r], A);
  // One strip is six rows: label, bar, Dial bar, peak text, lamp, Dial lamp. RMS and EBU share a
  // bar and a lamp, while Dial has its own at the same place with other graphics. The label is
  // picked from a temporary array, but the row holds a pointer to the string literal, which lasts.
  for (int k = 0; k < 6; ++k) {
    text(406 + 32 * k, 94, 20, 12, 48, (const char*[]){"L", "R", "3", "4", "5", "6"}[k], A);
    row(typeid(ISVGKnobControl), 408 + 32 * k, 112, 16, 216, 45, -1, -1, nullptr, "", R | E);
    row(typeid(ISVGKnobControl), 408 + 32 * k, 112, 16, 216, 61, -1, -1, nullptr, "", D);
    text(402 + 32 * k, 332, 26, 8, 46, "-144.0", A);
    bitmap(408 + 32 * k, 107, 16, 5, 43, R | E);
    bitmap(408 + 32 * k, 107, 16, 5, 62, D);
  }
  // Added last, so the handle has the highest index, 243, and its rectangle ends exactly at the
  // window's corner of 616, 352.
  row(typeid(ISVGResizeControl), 600, 336, 16, 16, 1, -1, 59, nullptr, "", A);
  return rows;
}

using TesquelEditorLayout = TesquelEditorTest;

// An instance as made, before its editor first shows a measurement: the texts as built.
TEST_F(TesquelEditorLayout, TheControlsAreTheTablesRows) {
  const auto made = Make();
  const Tesquel& fx = *made;
  const std::vector<ControlRow> rows = EditorRows(fx.VersionLabel());
  // The counts are asserted, not merely expected, because the loop below indexes both lists up to
  // 244.
  ASSERT_EQ(rows.size(), 244u);
  ASSERT_EQ(fx.editor->ControlCount(), 244);
  for (int i = 0; i < 244; ++i) {
    const ControlRow& row = rows[size_t(i)];
    const IControl* c = fx.editor->GetControl(i);
    SCOPED_TRACE("control " + std::to_string(i));
    // typeid on the dereferenced pointer gives the exact dynamic class, so a derived class in
    // place of the expected one fails, which a dynamic_cast would let pass.
    EXPECT_EQ(typeid(*c), row.type);
    EXPECT_EQ(c->drawBounds, IBounds(row.left, row.top, row.right, row.bottom));
    EXPECT_EQ(GraphicIndexOf(fx, c), row.image);
    EXPECT_EQ(c->paramIndex, row.param);
    EXPECT_EQ(ActionOf(c), row.code);
    if (row.text) {
      EXPECT_STREQ(static_cast<const ITextControl_SVG1*>(c)->text.Get(), row.text);
    }
    EXPECT_STREQ(c->TooltipText(), row.tooltip);
    // Rebuilds the mask from the index lists of the slots: a bar found in the RMS and EBU lists
    // gives 1 | 2 = 3, equal to R | E. An index missing from a list shows as a missing bit.
    int groups = 0;
    for (int t = kTypeRms; t <= kTypeDial; ++t)
      for (int index : fx.slots.group[t]) groups |= index == i ? 1 << t : 0;
    EXPECT_EQ(groups, row.groups);
  }
  // The slots: the value and unit of each cell, the meter texts and the channel strips.
  for (int cell = 0; cell < kReadoutCells; ++cell) {
    // Two indices before the value is the cell's first title, with the second title between them.
    EXPECT_EQ(typeid(*fx.editor->GetControl(fx.slots.readoutText[cell] - 2)), typeid(ITextControl_SVG1));
    EXPECT_EQ(fx.slots.readoutUnitText[cell], fx.slots.readoutText[cell] + 1);
  }
  // There are 20 header rows, 8 of the settings bar and 45 of the type settings, so the first cell
  // starts at 73; its background and two titles put the value at 76.
  EXPECT_EQ(fx.slots.readoutText[kRmsIlCell], 76);
  EXPECT_EQ(fx.slots.readoutText[kDialNlraCell], 182);
  // The cells end at 183 and three panel bitmaps take 184 to 186, so the title comes next.
  EXPECT_EQ(fx.slots.meterTitleText, 187);
  EXPECT_EQ(fx.slots.meterUnitText, 188);
  for (int k = 0; k < kMeterChannels; ++k) {
    // The 18 scale labels fill 189 to 206, so the first strip starts at 207.
    const int strip = 207 + 6 * k;
    EXPECT_EQ(fx.slots.channelLabel[k], strip);
    EXPECT_EQ(fx.slots.meterBar[k], strip + 1);
    EXPECT_EQ(fx.slots.dialMeterBar[k], strip + 2);
    EXPECT_EQ(fx.slots.peakHoldText[k], strip + 3);
    EXPECT_EQ(fx.slots.meterOverLed[k], strip + 4);
    EXPECT_EQ(fx.slots.dialMeterOverLed[k], strip + 5);
  }
  // This slot is a pointer to the control, while the others checked here hold indices.
  EXPECT_EQ(fx.slots.resizeHandle, fx.editor->GetControl(243));
  EXPECT_TRUE(fx.editor->hoverHandling);
}

// The resize handle in the corner, the backgrounds over the whole window and every control's
// rectangle the scaled one, at each scale; a rebuild of another mode changes nothing.
TEST_F(TesquelEditorLayout, TheControlsFollowTheScale) {
  const std::vector<ControlRow> rows = EditorRows(plugin->VersionLabel());
  // The scales jump up and down and end at 1.0, so a layout computed from already truncated
  // rectangles would drift: a left edge of 591 becomes 295 at 0.5, and doubling that gives 590.
  for (double scale : {2.0, 0.5, 1.3, 3.0, 1.0}) {
    Scale(scale);
    SCOPED_TRACE(scale);
    const int w = static_cast<int>(616 * scale), h = static_cast<int>(352 * scale);
    ASSERT_EQ(graphics->width, w);
    ASSERT_EQ(graphics->height, h);
    // Anchored to the reference corner: (616 - 16) and (352 - 16) scaled.
    const int corner = static_cast<int>(16 * scale), x = static_cast<int>(600 * scale), y = static_cast<int>(336 * scale);
    EXPECT_EQ(Control(243)->drawBounds, IBounds(x, y, x + corner, y + corner));
    EXPECT_GE(x + corner, w - 1);
    EXPECT_GE(y + corner, h - 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Control(i)->drawBounds, IBounds(0, 0, w, h));
    // The handle at 243 is left out, as it was checked above.
    for (int i = 3; i < 243; ++i) {
      const ControlRow& r = rows[size_t(i)];
      const int left = static_cast<int>(r.left * scale), top = static_cast<int>(r.top * scale);
      // The width is scaled on its own and added to the truncated left edge, not taken from the
      // scaled right edge. At 1.3 a control at 6 with width 104 ends at 7 + 135 = 142, while its
      // right edge of 110 would scale to 143.
      EXPECT_EQ(Control(i)->drawBounds, IBounds(left, top, left + static_cast<int>((r.right - r.left) * scale),
                                                top + static_cast<int>((r.bottom - r.top) * scale)))
          << i;
    }
    EXPECT_EQ(plugin->vectorGraphics.GetItem(2)->Layer(0)->At(0)->scaleX, scale) << "the art follows";
  }
  // Gives the mode checks a known start in which layout and window agree at 2.0.
  Scale(2.0);
  EXPECT_EQ(Control(243)->drawBounds, IBounds(1200, 672, 1232, 704));
  // A new scale the window has not taken yet: only mode 1 takes it up.
  SetFromHost(kGuiScale, 1.0);
  // The parameter now says 1.0 while the layout is still at 2.0, so a mode that wrongly took up
  // the scale would move the handle and the art.
  for (int mode : {0, 2, -1}) plugin->RebuildGui(mode);
  EXPECT_EQ(Control(243)->drawBounds, IBounds(1200, 672, 1232, 704));
  EXPECT_EQ(plugin->vectorGraphics.GetItem(2)->Layer(0)->At(0)->scaleX, 2.0);
  EXPECT_EQ(graphics->ControlCount(), 244);
  // The handle returns to its reference rectangle, which shows that the pending 1.0 was applied to
  // the existing controls.
  plugin->RebuildGui(1);
  EXPECT_EQ(Control(243)->drawBounds, IBounds(600, 336, 616, 352));
  EXPECT_EQ(graphics->ControlCount(), 244) << "nothing made anew";
}

}  // namespace
