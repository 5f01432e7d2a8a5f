// What the editor shows of the parameters and the meters: the pages of the EQ and module areas,
// the de-esser's overlays, the meters' faces, the theme, the reference knob, the routing buttons,
// the tooltips and the meter section from the audio thread's read-outs. All of it on the editor thread: a
// parameter change elsewhere only sets displayChanged, which the refresh tick answers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Brivant/Brivant.h"

using namespace brivant;

namespace {

// The reference knob of each "Meter Mode": PEAK, RMS, EBU ML, EBU SL, VU.
constexpr int kReferences[5] = {kPeakReference, kRmsReference, kEbuMlReference, kEbuSlReference, kVuReference};

// The group of each "Module Display Mode" page.
constexpr int kModulePages[9] = {kGate1Group,    kGate2Group, kDeesser1Group, kDeesser2Group, kComp1Group,
                                 kComp2Group,    kSatGroup,   kLimit1Group,   kLimit2Group};

void Show(IControl* control, bool shown) {
  if (control && control->hidden == shown) control->SetHidden(!shown);
}

void Grey(IControl* control, bool greyed) {
  if (control && control->greyed != greyed) control->SetGreyed(greyed);
}

// The mirrors as the parameter-change operation left them, read under the instance lock: a host
// thread may be changing them.
struct Mirrors {
  explicit Mirrors(Brivant& plugin) {
    IScopedLock lock(&plugin.instanceLock);
    std::copy(std::begin(plugin.mirror), std::end(plugin.mirror), value);
  }
  double operator[](int index) const { return value[index]; }
  double value[kNumParams];
};

void SetText(IControl* control, const char* text) {
  auto* label = static_cast<ITextControlExt*>(control);
  if (label && std::strcmp(label->text.Get() ? label->text.Get() : "", text) != 0) label->SetText(text);
}

}  // namespace

void Brivant::ApplyControlGroupVisibility() {
  IGraphics* graphics = editor;
  if (!graphics || graphics->ControlCount() == 0) return;
  auto control = [graphics](int index) { return graphics->GetControl(index); };
  const Mirrors values(*this);

  // The pages: the EQ area's and the module area's, the de-esser's overlay and meter by its ratio.
  const int eqPage = static_cast<int>(values[kEqDisplayMode]);
  const int modulePage = static_cast<int>(values[kModuleDisplayMode]);
  const int shownModuleGroup = modulePage >= 0 && modulePage < 9 ? kModulePages[modulePage] : -1;
  for (int g = 0; g < kPageGroups; ++g) {
    const bool shown = (eqPage >= 0 && eqPage < 2 && g == kEq1Group + eqPage) || g == shownModuleGroup;
    for (int index : pageGroups[g]) Show(control(index), shown);
  }
  for (int d = 0; d < 2; ++d) {
    if (shownModuleGroup != kDeesser1Group + d) continue;
    const bool expander = values[d == 0 ? kDees0_Ratio : kDees1_Ratio] < 1.0;
    Show(control(deesserOverlayIndex[2 * d]), !expander);
    Show(control(deesserOverlayIndex[2 * d + 1]), expander);
    Show(control(grMeterIndex[kDynDeesser1 + d]), !expander);
    Show(control(grMeter2Index[d]), expander);
  }

  const bool bypass = values[kBypass] != 0;
  for (const int* parts : vuMeterControls) {
    Show(control(parts[kVuPartBase]), !bypass);
    Show(control(parts[kVuPartOff]), bypass);
  }
  const int theme = static_cast<int>(values[kTheme]);
  for (int t = 0; t < 4; ++t) Show(control(themeBackgroundIndex[t]), t == theme);
  graphics->tooltips = values[kToggleTooltips] != 0;

  const int meterMode = std::clamp(static_cast<int>(values[kMeterMode]), 0, 4);
  for (int m = 0; m < 5; ++m) graphics->SetParameterControlsHidden(kReferences[m], m != meterMode);
  const bool meterModeMenu = !bypass && values[kMeterDisplayMode] != 1;
  graphics->SetParameterControlsHidden(kMeterMode, !meterModeMenu);

  RefreshRoutingButtons();
}

void Brivant::RefreshRoutingButtons() {
  IGraphics* graphics = editor;
  if (!graphics || routingOnOffButtons.Count() < kModuleSlots || routingSoloButtons.Count() < kModuleSlots) return;
  const Mirrors values(*this);
  for (int slot = 0; slot < kModuleSlots; ++slot) {
    const int module = static_cast<int>(values[kRoutingPos0 + slot]);
    const int onSwitch = ModuleOnSwitch(module);
    if (IControl* onOff = graphics->GetControl(routingOnOffButtons.At(slot)))
      onOff->ReceiveValue(module == kInputMeter || (onSwitch >= 0 && values[onSwitch] != 0) ? 1 : 0);
    IControl* solo = graphics->GetControl(routingSoloButtons.At(slot));
    if (!solo) continue;
    const int soloModule = SoloModuleOf(module);
    Grey(solo, soloModule < 0);
    solo->ReceiveValue(soloModule >= 0 && values[kSoloModuleParams[soloModule].solo] != 0 ? 1 : 0);
  }
  // One link parameter shows on both pages of a pair.
  for (int index : moduleLinkButtonIndex)
    if (IControl* link = graphics->GetControl(index))
      link->ReceiveValue(ParameterAt(link->paramIndex)->PlainToNormalized(values[link->paramIndex]));
}

void Brivant::GuiRefreshTick(IBounds*) {
  ApplyPendingResize(editor);
  if (!editor) return;
  if (displayChanged.exchange(false, std::memory_order_acq_rel)) ApplyControlGroupVisibility();
  if (meterHandover.Fetch()) ShowMeterReadings(meterHandover.Current());
}

void Brivant::ShowMeterReadings(const BrivantMeterReadings& r) {
  IGraphics* graphics = editor;
  if (!graphics || graphics->ControlCount() == 0) return;
  auto control = [graphics](int index) { return graphics->GetControl(index); };
  auto value = [&](int index, double v) {
    if (IControl* c = control(index)) c->ReceiveValue(v);
  };
  char text[16];
  for (int side = 0; side < 2; ++side) {
    const int* parts = vuMeterControls[side];
    value(parts[kVuPartNeedle], r.needle[side]);
    value(parts[kVuPartNeedle1], r.holdNeedle[side]);
    value(parts[kVuPartLamp], r.lamp[side] ? 1 : 0);
    FormatMeterDb(text, sizeof text, r.holdDb[side], r.reference);
    SetText(control(parts[kVuPartLeftText]), text);
    FormatMeterDb(text, sizeof text, r.maximumDb[side], r.reference);
    SetText(control(parts[kVuPartRightText]), text);
    if (r.bypassed)
      std::snprintf(text, sizeof text, "    ");
    else if (r.gainReduction)
      std::snprintf(text, sizeof text, " ");
    else
      std::snprintf(text, sizeof text, "%.0lf", r.reference);
    SetText(control(parts[kVuPartReferenceText]), text);
    SetText(control(parts[kVuPartModeText]), MeterModeLabel(r));
  }
  if (!r.bypassed) value(clipLedIndex, r.clipLed ? 1 : 0);
  for (int m = 0; m < kSettingsModules; ++m) value(grMeterIndex[m], r.gainReductionMeter[m]);
  for (int d = 0; d < 2; ++d) value(grMeter2Index[d], r.gainReductionMeter[kDynDeesser1 + d]);
}
