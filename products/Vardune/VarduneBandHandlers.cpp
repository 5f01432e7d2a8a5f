// The band handlers: what the display's gestures and band-menu choices do to its selected band.
// The shared band editing serves where Vardune's bands behave as every equaliser's; the dynamics
// settings, the three modes of Active and band listening are Vardune's own.
#include <algorithm>
#include <cmath>

#include "framework/graphics/core/IGraphics.h"
#include "products/Vardune/Vardune.h"

using namespace vardune;

namespace {

// The one curve of the band times by frequency: u runs from 1 at 50 Hz to 0 at 10 kHz.
double FrequencyShare(double frequency) noexcept {
  // The clamp keeps zero and negative input away from log10 and ends the curve on both sides: u
  // stays near 1.30 below 10 Hz and at 0 above 10 kHz.
  const double f = std::clamp(frequency, 10.0, 10000.0);
  return (4.0 - std::log10(f)) / (4.0 - std::log10(50.0));
}

}  // namespace

// The share is the exponent, so the time falls evenly on a log scale: 35 at 50 Hz, about 4.69 at 1
// kHz, 1 from 10 kHz up.
double Vardune::AutoAttackForFrequency(double frequency) noexcept { return std::pow(35.0, FrequencyShare(frequency)); }

// Same curve as the attack with other ends: 80 at 50 Hz, about 9.94 at 1 kHz, 2 from 10 kHz up.
double Vardune::AutoReleaseForFrequency(double frequency) noexcept {
  return 2.0 * std::pow(40.0, FrequencyShare(frequency));
}

// Both holders must point at the same scope, because the handlers here read the drag and wheel
// amounts from display while bandEditor works from its own pointer.
void Vardune::AttachDisplay(IScope* scope) noexcept {
  display = scope;
  bandEditor.AttachDisplay(scope);
}

// Enters the value as an edit, then runs the band's reaction to it. The result is read back from
// the parameter, so callers get what it holds afterwards and not what they asked for.
double Vardune::EnterBandSetting(int b, int setting, double plain) {
  bandEditor.EnterPlainAsEdit(BandParam(b, setting), plain);
  FollowBandSetting(b, setting);
  return ParameterAt(BandParam(b, setting))->value;
}

// Needed after each bandEditor call that changes a band parameter by itself; EnterBandSetting
// already includes it. The changed flag is dropped because the handlers report their edits through
// EqBandEdit.
void Vardune::FollowBandSetting(int b, int setting) {
  bool changed = false;
  ApplyBandParameterChange(BandParam(b, setting), changed);
}

int Vardune::BandMode(int b) const noexcept { return static_cast<int>(ParameterAt(BandParam(b, kActive))->value); }

// Also wakes a band that is off. The test avoids entering a redundant edit on every step of a
// drag.
void Vardune::MakeBandDynamic(int b) {
  if (BandMode(b) != kDynamic) EnterBandSetting(b, kActive, kDynamic);
}

namespace {

EqBandEdit BandChanged(int b) noexcept { return EqBandEdit{true, true, b}; }

}  // namespace

// Every command needs a selected band, even the one that inverts all gains; without one the result
// is an empty edit. Cases that go through bandEditor follow the setting here, the others do so
// inside their own handlers.
EqBandEdit Vardune::RunBandMenuCommand(int command, int argument) {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  EqBandEdit edit;
  switch (command) {
    case kMenuToggleActive:
      return ToggleSelectedBandActive();
    case kMenuType:
      edit = bandEditor.SetSelectedBandType(argument);
      FollowBandSetting(b, kType);
      return edit;
    case kMenuChannel:
      edit = bandEditor.SetSelectedBandChannelMode(argument);
      FollowBandSetting(b, kChMode);
      return edit;
    case kMenuDynamic:
      return ToggleSelectedBandDynamic();
    case kMenuSolo:
      bandEditor.ToggleSelectedBandSolo();
      FollowBandSetting(b, kSolo);
      return {};
    case kMenuReset:
      return ResetSelectedBand();
    case kMenuInvertGain:
      edit = bandEditor.InvertSelectedBandGain();
      FollowBandSetting(b, kMakeup);
      return edit;
    case kMenuInvertAllGains:
      edit = bandEditor.InvertAllBandGains();
      // The inversion can touch any band, so each one's gain is followed, not just the selected
      // band's.
      for (int j = 0; j < kBands; ++j) FollowBandSetting(j, kMakeup);
      return edit;
    case kMenuMoveOut:
      return MoveSelectedBandOut();
    default:
      return {};
  }
}

EqBandEdit Vardune::ToggleSelectedBandActive() {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  const int mode = BandMode(b);
  if (mode != kOff) {
    EnterBandSetting(b, kActive, kOff);
    // Remembers which mode was switched off, so a dynamic band comes back dynamic on the next
    // toggle. With kOff remembered, the band comes on as static.
    bands.lastActive[b] = mode;
  } else {
    EnterBandSetting(b, kActive, bands.lastActive[b] != kOff ? bands.lastActive[b] : kStatic);
  }
  bandEditor.SyncChannelModeDisplayParams(b);
  return BandChanged(b);
}

EqBandEdit Vardune::ToggleSelectedBandDynamic() {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  const int mode = BandMode(b);
  // Swaps static and dynamic; a band that is off stays off.
  EnterBandSetting(b, kActive, mode == kStatic ? kDynamic : mode == kDynamic ? kStatic : kOff);
  return BandChanged(b);
}

EqBandEdit Vardune::ResetSelectedBand() {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  // Active and solo are not in the list, so a reset band keeps its mode and its solo state.
  for (int setting : {kType, kChMode, kFreq, kMakeup, kQ, kThreshold, kRatio, kAttack, kRelease, kRange})
    EnterBandSetting(b, setting, ParameterAt(BandParam(b, setting))->defaultValue);
  bandEditor.SyncChannelModeDisplayParams(b);
  return BandChanged(b);
}

EqBandEdit Vardune::MoveSelectedBandOut() {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  // The reset must come first: it enters the default frequency and would otherwise undo the move
  // to the top.
  ResetSelectedBand();
  EnterBandSetting(b, kFreq, 48000.0);  // the top of the range
  EnterBandSetting(b, kActive, kOff);
  bandEditor.SyncChannelModeDisplayParams(b);
  return BandChanged(b);
}

EqBandEdit Vardune::DragBandThreshold(bool fine) {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  // Pixels become decibels by the display's scale: a dragDy of 10 at 0.1 dB per pixel lowers the
  // threshold by 1 dB, or by 0.1 dB when fine.
  const double d = display->dragDy * display->dbPerPixel * (fine ? 0.1 : 1.0);
  EnterBandSetting(b, kThreshold, ParameterAt(BandParam(b, kThreshold))->value - d);
  MakeBandDynamic(b);
  return BandChanged(b);
}

EqBandEdit Vardune::DragBandRange(bool fine) {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  const double d = display->dragDy * display->dbPerPixel * (fine ? 0.1 : 1.0);
  // Unlike a threshold drag, this leaves the band's mode alone.
  EnterBandSetting(b, kRange, ParameterAt(BandParam(b, kRange))->value - d);
  return BandChanged(b);
}

EqBandEdit Vardune::WheelBandThreshold(bool fine) {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  // A positive step lowers the threshold by that many dB, or a tenth of it when fine.
  EnterBandSetting(b, kThreshold, ParameterAt(BandParam(b, kThreshold))->value - display->step * (fine ? 0.1 : 1.0));
  MakeBandDynamic(b);
  return BandChanged(b);
}

EqBandEdit Vardune::WheelBandRange(bool fine) {
  const int b = bandEditor.SelectedBand();
  if (b < 0) return {};
  EnterBandSetting(b, kRange, ParameterAt(BandParam(b, kRange))->value - display->step * (fine ? 0.1 : 1.0));
  return BandChanged(b);
}

void Vardune::StartBandListen() {
  if (!display) return;
  listenOn = true;
  display->highlightMode = 1;
  // Control-dragging calls this again for each move, so the listening point follows the pointer,
  // capped at 22 kHz and 30 dB.
  listenFrequency = std::min(display->mouseFrequency, 22000.0);
  listenGainDb = std::min(display->mouseDb, 30.0);
  SetUpListen();
}

void Vardune::StopBandListen() {
  // Cleared even with no display attached, so listening can end in any state.
  listenOn = false;
  if (display) display->highlightMode = 0;
}
