/*
 * Turns display gestures and menu choices into parameter edits and keeps the product's band
 * arrays, view values and attached scope in step with them. A band operation finds the selected
 * band, enters a value through EnterAsEdit, stores what the parameter then holds and returns an
 * EqBandEdit saying what the caller must redo. View operations take the same path through
 * SetViewValue and then call ShowView, which passes the whole view to the scope. Band arrays must
 * be updated before SyncChannelModeDisplayParams runs, because it derives the curve switches from
 * them.
 */
#include "dsp/eq/display/EqBandEditor.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"

namespace {

// Entered by MoveSelectedBandOut; the band array takes the value read back from the parameter, not
// this constant.
constexpr double kMoveOutFrequency = 48000.0;
// Must match the five entries of the product's showCurveFlags and the scope's channelCurveShown;
// channel modes 0 to 4 index them directly.
constexpr int kShowCurveCount = 5;

}  // namespace

// The band is settled before the flags are merged, because Any() reads those flags to tell whether
// this edit is still empty. Band 3 merged with band 5 gives -1, while an empty edit simply takes
// the other's band.
EqBandEdit& EqBandEdit::Merge(const EqBandEdit& other) noexcept {
  if (!other.Any()) return *this;
  band = !Any() || band == other.band ? other.band : -1;
  dspChanged = dspChanged || other.dspChanged;
  displayChanged = displayChanged || other.displayChanged;
  return *this;
}

EqBandEditor::EqBandEditor(IFxBase& plug, const EqBandLayout& layout, const EqBandArrays& bands,
                           const EqViewLayout& view)
    : mPlug(plug), mLayout(layout), mBands(bands), mView(view) {}

// Expects a shape code as held in the band arrays, not a raw "Type" value, which may differ when
// the layout has a typeCode function. Unlisted codes have no gain.
bool EqBandEditor::HasGain(int code) noexcept {
  switch (code) {
    case 0: case 3: case 4: case 5: case 6: case 9: case 12: case 13: case 14: case 16:
      return true;
    default:
      return false;
  }
}

bool EqBandEditor::IsCut(int code) noexcept { return code == 1 || code == 2 || code == 10 || code == 11; }

bool EqBandEditor::WheelMovesQ(int code) noexcept {
  switch (code) {
    case 0: case 3: case 4: case 5: case 7: case 8: case 9: case 15:
      return true;
    default:
      return false;
  }
}

// Without an open editor nothing is entered and the parameter's present value is returned; an
// index without a parameter gives 0. Callers must store the result rather than the value they
// asked for, since the two can differ.
double EqBandEditor::EnterAsEdit(int index, double normalised) {
  IParamValue* param = mPlug.ParameterAt(index);
  if (!param) return 0.0;
  if (IGraphics* graphics = mPlug.editor) {
    mPlug.BeginParameterEdit(index);
    graphics->EnterParameterValue(index, normalised, true);
    mPlug.EndParameterEdit(index);
  }
  return param->value;
}

double EqBandEditor::EnterPlainAsEdit(int index, double plain) {
  const IParamValue* param = mPlug.ParameterAt(index);
  return param ? EnterAsEdit(index, param->PlainToNormalized(plain)) : 0.0;
}

// A result of 0 or more also proves that mScope is set, which the drag and wheel operations rely
// on when they read it without a test of their own.
int EqBandEditor::SelectedBand() const noexcept {
  const int band = mScope ? mScope->hitBand : -1;
  return band >= 0 && band < mLayout.bandCount ? band : -1;
}

double EqBandEditor::Value(int band, int setting) const noexcept {
  const IParamValue* param = mPlug.ParameterAt(Param(band, setting));
  return param ? param->value : 0.0;
}

double EqBandEditor::EnterSetting(int band, int setting, double plain) {
  return EnterPlainAsEdit(Param(band, setting), plain);
}

int EqBandEditor::StoredType(int value) const noexcept { return mLayout.typeCode ? mLayout.typeCode(value) : value; }

// An inactive band reports only its display curve, so its processing is left alone.
EqBandEdit EqBandEditor::Changed(int band) const noexcept {
  return EqBandEdit{mBands.active && mBands.active[band] != 0, true, band};
}

// Only the sign of the step counts: at value 3 a step of 2 gives 4, not 5. The limits keep a step
// at either end of the range in place. A result for a setting the layout lacks is never entered,
// as the setters return first.
int EqBandEditor::Stepped(int band, int setting) const noexcept {
  const IParamValue* param = mPlug.ParameterAt(Param(band, setting));
  if (!param || !mScope) return 0;
  int v = static_cast<int>(param->value);
  if (mScope->step > 0) v = std::min(v + 1, static_cast<int>(param->maximum));
  if (mScope->step < 0) v = std::max(v - 1, static_cast<int>(param->minimum));
  return v;
}

EqBandEdit EqBandEditor::SetSelectedBandType(int typeValue) {
  const int b = SelectedBand();
  if (b < 0 || mLayout.type == EqBandLayout::kNone) return {};
  // The parameter holds the "Type" value and the array its shape code, so the value read back is
  // translated before it is stored.
  mBands.type[b] = StoredType(static_cast<int>(EnterSetting(b, mLayout.type, typeValue)));
  return Changed(b);
}

EqBandEdit EqBandEditor::SetSelectedBandChannelMode(int mode) {
  const int b = SelectedBand();
  if (b < 0 || mLayout.channelMode == EqBandLayout::kNone) return {};
  mBands.channelMode[b] = static_cast<int>(EnterSetting(b, mLayout.channelMode, mode));
  SyncChannelModeDisplayParams(b);
  return Changed(b);
}

EqBandEdit EqBandEditor::SetSelectedBandSlope(int slope) {
  const int b = SelectedBand();
  if (b < 0 || mLayout.slope == EqBandLayout::kNone) return {};
  mBands.slope[b] = static_cast<int>(EnterSetting(b, mLayout.slope, slope));
  return Changed(b);
}

EqBandEdit EqBandEditor::StepBandType() {
  const int b = SelectedBand();
  return b < 0 ? EqBandEdit{} : SetSelectedBandType(Stepped(b, mLayout.type));
}

EqBandEdit EqBandEditor::StepBandChannelMode() {
  const int b = SelectedBand();
  return b < 0 ? EqBandEdit{} : SetSelectedBandChannelMode(Stepped(b, mLayout.channelMode));
}

EqBandEdit EqBandEditor::StepBandSlope() {
  const int b = SelectedBand();
  return b < 0 ? EqBandEdit{} : SetSelectedBandSlope(Stepped(b, mLayout.slope));
}

// The new state is the opposite of the parameter's value, not of the array's. The array is written
// before the curve switches are synced, because the sync looks at which bands are active.
EqBandEdit EqBandEditor::ToggleSelectedBandActive() {
  const int b = SelectedBand();
  if (b < 0) return {};
  mBands.active[b] = static_cast<int>(EnterSetting(b, mLayout.active, Value(b, mLayout.active) != 0 ? 0 : 1));
  SyncChannelModeDisplayParams(b);
  return EqBandEdit{true, true, -1};
}

EqBandEdit EqBandEditor::ToggleSelectedBandSolo() {
  const int b = SelectedBand();
  if (b < 0 || mLayout.solo == EqBandLayout::kNone) return {};
  mBands.solo[b] = static_cast<int>(EnterSetting(b, mLayout.solo, Value(b, mLayout.solo) != 0 ? 0 : 1));
  return {};
}

EqBandEdit EqBandEditor::ResendSelectedBand() {
  const int b = SelectedBand();
  if (b < 0) return {};
  // Defaults come from each parameter's own defaultValue. Type, frequency, gain and Q are used
  // without a kNone test, so the layout must have them; only channel mode and slope may be absent.
  auto initial = [&](int setting) {
    const IParamValue* param = mPlug.ParameterAt(Param(b, setting));
    return param ? param->defaultValue : 0.0;
  };
  auto reset = [&](int setting) { return EnterSetting(b, setting, initial(setting)); };
  mBands.type[b] = StoredType(static_cast<int>(reset(mLayout.type)));
  if (mLayout.channelMode != EqBandLayout::kNone) mBands.channelMode[b] = static_cast<int>(reset(mLayout.channelMode));
  if (mLayout.slope != EqBandLayout::kNone) mBands.slope[b] = static_cast<int>(reset(mLayout.slope));
  mBands.frequency[b] = RoundToDecimals(reset(mLayout.frequency), mLayout.frequencyDecimals);
  mBands.gain[b] = RoundToDecimals(reset(mLayout.gain), mLayout.gainDecimals);
  mBands.q[b] = RoundToDecimals(reset(mLayout.q), mLayout.qDecimals);
  SyncChannelModeDisplayParams(b);
  return Changed(b);
}

EqBandEdit EqBandEditor::MoveSelectedBandOut() {
  const int b = SelectedBand();
  if (b < 0) return {};
  // Taken before the band is switched off. A band that was running still needs its processing
  // redone, although its array entry is 0 by the time the edit is returned.
  const bool wasActive = mBands.active[b] != 0;
  EqBandEdit edit = ResendSelectedBand();
  mBands.frequency[b] = RoundToDecimals(EnterSetting(b, mLayout.frequency, kMoveOutFrequency), mLayout.frequencyDecimals);
  mBands.active[b] = static_cast<int>(EnterSetting(b, mLayout.active, 0));
  SyncChannelModeDisplayParams(b);
  edit.dspChanged = wasActive;
  return edit;
}

EqBandEdit EqBandEditor::InvertSelectedBandGain() {
  const int b = SelectedBand();
  // The shape code in the array decides, so the array must already hold the band's current type.
  if (b < 0 || !HasGain(mBands.type[b])) return {};
  mBands.gain[b] = RoundToDecimals(EnterSetting(b, mLayout.gain, -Value(b, mLayout.gain)), mLayout.gainDecimals);
  return Changed(b);
}

EqBandEdit EqBandEditor::InvertAllBandGains() {
  // Each band is inverted by a whole edit of its own, from the parameter's unrounded value;
  // rounding touches only the copy in the array.
  for (int b = 0; b < mLayout.bandCount; ++b)
    if (HasGain(mBands.type[b]))
      mBands.gain[b] = RoundToDecimals(EnterSetting(b, mLayout.gain, -Value(b, mLayout.gain)), mLayout.gainDecimals);
  return EqBandEdit{true, true, -1};
}

EqBandEdit EqBandEditor::DragBandGainOrQ(bool fine) {
  const int b = SelectedBand();
  if (b < 0) return {};
  // A positive dragDy lowers the value: at 0.1 dB per pixel, 20 pixels take 2 dB off, or 0.2 dB
  // with fine.
  const double d = mScope->dbPerPixel * mScope->dragDy * (fine ? 0.1 : 1.0);
  const int code = mBands.type[b];
  if (HasGain(code)) {
    mBands.gain[b] = RoundToDecimals(EnterSetting(b, mLayout.gain, Value(b, mLayout.gain) - d), mLayout.gainDecimals);
  } else if (IsCut(code)) {
    const double q = std::fabs(mBands.q[b]);
    // 6.309e-8 is about -144 dB, the floor used for silence here; it keeps log10 away from zero.
    // On the way back, anything at or under the floor becomes a Q of 0. Example: Q 1 is 0 dB, and
    // d = -6 gives 10^(6 / 20), about 1.995.
    const double qdb = q <= 6.309e-8 ? -144.0 : 20.0 * std::log10(q);
    const double moved = qdb - d > -144.0 ? std::pow(10.0, (qdb - d) / 20.0) : 0.0;
    mBands.q[b] = RoundToDecimals(EnterSetting(b, mLayout.q, moved), mLayout.qDecimals);
  } else {
    return {};
  }
  return Changed(b);
}

EqBandEdit EqBandEditor::DragBandFrequency(bool fine) {
  const int b = SelectedBand();
  if (b < 0) return {};
  const double f = Value(b, mLayout.frequency);
  // The drag adds to the logarithm, so equal distances multiply the frequency by equal factors at
  // any pitch: 100 Hz moved 30 pixels at 0.01 decades each gives 10^2.3, about 199.5 Hz.
  const double moved = std::pow(10.0, std::log10(f) + mScope->decadesPerPixel * mScope->dragDx * (fine ? 0.1 : 1.0));
  mBands.frequency[b] = RoundToDecimals(EnterSetting(b, mLayout.frequency, moved), mLayout.frequencyDecimals);
  return Changed(b);
}

EqBandEdit EqBandEditor::WheelBandQ(bool fine) {
  const int b = SelectedBand();
  if (b < 0 || !WheelMovesQ(mBands.type[b])) return {};
  const int index = Param(b, mLayout.q);
  const IParamValue* param = mPlug.ParameterAt(index);
  if (!param) return {};
  // Works on the normalised value, so a notch covers the same share of the parameter's range
  // everywhere: 0.50 with step 1 becomes 0.49, or 0.499 with fine.
  const double normalised = param->GetNormalized() - mScope->step * (fine ? 0.001 : 0.01);
  mBands.q[b] = RoundToDecimals(EnterAsEdit(index, normalised), mLayout.qDecimals);
  return Changed(b);
}

// ---- The view.

void EqBandEditor::SetViewValue(const EqViewValue& view, double plain, int decimals) {
  if (view.param < 0) return;
  double v = EnterPlainAsEdit(view.param, plain);
  if (decimals >= 0) v = RoundToDecimals(v, decimals);
  if (view.value) *view.value = v;
}

void EqBandEditor::ResetViewValue(const EqViewValue& view) {
  if (const IParamValue* param = mPlug.ParameterAt(view.param)) SetViewValue(view, param->defaultValue);
}

namespace {

// The product's copy comes first, so a rounded offset is what the next scroll starts from; the
// parameter serves when no copy is kept.
double ViewValue(const IFxBase& plug, const EqViewValue& view) {
  if (view.value) return *view.value;
  const IParamValue* param = plug.ParameterAt(view.param);
  return param ? param->value : 0.0;
}

}  // namespace

bool EqBandEditor::Linked() const noexcept {
  // kAlwaysLinked is a marker, not a parameter index, so it is tested before the lookup.
  if (mView.linkEq == EqViewLayout::kAlwaysLinked) return true;
  const IParamValue* link = mPlug.ParameterAt(mView.linkEq);
  return link && static_cast<int>(link->value) == 1;
}

void EqBandEditor::ResetFrequencyView() {
  ResetViewValue(mView.frequencyScale);
  ResetViewValue(mView.frequencyOffset);
  ShowView();
}

void EqBandEditor::ResetGainView() {
  ResetViewValue(mView.gainScale);
  // Handled apart from ResetViewValue because the offset's copy is kept to one decimal, as in
  // ScrollGainView.
  if (const IParamValue* param = mPlug.ParameterAt(mView.dbOffset.param))
    SetViewValue(mView.dbOffset, param->defaultValue, 1);
  ShowView();
}

void EqBandEditor::ResetEqScaleView() {
  ResetViewValue(mView.eqScale);
  ShowView();
}

void EqBandEditor::ScrollFrequencyView() {
  if (!mScope) return;
  const double scale = ViewValue(mPlug, mView.frequencyScale) / 100.0;
  // The drag is weighted by the scale: at 50 percent, 20 pixels to the positive side lower the
  // offset by 10.
  SetViewValue(mView.frequencyOffset, ViewValue(mPlug, mView.frequencyOffset) - scale * mScope->dragDx);
  ShowView();
}

void EqBandEditor::ScrollGainView() {
  if (!mScope) return;
  const double scale = ViewValue(mPlug, mView.gainScale) / 100.0;
  SetViewValue(mView.dbOffset, ViewValue(mPlug, mView.dbOffset) - scale * mScope->dragDy, 1);
  ShowView();
}

void EqBandEditor::ZoomFrequencyViewByWheel() {
  if (!mScope) return;
  // Here the size of the step counts as well as its sign, unlike in Stepped: a step of 2 adds 10.
  SetViewValue(mView.frequencyScale, ViewValue(mPlug, mView.frequencyScale) + 5.0 * mScope->step);
  ShowView();
}

void EqBandEditor::ZoomFrequencyView(bool out) {
  SetViewValue(mView.frequencyScale, ViewValue(mPlug, mView.frequencyScale) + (out ? -5.0 : 5.0));
  ShowView();
}

void EqBandEditor::ScrollEqScale() {
  if (!mScope) return;
  SetViewValue(mView.eqScale, ViewValue(mPlug, mView.eqScale) + 5.0 * mScope->step);
  ShowView();
}

void EqBandEditor::ScrollGainScale() {
  if (!mScope) return;
  SetViewValue(mView.gainScale, ViewValue(mPlug, mView.gainScale) + 5.0 * mScope->step);
  ShowView();
}

void EqBandEditor::StepEqScale(bool zoomIn) {
  // Zooming in lowers this scale, the reverse of ZoomFrequencyView, where zooming in raises it.
  SetViewValue(mView.eqScale, ViewValue(mPlug, mView.eqScale) + (zoomIn ? -5.0 : 5.0));
  ShowView();
}

void EqBandEditor::StepGainScale(bool zoomIn) {
  SetViewValue(mView.gainScale, ViewValue(mPlug, mView.gainScale) + (zoomIn ? -5.0 : 5.0));
  ShowView();
}

// Scales and the frequency offset are passed as fractions of their percent values, 150 becoming
// 1.5, while the level offset stays in dB. Parameters the product lacks leave the scope's setting
// alone.
void EqBandEditor::ShowView() {
  if (!mScope) return;
  if (mView.frequencyScale.param >= 0) mScope->SetFrequencyScale(ViewValue(mPlug, mView.frequencyScale) / 100.0);
  if (mView.frequencyOffset.param >= 0) mScope->SetFrequencyOffset(ViewValue(mPlug, mView.frequencyOffset) / 100.0);
  if (mView.dbOffset.param >= 0) mScope->SetLevelOffset(RoundToDecimals(ViewValue(mPlug, mView.dbOffset), 1));
  const double gainScale = ViewValue(mPlug, mView.gainScale) / 100.0;
  if (mView.gainScale.param >= 0) mScope->SetEqScale(gainScale);
  // While linked, one gain scale drives both axes; without a gainScale parameter the spectrum
  // falls back to eqScale.
  if (Linked() && mView.gainScale.param >= 0)
    mScope->SetSpectrumScale(gainScale);
  else if (mView.eqScale.param >= 0)
    mScope->SetSpectrumScale(ViewValue(mPlug, mView.eqScale) / 100.0);
}

// ---- The "Show Curve" switches.

void EqBandEditor::WriteShowCurveFlags(const int flags[kShowCurveCount]) {
  for (int k = 0; k < kShowCurveCount; ++k) {
    const int shown = static_cast<int>(EnterPlainAsEdit(mView.showCurve + k, flags[k]));
    if (mView.showCurveFlags) mView.showCurveFlags[k] = shown;
    if (mScope) mScope->channelCurveShown[k] = shown;
  }
}

// Each band counted sets the flag of its channel mode, so active bands of modes 0, 0 and 3 give 1,
// 0, 0, 1, 0. Without a channelMode array bands count as mode 0, and modes outside 0 to 4 set
// nothing.
void EqBandEditor::SyncChannelModeDisplayParams(int band) {
  if (mView.showCurve < 0) return;
  int flags[kShowCurveCount] = {};
  auto show = [&](int b) {
    const int mode = mBands.channelMode ? mBands.channelMode[b] : 0;
    if (mode >= 0 && mode < kShowCurveCount) flags[mode] = 1;
  };
  const IParamValue* onlySelected = mPlug.ParameterAt(mView.showOnlySelected);
  if (onlySelected && static_cast<int>(onlySelected->value) == 1) {
    if (band >= 0 && band < mLayout.bandCount) {
      // An inactive selected band leaves the switches as they are, whereas a band of -1 goes on to
      // write all of them as 0.
      if (mBands.active[band] == 0) return;
      show(band);
    }
  } else {
    for (int b = 0; b < mLayout.bandCount; ++b)
      if (mBands.active[b] != 0) show(b);
  }
  WriteShowCurveFlags(flags);
}

void EqBandEditor::ClearChannelModeDisplayParams() {
  if (mView.showCurve < 0) return;
  const int flags[kShowCurveCount] = {};
  WriteShowCurveFlags(flags);
}
