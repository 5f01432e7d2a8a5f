// Band editing on the graph: what a press, drag, wheel turn, double click or band-menu choice on
// the display does. Every change is entered through the editor, so it reaches the host as an edit
// and runs the parameter-change operation for its parameter, nested in the one for the graph.
#include <algorithm>
#include <cmath>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

// Turns the pointer state held by the scope, and the modifier keys held by the editor, into calls
// on one EqBandEditor. MakeBandEditor describes to it where the band parameters lie (from
// kFilterActive, kFilterParams apart) and gives it the plug-in's own band arrays and the addresses
// of the two scale mirrors. DispatchScopeEvent picks the gesture and merges what the edits report
// into an EqBandEdit. ApplyBandEditResult takes such a result and brings the curve, handles and
// controls up to date.
EqBandEditor Morvane::MakeBandEditor() {
  EqBandLayout layout;
  layout.firstIndex = kFilterActive;
  layout.stride = kFilterParams;
  layout.bandCount = kBands;
  layout.typeCode = &MapBandTypeToCurveType;
  EqViewLayout view;
  view.eqScale = {kEqScale, &mirror.eqScale};
  view.gainScale = {kGScale, &mirror.gScale};
  view.linkEq = EqViewLayout::kAlwaysLinked;
  return EqBandEditor(*this, layout,
                      {bands.active, bands.curveType, bands.channelMode, bands.slope, bands.gain, bands.frequency,
                       bands.q, bands.solo},
                      view);
}

double Morvane::EnterAsEdit(int index, double normalised) { return bandEditor.EnterAsEdit(index, normalised); }

// Returns an empty result without a scope or an editor. The left press is tested on its own, while
// the later gestures form one else-if chain, so at most one of those acts per call.
EqBandEdit Morvane::DispatchScopeEvent() {
  EqBandEdit result;
  if (!scope || !editor) return result;
  const IScope& s = *scope;
  const bool shift = editor->lastKeys.S, control = editor->lastKeys.C, alt = editor->lastKeys.A;
  const bool anyModifier = shift || control || alt;
  const int band = s.hitBand;
  const bool onBand = band >= 0 && band < kBands;
  const bool inGraph = s.graphClick != 0, inRightScale = s.rightStripFlag != 0;
  EqBandEditor& edit = bandEditor;
  auto greying = [this] { UpdateBandControlGreying(-1); };
  auto menuCommand = [&] {
    switch (s.menuAction) {
      case 0: result.Merge(edit.ToggleSelectedBandActive()); break;
      case 1: result.Merge(edit.SetSelectedBandType(s.menuValue)); break;
      case 2: result.Merge(edit.SetSelectedBandChannelMode(s.menuValue)); break;
      case 3: result.Merge(edit.SetSelectedBandSlope(s.menuValue)); break;
      case 4: result.Merge(edit.ResendSelectedBand()); break;
      case 8: result.Merge(edit.ToggleSelectedBandSolo()); break;
      // An unlisted action leaves before the greying, with nothing merged into the result.
      default: return;
    }
    greying();
  };
  auto audition = [this, &s] {
    scope->highlightMode = 1;
    StartAudition(s.mouseFrequency, s.mouseDb);
  };

  // A press, or a band-menu choice made after Shift + Control + left press.
  if (s.leftButton) {
    if (onBand && shift && control) {
      menuCommand();
    } else if (onBand && !shift && !control && !alt) {
      // The band number goes in normalised; the value the edit gives back is taken as the plain
      // number, so the mirror and the scope's selection follow the edit, not the click.
      mirror.currentFilterNr =
          static_cast<int>(EnterAsEdit(kCurrentFilterNr, ParameterAt(kCurrentFilterNr)->PlainToNormalized(band)));
      scope->selectedBand = mirror.currentFilterNr;
      RefreshDisplayControls();
    } else if (!onBand && inGraph && control && !shift) {
      // Control + press on empty graph starts the audition; Control + drag calls it again with the
      // new pointer position.
      audition();
    }
  }

  if (s.rightButton) {
    if (onBand && !anyModifier) menuCommand();
  } else if (s.doubleClick) {
    if (onBand && !shift) {
      if (control) {
        result.Merge(edit.ResendSelectedBand());
        greying();
      } else if (!alt) {
        result.Merge(edit.ToggleSelectedBandActive());
        greying();
      }
    }
  } else if (s.dragging && onBand) {
    if (!(shift && control && alt)) {
      if (control) {
        result.Merge(edit.DragBandFrequency(shift));
      } else if (alt) {
        result.Merge(edit.DragBandGainOrQ(shift));
      } else {
        // A plain drag moves both axes; Control keeps it to frequency and Alt to gain or Q. Shift
        // is passed on to the edit.
        result.Merge(edit.DragBandGainOrQ(shift));
        result.Merge(edit.DragBandFrequency(shift));
      }
      greying();
    }
  } else if (s.dragging && inGraph && !shift) {
    if (control) {
      audition();
    } else if (!alt && inRightScale) {
      ScrollEqScale();
      ScrollGainScale();
    }
  } else if (s.wheel && onBand) {
    if (!(shift && control && alt)) {
      // Control + Shift has to be tested first, or the branch for Control alone would take it.
      if (control && shift) {
        result.Merge(edit.StepBandType());
      } else if (control) {
        result.Merge(edit.StepBandChannelMode());
      } else if (shift) {
        result.Merge(edit.WheelBandQ(true));
      } else if (alt) {
        result.Merge(edit.StepBandSlope());
      } else {
        result.Merge(edit.WheelBandQ(false));
      }
      greying();
    }
  } else if (s.wheel && inGraph && inRightScale && !anyModifier) {
    ScrollEqScale();
    ScrollGainScale();
  } else if (s.release && !s.hover) {
    scope->highlightMode = 0;
    StopAudition();
  }
  return result;
}

// The curve banks are redesigned before the handles and controls are refreshed. A negative band
// redesigns them all.
void Morvane::ApplyBandEditResult(const EqBandEdit& result) {
  if (!result.displayChanged) return;
  DesignCurveBands(result.band);
  if (scope) scope->UpdateBandHandles();
  RefreshDisplayControls();
}

void Morvane::ScrollEqScale() { bandEditor.ScrollEqScale(); }

void Morvane::ScrollGainScale() { bandEditor.ScrollGainScale(); }

void Morvane::StepEqScale(bool down) { bandEditor.StepEqScale(down); }

void Morvane::StepGainScale(bool down) { bandEditor.StepGainScale(down); }
