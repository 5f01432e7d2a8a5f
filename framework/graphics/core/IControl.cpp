/*
 * Holds a control's normalised value and passes it between the plug-in and the screen. Edits made
 * in the editor reach RefreshValue(true), which clamps the value, sends it to the bound parameter
 * and updates the linked texts; values arriving from the plug-in use RefreshValue(false) and are
 * not sent back. Repaints rest on two flags: needsRedraw asks for painting now, while
 * pendingChange outlives one painting and asks for another through TakeRedrawFlag. Input handlers
 * that do nothing here are the defaults a derived control overrides.
 */
#include "framework/graphics/core/IControl.h"

#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"

namespace {

// Default text style of a control: Verdana 12, black on a white entry field, centred.
IFontStyle DefaultTextStyle() noexcept { return IFontStyle(12, nullptr, "Verdana", 0, 1, 0, 0, nullptr, nullptr); }

}  // namespace

IControl::IControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const IBlendSpec& blend)
    : textStyle(DefaultTextStyle()),
      plug(plug),
      drawBounds(bounds),
      hitBounds(bounds),
      paramIndex(paramIndex),
      blend(blend) {
  TakeParameterDefault();
}

IControl::IControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex, const IBlendSpec& blend)
    : textStyle(DefaultTextStyle()), plug(plug), paramIndex(paramIndex), blend(blend) {
  TakeParameterDefault();
  ApplyLayout(layout);
}

IControl::~IControl() = default;

// Sets the default but leaves value alone. With no plug-in, no bound index or no parameter,
// defaultValue stays at -1, which HasDefault reads as "none yet".
void IControl::TakeParameterDefault() noexcept {
  IParamValue* param = (plug && paramIndex >= 0) ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return;
  defaultValue = param->PlainToNormalized(param->defaultValue);
  pendingChange = true;
}

void IControl::ApplyLayout(const IResizeLayout& newLayout) noexcept {
  layout = newLayout;
  refWidth = 100;
  refHeight = 100;
  scaleX = 1.0;
  scaleY = 1.0;
  resizable = true;
  // The layout gives a position and a size, while IBounds takes edges: left 10, top 20, width 50,
  // height 30 become 10, 20, 60, 50.
  const IBounds bounds(newLayout.left.value, newLayout.top.value, newLayout.left.value + newLayout.width.value,
                       newLayout.top.value + newLayout.height.value);
  drawBounds = bounds;
  hitBounds = bounds;
}

void IControl::HandlePress(int, int, const IMouseKeys& keys) {
  if (keys.R) PromptParameterEntry();
}

void IControl::HandleRelease(int, int, const IMouseKeys&) {}
void IControl::HandleDrag(int, int, int, int, const IMouseKeys&) {}

void IControl::HandleDoubleClick(int, int, const IMouseKeys&) {
  if (!HasDefault()) return;
  // Stored directly instead of through EnterValue, so the default is sent even when the value
  // already equals it.
  value = defaultValue;
  RefreshValue(true);
}

void IControl::HandleWheel(int, int, const IMouseKeys&, int) {}
bool IControl::HandleKey(int, int, int) { return false; }
void IControl::HandleHover(int, int, const IMouseKeys&) {}
void IControl::HandleHoverEnd() {}
void IControl::HandleFileDrop(const char*) {}

void IControl::ReceiveValue(double newValue) {
  if (!HasDefault()) {
    value = newValue;
    defaultValue = newValue;
    return;
  }
  if (newValue == value) return;
  value = newValue;
  RefreshValue(false);
  pendingChange = true;
}

double IControl::GetValue() const { return value; }

void IControl::EnterValue(double newValue) {
  // The comparison comes before the clamp in RefreshValue: at value 1.0, entering 1.5 counts as
  // different, is clamped back to 1.0 and is still sent.
  if (newValue == value) return;
  value = newValue;
  RefreshValue(true);
  pendingChange = true;
}

void IControl::SetDefaultValue(double newDefault) { defaultValue = newDefault; }

void IControl::SetBounds(const IBounds& bounds) {
  drawBounds = bounds;
  hitBounds = bounds;
}

void IControl::AcceptTextEntry(const char*) {}

void IControl::SetHidden(bool hide) {
  hidden = hide;
  pendingChange = true;
  RefreshValue(false);
}

void IControl::SetPaintSkipped(bool skipped) {
  paintSkipped = skipped;
  pendingChange = true;
  RefreshValue(false);
}

void IControl::SetGreyed(bool grey) {
  greyed = grey;
  // SetGreyed and SetDimmed write the same blend.weight, so the later call decides how the control
  // looks; the greyed flag is changed only here.
  blend.weight = grey ? kDimmedWeight : 1.0f;
  RefreshValue(false);
}

void IControl::SetDimmed(bool dimmed) {
  blend.weight = dimmed ? kDimmedWeight : 1.0f;
  RefreshValue(false);
}

bool IControl::HitTest(int x, int y) const { return hitBounds.Contains(x, y); }

void IControl::RefreshValue(bool send) {
  // Clamping comes before the send, so the plug-in receives a value within minimum and maximum.
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  needsRedraw = true;
  if (!send || !plug || paramIndex < 0) return;
  plug->SetParameterFromGUI(paramIndex, value);
  IParamValue* param = plug->ParameterAt(paramIndex);
  if (!param) return;
  if (valueText) {
    char display[kParamDisplaySize] = {};
    // Formatted from the parameter after the send, not from this control's value, so the linked
    // text shows what the parameter now holds.
    param->FormatDisplay(param->value, false, display, true);
    char text[80];
    // Two parts of at most 32 characters, a space and the terminating zero need 66 bytes, which
    // fit in the 80.
    std::snprintf(text, sizeof text, "%.32s %.32s", display, param->UnitLabel());
    valueText->SetText(text);
  }
  if (nameText) nameText->SetText(param->Name());
}

void IControl::TakeRedrawFlag() {
  // A change noted in pendingChange becomes the next cycle's needsRedraw; without one the control
  // falls quiet after this painting.
  needsRedraw = pendingChange;
  pendingChange = false;
}

bool IControl::NeedsRedraw() const { return needsRedraw; }
void IControl::IdleTick() {}

void IControl::SetAuxValue(int position, double newValue) {
  IAuxParam* aux = AuxParameterAt(position);
  if (!aux || aux->value == newValue) return;
  aux->value = newValue;
  RefreshValue(false);
  pendingChange = true;
}

void IControl::SetText(const char*) {}

void IControl::SendAuxParametersFromGui() {
  if (!plug) return;
  for (int i = 0, n = auxParams.Count(); i < n; ++i)
    plug->SetParameterFromGUI(auxParams.At(i)->paramIndex, auxParams.At(i)->value);
}

void IControl::PromptAndRefresh(int, int, const IMouseKeys&) {
  PromptParameterEntry();
  RefreshValue(true);
}

void IControl::PromptParameterEntry() {
  IParamValue* param = (plug && paramIndex >= 0) ? plug->ParameterAt(paramIndex) : nullptr;
  if (param && param->ValueTextCount() > 0) {
    PromptParameterEntryAt(drawBounds);
    return;
  }
  // Bounds of 100, 40, 160, 60 have their centre at 130, 50 and give an entry box of 110, 42, 150,
  // 58.
  const int cx = static_cast<int>((drawBounds.left + drawBounds.right) * 0.5);
  const int cy = static_cast<int>((drawBounds.top + drawBounds.bottom) * 0.5);
  PromptParameterEntryAt(IBounds(cx - 20, cy - 8, cx + 20, cy + 8));
}

void IControl::PromptParameterEntryAt(const IBounds& bounds) {
  // valueEntryDisabled starts out true, so a right press opens nothing until the flag is cleared.
  if (!plug || paramIndex < 0 || valueEntryDisabled) return;
  IGraphics* graphics = plug->editor;
  if (graphics) graphics->OpenParameterEntry(this, plug->ParameterAt(paramIndex), bounds);
  pendingChange = true;
}

void IControl::SyncFromParameter() {
  IParamValue* param = (plug && paramIndex >= 0) ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return;
  value = param->GetNormalized();
  pendingChange = true;
}
