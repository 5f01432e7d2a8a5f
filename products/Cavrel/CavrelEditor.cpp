// The editor: one instrument of 472 x 308 units or two side by side, in one of five themes,
// scaled from 50 % to 400 %, skinned with images of four pixels a unit. Built (mode 0) when its
// window first opens and again for a new theme or layout, rescaled (mode 1) for a new scale; the
// second instrument's controls are built with one needle too, outside the window.
#include <algorithm>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ISwitchControl_Layout.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Cavrel/Cavrel.h"
#include "products/Cavrel/CavrelEditorLayout.h"
#include "products/Cavrel/controls/IMyPopupMenuGUIScale.h"
#include "products/Cavrel/controls/IMyPopupMenuTheme.h"
#include "products/Cavrel/controls/IParameterButton_Mod.h"
#include "products/Cavrel/controls/IRotateBitmapControl.h"
#include "products/Cavrel/controls/ITextEditControl.h"

using namespace cavrel;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/cavrel/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/cavrel/changes";
constexpr int kMaxPresetNameLength = 31;
// Horizontal and vertical alignment have separate numbers: 1 is the centre as align but the top as
// vertical, where 3 is the centre. Swapping the two arguments of Style compiles and misplaces the
// text.
constexpr int kBold = 1, kCentre = 1, kRight = 2, kTop = 1, kCentred = 3;

IFontStyle Style(int size, const IArgbColour& colour, int weight, int align, int vertical) {
  IFontStyle style(size, &colour, "Verdana", weight, align);
  style.vertical = vertical;
  return style;
}

// The theme's texts: the read-outs (normal; the over colour is every theme's), the knob values,
// the label and the value buttons, the frame rate's caption and button, the preset's name.
struct ThemeStyles {
  IArgbColour readout;
  IFontStyle readoutStyle, knob, label, button, fpsCaption, fpsButton, preset;
};

// White, classic and deluxe get black read-outs and the other themes white ones, both at alpha 178
// of 255, about 70 % opaque. The remaining texts differ by theme only in the colour of the label
// and the value buttons.
ThemeStyles StylesOf(int theme) {
  const bool light = theme == kWhite || theme == kClassic || theme == kDeluxe;
  const IArgbColour readout = light ? IArgbColour(178, 0, 0, 0) : IArgbColour(178, 255, 255, 255);
  const IArgbColour text = theme == kRetro    ? IArgbColour(255, 57, 57, 57)
                           : theme == kDeluxe ? IArgbColour(255, 113, 105, 86)
                                              : IArgbColour(255, 172, 172, 172);
  // The values follow the member order of ThemeStyles; the styles share one type, so a swapped
  // pair would still compile.
  return {readout,
          Style(28, readout, kBold, kRight, kTop),
          Style(16, IArgbColour(255, 255, 255, 255), kBold, kCentre, kCentred),
          Style(15, text, kBold, kCentre, kCentred),
          Style(16, text, 0, kCentre, kCentred),
          Style(12, IArgbColour(85, 255, 255, 255), 0, kCentre, kCentred),
          Style(12, IArgbColour(143, 255, 255, 255), kBold, kCentre, kCentred),
          Style(18, IArgbColour(255, 129, 129, 129), 0, kCentre, kCentred)};
}

}  // namespace

// AddControl returns a control's place in the list, and controls keeps the places that are needed
// after the build. A null graphics, or a mode other than 0 and 1, changes nothing.
void Cavrel::BuildEditor(IGraphics* graphics, int mode, int layout) {
  if (!graphics) return;
  // Rescaling returns before controls is reset, so the indices of the last build stay valid.
  if (mode == 1) {
    RescaleEditor(*graphics, kImageDensity);
    return;
  }
  if (mode != 0) return;
  const int theme = EditorSetting(kTheme, kThemeCount - 1), meterMode = EditorSetting(kMeterMode, kPpm);
  const bool deluxe = theme == kDeluxe, classic = theme == kClassic, two = layout == kTwoNeedles;
  graphics->AddBackgroundPanel(IArgbColour(255, 0, 0, 0));
  graphics->ClearScaledImageCache();
  ScaleEditor(*graphics, kImageDensity);
  const ThemeStyles styles = StylesOf(theme);
  shown.theme = theme;
  shown.readoutColour = styles.readout;
  shown.overColour = IArgbColour(255, 186, 40, 37);
  // Each index goes back to -1 first, so none from an earlier theme or layout outlives its
  // control.
  controls = EditorControls{};

  // A theme's images are large (four pixels a unit): the first time it shows they decode at once.
  std::vector<int> ids;
  // A theme's ids start at (theme + 1) * 100, so the integer division finds them: for theme 4, 501
  // / 100 is 5. Ids from kImgThemes up belong to no single theme and are loaded with each.
  for (const SkinImageEntry& entry : EditorImages())
    if (entry.id / 100 == theme + 1 || entry.id >= kImgThemes) ids.push_back(entry.id);
  PreloadSkinImages(*graphics, EditorImages(), ids);
  auto image = [&](int id) { return LoadCachedSkinImage(*graphics, EditorImages(), id); };
  auto themed = [&](ThemeImage which) { return image(ThemeImageId(theme, which)); };
  auto bitmap = [&](int x, int y, ThemeImage which) {
    return graphics->AddControl(new IBitmapControlExt(this, x, y, themed(which)));
  };
  auto switchControl = [&](int x, int y, int param, ThemeImage which) {
    return graphics->AddControl(new ISwitchControl_Ext(this, x, y, param, themed(which)));
  };
  auto readout = [&](const IBounds& bounds) {
    return graphics->AddControl(new ITextControlExt(this, bounds, styles.readoutStyle, "-144.0"));
  };
  auto knob = [&](int x, int y, int param) {
    const ISkinImage knobImage = themed(kImgPreGain);
    return graphics->AddControl(new IKnobMultiControlText_Stepped(this, FrameBoundsAt(x, y, knobImage), param, knobImage,
                                                                  styles.knob, IArgbColour(127, 36, 36, 36), true, 0,
                                                                  4.0, -1, 1.0, 0.1, 3.0));
  };
  // One instrument's face, lamp, read-outs and needles from its left edge x0; k the needle.
  auto instrument = [&](int x0, int k) {
    // Positions are those of the first instrument, moved right by x0; k selects the slot in each
    // pair of indices.
    controls.background[k] = bitmap(x0, 36, kImgBackground);
    controls.ppmBackground[k] = bitmap(x0, 36, kImgPpmBackground);
    controls.vuInset[k] = bitmap(x0 + 73, 112, kImgVuInset);
    controls.lamp[k] = bitmap(x0 + 393, 142, kImgOverLamp);
    controls.currentLabel[k] = bitmap(x0 + 27, 201, kImgCurrentLabel);
    controls.maxLabel[k] = bitmap(x0 + 343, 201, kImgMaxLabel);
    // Two read-outs per needle share one array: k = 1 fills slots 2 and 3, the held level first
    // and the maximum second.
    controls.readout[2 * k] = readout(IBounds(x0 + 27, 226, x0 + 121, 266));
    controls.readout[2 * k + 1] = readout(IBounds(x0 + 343, 226, x0 + 437, 266));
    controls.legend[k] = bitmap(x0 + 179, 166, kImgMeterMode);
    controls.redNeedle[k] = graphics->AddControl(new IRotateBitmapControl(this, x0, 36, themed(kImgRedNeedle)));
    controls.needle[k] = graphics->AddControl(new IRotateBitmapControl(this, x0, 36, themed(kImgNeedle)));
    bitmap(x0, 36, kImgFrame);
  };

  // The strip is as wide as the window: at four pixels a unit, 3776 pixels make 944 units for two
  // instruments and 1888 make 472 for one.
  controls.strip = bitmap(0, 0, two ? kImgStripDouble : kImgStripSingle);
  instrument(0, 0);
  bitmap(0, 36, kImgFrameAdd);
  // The menu lies exactly on the first instrument's legend, at 179, 166 with the same image. The
  // second instrument has a legend but no menu of its own.
  graphics->AddControl(new IMyPopupMenu(this, 179, 166, kMeterMode, themed(kImgMeterMode), false));
  // The click area has the bounds of the maximum's read-out, so a click on that number resets the
  // meters.
  graphics->AddControl(new IInvisibleClickControl(this, IBounds(343, 226, 437, 266), kReset));
  controls.guiScaleMenu = graphics->AddControl(new IMyPopupMenuGUIScale(this, 31, 66, kGUIScale, themed(kImgGuiSize)));
  // Both processing menus stand on the same spot, one with five frames and one with two, so their
  // indices are kept for choosing which one shows.
  controls.processingMenu = graphics->AddControl(new IMyPopupMenu(this, 377, 66, kProcessingMode, themed(kImgProcessingMode)));
  controls.processingMenu1 = graphics->AddControl(new IMyPopupMenu(this, 377, 66, kProcessingMode1, themed(kImgProcessingMode1)));
  // Only the deluxe theme has a separate image for the lower switch. In another theme the id of
  // kImgOnOffBottom is that of the image after kImgOnOff, so it must be asked for in this branch
  // alone.
  if (deluxe) {
    switchControl(453, 74, kButtonOnOff, kImgOnOff);
    switchControl(453, 234, kReadoutOnOff, kImgOnOffBottom);
  } else {
    switchControl(452, 73, kButtonOnOff, kImgOnOff);
    switchControl(452, 233, kReadoutOnOff, kImgOnOff);
  }
  graphics->AddControl(new IMyPopupMenuTheme(this, 58, 36, kTheme, image(kImgThemes)));
  graphics->AddControl(new ISwitchControl_Layout(this, 450, deluxe ? 290 : 280, kGUILayout, image(kImgLayout)));
  switchControl(deluxe ? 453 : 452, deluxe ? 154 : 153, kRedNeedleMode, kImgRedNeedleMode);
  knob(207, 249, kPreGainLeft);
  {
    HeapString text;
    {
      // The lock covers only the copy of the label, which other threads may change; the control is
      // made from the copy after the lock is released.
      IScopedLock lock(&instanceLock);
      text.Set(label.Get());
    }
    // The refresh can compare against this record of the text the control starts with.
    shown.label.Set(text.Get());
    const IBounds bounds = deluxe ? IBounds(343, 292, 443, 307) : IBounds(343, 282, 443, 297);
    controls.label = graphics->AddControl(new ITextEditControl(this, bounds, kLabel, styles.label, text.Get()));
  }
  const int fpsY = deluxe ? 41 : classic ? 35 : 39;
  controls.fpsCaption =
      graphics->AddControl(new ITextControlExt(this, IBounds(352, fpsY, 412, fpsY + 16), styles.fpsCaption, "FPS"));
  controls.fpsButton =
      graphics->AddControl(new IParameterButton_Mod(this, IBounds(332, fpsY, 378, fpsY + 16), kFSP, styles.fpsButton));
  const int bottomRow = deluxe ? 288 : 275;
  controls.linkSwitch = switchControl(277, bottomRow, kGainLink, kImgLinkGain);
  controls.matchButton = graphics->AddControl(new ISwitchControl_Push(this, 309, bottomRow, kGainMatch, themed(kImgGainMatch)));
  // The single and double strips place their fields differently, so the buttons on them move with
  // the layout.
  const int buttonX = two ? 69 : 63, delayX = two ? 183 : 147;
  // The five buttons share one place, one for each meter mode's reference. Adding k relies on the
  // parameters being consecutive in the order Peak, EBU, RMS, VU, PPM: k = 3 is the VU level.
  for (int k = 0; k < 5; ++k)
    controls.referenceButtons[k] = graphics->AddControl(
        new IParameterButton_Mod(this, IBounds(buttonX, 9, buttonX + 46, 25), kRefLevelPeak + k, styles.button));
  graphics->AddControl(new IParameterButton_Mod(this, IBounds(delayX, 9, delayX + 46, 25), kDelay, styles.button));
  graphics->AddControl(new IMyHelpMenuTTScaleOS(this, deluxe ? IBounds(123, 290, 197, 306) : IBounds(123, 280, 197, 296),
                                                kManualAddress, kChangeLogAddress, -1, -1, -1, -1, -1));
  {
    // The bar from the preset button to the next button.
    const int x = two ? 350 : 208;
    // The folder's text is held in a local because the menu's constructor receives only a pointer
    // to its characters.
    const HeapString userFolder = ProductDataFolder();
    // Each part is placed from x: with one needle the bar runs from 208 to 462, inside the 472
    // units of the window, and with two from 350 to 604.
    graphics->AddControl(new IExtPresetMenuNew(
        this, IResizeLayout::FromBounds(IBounds(x, 8, x + 254, 28)), x, 8, themed(kImgPresetMenu),
        IBounds(x + 26, 8, x + 205, 28), styles.preset, x + 212, 8, themed(kImgPreviousPreset), x + 234, 8,
        themed(kImgNextPreset), kCodeRebuildPresetList, kCodeSaveDefaultPreset, FactoryPresetCount(),
        userFolder.Get(), "tps fxp", "tps", kMaxPresetNameLength, DefaultRecord()));
  }
  // The count is taken just before the second instrument is added, so it is the index of its first
  // control. A shared control added below this line would be treated as part of the second
  // instrument.
  controls.secondFirst = graphics->ControlCount();
  instrument(472, 1);
  knob(679, 249, kPreGainRight);
  // This is the first reset area moved by one instrument's width: 343 + 472 is 815 and 437 + 472
  // is 909.
  graphics->AddControl(new IInvisibleClickControl(this, IBounds(815, 226, 909, 266), kReset));

  // The legend image has seven frames, so mode / 6 spreads them over 0 to 1: mode 3 gives 0.5, the
  // middle frame. Legends are plain bitmaps without a parameter, so their value is set by hand.
  for (int k = 0; k < 2; ++k)
    if (IControl* legend = graphics->GetControl(controls.legend[k])) legend->value = meterMode / 6.0;
  // The layout pass comes last because it works on the finished list of controls.
  LayOutEditor(*graphics);
}

// A rescale ends after BuildEditor, since the controls and their values are still there. A full
// build makes new controls, which then need their visibility, the parameters' values and the
// readings, in that order.
void Cavrel::RebuildGui(int mode) {
  if (!editor) return;
  BuildEditor(editor, mode, EditorSetting(kGUILayout, 1));
  if (mode != 0) return;
  UpdateControlVisibility();
  PushParametersToGui();
  // The new needles and read-outs show the latest readings at once, audio running or not.
  RefreshMeterDisplay(true);
}

// With the indices back at -1, later code finds the controls marked as not built.
void Cavrel::GuiReleased() { controls = EditorControls{}; }

// The value is cut to a whole number and held to 0..top, so it can serve as an index: with top 4,
// a value of 7 reads as 4 and 2.9 as 2.
int Cavrel::EditorSetting(int index, int top) const noexcept {
  return std::clamp(static_cast<int>(ParameterAt(index)->LoadValue()), 0, top);
}

// The opened flag lets this run once; later calls return at the first line, as does a call without
// an editor.
void Cavrel::GuiOpened() {
  if (!editor || shown.opened) return;
  shown.opened = true;
  // Whatever the parameters asked of the editor so far, the first build does.
  editorActions = 0;
  // Resizing can itself bring about the first build, which is why the controls are counted
  // afterwards: building regardless would add them a second time.
  editor->Resize(EditorWidth(), EditorHeight(), 0);
  // A host that gave no view to resize leaves the controls to build here.
  if (editor->ControlCount() == 0) RebuildGui(0);
}
