// Tesquel's editor: the 244 controls in their attach (and drawing) order, the type groups and
// the slots the display operations write, then the GUI scale applied to all of them; and the
// rescale that a new GUI scale brings (the graphics and the control bounds only).
#include <initializer_list>

#include "framework/core/IParamValue.h"
#include "framework/graphics/core/ColourFromHexTextAlpha.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/vector/IBitmapControl_SVG1.h"
#include "framework/graphics/vector/IMyPopupMenu_SVG1.h"
#include "framework/graphics/vector/IParameterButton_SVG1.h"
#include "framework/graphics/vector/ISwitchControl_SVG1.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "products/Tesquel/Tesquel.h"
#include "products/Tesquel/vector/TesquelControls.h"
#include "products/Tesquel/vector/TesquelGraphics.h"
#include "products/Tesquel/vector/TesquelMenus.h"

using namespace tesquel;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/tesquel/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/tesquel/changes";
// The maker's name as the two-part logo: a short first part and the rest beside it.
constexpr const char* kLogoFirst = "Qu";
constexpr const char* kLogoRest = "enfield";

// Anchors of a layout value: 3 scaled, 0 fixed pixels, 1 and 2 from the reference width and
// height, then scaled.
IResizeLayout Place(int x, int y, int w, int h, int ax = 3, int ay = 3, int aw = 3, int ah = 3) noexcept {
  // Each coordinate is stored with its own anchor, so one control can mix them. With the default
  // anchors the numbers are pixels at the base size, and ApplyScale turns them into the current
  // size.
  IResizeLayout layout;
  layout.left = {x, ax};
  layout.top = {y, ay};
  layout.width = {w, aw};
  layout.height = {h, ah};
  return layout;
}

// Group masks for the layout's add helper, one bit per type, so that a control can belong to
// several types. kAll has no bit set: such a control enters no group, and UpdateTypeDisplay never
// hides or shows it.
constexpr int kRms = 1 << kTypeRms, kEbu = 1 << kTypeEbu, kDial = 1 << kTypeDial, kAll = 0;

// One read-out cell: where it stands, its kind, background and texts, and its match action.
struct CellRow {
  // The position is the cell's top left corner at the base size. A match of -1 means that the cell
  // has no match action; it then gets a plain text, no button, and needs no match tooltip.
  int type, x, y;
  bool wide;
  int background;
  const char *title1, *title2, *value, *unit, *tooltip;
  int match;
  const char* matchTooltip;
};

// The row number is the cell number, so the order must follow ReadoutCell: the builder stores the
// control indices of row n in slot n. The values are placeholders until the first refresh. The
// units of peaks, crest, ranges and percentage are final, because UnitTextOf returns null for
// those cells.
constexpr CellRow kCells[kReadoutCells] = {
    {kTypeRms, 10, 98, true, 30, "RMS", "Integrated", "-144.0", "dBFS", "RMS Integrated", kMatchRmsIl,
     "Match RMS Integrated with reference level"},
    {kTypeRms, 130, 98, true, 34, "RMS", "Momentary", "-144.0", "dBFS", "RMS Momentary", -1, nullptr},
    {kTypeRms, 250, 98, true, 30, "RMS", "Momentary Max", "-144.0", "dBFS", "RMS Momentary Max.", kMatchRmsMlMax,
     "Match RMS Momentary Max with reference level"},
    {kTypeRms, 10, 208, true, 34, "Peak", "Max", "-144.0", "dBFS", "Max. Peak level", kMatchRmsPeakMax,
     "Match Peak level with reference level"},
    {kTypeRms, 130, 208, true, 30, "True Peak", "Max", "-144.0", "dBTP", "Max. True Peak level", kMatchRmsTpMax,
     "Match True Peak level with reference level"},
    {kTypeRms, 250, 208, true, 34, " ", "Crest", "0.0", "dB", "Crest (Peak - RMS Integrated)", -1, nullptr},
    {kTypeEbu, 10, 98, true, 30, "Integrated", "Loudness", "-144.0", "LUFS", "Integrated Loudness", kMatchEbuIl,
     "Match Integrated Loudness with reference level"},
    {kTypeEbu, 130, 98, true, 34, "Short-Term", "Loudness", "-144.0", "LUFS", "Short-Term Loudness", -1, nullptr},
    {kTypeEbu, 250, 98, true, 30, "Short-Term", "Loudness Max", "-144.0", "LUFS", "Short-Term Loudness Max.",
     kMatchEbuSlMax, "Match Short-Term Loudness Max. with reference level"},
    {kTypeEbu, 10, 208, false, 34, "Momentary", "Loudness", "-144.0", "LUFS", "Momentary Loudness", -1, nullptr},
    {kTypeEbu, 100, 208, false, 30, "Momentary", "Loudness Max", "-144.0", "LUFS", "Momentary Loudness Max.",
     kMatchEbuMlMax, "Match Momentary Loudness Max. with reference level"},
    {kTypeEbu, 190, 208, false, 34, "True Peak", "Max", "-144.0", "dBTP", "Max. True Peak level", kMatchEbuTpMax,
     "Match Max. True Peak level with reference level"},
    {kTypeEbu, 280, 208, false, 30, "Loudness", "Range", "-144.0", "LU", "Loudness Range", -1, nullptr},
    {kTypeDial, 10, 98, true, 56, "Integrated", "Loudness (Dial)", "-144.0", "LKFS", "Integrated Loudness",
     kMatchDialIl, "Match Integrated Loudness with reference level"},
    {kTypeDial, 130, 98, true, 56, "Short-Term", "Loudness", "-144.0", "LKFS", "Short-Term Loudness", -1, nullptr},
    {kTypeDial, 250, 98, true, 56, "Short-Term", "Loudness Max", "-144.0", "LKFS", "Short-Term Loudness Max.",
     kMatchDialSlMax, "Match Short-Term Loudness Max. with reference level"},
    {kTypeDial, 10, 208, false, 56, "Loudness", "Range (Dial)", "-144.0", "LK", "Loudness Range Dial", -1, nullptr},
    {kTypeDial, 100, 208, false, 56, "Dialog", "Percentage", "0", "%", "Dialog Percentage in %", -1, nullptr},
    {kTypeDial, 190, 208, false, 56, "True Peak", "Max", "-144.0", "dBTP", "Max. True Peak level", kMatchDialTpMax,
     "Match Max. True Peak level with reference level"},
    {kTypeDial, 280, 208, false, 56, "Loudness", "Range", "-144.0", "LK", "Loudness Range", -1, nullptr},
};

// The graphics of a cell's titles, value and unit by type and row, and of its match button.
struct CellLook {
  // These are indices into the plug-in's vector graphics, not control indices.
  int titles, value, unit, match;
};
CellLook LookOf(const CellRow& c) noexcept {
  // The row is recognised by its exact y, so moving the upper cells in the table means changing
  // this number too. Otherwise EBU and DIAL cells would take the lower row's titles and values.
  const bool upper = c.y == 98;
  switch (c.type) {
    case kTypeEbu: return upper ? CellLook{31, 32, 33, 35} : CellLook{52, 53, 33, 35};
    case kTypeDial: return upper ? CellLook{57, 36, 59, 60} : CellLook{58, 55, 59, 60};
    default: return {31, 32, 33, 35};
  }
}

// The settings a type's bar repeats: its channel configuration, gain, reference level and
// offset parameters (the EBU and DIAL bars share the channel captions' place).
struct TypeSettings {
  // The group here is a mask such as kEbu, not a type number. The channel position and width are
  // those of the caption alone; the menu below it has the same place for each type.
  int group, channelConfig, gain, refLevel, offset, channelX, channelWidth, channelGraphic;
  const char* channelTooltip;
};

}  // namespace

// Mode 0 creates and attaches the controls, then scales them; mode 1 only scales the ones already
// there. Mode 0 is meant for a graphics object that has no controls yet: it appends to the type
// groups without emptying them, so a second run would leave the old indices in the lists.
void Tesquel::BuildEditorLayout(IGraphics* g, int mode) {
  if (!g || (mode != 0 && mode != 1)) return;
  if (mode == 0) {
    g->hoverHandling = true;
    auto art = [this](int index) { return vectorGraphics.GetItem(index); };
    // Attaches a control and files its index under each type in the mask; a mask of kRms | kEbu
    // puts the same index in two groups. The returned index is what the slots keep for the
    // refresh. As attach order is also drawing order, moving a call to this helper can change what
    // covers what.
    auto add = [this, g](IControl* c, int groups, const char* tooltip = nullptr) {
      const int index = g->AddControl(c);
      for (int t = kTypeRms; t <= kTypeDial; ++t)
        if (groups & (1 << t)) slots.group[t].push_back(index);
      if (tooltip) c->SetTooltipText(tooltip);
      return index;
    };
    // Shares the helper above, so a text too returns its index and can be kept in a slot.
    auto text = [&](int x, int y, int w, int h, int graphic, const char* s, int groups) {
      return add(new ITextControl_SVG1(this, Place(x, y, w, h), art(graphic), s), groups);
    };

    // Background and header.
    const char* panels[] = {"#ed9c2f", "#4b759f", "#30353a"};
    // Zero sizes with anchors 1 and 2 stretch the panel over the full reference width and height.
    // The panels are attached first, so the rest is drawn over them, and each belongs to one type,
    // which is how the background colour follows the type.
    for (int t = kTypeRms; t <= kTypeDial; ++t)
      add(new IPanelControlSVG(this, Place(0, 0, 0, 0, 0, 0, 1, 2), ColourFromHexTextAlpha(panels[t], 255)), 1 << t);
    for (int t = kTypeRms; t <= kTypeDial; ++t) {
      // Both graphics are the same for the three types but are attached once for each, so every
      // copy is shown and hidden with its panel.
      add(new IBitmapControl_SVG1(this, Place(0, 32, 616, 56), -1, art(2)), 1 << t);
      add(new IBitmapControl_SVG1(this, Place(384, 88, 232, 236), -1, art(54)), 1 << t);
    }
    add(new IBitmapControl_SVG1(this, Place(506, 38, 40, 40), -1, art(11)), kAll);
    text(542, 38, 68, 16, 10, "Tesquel", kAll);
    text(542, 48, 68, 16, 12, "DIGITAL", kAll);
    text(542, 56, 68, 16, 12, "PRECISION", kAll);
    text(542, 64, 68, 16, 12, "METER", kAll);
    // The logo's second part starts 26 pixels to the right of the first; the two have separate
    // graphics and must be moved together.
    text(6, 5, 104, 22, 7, kLogoFirst, kAll);
    text(32, 5, 104, 22, 8, kLogoRest, kAll);
    // The click arrives in HandleAction as kResetScaleClick, which goes on to the reset only after
    // testing the mouse and the held keys. The area has no picture and lies over the logo.
    add(new IInvisibleClickControl_SVG1(this, Place(0, 0, 128, 32), kResetScaleClick), kAll,
        "Ctrl mouse click to reset GUI scale");
    // The last two codes are parameters rather than actions, so choosing them ends in the matching
    // cases of ApplyParameterChange.
    auto* help = new IMyHelpMenuExt_SVG1(this, Place(504, 32, 112, 48), kManualAddress, kChangeLogAddress,
                                         kToggleTooltips, kEnableTruePeak);
    help->buildDate.Set(kBuildDate);
    add(help, kAll, "Info");
    {
      const HeapString folder = ProductDataFolder();
      // The first place is the entire menu, 180 to 415; within it lie the name, 208 to 387, and a
      // 23 pixel button at each end, from 180 and from 392. Moving the menu means changing all
      // four. The two codes after the graphics are actions that HandleAction carries out.
      add(new IExtPresetMenu_SVG1_New(this, Place(180, 4, 235, 23), Place(208, 4, 179, 23), art(4),
                                      Place(180, 4, 23, 23), art(5), Place(392, 4, 23, 23), art(6), kPresetSaved,
                                      kSaveDefaultPreset, FactoryPresetCount(), folder.Get(), "tps", "tps", 20,
                                      DefaultRecord(), 0),
          kAll, "Preset menu");
    }
    text(6, 334, 200, 16, 9, versionLabel, kAll);

    // Settings bar.
    auto caption2 = [&](int x, int w, const char* top, const char* bottom, int groups) {
      // The two lines stand 12 pixels apart, at 35 and 47; single-line captions use 41, midway
      // between them, so both kinds look centred on the same height.
      text(x, 35, w, 18, 20, top, groups);
      text(x, 47, w, 18, 20, bottom, groups);
    };
    text(10, 41, 38, 18, 20, "MODE", kAll);
    add(new IMyPopupMenu_SVG1(this, Place(12, 65, 34, 18), kType, art(23)), kAll, "Measurement mode: RMS/EBU/Dial");
    text(52, 41, 34, 18, 20, "SYNC", kAll);
    add(new ISwitchControl_SVG1(this, Place(52, 65, 34, 18), kSync, art(21)), kAll, "DAW sync off/on");
    caption2(89, 38, "WRITE", "AUTO.", kAll);
    add(new ISwitchControl_SVG1(this, Place(91, 65, 34, 18), kWriteAutomationData, art(21)), kAll,
        "Automation data off/on");
    // The button drives a parameter, and ApplyParameterChange starts a new measurement only when
    // its value goes from 0 to 1. The return to 0 does nothing more.
    add(new ISVGClickControl1(this, Place(333, 317, 50, 40), kReset, art(13)), kAll, "Reset measurement");

    // The caption boxes differ in width but share a centre: 128 + 25 and 130 + 23 are both 153,
    // the middle of the menu at 130 that is 46 wide.
    const TypeSettings types[] = {
        {kRms, kRmsChannelConfig, kRmsGain, kRmsRefLevel, kRmsOffset, 128, 50, 24,
         "Channel configuration: Stereo/Left/Right/4.0/6.0"},
        {kEbu, kEbuChannelConfig, kEbuGain, kEbuRefLevel, kEbuOffset, 130, 46, 24,
         "Channel configuration: 1.0/2.0/4.0/4.1/5.1"},
        {kDial, kDialChannelConfig, kDialGain, kDialRefLevel, kDialOffset, 130, 46, 24,
         "Channel configuration: 1.0/2.0/4.0/4.1/5.1"},
    };
    // The three sets of controls are attached on top of each other at the same places, each bound
    // to its own type's parameters. Only the group decides which set is seen, so a control given
    // the wrong mask would appear over another type's.
    for (const TypeSettings& t : types) {
      caption2(t.channelX, t.channelWidth, "CH.", "CONFIG", t.group);
      add(new IMyPopupMenu_SVG1(this, Place(130, 65, 46, 18), t.channelConfig, art(t.channelGraphic)), t.group,
          t.channelTooltip);
      text(181, 41, 46, 18, 20, "GAIN", t.group);
      add(new IParameterButton_SVG1(this, Place(181, 65, 46, 18), t.gain, art(22)), t.group, "Additional pre-gain");
      caption2(232, 46, "REF", "LEVEL", t.group);
      add(new IParameterButton_SVG1(this, Place(232, 65, 46, 18), t.refLevel, art(22)), t.group, "Reference level");
      caption2(283, 34, "OFF", "SET", t.group);
      add(new ISwitchControl_SVG1(this, Place(283, 65, 34, 18), t.offset, art(21)), t.group,
          "Show measurement against reference level");
      // Comparing with == works because each row of the table has exactly one bit set.
      if (t.group == kRms) {
        caption2(322, 46, "RMS", "MODE", kRms);
        add(new IMyPopupMenu_SVG1(this, Place(322, 65, 46, 18), kRmsMeterMode, art(25)), kRms,
            "Calculation method: Sum/AES17/Average");
        caption2(371, 58, "RMS", "WINDOW", kRms);
        add(new IParameterButton_SVG1(this, Place(377, 65, 46, 18), kRmsWindow, art(22)), kRms, "RMS Window size");
        caption2(429, 64, "WEIGHT", "FILTER", kRms);
        add(new IMyPopupMenu_SVG1(this, Place(429, 65, 64, 18), kRmsWeighting, art(26)), kRms,
            "Additional pre-filter: BS1770/Leq(A)/Leq(B)/Leq(C)/Leq(M)/Leq(A)+3dB");
      } else if (t.group == kDial) {
        // This takes the place of the RMS window button; UpdateTypeDisplay shows one group at a
        // time, so the two do not meet on screen.
        caption2(371, 58, "SL", "WINDOW", kDial);
        add(new IParameterButton_SVG1(this, Place(377, 65, 46, 18), kDialShortWindow, art(22)), kDial,
            "S-Window in ms");
      }
    }

    // Read-out cells.
    for (int cell = 0; cell < kReadoutCells; ++cell) {
      // One index serves the table row, the two slots filled below and the value in the readings,
      // which ties a number on screen to its measurement.
      const CellRow& c = kCells[cell];
      const CellLook look = LookOf(c);
      const int group = 1 << c.type, d = c.type == kTypeDial ? 9 : 5;
      // The backgrounds are wider than the distance between cells: 130 against steps of 120 in
      // wide rows, 98 against 90 in narrow ones, so neighbours overlap by 10 or 8 pixels. Texts
      // are a little narrower: 125 and 124 for a wide cell, 93 and 92 for a narrow one.
      const int background = c.wide ? 130 : 98, inner = background - 5, value = background - 6;
      // Attached before the cell's texts and button, which would otherwise be covered by it.
      add(new IBitmapControl_SVG1(this, Place(c.x, c.y, background, 106), -1, art(c.background)), group);
      text(c.x + d, c.y - 2, inner, 35, look.titles, c.title1, group);
      text(c.x + d, c.y + 12, inner, 35, look.titles, c.title2, group);
      const IResizeLayout valueAt = Place(c.x + 3, c.y + 37, value, 50);
      // A cell with a match action gets the kind of text that carries the action code, so the
      // number itself and the small button below lead to the same match. Both kinds take new text
      // through SetText, so the refresh need not tell them apart.
      IControl* valueText = c.match >= 0 ? new ITextControl_SVG2(this, valueAt, art(look.value), c.value, c.match)
                                         : new ITextControl_SVG1(this, valueAt, art(look.value), c.value);
      slots.readoutText[cell] = add(valueText, group, c.tooltip);
      // The slot is filled for every cell, including those whose unit stays fixed;
      // UpdateTypeDisplay does the choosing.
      slots.readoutUnitText[cell] = text(c.x - 4, c.y + 85, inner, 17, look.unit, c.unit, group);
      if (c.match >= 0)
        add(new ISVGClickControl(this, Place(c.x + 8, c.y + 87, 12, 12), c.match, art(look.match)), group,
            c.matchTooltip);
    }

    // Meter section.
    for (int x : {400, 464, 528}) add(new IBitmapControl_SVG1(this, Place(x, 92, 62, 280), -1, art(40)), kAll);
    // A first text only: UpdateTypeDisplay replaces it, and the unit below, with "Peak" or "True
    // Peak" and the unit that belongs to it.
    slots.meterTitleText = text(591, 245, 23, 126, 41, "Peak Meter", kAll);
    slots.meterUnitText = text(591, 101, 23, 66, 41, "DBFS", kAll);
    // The steps of 12 dB are 36 pixels apart, 3 pixels per dB, to agree with a bar 216 pixels high
    // that spans 72 dB. For 0 dB, BarPosition gives 60 / 72, or 180 pixels up from the bar's foot
    // at 328: that is 148, where row 1 starts. Changing the range in BarPosition means changing
    // this scale as well.
    const char* scale[] = {"12", "0", "12", "24", "36", "48"};
    for (int x : {422, 486, 550})
      for (int row = 0; row < 6; ++row) text(x, 112 + 36 * row, 20, 18, 47, scale[row], kAll);
    const char* labels[kMeterChannels] = {"L", "R", "3", "4", "5", "6"};
    for (int k = 0; k < kMeterChannels; ++k) {
      // Strips are 32 pixels apart, two to each 64 pixel panel, so the sixth bar starts at 408 +
      // 160 = 568.
      const int dx = 32 * k;
      slots.channelLabel[k] = text(406 + dx, 94, 20, 12, 48, labels[k], kAll);
      // The bar is bound to no parameter (-1); UpdateChannelStrip sets its position. The DIAL bar
      // is a second control at the same place with another graphic, and since their groups share
      // no type, one of them is shown at a time.
      slots.meterBar[k] =
          add(new ISVGKnobControl(this, Place(408 + dx, 112, 16, 216), -1, art(kGraphicMeterBar), true), kRms | kEbu);
      slots.dialMeterBar[k] =
          add(new ISVGKnobControl(this, Place(408 + dx, 112, 16, 216), -1, art(kGraphicDialogueMeterBar), true), kDial);
      slots.peakHoldText[k] = text(402 + dx, 332, 26, 8, kGraphicPeakHoldText, "-144.0", kAll);
      // The lamp is 5 pixels high from 107, so it ends where the bar begins, at 112.
      slots.meterOverLed[k] =
          add(new IBitmapControl_SVG1(this, Place(408 + dx, 107, 16, 5), -1, art(kGraphicOverIndicator)), kRms | kEbu);
      slots.dialMeterOverLed[k] = add(
          new IBitmapControl_SVG1(this, Place(408 + dx, 107, 16, 5), -1, art(kGraphicDialogueOverIndicator)), kDial);
    }

    // Anchors 1 and 2 count the -16 from the right and bottom edges, which keeps the grip in the
    // corner. The pointer is kept besides the attached control because HandleAction reads the drag
    // distance from it.
    slots.resizeHandle = new ISVGResizeControl(this, Place(-16, -16, 16, 16, 1, 2, 3, 3), kResizeDrag, kResetScale,
                                               art(kGraphicResizeGrip));
    // Attached last, so the grip is drawn over everything else.
    add(slots.resizeHandle, kAll);
  }
  // Must follow the attaching in mode 0, since it works on the controls present at this moment.
  g->ApplyScale(kBaseWidth, kBaseHeight, scaleX.load(), scaleY.load());
}

// Applies a changed scale to an open editor without creating controls, so the indices in the slots
// stay valid. Without an editor nothing is lost: the scale stays in scaleX and scaleY, where a
// later build reads it.
void Tesquel::RebuildGui(int mode) {
  if (mode != 1 || !editor) return;
  // The graphics are scaled first, so the controls get their new bounds with artwork already at
  // the matching size.
  vectorGraphics.SetScale(scaleX.load(), scaleY.load());
  BuildEditorLayout(editor, 1);
  PushParametersToGui();
  // Sets the shown group and its texts again from the readings the handover currently holds.
  UpdateTypeDisplay(displayHandover.Current());
}
