/*
 * Turns the display's latest event into band edits or view changes. The event flags are tested in
 * a fixed order, from left press through right press, double click, drag, wheel and hover to
 * release, and the first one set decides the branch. The hit band and the modifier keys then
 * choose the call. Band edits are merged into the result for the caller to act on, while view
 * changes, listening and the hover lights take effect directly and add nothing to it. No state is
 * kept here between events.
 */
#include "dsp/eq/display/EqDisplayGestures.h"

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"

EqBandEdit DispatchEqDisplayGesture(IScope& s, IGraphics& editor, EqBandEditor& edit, int bandCount,
                                    const EqDisplayHooks& hooks) {
  EqBandEdit result;
  const bool shift = editor.lastKeys.S, control = editor.lastKeys.C, alt = editor.lastKeys.A;
  // With all three keys held, a drag or wheel on a band does nothing. Without that test the
  // Control branches would take it, since they come first.
  const bool none = !shift && !control && !alt, all = shift && control && alt;
  const int band = s.hitBand;
  const bool onBand = band >= 0 && band < bandCount;
  // A hit index outside 0 to bandCount - 1 is not enough: a press, drag or wheel that is neither
  // on a band nor on the graph falls through with an empty result.
  const bool background = !onBand && s.graphClick != 0;
  const bool linked = hooks.linked;
  auto menuCommand = [&] {
    switch (s.menuAction) {
      case 0: result.Merge(edit.ToggleSelectedBandActive()); break;
      case 1: result.Merge(edit.SetSelectedBandType(s.menuValue)); break;
      case 2: result.Merge(edit.SetSelectedBandChannelMode(s.menuValue)); break;
      case 3: result.Merge(edit.SetSelectedBandSlope(s.menuValue)); break;
      case 4: result.Merge(edit.ResendSelectedBand()); break;
      case 5: result.Merge(edit.InvertSelectedBandGain()); break;
      case 6: result.Merge(edit.InvertAllBandGains()); break;
      case 7: result.Merge(edit.MoveSelectedBandOut()); break;
      case 8:
        // Both callers have checked onBand, so the hook gets an index within the bands.
        if (hooks.soloBand) result.Merge(hooks.soloBand(hooks.user, band));
        break;
      default: return;
    }
  };
  auto listen = [&] {
    s.highlightMode = 1;
    if (hooks.startListen) hooks.startListen(hooks.user, s.mouseFrequency, s.mouseDb);
  };
  // The zone's scale stepped: the frequency axis zooms, the level axes scroll, linked together.
  auto stepZone = [&] {
    if (s.bottomStripFlag) {
      edit.ZoomFrequencyViewByWheel();
    } else if (s.leftStripFlag) {
      edit.ScrollGainScale();
      if (linked) edit.ScrollEqScale();
    } else if (s.rightStripFlag) {
      edit.ScrollEqScale();
      if (linked) edit.ScrollGainScale();
    }
  };

  if (s.leftButton) {
    if (onBand && shift && control) {
      menuCommand();
    } else if (onBand && !shift) {
      if (!control && !alt) edit.SyncChannelModeDisplayParams(band);
    } else if (background && !shift) {
      if (control) {
        listen();
      } else if (alt) {
        if (s.bottomStripFlag) {
          edit.ResetFrequencyView();
        } else if (s.leftStripFlag) {
          edit.ResetGainView();
          if (linked) edit.ResetEqScaleView();
        } else if (s.rightStripFlag) {
          edit.ResetEqScaleView();
          if (linked) edit.ResetGainView();
        }
      } else {
        edit.SyncChannelModeDisplayParams(-1);
      }
    }
  } else if (s.rightButton) {
    if (onBand && none) menuCommand();
  } else if (s.doubleClick) {
    if (onBand && !shift) {
      if (control)
        result.Merge(edit.ResendSelectedBand());
      else if (!alt)
        result.Merge(edit.ToggleSelectedBandActive());
    }
  } else if (s.dragging) {
    if (onBand && !all) {
      if (control) {
        result.Merge(edit.DragBandFrequency(shift));
      } else if (alt) {
        result.Merge(edit.DragBandGainOrQ(shift));
      } else {
        // A plain drag is two edits, one per axis, merged so that the caller hears of both at
        // once.
        result.Merge(edit.DragBandGainOrQ(shift));
        result.Merge(edit.DragBandFrequency(shift));
      }
    } else if (background) {
      if (shift) {
        stepZone();
      } else if (control) {
        listen();
      } else if (!alt) {
        edit.ScrollFrequencyView();
        edit.ScrollGainView();
      }
    }
  } else if (s.wheel) {
    if (onBand && !all) {
      if (control && shift)
        result.Merge(edit.StepBandType());
      else if (control)
        result.Merge(edit.StepBandChannelMode());
      else if (shift)
        result.Merge(edit.WheelBandQ(true));
      else if (alt)
        result.Merge(edit.StepBandSlope());
      else
        result.Merge(edit.WheelBandQ(false));
    } else if (background && none) {
      stepZone();
    }
  } else if (s.hover) {
    // Every frame is written on each hover, so the one just left goes dark; with no band hit, all
    // get 0.
    if (hooks.bandFrames)
      for (int b = 0; b < bandCount; ++b) editor.SetControlValue(hooks.bandFrames[b], b == band ? 1.0 : 0.0);
  } else if (s.release) {
    // Runs whether or not listening had begun, so stopListen can be called without a start before
    // it.
    s.highlightMode = 0;
    if (hooks.stopListen) hooks.stopListen(hooks.user);
  }
  return result;
}
