// The seven set-up pages of the editor, sharing the panel area (320, 56)-(812, 372): measurement,
// display modes, the alerts, the meter and readout colours with their colour-scheme buttons,
// and the export settings; then the version line.
#include "framework/graphics/controls/IColorPicker1.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/vector/IBitmapControlClickNew_SVG1.h"
#include "framework/graphics/vector/IBitmapControl_SVG1.h"
#include "framework/graphics/vector/IFileSelectorControl_SVG.h"
#include "framework/graphics/vector/IMyPopupMenu_SVG1.h"
#include "framework/graphics/vector/IParameterButton_SVG1.h"
#include "framework/graphics/vector/IParameterButton_SVG1Stepped.h"
#include "framework/graphics/vector/ISwitchControl_SVG1.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "products/Halvora/Halvora.h"

using namespace halvora;

namespace {

// Label looks: headings, field labels, row labels, column headers, the unit header.
enum : int { kHeading = 46, kField = 47, kRow = 48, kColumn = 49, kUnit = 50, kSubHeading = 68, kCell = 74 };

// Two coordinates on one axis: left and right for the columns, top and bottom for the rows of the
// alert pages.
struct Span {
  int from, to;
};

}  // namespace

// Builds the pages one after another through small helpers that all add to the list page points to
// at that moment. These lists are what UpdateControlGroups hides and shows, so a control added
// after the wrong newPage call would appear on the wrong page.
void Halvora::BuildSetupPages(IGraphics& g) {
  // The first page is filled directly, without newPage, so no panel bitmap is added for it here.
  std::vector<int>* page = &ui.setupPageGroups[0];
  auto look = [this](int n) { return shapeItems.GetItem(n); };
  // Hands back the index of the new control, which some callers keep in ui to reach the control
  // later.
  auto add = [&](IControl* c) { return AddEditorControl(g, c, nullptr, page); };
  auto label = [&](int l, int t, int r, int b, int n, const char* text) {
    add(new ITextControl_SVG1(this, IBounds(l, t, r, b), look(n), text));
  };
  auto menu = [&](int l, int t, int r, int b, int param) {
    add(new IMyPopupMenu_SVG1(this, IBounds(l, t, r, b), param, look(45)));
  };
  auto value = [&](int l, int t, int r, int b, int param) {
    add(new IParameterButton_SVG1(this, IBounds(l, t, r, b), param, look(42)));
  };
  auto stepped = [&](int l, int t, int r, int b, int param) {
    add(new IParameterButton_SVG1Stepped(this, IBounds(l, t, r, b), param, look(42), 1.0, 0.1, 3.0));
  };
  auto check = [&](int l, int t, int r, int b, int param) {
    add(new ISwitchControl_SVG1(this, IBounds(l, t, r, b), param, look(64)));
  };
  auto picker = [&](int l, int t, int r, int b, int param, int entryStyle, int labelStyle, const char* text) {
    add(new IColorPicker1(this, IBounds(l, t, r, b), param, textStyles[entryStyle], textStyles[labelStyle], text));
  };
  // Held in a local for the whole build, because the selectors below are given a pointer into it.
  const HeapString folder = ProductDataFolder();
  // A null start falls back to the product data folder. The control is returned so that the caller
  // can keep its pointer in ui.
  auto selector = [&](int l, int t, int r, int b, int code, int n, int mode, const char* extension,
                      const char* start = nullptr) {
    auto* control =
        new IFileSelectorControl_SVG(this, IBounds(l, t, r, b), code, look(n), mode, start ? start : folder.Get(), extension);
    add(control);
    return control;
  };
  auto click = [&](int l, int t, int r, int b, int code, int n) {
    add(new IBitmapControlClickNew_SVG1(this, IBounds(l, t, r, b), code, look(n)));
  };
  // Switches the list before adding the panel, so the panel belongs to the new page and precedes
  // that page's other controls. The index returned is the panel's.
  auto newPage = [&](int k) {
    page = &ui.setupPageGroups[k];
    return add(new IBitmapControl_SVG1(this, IBounds(320, 56, 812, 372), look(34)));
  };
  // A label above its control, the common pattern of the pages.
  const Span columns[5] = {{348, 412}, {428, 492}, {508, 572}, {588, 652}, {668, 732}};

  // "Main 1": measurement, channels, weighting.
  label(344, 76, 394, 91, kHeading, "Measurement");
  label(348, 105, 412, 117, kField, "Gate Mode");
  menu(348, 120, 412, 144, kGateMode);
  label(428, 105, 492, 117, kColumn, "S-Win (ms)");
  value(428, 120, 492, 144, kSLIntWindow);
  label(508, 105, 572, 117, kColumn, "M-Win (ms)");
  value(508, 120, 572, 144, kMLIntWindow);
  label(344, 164, 394, 179, kHeading, "Channel Settings");
  label(348, 193, 412, 205, kField, "Ch-Config");
  menu(348, 208, 412, 232, kChannelConfig);
  label(428, 193, 492, 205, kField, "Ch-Routing");
  menu(428, 208, 492, 232, kChannelRouting);
  label(508, 193, 572, 205, kField, "Unit");
  menu(508, 208, 572, 232, kUnitMode);
  label(588, 193, 652, 205, kField, "Offset (db)");
  stepped(588, 208, 652, 232, kRefOffset);
  label(344, 252, 394, 267, kHeading, "Weighting Filter");
  // The flag picks the kind of control: modes and slopes are chosen from menus, frequencies are
  // entered as values.
  const struct {
    const char* text;
    int param;
    bool isMenu;
  } filter[5] = {{"Filter Mode", kWFilterMode, true},
                 {"LC Freq. (Hz)", kWFilterLCFreq, false},
                 {"LC Slope", kWFilterLCSlope, true},
                 {"HC Freq. (Hz)", kWFilterHCFreq, false},
                 {"HC Slope", kWFilterHCSlope, true}};
  for (int i = 0; i < 5; ++i) {
    label(columns[i].from, 281, columns[i].to, 293, kField, filter[i].text);
    if (filter[i].isMenu) menu(columns[i].from, 296, columns[i].to, 320, filter[i].param);
    else value(columns[i].from, 296, columns[i].to, 320, filter[i].param);
  }

  // "Main 2": display modes.
  newPage(1);
  label(344, 76, 394, 91, kHeading, "Additional");
  const struct {
    const char* text;
    int param;
  } modes[3] = {{"Dyn. Disp", kLRangeMode}, {"PK Mode", kTruePeakMode}, {"Timer Mode", kTimerMode}};
  for (int i = 0; i < 3; ++i) {
    label(columns[i].from, 105, columns[i].to, 117, kField, modes[i].text);
    menu(columns[i].from, 120, columns[i].to, 144, modes[i].param);
  }

  // "Alerts 1" and "Alerts 2": one row per alert, Mode, Level and Period of its minimum and its
  // maximum.
  const Span alertColumns[6] = {{352, 416}, {426, 490}, {500, 564}, {592, 656}, {666, 730}, {740, 804}};
  // The six columns form two blocks of three, minimum and then maximum. Block 1 with i = 2 gives
  // column 5, from 740 to 804; without maxima the right-hand block gets no headers.
  auto alertHeaders = [&](bool withMax) {
    label(344, 76, 394, 91, kHeading, "Min");
    if (withMax) label(584, 76, 634, 91, kHeading, "Max");
    const char* headers[3] = {"Mode", "Level (dBFS)", "Period (s)"};
    for (int block = 0; block < (withMax ? 2 : 1); ++block)
      for (int i = 0; i < 3; ++i)
        label(alertColumns[3 * block + i].from, 105, alertColumns[3 * block + i].to, 117, kColumn, headers[i]);
  };
  // A null label2 means a one-line label, and y2 is then not read. The controls have their own
  // vertical span because they are taller than a line of text.
  struct AlertRow {
    const char* label1;
    Span y1;
    const char* label2;
    Span y2;
    Span controls;
    int minFamily, maxFamily;  // -1: no such block
  };
  // Fills one row from its description, placing the minimum's controls in columns 0 to 2 and the
  // maximum's in columns 3 to 5.
  auto alertRow = [&](const AlertRow& row) {
    label(324, row.y1.from, 354, row.y1.to, kRow, row.label1);
    if (row.label2) label(324, row.y2.from, 354, row.y2.to, kRow, row.label2);
    const int families[2] = {row.minFamily, row.maxFamily};
    for (int block = 0; block < 2; ++block) {
      // A family of -1 leaves its block empty while the other keeps its place, so the TP and Peak
      // rows have controls on the right only.
      if (families[block] < 0) continue;
      // Each alert family owns three parameters in a row: mode, level, period. Family 2 therefore
      // starts at kFirstAlert + 6, and changing the order of the parameters would bind these
      // controls to the wrong ones.
      const int first = kFirstAlert + 3 * families[block];
      const Span* c = &alertColumns[3 * block];
      menu(c[0].from, row.controls.from, c[0].to, row.controls.to, first);
      stepped(c[1].from, row.controls.from, c[1].to, row.controls.to, first + 1);
      stepped(c[2].from, row.controls.from, c[2].to, row.controls.to, first + 2);
    }
  };
  newPage(2);
  alertHeaders(true);
  // Rows are 36 pixels apart. A one-line label is centred on its control, 125 to 137 beside 120 to
  // 144; a "Dial" row splits the same height between two lines.
  const AlertRow alerts1[] = {{"IL", {125, 137}, nullptr, {}, {120, 144}, kILMin, kILMax},
                              {"IL", {155, 167}, "Dial", {167, 179}, {156, 180}, kILDialMin, kILDialMax},
                              {"SL", {197, 209}, nullptr, {}, {192, 216}, kSLMin, kSLMax},
                              {"ML", {233, 245}, nullptr, {}, {228, 252}, kMLMin, kMLMax},
                              {"TP", {269, 281}, nullptr, {}, {264, 288}, -1, kTPMax},
                              {"Peak", {305, 317}, nullptr, {}, {300, 324}, -1, kPeakMax}};
  for (const AlertRow& row : alerts1) alertRow(row);
  newPage(3);
  // This page has minimum alerts only, so the maximum headers are left out and each row below
  // passes -1 for its maximum.
  alertHeaders(false);
  const AlertRow alerts2[] = {{"LRA", {125, 137}, nullptr, {}, {120, 144}, kLRAMin, -1},
                              {"LRA", {155, 167}, "Dial", {167, 179}, {156, 180}, kLRADialMin, -1},
                              {"PLR", {197, 209}, nullptr, {}, {192, 216}, kPLRMin, -1},
                              {"PSR", {233, 245}, nullptr, {}, {228, 252}, kPSRMin, -1},
                              {"Dial", {263, 275}, "Perc.", {275, 287}, {264, 288}, kDialogMin, -1}};
  for (const AlertRow& row : alerts2) alertRow(row);

  // "GUI1": scales and zone colours of the loudness meter (left) and the Peak/TP meter (right).
  ui.gui1PanelIndex = newPage(4);
  label(344, 76, 394, 91, kSubHeading, "SL/ML Meter/Graph");
  label(344, 94, 394, 109, kSubHeading, "Settings");
  // One line per meter, in the order load, save, default, which is the order of the three buttons
  // from left to right.
  const int schemeCodes[2][3] = {{kLoadLoudnessMeterColours, kSaveLoudnessMeterColours, kDefaultLoudnessMeterColours},
                                 {kLoadPeakMeterColours, kSavePeakMeterColours, kDefaultPeakMeterColours}};
  // Holds the addresses of the pointers in ui, so that the loop can store each new selector
  // straight into its member.
  IFileSelectorControl_SVG** schemeSelectors[2][2] = {
      {&ui.loudnessColoursLoadSelector, &ui.loudnessColoursSaveSelector},
      {&ui.peakColoursLoadSelector, &ui.peakColoursSaveSelector}};
  // The second half repeats the first 200 pixels to the right: load starts at 416 and then at 616.
  // Both use the same file extension, unlike the readout colours further down.
  for (int half = 0; half < 2; ++half) {
    const int x = 416 + 200 * half;
    *schemeSelectors[half][0] = selector(x, 96, x + 38, 114, schemeCodes[half][0], 98, 0, "mcls");
    *schemeSelectors[half][1] = selector(x + 42, 96, x + 80, 114, schemeCodes[half][1], 99, 1, "mcls");
    click(x + 84, 96, x + 122, 114, schemeCodes[half][2], 100);
  }
  const char* rows[7] = {"Over", "Max", "Split1", "Split2", "Split3", "Split4", "Min"};
  const char* pickerLabels[6] = {"Color", "Color1", "Color2", "Color3", "Color4", "Color5"};
  // The first picker sits beside "Over". The other five lie halfway between two level fields,
  // since each colours the zone between two limits: 178 falls between Max at 162 and Split1 at
  // 194.
  const int pickerTops[6] = {130, 178, 210, 242, 274, 306};
  for (int half = 0; half < 2; ++half) {
    const int dx = 200 * half;
    // The left half's headings are already placed above, so only the right half adds its own here.
    if (half == 1) {
      label(544, 76, 594, 91, kSubHeading, "Peak/TP Meter");
      label(544, 94, 594, 109, kSubHeading, "Settings");
    }
    const int overLevel = half == 0 ? kLMOverLevel : kPeakOverLevel;
    for (int r = 0; r < 7; ++r) {
      label(344 + dx, 135 + 32 * r, 374 + dx, 147 + 32 * r, kRow, rows[r]);
      // "Over" gets a label but no level field. The others follow the over level in row order, so
      // r = 1 edits overLevel + 1 and the parameters must stay in the order of the rows.
      if (r > 0) stepped(384 + dx, 130 + 32 * r, 448 + dx, 154 + 32 * r, overLevel + r);
    }
    label(384 + dx, 118, 448 + dx, 130, kUnit, "dBFS");
    label(384 + dx, 350, 414 + dx, 362, kRow, "Meter Scale");
    menu(464 + dx, 338, 528 + dx, 362, half == 0 ? kScaleLabelModeLM : kScaleLabelModePK);
    // The six colours of a meter are consecutive parameters, in the order of pickerLabels.
    const int firstColour = half == 0 ? kFirstLMColour : kFirstPKColour;
    for (int c = 0; c < 6; ++c)
      picker(464 + dx, pickerTops[c], 528 + dx, pickerTops[c] + 24, firstColour + c, 0, 1, pickerLabels[c]);
  }

  // "GUI2": the readout colours, one row per readout, the columns Value, BG1, Label and BG2.
  ui.gui2PanelIndex = newPage(5);
  label(344, 76, 394, 91, kHeading, "Readout Color Settings");
  ui.readoutColoursLoadSelector = selector(680, 114, 744, 138, kLoadReadoutColours, 53, 0, "gcls");
  ui.readoutColoursSaveSelector = selector(680, 146, 744, 170, kSaveReadoutColours, 54, 1, "gcls");
  click(680, 178, 744, 202, kDefaultReadoutColours, 55);
  const char* headers[4] = {"Value", "BG1", "Label", "BG2"};
  for (int c = 0; c < 4; ++c) label(384 + 72 * c, 87, 448 + 72 * c, 111, kColumn, headers[c]);
  const char* readoutRows[6] = {"IL", "SL", "ML", "Time", "Range", "Peak"};
  for (int r = 0; r < 6; ++r) {
    const int top = 114 + 32 * r;
    label(344, top, 408, top + 24, kRow, readoutRows[r]);
    // RVC<r+2>4 (value) .. RVC<r+2>1 (second background), left to right.
    const int first = kFirstReadoutColour + 3 + 4 * r;
    // The parameters run backwards across a row. For IL, first is kFirstReadoutColour + 3, so
    // Value takes + 6 and BG2 takes + 3; the next row starts four higher.
    for (int c = 0; c < 4; ++c) picker(384 + 72 * c, top, 448 + 72 * c, top + 24, first + 3 - c, 2, 5, "Color");
  }
  label(344, 306, 408, 330, kRow, "Frame");
  // The frame has a single colour, stored ahead of the rows' parameters, which begin at + 3.
  picker(384, 306, 448, 330, kFirstReadoutColour + 1, 2, 5, "Color");

  // "Misc": export settings and the columns of the CSV table.
  newPage(6);
  label(344, 76, 394, 91, kHeading, "CSV/Log Export Settings");
  const struct {
    const char* text;
    int param;
  } exports[3] = {{"Dec. Format", kExportDecimalFormat}, {"CSV Sep.", kExportCsvSeparator},
                  {"Auto Export", kAutoExportLogCsv}};
  for (int i = 0; i < 3; ++i) {
    label(columns[i].from, 105, columns[i].to, 117, kField, exports[i].text);
    menu(columns[i].from, 120, columns[i].to, 144, exports[i].param);
  }
  // The labels must keep the order of the flags that start at kFirstCsvExportFlag, since one index
  // serves both.
  const char* csvLabels[kCsvColumnCount] = {"IL",     "SL",     "ML",     "LRA",    "PxR",    "TP",    "PK",
                                            "SL Max", "ML Max", "LRA L",  "LRA H",  "TP Max", "PK Max", "Al. LM",
                                            "Al. RG", "Al. TP", "Al. PK", "Marked", "Dial"};
  // Nineteen cells of a nine-column grid, the first row starting in its seventh column.
  for (int i = 0; i < kCsvColumnCount; ++i) {
    // Starting at cell 6 leaves room for the three menus on the left. Flag 0 lands at x = 618, top
    // = 105; flag 3 is cell 9 and wraps to x = 348, top = 155; the last, flag 18, is cell 24 at x
    // = 618, top = 205.
    const int cell = i + 6;
    const int x = 348 + 45 * (cell % 9);
    const int top = 105 + 50 * (cell / 9);
    label(x, top, x + 32, top + 12, kCell, csvLabels[i]);
    check(x, top + 15, x + 32, top + 39, kFirstCsvExportFlag + i);
  }
  // Where the automatic exports go: the folder chosen, shown beside its button.
  label(348, 265, 492, 277, kRow, "Auto Export Folder");
  // Picks a folder instead of a file, so it has no extension, and it opens at the last export
  // folder rather than the product data folder.
  ui.exportFolderSelector = selector(348, 280, 412, 304, kChooseExportFolder, 109, IFileSelectorBase::kFolder, "",
                                     LastExportFolder());
  // Created empty; its index is stored before ShowExportFolder runs, so the text control already
  // exists when the folder is to be shown.
  ui.exportFolderTextIndex = add(new ITextControl_SVG1(this, IBounds(420, 286, 800, 298), look(52), ""));
  ShowExportFolder();

  // The version line belongs to no page, so it is added without a list and does not come and go
  // with the pages.
  page = nullptr;
  ui.versionControlIndex = add(new ITextControl_SVG1(this, IBounds(672, 432, 832, 444), look(57), versionText));
}
