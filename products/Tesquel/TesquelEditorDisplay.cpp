// What the editor's refresh tick writes into the controls of the slots from a set of readings:
// the shown group, units, titles and labels of the type, the channel strips and the read-outs.
// Editor thread only; each text is replaced only when it differs (the text controls compare).
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Tesquel/Tesquel.h"

using namespace tesquel;

namespace {

// Null for a closed editor or an unfilled slot, so callers test only the result.
IControl* SlotControl(IGraphics* editor, int slot) { return editor && slot >= 0 ? editor->GetControl(slot) : nullptr; }

void SetSlotText(IGraphics* editor, int slot, const char* text) {
  if (IControl* control = SlotControl(editor, slot)) control->SetText(text);
}

}  // namespace

void Tesquel::UpdateTypeDisplay(const DisplayReadings& r) {
  // The settings are recorded even when no editor is open, ahead of the return below.
  shownLayout = r;
  layoutShown = true;
  if (!editor) return;
  // Everything is hidden first and one group shown afterwards. The order matters because the RMS
  // and EBU groups share the meter bars and lamps: hiding EBU after showing RMS would take them
  // away again. Controls in no group are left alone.
  for (int t = kTypeRms; t <= kTypeDial; ++t)
    for (int index : slots.group[t])
      if (IControl* control = SlotControl(editor, index)) control->SetHidden(true);
  for (int index : slots.group[r.type == kTypeEbu ? kTypeEbu : r.type == kTypeDial ? kTypeDial : kTypeRms])
    if (IControl* control = SlotControl(editor, index)) control->SetHidden(false);
  // A null unit leaves the text the layout builder gave the cell, such as "dBTP" or "%".
  for (int cell = 0; cell < kReadoutCells; ++cell)
    if (const char* unit = UnitTextOf(cell, r)) SetSlotText(editor, slots.readoutUnitText[cell], unit);
  SetSlotText(editor, slots.meterTitleText, MeterTitleOf(r));
  SetSlotText(editor, slots.meterUnitText, MeterUnitOf(r));
  for (int k = 0; k < kMeterChannels; ++k) SetSlotText(editor, slots.channelLabel[k], ChannelLabelOf(k, r));
}

// DIAL has its own bars and lamps, standing where those of RMS and EBU stand; the peak texts serve
// all three types.
void Tesquel::UpdateChannelMeters(const DisplayReadings& r) {
  const bool dial = r.type == kTypeDial;
  for (int k = 0; k < kMeterChannels; ++k)
    UpdateChannelStrip(r.heldDb[k], r.maxDb[k], r.over[k], dial ? slots.dialMeterBar[k] : slots.meterBar[k],
                       slots.peakHoldText[k], dial ? slots.dialMeterOverLed[k] : slots.meterOverLed[k]);
}

void Tesquel::UpdateChannelStrip(double heldDb, double maxDb, double over, int barControl, int textControl,
                                 int lampControl) {
  if (!editor) return;
  if (barControl >= 0) editor->SetControlValue(barControl, BarPosition(heldDb));
  char text[kReadoutTextSize];
  FormatPeakHold(text, maxDb);
  SetSlotText(editor, textControl, text);
  // The over envelope becomes a plain on or off: 0.6 lights the lamp, 0.5 does not.
  if (lampControl >= 0) editor->SetControlValue(lampControl, over > 0.5 ? 1.0 : 0.0);
}

void Tesquel::UpdateReadouts(const DisplayReadings& r) {
  // Only the current type's cells are written, for EBU 6 to 12, since the readings hold values for
  // no others.
  for (int cell = FirstCellOf(r.type); cell < FirstCellOf(r.type + 1); ++cell) {
    const ReadoutRule& rule = RuleOf(cell);
    // The reference is taken off only when both the cell's rule and the type's offset allow it:
    // -20 against a reference of -23 then reads "3.0", while a true peak stays absolute.
    SetReadoutText(slots.readoutText[cell], r.value[cell], r.reference, rule.relative && r.offset, rule.minimum,
                   r.present[cell], rule.decimals);
  }
}

void Tesquel::SetReadoutText(int control, double value, double reference, bool relative, double minimum, bool present,
                             int decimals) {
  char text[kReadoutTextSize];
  FormatReadout(text, value, reference, relative, minimum, present, decimals);
  SetSlotText(editor, control, text);
}
