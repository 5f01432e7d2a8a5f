// Brivant's editor against its layout: every one of the 362 controls with its class, place,
// parameter or click code, image, tooltip and group, the index fields, the GUI scale and the
// version text.
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Brivant/controls/IClickControl1.h"
#include "products/Brivant/controls/IFaderControlText1.h"
#include "products/Brivant/controls/IMyPopupMenuEmpty.h"
#include "products/Brivant/controls/IMyPopupRoutingMenuBrivant.h"
#include "products/Brivant/controls/IRadioButtonsControl_2.h"
#include "products/Brivant/controls/IRadioButtonsControl_5.h"
#include "products/Brivant/tests/BrivantEditorFixture.h"

namespace {

using namespace brivant;

// Stands for no parameter, no click code, no image and no group alike. For parameter, code and
// group it is compared as an ordinary value, so an unexpected binding fails; for the image it
// skips the image checks.
constexpr int kNone = -1;

// One expected control. Controls placed by an image have right = bottom = 0 and take one
// frame's size; code is a click code for the controls that send one.
struct Expected {
  // The address of a typeid result, which stays valid for the whole program, so rows can be copied
  // freely.
  const std::type_info* type;
  int left, top, right, bottom;
  int param, code, image;
  std::string tooltip;
  int group;  // a PageGroup, kRoutingOnOff / kRoutingSolo, or kNone
};
// These share the group field with the page group numbers and must stay clear of them, or GroupOf
// could not tell the two kinds apart.
constexpr int kRoutingOnOff = 100, kRoutingSolo = 101;

// Collects the expected rows. A row's position is the index of the control it is compared with, so
// the order of the calls matters as much as their arguments: one row added early shifts every
// later one.
class Layout {
 public:
  std::vector<Expected> rows;

  // Leaves right and bottom at 0, which tells the test to derive the size from the image.
  void Add(const std::type_info& t, int x, int y, int param, int image, const std::string& tip = "", int group = kNone) {
    rows.push_back({&t, x, y, 0, 0, param, kNone, image, tip, group});
  }
  // For controls with a rectangle of their own. A nonzero right edge makes the test compare right
  // and bottom exactly. These rows belong to no group.
  void AddBounds(const std::type_info& t, int l, int tp, int r, int b, int param, int code, int image,
                 const std::string& tip = "") {
    rows.push_back({&t, l, tp, r, b, param, code, image, tip, kNone});
  }
  void Switch(int x, int y, int param, int image, const std::string& tip, int group = kNone) {
    Add(typeid(ISwitchControl_Ext), x, y, param, image, tip, group);
  }
  void Knob(int x, int y, int param, int image, const std::string& tip, int group = kNone) {
    Add(typeid(IKnobMultiControlText_New), x, y, param, image, tip, group);
  }
  void Menu(int x, int y, int param, int image, const std::string& tip, int group = kNone) {
    Add(typeid(IMyPopupMenu), x, y, param, image, tip, group);
  }
  void Picture(int x, int y, int image, const std::string& tip = "", int group = kNone) {
    Add(typeid(IBitmapControlExt), x, y, kNone, image, tip, group);
  }
};

// A row of a pair of panels: the same control for both modules, the second's parameter given.
struct PairRow {
  char kind;  // 's' switch, 'k' knob, 'm' menu, 'i' picture
  // Both parameter numbers are written out because the distance between the two modules is not
  // constant. The shared link parameter sits among the first module's only: for the compressors
  // 112 pairs with 133, 21 apart, but after link 115, 116 pairs with 136, 20 apart.
  int x, y, first, second, image;
  const char* tooltip;
};

// Adds two rows at the same place, the first module's and then the second's. The second goes into
// group + 1, so the two modules' page groups must have consecutive numbers.
void AddPair(Layout& l, const PairRow& r, int group) {
  // A std::string must not be built from a null pointer, so a row without a tooltip gets an empty
  // one here.
  const std::string tip = r.tooltip ? r.tooltip : "";
  for (int k = 0; k < 2; ++k) {
    const int p = k == 0 ? r.first : r.second;
    switch (r.kind) {
      case 's': l.Switch(r.x, r.y, p, r.image, tip, group + k); break;
      case 'k': l.Knob(r.x, r.y, p, r.image, tip, group + k); break;
      case 'm': l.Menu(r.x, r.y, p, r.image, tip, group + k); break;
      // Pictures are unbound, so the parameter numbers of such a row are dropped.
      default: l.Picture(r.x, r.y, r.image, tip, group + k); break;
    }
  }
}

// The side-chain rows c5 to c13 of a pair of panels, the first module's parameters from c5.
void AddSideChain(Layout& l, const std::string& word, int c5a, int c5b, int group) {
  // The nine parameters are consecutive in each module, so one start number per module is enough:
  // with 116 and 136 the rows cover 116 to 124 and 136 to 144.
  const PairRow rows[] = {
      {'s', 444, 316, c5a, c5b, 149, "SC mode: internal/external"},
      {'s', 444, 340, c5a + 1, c5b + 1, 150, "SC monitor off/on"},
      {'s', 322, 307, c5a + 2, c5b + 2, 148, "LC off/on"},
      {'m', 283, 336, c5a + 3, c5b + 3, 147, "LC Slope 6/12/16/24/36/48dB"},
      {'k', 311, 319, c5a + 4, c5b + 4, 123, "LC frequency"},
      {'s', 377, 307, c5a + 5, c5b + 5, 146, "HC off/on"},
      {'m', 415, 336, c5a + 6, c5b + 6, 147, "HC Slope 6/12/16/24/36/48dB"},
      {'k', 365, 319, c5a + 7, c5b + 7, 123, "HC frequency"},
      {'s', 350, 306, c5a + 8, c5b + 8, 127, "Link LC/HC"},
  };
  // Iterates over copies because the table is const and the tooltip is replaced by one with the
  // module's word in front. The pointer into tip lives until the end of the iteration, and AddPair
  // has copied the text by then.
  for (PairRow r : rows) {
    const std::string tip = word + " " + r.tooltip;
    r.tooltip = tip.c_str();
    AddPair(l, r, group);
  }
}

void AddHeader(Layout& l, const std::string& word, int onA, int onB, int soloA, int soloB, int placeA, int placeB,
               int backdrop, int group) {
  // The joined tooltip is a temporary that lasts until the end of the whole statement, so its
  // c_str() stays valid while AddPair copies it.
  AddPair(l, {'s', 279, 260, onA, onB, 106, (word + " off/on").c_str()}, group);
  AddPair(l, {'s', 379, 253, soloA, soloB, 152, (word + " solo").c_str()}, group);
  AddPair(l, {'m', 419, 265, placeA, placeB, 109, (word + " stereo placement: stereo/left/right/mid/side").c_str()},
          group);
  AddPair(l, {'i', 268, 305, kNone, kNone, backdrop, ""}, group);
}

void AddMeters(Layout& l, int x, int y, int meter, int meter2, const char* tip, int group) {
  // Unlike AddPair, this finishes one module's pictures before starting the next one's, and the
  // indices depend on that. It adds four rows, or six when there is a second meter.
  for (int k = 0; k < 2; ++k) {
    l.Picture(x, y, 173, "", group + k);
    l.Picture(x, y, meter, tip, group + k);
    // Here 0, not kNone, means that there is no second meter.
    if (meter2) l.Picture(x, y, meter2, tip, group + k);
  }
}

// The whole list as the layout's tables give it, in attachment order.
std::vector<Expected> ExpectedControls() {
  Layout l;
  l.rows.push_back({&typeid(IControl), 0, 0, 836, 740, kNone, kNone, kNone, "", kNone});  // the black panel
  // These become controls 1 to 4, the range in which the index test expects the theme backgrounds.
  for (int image : {103, 161, 162, 163}) l.Add(typeid(IBackgroundControl), 0, 0, kNone, image);
  l.AddBounds(typeid(IExtPresetMenuNew), 291, 5, 556, 28, kNone, kNone, kNone, "Preset menu");
  l.Menu(156, 5, 261, 164, "Change theme");
  l.AddBounds(typeid(IMyHelpMenuTTScaleOS), 0, 0, 144, 32, kNone, kNone, kNone, "Info");
  l.AddBounds(typeid(IRadioButtonsControl_2), 596, 257, 648, 321, 0, kNone, 131, "Oversampling off/2x/4x");
  l.Switch(667, 277, 2, 108, "Bypass off/on");
  l.Menu(746, 41, 3, 101, "Fennick Lite perceptual loudness matching: off/fast/slow");

  const struct {
    int x, param;
    const char* tip;
  } faders[] = {{512, 7, "Input volume left"}, {562, 8, "Input volume right"}, {612, 10, "Ouput volume left"},
                {662, 11, "Ouput volume right"}};
  // Each fader is 56 wide and runs from 366 to 745. Image 114 is compared with the handle image,
  // which ImageOf returns for this class.
  for (const auto& f : faders) l.AddBounds(typeid(IFaderControlText1), f.x, 366, f.x + 56, 366 + 366 + 13, f.param, kNone, 114, f.tip);
  l.Switch(513, 335, 5, 139, "Input left phase invert off/on");
  l.Switch(594, 335, 6, 139, "Input right phase invert off/on");
  l.Switch(557, 364, 9, 127, "Link input left/right");
  l.Switch(657, 364, 12, 127, "Link output left/right");
  l.Switch(607, 364, 13, 127, "Link output to input");

  // Slots are 40 apart, so slot 1 is at 167 and slot 13 at 647. The menus, on/off buttons and solo
  // buttons are three separate loops because each column is attached as a whole. Their click codes
  // follow one another without overlap: 265 to 277, 278 to 290 and 291 to 303.
  for (int k = 1; k <= 13; ++k)
    l.rows.push_back({&typeid(IMyPopupRoutingMenuBrivant), 740, 127 + 40 * k, 0, 0, 24 + k, 264 + k, 143,
                      "Routing pos " + std::to_string(k) + ", click to change module", kNone});
  for (int k = 1; k <= 13; ++k)
    l.rows.push_back({&typeid(IClickControl1), 793, 129 + 40 * k, 0, 0, kNone, 277 + k, 144,
                      "Module off/on, left click to activate, right click to show", kRoutingOnOff});
  for (int k = 1; k <= 13; ++k)
    l.rows.push_back({&typeid(IClickControl1), 809, 129 + 40 * k, 0, 0, kNone, 290 + k, 165, "Module solo", kRoutingSolo});

  l.Switch(46, 52, 38, 113, "Filter display mode, click to change");
  // The 36 rows of a filter page, with the first filter's parameters 40 to 75 and the second's 76
  // to 111. The first row has a null tooltip because its text differs between the two filters.
  const PairRow eq[] = {
      {'s', 17, 55, 40, 76, 106, nullptr},
      {'s', 104, 49, 42, 78, 152, "Filter solo"},
      {'m', 180, 56, 41, 77, 109, "Filter stereo placement: stereo/left/right/mid/side"},
      {'s', 240, 100, 49, 85, 106, "HF off/on"},
      {'s', 74, 101, 50, 86, 104, "HF filter type shelf/bell"},
      {'k', 23, 124, 51, 87, 121, "HF frequency"},
      {'k', 101, 111, 52, 88, 118, "HF gain"},
      {'k', 192, 124, 53, 89, 119, "HF Q"},
      {'s', 10, 114, 54, 90, 166, "HF Monitor"},
      {'s', 240, 519, 70, 106, 106, "LF off/on"},
      {'s', 74, 521, 71, 107, 105, "LF filter type shelf/bell"},
      {'k', 23, 544, 72, 108, 121, "LF frequency"},
      {'k', 101, 531, 73, 109, 118, "LF gain"},
      {'k', 192, 544, 74, 110, 119, "LF Q"},
      {'s', 10, 534, 75, 111, 166, "LF Monitor"},
      {'s', 240, 205, 55, 91, 106, "HMF off/on"},
      {'k', 23, 229, 56, 92, 121, "HMF frequency"},
      {'k', 101, 216, 57, 93, 118, "HMF gain"},
      {'k', 192, 229, 58, 94, 119, "HMF Q"},
      {'s', 10, 219, 59, 95, 166, "HMF Monitor"},
      {'s', 240, 310, 60, 96, 106, "MF off/on"},
      {'k', 23, 334, 61, 97, 121, "MF frequency"},
      {'k', 101, 321, 62, 98, 118, "MF gain"},
      {'k', 192, 334, 63, 99, 119, "MF Q"},
      {'s', 10, 324, 64, 100, 166, "MF Monitor"},
      {'s', 240, 415, 65, 101, 106, "LMF off/on"},
      {'k', 23, 439, 66, 102, 121, "LMF frequency"},
      {'k', 101, 426, 67, 103, 118, "LMF gain"},
      {'k', 192, 439, 68, 104, 119, "LMF Q"},
      {'s', 10, 429, 69, 105, 166, "LMF Monitor"},
      {'s', 13, 697, 43, 79, 106, "LC off/on"},
      {'k', 55, 652, 44, 80, 120, "LC frequency"},
      {'m', 15, 628, 45, 81, 151, "LC Slope 6/12/16/24/36/48dB"},
      {'s', 240, 697, 46, 82, 106, "HC off/on"},
      {'k', 159, 652, 47, 83, 120, "HC frequency"},
      {'m', 233, 628, 48, 84, 151, "HC Slope 6/12/16/24/36/48dB"},
  };
  for (const PairRow& r : eq) {
    AddPair(l, r, kEq1Group);
    // AddPair has just appended this pair, so the last two rows are filter 1 and filter 2. The
    // texts must be set before the next pair is added.
    if (!r.tooltip) {
      l.rows[l.rows.size() - 2].tooltip = "Filter1 toggle all off/on";
      l.rows.back().tooltip = "Filter2 toggle all off/on";
    }
  }
  l.Switch(292, 193, 260, 153, "Analoge noise off/on");
  l.Menu(307, 257, 39, 128, "Module display mode, click to change");

  // Compressors.
  AddHeader(l, "Comp", 112, 133, 114, 135, 113, 134, 136, kComp1Group);
  AddSideChain(l, "Comp", 116, 136, kComp1Group);
  AddPair(l, {'i', 268, 369, kNone, kNone, 132, ""}, kComp1Group);
  // Both panels show a link switch bound to the same parameter, 115, so the first and second
  // numbers are equal. The gates, de-essers and limiters do likewise with 156, 193 and 242.
  AddPair(l, {'s', 280, 283, 115, 115, 127, "Comp1/Comp2 link"}, kComp1Group);
  const PairRow comp[] = {
      {'s', 466, 560, 130, 150, 102, "Comp autorelease off/on"}, {'m', 422, 394, 125, 145, 111, "Comp type: VCA/FET/OPTO"},
      {'k', 294, 420, 126, 146, 118, "Comp threshold"},          {'k', 310, 546, 127, 147, 119, "Comp attack"},
      {'k', 402, 546, 128, 148, 119, "Comp release"},            {'k', 419, 445, 129, 149, 121, "Comp ratio"},
      {'k', 402, 648, 131, 151, 120, "Comp makeup gain"},        {'k', 310, 648, 132, 152, 120, "Comp mix"},
  };
  for (const PairRow& r : comp) AddPair(l, r, kComp1Group);
  AddMeters(l, 374, 404, 116, 0, "Comp gain reduction", kComp1Group);

  // Gates.
  AddHeader(l, "Gate", 153, 172, 155, 174, 154, 173, 136, kGate1Group);
  AddSideChain(l, "Gate", 157, 175, kGate1Group);
  AddPair(l, {'i', 268, 369, kNone, kNone, 134, ""}, kGate1Group);
  AddPair(l, {'s', 280, 283, 156, 156, 127, "Gate1/Gate2 link"}, kGate1Group);
  const PairRow gate[] = {
      {'k', 349, 410, 166, 184, 118, "Gate threshold "}, {'k', 310, 536, 167, 185, 119, "Gate attack"},
      {'k', 402, 536, 168, 186, 119, "Gate hold"},       {'k', 310, 638, 169, 187, 119, "Gate release"},
      {'s', 298, 424, 170, 188, 153, "Gate range mode: gate/expander"}, {'k', 402, 638, 171, 189, 121, "Gate range"},
  };
  for (const PairRow& r : gate) AddPair(l, r, kGate1Group);
  AddMeters(l, 445, 404, 117, 0, "Gate attenuation", kGate1Group);

  // De-essers: the overlays module by module.
  AddHeader(l, "Dees", 190, 215, 192, 217, 191, 216, 136, kDeesser1Group);
  AddSideChain(l, "Dees", 194, 218, kDeesser1Group);
  // Two AddPair calls would give the order 133, 133, 167, 167. The controls are attached as 133,
  // 167, 133, 167, the order the index test also expects of deesserOverlayIndex.
  for (int k = 0; k < 2; ++k)
    for (int image : {133, 167}) l.Picture(268, 369, image, "", kDeesser1Group + k);
  AddPair(l, {'s', 280, 283, 193, 193, 127, "Dees1/Dees2 link"}, kDeesser1Group);
  const PairRow dees[] = {
      {'m', 418, 383, 203, 227, 112, "Dees filter type: lowshelf/bell/highshelf"},
      {'s', 417, 421, 204, 228, 153, "Dees filter mode: narrow/wide band"},
      {'k', 428, 485, 205, 229, 123, "Dees filter frequency"},
      {'k', 428, 572, 206, 230, 123, "Dees filter Q"},
      {'k', 296, 398, 208, 232, 125, "Dees threshold"},
      {'k', 296, 659, 209, 233, 123, "Dees comp ratio: >1: compressor/<1: expander"},
      {'k', 296, 485, 210, 234, 123, "Dees comp attack"},
      {'k', 296, 572, 211, 235, 123, "Dees comp release"},
      {'k', 428, 659, 212, 236, 123, "Dees comp max. GR"},
      {'k', 362, 525, 207, 231, 126, "Dees filter gain"},
      {'k', 362, 612, 213, 237, 126, "Dees output gain"},
      {'m', 367, 693, 214, 238, 170, "Dees listen: off/delta/band"},
  };
  for (const PairRow& r : dees) AddPair(l, r, kDeesser1Group);
  // The de-essers are the one pair with a second meter picture, 168, which makes three meter
  // pictures per page.
  AddMeters(l, 368, 391, 116, 168, "Dees gain meter", kDeesser1Group);

  // Limiters.
  AddHeader(l, "Limiter", 239, 247, 241, 249, 240, 248, 137, kLimit1Group);
  AddPair(l, {'i', 268, 369, kNone, kNone, 135, ""}, kLimit1Group);
  AddPair(l, {'s', 280, 283, 242, 242, 127, "Limiter1/Limiter2 link"}, kLimit1Group);
  const PairRow limit[] = {
      {'k', 349, 410, 243, 250, 118, "Limiter input gain"}, {'k', 310, 536, 244, 251, 120, "Limiter release"},
      {'s', 295, 434, 245, 252, 102, "Limiter auto release off/on"}, {'k', 402, 536, 246, 253, 121, "Limiter ceiling"},
  };
  for (const PairRow& r : limit) AddPair(l, r, kLimit1Group);
  AddMeters(l, 445, 404, 116, 0, "Limiter gain reduction", kLimit1Group);

  // Saturation: its solo and placement are unbound pictures.
  l.Switch(279, 260, 254, 106, "Saturation off/on", kSatGroup);
  // There is a single saturation page, so its rows are added singly and all carry kSatGroup. The
  // unbound pictures below have the places and images of the solo and placement controls on the
  // other pages.
  l.Switch(379, 253, kNone, 152, "", kSatGroup);
  l.Menu(419, 265, kNone, 109, "", kSatGroup);
  l.Picture(268, 305, 137, "", kSatGroup);
  l.Picture(268, 369, 138, "", kSatGroup);
  l.Menu(358, 381, 255, 145, "Saturation mode: clear/warm/crisp", kSatGroup);
  l.Knob(310, 433, 256, 169, "Saturation stages 1 to 5", kSatGroup);
  l.Knob(310, 536, 258, 120, "Saturation drive odd harmonics", kSatGroup);
  l.Knob(402, 536, 257, 121, "Saturation drive even harmonics", kSatGroup);
  l.Knob(402, 433, 259, 119, "Saturation fluctuation", kSatGroup);

  // Meter section.
  l.AddBounds(typeid(IRadioButtonsControl_3), 362, 182, 479, 228, 16, kNone, 107, "Meter display mode IN/GR/OUT");
  const struct {
    int param;
    const char* tip;
  } references[] = {{18, "VU calibration"}, {19, "EBU SL calibration"}, {20, "EBU ML calibration"},
                    {21, "RMS calibration"}, {22, "PEAK calibration"}};
  // All five knobs share one place and image, so only the parameter and the tooltip tell them
  // apart.
  for (const auto& r : references) l.Knob(487, 199, r.param, 122, r.tip);
  // Two identical meters, 218 apart, of twelve controls each. Everything inside is placed relative
  // to the meter's corner, so a change here moves or renumbers both.
  for (int x : {290, 508}) {
    const int y = 53;
    l.Picture(x, y, 155);
    l.Picture(x, y, 160);
    l.AddBounds(typeid(ITextControlExt), x + 18, y + 87, x + 54, y + 99, kNone, kNone, kNone);
    l.AddBounds(typeid(ITextControlExt), x + 90, y + 89, x + 106, y + 101, kNone, kNone, kNone);
    l.AddBounds(typeid(ITextControlExt), x + 87, y + 75, x + 111, y + 87, kNone, kNone, kNone);
    l.AddBounds(typeid(ITextControlExt), x + 138, y + 87, x + 174, y + 99, kNone, kNone, kNone);
    l.Picture(x + 166, y + 18, 157);
    l.Picture(x, y, 159);
    l.Picture(x, y, 158);
    l.Picture(x, y, 156);
    // Both meters send the same click code, 264, and both mode menus below are bound to parameter
    // 17, so either meter operates the same setting.
    l.AddBounds(typeid(IInvisibleClickControl), x, y, x + 199, y + 130, kNone, 264, kNone);
    l.AddBounds(typeid(IMyPopupMenuEmpty), x + 87, y + 75, x + 111, y + 91, 17, kNone, kNone,
                "Meter Mode PEAK/RMS/EBU ML/EBU SL/VU");
  }
  l.AddBounds(typeid(IRadioButtonsControl_5), 575, 182, 690, 226, 23, kNone, 129,
              "Monitor mode: stereo/left/right/mid/side");
  l.Switch(534, 204, 24, 130, "Monitor inplace/center");
  l.Switch(507, 245, 14, 106, "Clip off/on");
  l.Knob(512, 271, 15, 126, "Clip ceiling");
  l.Picture(558, 282, 110, "Clip LED");
  // The last row, index 361, is the control whose text VersionTextNamesTheBuild reads.
  l.AddBounds(typeid(ITextControlExt), 571, 726, 831, 740, kNone, kNone, kNone);
  return l.rows;
}

// Gives the image at its stored size, not the scaled copy, so it can be compared with the image
// table. Switches, menus, backgrounds and click buttons have no branch of their own and have to
// match the IBitmapControlExt one. A class that matches nothing gives null, which fails a row that
// names an image.
const ISkinImage* ImageOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IKnobMultiControlText_New*>(c)) return &p->unscaledImage;
  if (auto* p = dynamic_cast<const IFaderControlText1*>(c)) return &p->unscaledHandleImage;
  // For the controls with one image per button, only the first is returned, so a row's image
  // number speaks for the first button alone.
  if (auto* p = dynamic_cast<const IRadioButtonsControl_3*>(c)) return &p->unscaledImages[0];
  if (auto* p = dynamic_cast<const IRadioButtonsControl_5*>(c)) return &p->imagesUnscaled[0];
  if (auto* p = dynamic_cast<const IRadioButtonsControl_2*>(c)) return &p->imagesUnscaled[0];
  if (auto* p = dynamic_cast<const IMyPopupRoutingMenuBrivant*>(c)) return &p->imageUnscaled;
  if (auto* p = dynamic_cast<const IBitmapControlExt*>(c)) return &p->unscaledImage;
  return nullptr;
}

// Controls of other classes report kNone, the value their rows hold, so the test can compare the
// code of every control without asking for its class.
int CodeOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IClickControl1*>(c)) return p->clickCode;
  if (auto* p = dynamic_cast<const IMyPopupRoutingMenuBrivant*>(c)) return p->clickCode;
  if (auto* p = dynamic_cast<const IInvisibleClickControl*>(c)) return p->commandCode;
  return kNone;
}

class BrivantEditorLayout : public BrivantEditorTest {
 public:
  // Searches the plugin's own lists for the control's index. Page groups come first and the first
  // hit wins, so a control listed twice shows only one group here; the group sizes in
  // IndexFieldsNameTheirControls would reveal the second entry.
  int GroupOf(int index) const {
    for (int g = 0; g < kPageGroups; ++g)
      for (int member : plugin->pageGroups[g])
        if (member == index) return g;
    for (int member : plugin->routingOnOffButtons)
      if (member == index) return kRoutingOnOff;
    for (int member : plugin->routingSoloButtons)
      if (member == index) return kRoutingSolo;
    return kNone;
  }
};

TEST_F(BrivantEditorLayout, EveryControlHasItsClassPlaceBindingImageTooltipAndGroup) {
  const std::vector<Expected> rows = ExpectedControls();
  // Both counts are asserted before the loop, since it indexes the rows and the controls with the
  // same i and must not run past either.
  ASSERT_EQ(rows.size(), 362u);
  ASSERT_EQ(graphics->ControlCount(), 362);
  for (int i = 0; i < 362; ++i) {
    const Expected& row = rows[size_t(i)];
    const IControl* c = Control(i);
    SCOPED_TRACE("control " + std::to_string(i) + " at " + std::to_string(row.left) + ", " + std::to_string(row.top));
    // Control 0 is the black panel. Its row names the base class IControl, and its exact type is
    // not compared.
    if (i > 0) {
      EXPECT_EQ(typeid(*c), *row.type);
    }
    EXPECT_EQ(c->drawBounds.left, row.left);
    EXPECT_EQ(c->drawBounds.top, row.top);
    EXPECT_EQ(c->paramIndex, row.param);
    EXPECT_EQ(CodeOf(c), row.code);
    // A control may have a null tooltip; it counts as empty because a std::string cannot be built
    // from null.
    EXPECT_EQ(std::string(c->TooltipText() ? c->TooltipText() : ""), row.tooltip);
    EXPECT_EQ(GroupOf(i), row.group);
    const ISkinImage* image = ImageOf(c);
    if (row.image != kNone) {
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->resourceId, row.image);
      const EditorImage* entry = FindEditorImage(row.image);
      ASSERT_NE(entry, nullptr);
      ASSERT_NE(image->bitmap, nullptr) << entry->name;  // drawn and built in, at its stored size
      EXPECT_EQ(image->width, entry->width) << entry->name;
      EXPECT_EQ(image->height, entry->height) << entry->name;
      EXPECT_EQ(image->frames, entry->frames) << entry->name;
    }
    // A right edge of 0 marks a row made by Add, whose size comes from the image instead.
    if (row.right) {
      EXPECT_EQ(c->drawBounds.right, row.right);
      EXPECT_EQ(c->drawBounds.bottom, row.bottom);
    } else if (image) {
      // One frame of an image stored at twice the editor's resolution.
      EXPECT_EQ(c->drawBounds.Width(), image->width / 2);
      // Frames are stacked vertically, so the height is divided by the frame count before it is
      // halved: an image 240 high with 3 frames gives a control 40 high.
      EXPECT_EQ(c->drawBounds.Height(), image->height / image->frames / 2);
    }
  }
  // The two image numbers have separate entries that must carry the same name. Wrapping one side
  // in a std::string compares the text and not the pointers.
  EXPECT_EQ(FindEditorImage(kImgSideChainSlopes)->name, std::string(FindEditorImage(kImgEqSlopes)->name));
  EXPECT_EQ(EditorImages().size(), 69u);
}

// The index fields name the controls the display and the meters address.
TEST_F(BrivantEditorLayout, IndexFieldsNameTheirControls) {
  const int* themes = plugin->themeBackgroundIndex;
  EXPECT_EQ(themes[0], 1);
  EXPECT_EQ(themes[3], 4);
  const int* left = plugin->vuMeterControls[0];
  // Dereferences ImageOf without a null check, so it must only be given the index of a control
  // that has an image.
  auto imageAt = [&](int index) { return ImageOf(Control(index))->resourceId; };
  EXPECT_EQ(imageAt(left[kVuPartBase]), kImgVuBase);
  EXPECT_EQ(imageAt(left[kVuPartOff]), kImgVuOff);
  EXPECT_EQ(imageAt(left[kVuPartNeedle]), kImgVuNeedle);
  EXPECT_EQ(imageAt(left[kVuPartNeedle1]), kImgVuNeedle1);
  EXPECT_EQ(imageAt(left[kVuPartLamp]), kImgVuLamp);
  // The second meter starts at 508 and its right text lies 138 further in, which gives 646.
  EXPECT_EQ(Control(plugin->vuMeterControls[1][kVuPartRightText])->drawBounds.left, 646);
  EXPECT_EQ(imageAt(plugin->clipLedIndex), kImgClipLamp);
  // Each number appears twice because the two modules of a pair have their own switch on one
  // shared parameter.
  const int links[kSettingsModules] = {115, 115, 156, 156, 193, 193, 242, 242};
  for (int m = 0; m < kSettingsModules; ++m) EXPECT_EQ(Control(plugin->moduleLinkButtonIndex[m])->paramIndex, links[m]);
  // Ten entries: the two filters, then the compressors, gates, de-essers and limiters in pairs.
  // The saturation page's placement picture is unbound and has no entry.
  const int placements[10] = {41, 77, 113, 134, 154, 173, 191, 216, 240, 248};
  for (int m = 0; m < 10; ++m) EXPECT_EQ(Control(plugin->stereoPlacementMenuIndex[m])->paramIndex, placements[m]);
  const int overlays[4] = {kImgOverlayDeesser, kImgOverlayDeesser1, kImgOverlayDeesser, kImgOverlayDeesser1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(imageAt(plugin->deesserOverlayIndex[k]), overlays[k]);
  const int meters[kSettingsModules] = {116, 116, 117, 117, 116, 116, 116, 116};
  for (int m = 0; m < kSettingsModules; ++m) EXPECT_EQ(imageAt(plugin->grMeterIndex[m]), meters[m]);
  // Entry 1 belongs to the second de-esser, which the group check on the next line confirms.
  EXPECT_EQ(imageAt(plugin->grMeter2Index[1]), kImgGrMeter2);
  EXPECT_EQ(GroupOf(plugin->grMeter2Index[1]), kDeesser2Group);
  const int channel[kChannelControls] = {kPhase1Invert, kInVolumeR, kLinkInVolume, kOutVolumeR,
                                         kLinkOutVolume, kMonitorMode0, kMonitorMode1};
  for (int k = 0; k < kChannelControls; ++k) EXPECT_EQ(Control(plugin->channelControlIndex[k])->paramIndex, channel[k]);
  // Counts per page group, with both modules of a pair alike. A compressor page has 4 header
  // controls, 9 side-chain rows, an overlay, a link switch, 8 controls of its own and 2 meter
  // pictures, 25 in all.
  const int sizes[kPageGroups] = {36, 36, 25, 25, 23, 23, 31, 31, 12, 12, 10};
  for (int g = 0; g < kPageGroups; ++g) EXPECT_EQ(plugin->pageGroups[g].Count(), sizes[g]) << g;
}

// The GUI scale resizes the window and every control with it; the controls stay the same
// objects at the same indices, and a mode other than 0 or 1 changes nothing.
TEST_F(BrivantEditorLayout, GuiScaleKeepsEveryControl) {
  // The addresses are kept so that the loop below can tell a resized control from one that was
  // deleted and built again.
  std::vector<const IControl*> before;
  for (int i = 0; i < graphics->ControlCount(); ++i) before.push_back(Control(i));
  // At counts from 0, so 12 is the solo button of slot 13, placed at 809, 649 in the unscaled
  // layout.
  const IControl* solo13 = Control(plugin->routingSoloButtons.At(12));
  // The factors are 0.5, 2, 1.25 and 1. The list ends at the 836 by 740 size because the last
  // check of the test expects the unscaled position 809.
  const struct {
    int index, width, height;
  } cases[] = {{0, 418, 370}, {6, 1672, 1480}, {3, 1045, 925}, {2, 836, 740}};
  for (const auto& c : cases) {
    HostSets(kGuiScale, c.index);
    SCOPED_TRACE(c.index);
    EXPECT_EQ(graphics->width, c.width);
    EXPECT_EQ(graphics->height, c.height);
    ASSERT_EQ(graphics->ControlCount(), 362);
    for (int i = 0; i < 362; ++i) EXPECT_EQ(Control(i), before[size_t(i)]);
    const double factor = c.width / 836.0;
    // Positions are cut to whole pixels, not rounded: at factor 0.5 the left edge 404.5 becomes
    // 404 and the top 324.5 becomes 324.
    EXPECT_EQ(solo13->drawBounds.left, int(809 * factor));
    EXPECT_EQ(solo13->drawBounds.top, int(649 * factor));
  }
  // If either call attached controls again, the count would rise above 362.
  plugin->BuildEditorLayout(graphics, 2);
  plugin->BuildEditorLayout(graphics, -1);
  EXPECT_EQ(graphics->ControlCount(), 362);
  EXPECT_EQ(solo13->drawBounds.left, 809);
}

TEST_F(BrivantEditorLayout, VersionTextNamesTheBuild) {
  // The cast is unchecked and relies on control 361 being the text control that the layout's last
  // row describes.
  const char* text = static_cast<ITextControlExt*>(Control(361))->text.Get();
  ASSERT_NE(text, nullptr);
  // The prefix is exactly 14 characters long, including the final blank. What follows it varies
  // with the build, so only the beginning and the end of the text are compared.
  EXPECT_EQ(std::strncmp(text, "V1.4.3 Build: ", 14), 0) << text;
  const std::string expected = std::string(plugin->FormatName()) + IFxBase::ArchitectureName();
  const std::string shown(text);
  // Stops the test when the text is too short; the unsigned subtraction below would otherwise wrap
  // and substr would throw.
  ASSERT_GE(shown.size(), expected.size());
  EXPECT_EQ(shown.substr(shown.size() - expected.size()), expected);
  EXPECT_EQ(shown.find("  "), std::string::npos);  // a one-digit day has no double blank
}

}  // namespace
