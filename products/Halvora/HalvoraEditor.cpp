// The editor's main view: the top bar, the readout panel, loudness match and limiter, the meter
// view and the graph view, laid out in unscaled pixels of the 832 x 446 editor and re-laid out
// for every GUI scale. The set-up pages follow in HalvoraSetupPages.cpp.
#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/controls/IBitmapControlClick.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IControlClick.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ISwitchControl_Layout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IFileSelectorControl_New.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/meters/IDynaMeterControl.h"
#include "framework/graphics/meters/IMeterControl.h"
#include "framework/graphics/meters/IMeterScaleControl.h"
#include "framework/graphics/vector/IBitmapControlClickNew_SVG1.h"
#include "framework/graphics/vector/IBitmapControl_SVG1.h"
#include "framework/graphics/vector/IMyPopupMenu_SVG1.h"
#include "framework/graphics/vector/IParameterButton_SVG1.h"
#include "framework/graphics/vector/IParameterButton_SVG1Stepped.h"
#include "framework/graphics/vector/IPresetMenu_SVG1_New.h"
#include "framework/graphics/vector/IRadioButtonsControl7_SVG1.h"
#include "framework/graphics/vector/ISwitchControl_SVG1.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "products/Halvora/Halvora.h"
#include "products/Halvora/HalvoraEditorLayout.h"

using namespace halvora;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/halvora/manual";
constexpr const char* kVersionAddress = "https://www.quenfield.com/halvora/changes";
constexpr double kImageResolution = 3.0;  // the editor's images are drawn at three times their size

// One picture of the skin: the id and name it is loaded by, and the number of states drawn in it,
// such as 2 for a switch and 4 for the alert light.
struct Image {
  int id;
  const char* name;
  int frames;
};
// The ids 100 to 112 are each used once, though not in the order of this table.
constexpr Image kBackgroundImage{112, "resources/img/bg.png", 1};
constexpr Image kLogoImage{100, "resources/img/logo.png", 1};
constexpr Image kLayoutImage{101, "resources/img/full_compact_state.png", 2};
constexpr Image kPlayImage{109, "resources/img/play.png", 2};
constexpr Image kResetImage{108, "resources/img/reset.png", 2};
constexpr Image kSyncImage{102, "resources/img/trans_sync.png", 2};
constexpr Image kWriteImage{103, "resources/img/write.png", 2};
constexpr Image kViewImage{104, "resources/img/meter_graph.png", 2};
constexpr Image kSetupImage{105, "resources/img/settings.png", 2};
constexpr Image kCsvImage{107, "resources/img/save_rec.png", 2};
constexpr Image kLogImage{106, "resources/img/save_log.png", 2};
constexpr Image kLedImage{110, "resources/img/readoutLED.png", 4};
constexpr Image kScrollImage{111, "resources/img/scroll.png", 2};

// Decoded once for every instance of the process: the skin is large.
ISkinImage Load(IGraphics& surface, const Image& image) {
  return surface.LoadSkinImageCached(image.id, image.name, image.frames);
}

}  // namespace

int Halvora::AddEditorControl(IGraphics& surface, IControl* control, const char* tooltip, std::vector<int>* group) {
  // Every control follows the GUI scale, also those made with plain bounds.
  if (!control->resizable) control->ApplyLayout(IResizeLayout::FromBounds(control->drawBounds));
  // The surface numbers its controls, and the rest of the editor finds them by that number through
  // GetControl. The group notes the same index, so a control belongs to a group without the group
  // holding a pointer.
  const int index = surface.AddControl(control, tooltip);
  if (group) group->push_back(index);
  return index;
}

// The groups hold control indices of one build. Left in place, they would refer to controls of an
// earlier build and gain each new one on top.
void Halvora::ClearControlGroups() {
  ui.meterViewGroup.clear();
  ui.graphViewGroup.clear();
  for (auto& page : ui.setupPageGroups) page.clear();
}

// Mode 0 builds all controls and lays them out, mode 1 rescales those that exist, and any other
// mode leaves the editor as it is.
void Halvora::BuildEditorLayout(IGraphics& surface, int buildMode) {
  if (buildMode == 1) {
    // The shapes are scaled before the editor in both modes, so that the controls meet shapes that
    // already have the new size.
    shapeItems.ScaleAllItems(scaleX.load(), scaleY.load());
    RescaleEditor(surface, kImageResolution);
    return;
  }
  if (buildMode != 0) return;
  // The main view has to be built before the set-up pages: it empties the page groups and puts the
  // panel of the first page into its group.
  BuildMainView(surface);
  BuildSetupPages(surface);
  shapeItems.ScaleAllItems(scaleX.load(), scaleY.load());
  LayOutEditor(surface);
}

void Halvora::BuildMainView(IGraphics& g) {
  // Gives the log export a starting folder, but keeps a path chosen earlier.
  if (filePaths[1].GetLength() == 0) filePaths[1].Set(ProductDataFolder().Get());
  ClearControlGroups();

  const IArgbColour white(255, 255, 255, 255), black(255, 0, 0, 0);
  const struct {
    int entry, size;
    const IArgbColour* colour;
    int weight;
  } styles[] = {{0, 12, &white, 0}, {1, 16, &black, 1}, {2, 12, &white, 0}, {5, 16, &black, 1}};
  // Fills entries 0, 1, 2 and 5 alone; the other entries keep the style they had.
  for (const auto& s : styles)
    textStyles[s.entry] = IFontStyle(s.size, s.colour, "Verdana", s.weight, 1, 0, 3);
  // Covers the whole array, including the entries the table above leaves out.
  for (IFontStyle& style : textStyles) style.vertical = 3;

  // Added straight to the surface and not through add, so it gets no layout from bounds and
  // belongs to no group.
  g.AddBackgroundPanel(IArgbColour(255, 255, 255, 255));
  g.hoverHandling = true;
  ScaleEditor(g, kImageResolution);

  // Shapes are picked by their number in shapeItems, so the numbers used below depend on the order
  // of that collection.
  auto look = [this](int n) { return shapeItems.GetItem(n); };
  // Shortens the calls below and sends each control through AddEditorControl, which gives it a
  // layout and enters it in a group if one is named.
  auto add = [this, &g](IControl* c, const char* tooltip = nullptr, std::vector<int>* group = nullptr) {
    return AddEditorControl(g, c, tooltip, group);
  };

  ui.backgroundControlIndex = add(new IBitmapControlExt(this, 0, 0, Load(g, kBackgroundImage)));
  // One control for each output parameter, all at the same place and hidden at once. They are
  // stored by distance from kOutIL, so the output parameters have to stay together in the
  // numbering.
  for (int p = kOutIL; p <= kOutPeakMaxAlert; ++p) {
    // Shape 42 is used if the collection reaches that far; otherwise the control is made without a
    // shape.
    ui.outputControlIndex[p - kOutIL] =
        add(new IParameterButton_SVG1(this, IBounds(0, 0, 64, 24), p, shapeItems.Count() > 42 ? look(42) : nullptr));
    g.SetParameterControlsHidden(p, true);
  }
  add(new IBitmapControlExt(this, 0, 0, Load(g, kLogoImage)));

  // Top bar.
  add(new IMyHelpMenuExt(this, IBounds(0, 16, 120, 48), kManualAddress, kVersionAddress, kToggleTooltips),
      "Info menu");
  add(new IMyPopupMenuGUIScale_SVG1(this, IBounds(98, 15, 148, 34), look(0)), "GUI resize");
  add(new ISwitchControl_Layout(this, 155, 10, kGuiLayout, Load(g, kLayoutImage)), "Show graph/meters");
  add(new ISwitchControl_Ext(this, 189, 8, kPlay, Load(g, kPlayImage)), "Start/stop metering");
  add(new IBitmapControlClick(this, 224, 8, kResetMeasurement, Load(g, kResetImage)), "Resets measurement");
  add(new ISwitchControl_Ext(this, 259, 8, kSync, Load(g, kSyncImage)), "Sync measurement with DAW start/stop");
#if defined(QF_FORMAT_APP)
  // Hidden in the standalone application and not left out, so the controls after it have the same
  // index in both builds.
  g.SetParameterControlsHidden(kSync, true);
#endif
  // The empty rectangle leaves nothing to see or click. The control is there for its parameter and
  // is reached through the index kept here.
  ui.triggerControlIndex = add(new ISwitchControl_SVG1(this, IBounds(0, 0, 0, 0), kTrigger, nullptr));
  add(new ISwitchControl_Ext(this, 309, 10, kWriteAutomationData, Load(g, kWriteImage)),
      "Enable export of automation data");
#if defined(QF_FORMAT_APP)
  // As with the sync switch, the control still exists and takes up its index.
  g.SetParameterControlsHidden(kWriteAutomationData, true);
#endif
  add(new ITextControl_SVG1(this, IBounds(342, 3, 406, 15), look(51), "Pre-Gain"));
  add(new IParameterButton_SVG1Stepped(this, IBounds(340, 18, 404, 42), kPreGain, look(69), 1.0, 0.1, 3.0),
      "Adds pre-gain to audio");
  add(new ITextControl_SVG1(this, IBounds(406, 30, 470, 42), look(56), "dB"));
  add(new ISwitchControl_Ext(this, 417, 10, kDisplayMode, Load(g, kViewImage)), "Toggles graph/meter display");
  add(new ISwitchControl_Ext(this, 450, 10, kSetup, Load(g, kSetupImage)), "Show setup pages");
  {
    const HeapString folder = ProductDataFolder();
    // Takes two codes: HandleCommand answers kNameCsvExport with a stamped name and kExportCsv by
    // fetching the chosen path. Both go through the pointer kept here.
    ui.csvExportSelector =
        new IFileSelectorControl_New(this, 484, 10, kExportCsv, kNameCsvExport, Load(g, kCsvImage), folder.Get(), "csv");
    add(ui.csvExportSelector, "Export measurement to file (.csv)");
    // Works like the CSV selector, with its own pair of codes and path slot.
    ui.logExportSelector =
        new IFileSelectorControl_New(this, 518, 10, kExportLog, kNameLogExport, Load(g, kLogImage), folder.Get(), "log");
    add(ui.logExportSelector, "Export measurement summary (.log)");
    // The menu starts in the same folder as the two exports.
    add(new IPresetMenu_SVG1_New(this, IBounds(552, 13, 700, 37), look(1), FactoryPresetCount(), folder.Get(),
                                 DefaultRecord()),
        "Preset menu");
  }

  // Readout panel.
  const UnitNames units = MakeUnitNames(lmUnitMode, referenceOffset, peakMode);
  // These texts fit the settings at the time of building. The unit labels keep their indices
  // below, so a later change of unit can reach them.
  const char* loudnessUnit = units.loudness;
  const char* peakUnit = units.peak;
  // The four numbers are the left, top, right and bottom edges and not a width and height. The
  // result is the control's index, which is stored where the control changes later.
  auto text = [&](int l, int t, int r, int b, int n, const char* s, const char* tooltip = nullptr) {
    return add(new ITextControl_SVG1(this, IBounds(l, t, r, b), look(n), s), tooltip);
  };
  auto panel = [&](int l, int t, int r, int b, int n) { return add(new IBitmapControl_SVG1(this, IBounds(l, t, r, b), look(n))); };
  // An area without a picture that sends a command code. Its index is not returned, as nothing
  // here changes it later.
  auto click = [&](int l, int t, int r, int b, int code, const char* tooltip) {
    add(new IControlClick(this, IBounds(l, t, r, b), code), tooltip);
  };
  // The outer panel comes first, then the six boxes inside it: two columns with left edges at 16
  // and 154, and three rows 102 apart, at 64, 166 and 268. Labels, values and units below repeat
  // these steps, so moving a box means moving its contents.
  ui.readoutPanelControlIndex = panel(6, 54, 298, 370, 21);
  ui.ilBoxControlIndex = panel(16, 64, 150, 156, 10);
  panel(16, 166, 150, 258, 12);
  panel(16, 268, 150, 360, 14);
  panel(154, 64, 288, 156, 20);
  panel(154, 166, 288, 258, 16);
  panel(154, 268, 288, 360, 18);
  panel(24, 88, 144, 130, 92);
  // Lies exactly on the integrated loudness field and has its index kept, so it can be handled
  // apart from that field.
  ui.dialFrameControlIndex = panel(24, 88, 144, 130, 105);
  panel(24, 190, 144, 232, 93);
  panel(24, 292, 144, 334, 94);
  panel(162, 88, 282, 130, 95);
  panel(162, 190, 282, 232, 96);
  panel(162, 292, 282, 334, 97);
  ui.ilLabelControlIndex = text(24, 64, 144, 84, 86, "Integrated (IL)");
  ui.slLabelControlIndex = text(24, 166, 144, 186, 87, "Short Term (SL)");
  ui.mlLabelControlIndex = text(24, 268, 144, 288, 88, "Momentary (ML)");
  ui.timeLabelControlIndex = text(162, 64, 282, 84, 89, "Time");
  // Holds the mode to 0 to 2 in the same way as DisplayRefresh, so that the label index stays
  // within 2 to 4.
  ui.rangeLabelControlIndex = text(162, 166, 282, 186, 90, kReadoutLabels[2 + (loudnessRangeMode >= 0 && loudnessRangeMode <= 2 ? loudnessRangeMode : 0)]);
  ui.peakLabelControlIndex = text(162, 268, 282, 288, 91, kReadoutLabels[peakMode == 1 ? 1 : 0]);
  ui.ilValueControlIndex = text(32, 96, 128, 120, 9, "---");
  // The click area has the same rectangle as the value text, and the two have to be moved
  // together. The same holds for the values below that have one.
  click(32, 96, 128, 120, kResetILAlerts,
        "Integrated (Program) Loudness (in Dialog mode: IL Dialog),click to reset alerts");
  ui.slValueControlIndex = text(32, 198, 128, 222, 11, "---");
  click(32, 198, 128, 222, kResetSLAlerts, "Short Term Loudness, Click to reset alerts");
  ui.mlValueControlIndex = text(32, 300, 128, 324, 13, "---");
  click(32, 300, 128, 324, kResetMLAlerts,
        "Momentary Loudness, (in Dialog mode: dialog percentage),click to reset alerts");
  // The time has no click area and no reset, so its tooltip sits on the text itself.
  ui.timeValueControlIndex =
      text(168, 97, 272, 121, 19, "00:00:00.0", "Time format: elapsed/time code/system time");
  ui.rangeValueControlIndex = text(168, 198, 264, 222, 15, "---");
  click(168, 198, 264, 222, kResetRangeAlerts, "LRA/PLR/PSR, (in Dialog mode: LRA Dialog),click to reset alerts");
  ui.peakValueControlIndex = text(168, 300, 264, 324, 17, "---");
  click(168, 300, 264, 324, kResetPeakAlerts, "Max. True Peak,click to reset alerts");
  ui.ilSecondaryControlIndex = text(24, 137, 96, 151, 71, "---", "Integrated Loudness");
  // Starts hidden; its index is kept so that it can be shown when a mode needs a second integrated
  // value.
  g.GetControl(ui.ilSecondaryControlIndex)->SetHidden(true);
  ui.slMaxControlIndex = text(24, 239, 96, 253, 71, "---", "Max. Short Term Loudness");
  ui.mlMaxControlIndex = text(24, 341, 96, 355, 72, "---", "Max. Momentary Loudness");
  ui.rangeSecondaryControlIndex = text(160, 239, 232, 253, 73, "---", "PSR/PLR, (in Dialog mode: LRA)");
  // The counts overlap the lower left corner of their value fields. Momentary loudness and range
  // have an alert light but no count.
  ui.ilAlertCountControlIndex = text(14, 117, 46, 127, 75, "---");
  ui.slAlertCountControlIndex = text(14, 219, 46, 229, 76, "---");
  ui.peakAlertCountControlIndex = text(150, 321, 182, 331, 77, "---");
  ui.lraLowControlIndex = text(160, 220, 192, 230, 78, "---");
  ui.lraHighControlIndex = text(245, 220, 277, 230, 79, "---");
  // Each unit has its own index because loudness, range and peak units follow different settings.
  ui.ilUnitControlIndex = text(106, 136, 152, 152, 80, loudnessUnit);
  ui.slUnitControlIndex = text(106, 238, 152, 254, 81, loudnessUnit);
  ui.mlUnitControlIndex = text(106, 340, 152, 356, 82, loudnessUnit);
  text(199, 136, 279, 152, 83, "hh:mm:ss.s");
  ui.rangeUnitControlIndex = text(242, 238, 288, 254, 84, units.range);
  ui.peakUnitControlIndex = text(242, 340, 288, 356, 85, peakUnit);
  // Loaded once and shared by the five alert lights.
  const ISkinImage led = Load(g, kLedImage);
  ui.ilAlertLedControlIndex = add(new IBitmapControlExt(this, 30, 92, led));
  ui.slAlertLedControlIndex = add(new IBitmapControlExt(this, 30, 194, led));
  ui.mlAlertLedControlIndex = add(new IBitmapControlExt(this, 30, 296, led));
  ui.rangeAlertLedControlIndex = add(new IBitmapControlExt(this, 168, 194, led));
  ui.peakAlertLedControlIndex = add(new IBitmapControlExt(this, 168, 296, led));

  // Loudness match and limiter.
  text(7, 376, 37, 388, 22, "Loudness Match");
  // The three match buttons send codes that LoudnessMatch tells apart. The target field beside
  // them supplies the level it aims for.
  add(new IBitmapControlClickNew_SVG1(this, IBounds(8, 397, 34, 421), kMatchIL, look(24)),
      "Match IL with loudness target level");
  add(new IBitmapControlClickNew_SVG1(this, IBounds(41, 397, 67, 421), kMatchSLMax, look(25)),
      "Match SL Max. with loudness target level");
  add(new IBitmapControlClickNew_SVG1(this, IBounds(74, 397, 100, 421), kMatchMLMax, look(26)),
      "Match ML Max. with loudness target level");
  add(new IParameterButton_SVG1Stepped(this, IBounds(107, 395, 155, 419), kLoudnessTarget, look(70), 1.0, 0.1, 3.0),
      "Loudness target for gain matching");
  text(156, 407, 186, 419, 23, "dBFS");
  text(191, 376, 221, 388, 22, "Limiter");
  add(new ISwitchControl_SVG1(this, IBounds(192, 397, 218, 421), kEnableLimiter, look(27)), "Enable Peak/TP Limiter");
  add(new IParameterButton_SVG1Stepped(this, IBounds(222, 395, 270, 419), kPeakLimit, look(70), 1.0, 0.1, 3.0),
      "Peak/TP limiter ceiling");
  // Shows the same unit as the peak readout, so a change of peak mode affects both.
  ui.limiterUnitControlIndex = text(271, 407, 301, 419, 108, peakUnit);

  // Meter view; ranges, labels and colours come with the display refresh.
  std::vector<int>* meters = &ui.meterViewGroup;
  // The panel is in the group together with the meters on it, so that the view can be switched as
  // a whole.
  add(new IBitmapControl_SVG1(this, IBounds(324, 54, 800, 424), look(35)), nullptr, meters);
  // The scale is wider than the three meters, 368 to 500 against 376 to 488, and is added before
  // them because they stand on it.
  ui.loudnessScaleControlIndex = add(new IMeterScaleControl(this, IBounds(368, 96, 500, 402)), nullptr, meters);
  // A click on a bar sends the same code as a click on the matching readout, so both clear the
  // same alerts.
  ui.slMeterControlIndex = add(new IMeterControl(this, IBounds(376, 64, 408, 418), kResetSLAlerts), nullptr, meters);
  ui.mlMeterControlIndex = add(new IMeterControl(this, IBounds(416, 64, 448, 418), kResetMLAlerts), nullptr, meters);
  ui.rangeMeterControlIndex = add(new IDynaMeterControl(this, IBounds(456, 64, 488, 418)), nullptr, meters);
  ui.peakScaleControlIndex = add(new IMeterScaleControl(this, IBounds(536, 96, 784, 402)), nullptr, meters);
  // Bars 16 wide with gaps of 8, so channel 3 stands from 616 to 632. A click on any of them
  // resets the peak alerts and the maxima of all channels, not of the clicked one alone.
  for (int k = 0; k < kMeterChannels; ++k)
    ui.channelMeterControlIndex[k] = add(
        new IMeterControl(this, IBounds(544 + 24 * k, 64, 560 + 24 * k, 418), kResetChannelPeaks), nullptr, meters);

  // Graph view.
  std::vector<int>* graph = &ui.graphViewGroup;
  add(new IBitmapControl_SVG1(this, IBounds(324, 80, 792, 424), look(35)), nullptr, graph);
  auto* history = new IGraphControl(this, IBounds(360, 94, 792, 422), 1.0);
  // The graph gets pointers to both histories before it is added. FollowSettings renews the live
  // one, because that can change; the stored one is set here alone and stays the same member.
  history->history = &LiveHistory();
  history->storedHistory = &storedHistory;
  // HandleGraphCommand and the display refresh find the graph through this index and check its
  // type there.
  ui.graphControlIndex = add(history, nullptr, graph);
  add(new ITextControl_SVG1(this, IBounds(332, 56, 368, 76), look(22), "Dist"), nullptr, graph);
  add(new IMyPopupMenu_SVG1(this, IBounds(356, 56, 400, 76), kDistributionDisplayMode, look(44)),
      "Show loudness distribution", graph);
  add(new IMyPopupMenu_SVG1(this, IBounds(700, 56, 764, 76), kGraphTimescale, look(44)), "Time scale", graph);
  add(new ITextControl_SVG1(this, IBounds(410, 56, 446, 76), look(22), "Marker"), nullptr, graph);
  // Setting marks the newest live entry, while clearing removes the markers of the whole live
  // history; the stored history keeps its own.
  add(new IBitmapControlClickNew_SVG1(this, IBounds(452, 56, 492, 76), kSetMarker, look(62)), "Set marker", graph);
  add(new IBitmapControlClickNew_SVG1(this, IBounds(496, 56, 536, 76), kClearMarker, look(63)), "Clear marker", graph);
  add(new ITextControl_SVG1(this, IBounds(560, 56, 596, 76), look(22), "Memory"), nullptr, graph);
  // Storing runs as a deferred copy, whereas clearing takes effect within the command.
  add(new IBitmapControlClickNew_SVG1(this, IBounds(608, 56, 648, 76), kStoreMemory, look(65)),
      "Store IL/SL to memory", graph);
  add(new IBitmapControlClickNew_SVG1(this, IBounds(652, 56, 692, 76), kClearMemory, look(66)), "Clear IL/SL memory",
      graph);
  const struct {
    int param, look;
    const char* tooltip;
  } toggles[] = {{kGraphIL, 29, "Show IL"},
                 {kGraphSL, 30, "Show SL"},
                 {kGraphML, 31, "Show ML"},
                 {kGraphLRA, 32, "Show LRA"},
                 {kGraphPLR, 101, "Show PLR"},
                 {kGraphPSR, 102, "Show PSR"},
                 {kGraphAlertLM, 58, "Show LM alerts"},
                 {kGraphAlertPeak, 59, "Show peak alerts"},
                 {kGraphAlertRange, 61, "Show dynamic alerts"},
                 {kGraphLoudnessTarget, 60, "Show loundess target"},
                 {kGraphDialogPresence, 106, "Show dialog percentage (Dialog gate mode)"},
                 {kGraphStore, 67, "Show IL/SL memory"}};
  // The bound has to match the table's 12 rows. Each switch is 22 high with a gap of 2, so the
  // last one runs from 344 to 366 and leaves room for the scroll switch at 400.
  for (int i = 0; i < 12; ++i)
    add(new ISwitchControl_SVG1(this, IBounds(796, 80 + 24 * i, 828, 102 + 24 * i), toggles[i].param,
                                look(toggles[i].look)),
        toggles[i].tooltip, graph);
  // Its parameter is the one that HandleGraphCommand turns off when a gesture leaves the running
  // view.
  add(new ISwitchControl_Ext(this, 796, 400, kGraphScroll, Load(g, kScrollImage)), "Run/stop graph", graph);

  // The set-up page selector and the panel of the first page.
  VectorShape* const tabs[IRadioButtonsControl7_SVG1::kButtons] = {look(36), look(37), look(38), look(39),
                                                                   look(40), look(41), look(107)};
  // The selector is in no page group, as it serves all pages; its index is kept so that it can be
  // handled on its own.
  ui.setupPageSelectorIndex = add(new IRadioButtonsControl7_SVG1(this, IBounds(320, 372, 768, 396), tabs, kSetupPage));
  // Goes into the first page's group before BuildSetupPages runs, so the panel comes ahead of the
  // controls that are added there.
  add(new IBitmapControl_SVG1(this, IBounds(320, 56, 812, 372), look(34)), nullptr, &ui.setupPageGroups[0]);
}
