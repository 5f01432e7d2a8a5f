// Band editing on the graph: what a press, drag, wheel turn, double click or band-menu choice on
// the display does. Every change is entered through the editor, so it reaches the host as an edit
// and runs the parameter-change operation for its parameter, nested in the one for the graph.
#include <algorithm>
#include <cmath>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

double Rounded(double value, int decimals) {
  const double steps = std::pow(10.0, decimals);
  return std::floor(value * steps + 0.5) / steps;
}

bool HasGain(int curveType) {
  switch (curveType) {
    case 0: case 3: case 4: case 5: case 6: case 9: case 12: case 13: case 14: case 16:
      return true;
    default:
      return false;
  }
}

bool IsCut(int curveType) { return curveType == 1 || curveType == 2 || curveType == 10 || curveType == 11; }

bool WheelMovesQ(int curveType) {
  switch (curveType) {
    case 0: case 3: case 4: case 5: case 7: case 8: case 9: case 15:
      return true;
    default:
      return false;
  }
}

// The edits of one band: each enters a plain value (clamped to the range by the normalisation),
// reads the value back into the band view and reports what must be redone.
class BandEditor {
 public:
  BandEditor(Morvane& plug, int band) : m(plug), b(band) {}

  Morvane::BandEditResult result;

  double Value(int offset) const { return m.ParameterAt(BandParam(b, offset))->value; }
  double Enter(int offset, double plain) {
    const int index = BandParam(b, offset);
    return m.EnterAsEdit(index, m.ParameterAt(index)->PlainToNormalized(plain));
  }
  double EnterNormalised(int offset, double normalised) { return m.EnterAsEdit(BandParam(b, offset), normalised); }
  void Changed() {
    result.dspChanged = result.dspChanged || m.bands.active[b] != 0;
    result.displayChanged = true;
    result.band = b;
  }

  void SetType(int type) {
    m.bands.curveType[b] = MapBandTypeToCurveType(static_cast<int>(Enter(kFilterType, type)));
    Changed();
  }
  void SetChannelMode(int mode) {
    m.bands.channelMode[b] = static_cast<int>(Enter(kFilterSource, mode));
    Changed();
  }
  void SetSlope(int slope) {
    m.bands.slope[b] = static_cast<int>(Enter(kFilterSlope, slope));
    Changed();
  }
  void ToggleActive() {
    m.bands.active[b] = static_cast<int>(Enter(kFilterActive, Value(kFilterActive) != 0 ? 0 : 1));
    // Every band's processing is redesigned from a clean history.
    result.dspChanged = result.displayChanged = true;
    result.band = -1;
  }
  void ToggleSolo() { m.bands.solo[b] = static_cast<int>(Enter(kFilterSolo, Value(kFilterSolo) != 0 ? 0 : 1)); }
  void Reset() {
    auto initial = [&](int offset) { return m.ParameterAt(BandParam(b, offset))->defaultValue; };
    m.bands.curveType[b] = MapBandTypeToCurveType(static_cast<int>(Enter(kFilterType, initial(kFilterType))));
    m.bands.channelMode[b] = static_cast<int>(Enter(kFilterSource, initial(kFilterSource)));
    m.bands.slope[b] = static_cast<int>(Enter(kFilterSlope, initial(kFilterSlope)));
    m.bands.frequency[b] = Rounded(Enter(kFilterFreq, initial(kFilterFreq)), 3);
    m.bands.gain[b] = Rounded(Enter(kFilterGain, initial(kFilterGain)), 2);
    m.bands.q[b] = Rounded(Enter(kFilterQ, initial(kFilterQ)), 3);
    Changed();
  }
  void DragGain(double dbPerPixel, double dy, bool fine) {
    const double d = dbPerPixel * dy * (fine ? 0.1 : 1.0);
    const int type = m.bands.curveType[b];
    if (HasGain(type)) {
      m.bands.gain[b] = Rounded(Enter(kFilterGain, Value(kFilterGain) - d), 2);
    } else if (IsCut(type)) {
      // The vertical drag moves a cut's resonance, whose handle sits at 20 log10(Q / 0.7) dB.
      const double q = std::fabs(m.bands.q[b]);
      const double qdb = q <= 6.309e-8 ? -144.0 : 20.0 * std::log10(q);
      m.bands.q[b] = Rounded(Enter(kFilterQ, qdb - d > -144.0 ? std::pow(10.0, (qdb - d) / 20.0) : 0.0), 3);
    } else {
      return;
    }
    Changed();
  }
  void DragFrequency(double decadesPerPixel, double dx, bool fine) {
    const double f = Value(kFilterFreq);
    const double moved = std::pow(10.0, std::log10(f) + decadesPerPixel * dx * (fine ? 0.1 : 1.0));
    m.bands.frequency[b] = Rounded(Enter(kFilterFreq, moved), 3);
    Changed();
  }
  void WheelQ(int step, bool fine) {
    if (!WheelMovesQ(m.bands.curveType[b])) return;
    const double n = m.ParameterAt(BandParam(b, kFilterQ))->GetNormalized() - step * (fine ? 0.001 : 0.01);
    m.bands.q[b] = Rounded(EnterNormalised(kFilterQ, n), 3);
    Changed();
  }
  // One step up or down within the range, whatever the number of notches.
  int Stepped(int offset, int step) const {
    const IParamValue* p = m.ParameterAt(BandParam(b, offset));
    int v = static_cast<int>(p->value);
    if (step > 0) v = std::min(v + 1, static_cast<int>(p->maximum));
    if (step < 0) v = std::max(v - 1, static_cast<int>(p->minimum));
    return v;
  }
  void MenuCommand(int command, int value) {
    switch (command) {
      case 0: ToggleActive(); break;
      case 1: SetType(value); break;
      case 2: SetChannelMode(value); break;
      case 3: SetSlope(value); break;
      case 4: Reset(); break;
      case 8: ToggleSolo(); break;
      default: return;
    }
    m.UpdateBandControlGreying();
  }

 private:
  Morvane& m;
  int b;
};

}  // namespace

double Morvane::EnterAsEdit(int index, double normalised) {
  BeginParameterEdit(index);
  editor->EnterParameterValue(index, normalised, true);
  EndParameterEdit(index);
  return ParameterAt(index)->value;
}

Morvane::BandEditResult Morvane::DispatchScopeEvent() {
  BandEditResult none;
  if (!scope || !editor) return none;
  const IScope& s = *scope;
  const bool shift = editor->lastKeys.S, control = editor->lastKeys.C, alt = editor->lastKeys.A;
  const bool anyModifier = shift || control || alt;
  const int band = s.hitBand;
  const bool onBand = band >= 0 && band < kBands;
  const bool inGraph = s.graphClick != 0, inRightScale = s.rightStripFlag != 0;
  BandEditor edit(*this, onBand ? band : 0);
  auto greying = [this] { UpdateBandControlGreying(); };
  auto audition = [this, &s] {
    scope->auditioning = 1;
    StartAudition(s.mouseFrequency, s.mouseDb);
  };

  // A press, or a band-menu choice made after Shift + Control + left press.
  if (s.leftButton) {
    if (onBand && shift && control) {
      edit.MenuCommand(s.menuAction, s.menuValue);
    } else if (onBand && !shift && !control && !alt) {
      mirror.currentFilterNr =
          static_cast<int>(EnterAsEdit(kCurrentFilterNr, ParameterAt(kCurrentFilterNr)->PlainToNormalized(band)));
      scope->selectedBand = mirror.currentFilterNr;
      RefreshDisplayControls();
    } else if (!onBand && inGraph && control && !shift) {
      audition();
    }
  }

  if (s.rightButton) {
    if (onBand && !anyModifier) edit.MenuCommand(s.menuAction, s.menuValue);
  } else if (s.doubleClick) {
    if (onBand && !shift) {
      if (control) {
        edit.Reset();
        greying();
      } else if (!alt) {
        edit.ToggleActive();
        greying();
      }
    }
  } else if (s.dragging && onBand) {
    if (!(shift && control && alt)) {
      if (control) {
        edit.DragFrequency(s.decadesPerPixel, s.dragDx, shift);
      } else if (alt) {
        edit.DragGain(s.dbPerPixel, s.dragDy, shift);
      } else {
        edit.DragGain(s.dbPerPixel, s.dragDy, shift);
        edit.DragFrequency(s.decadesPerPixel, s.dragDx, shift);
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
      if (control && shift) {
        edit.SetType(edit.Stepped(kFilterType, s.step));
      } else if (control) {
        edit.SetChannelMode(edit.Stepped(kFilterSource, s.step));
      } else if (shift) {
        edit.WheelQ(s.step, true);
      } else if (alt) {
        edit.SetSlope(edit.Stepped(kFilterSlope, s.step));
      } else {
        edit.WheelQ(s.step, false);
      }
      greying();
    }
  } else if (s.wheel && inGraph && inRightScale && !anyModifier) {
    ScrollEqScale();
    ScrollGainScale();
  } else if (s.release && !s.hover) {
    scope->auditioning = 0;
    StopAudition();
  }
  return edit.result;
}

void Morvane::ApplyBandEditResult(const BandEditResult& result) {
  if (!result.displayChanged) return;
  DesignCurveBands(result.band);
  if (scope) scope->UpdateBandHandles();
  RefreshDisplayControls();
}

namespace {

// A display scale in percent stepped through the editor; the value read back.
double StepScale(Morvane& m, int index, double by) {
  const IParamValue* p = m.ParameterAt(index);
  return m.EnterAsEdit(index, p->PlainToNormalized(p->value + by));
}

}  // namespace

void Morvane::ScrollEqScale() {
  if (!editor || !scope) return;
  mirror.eqScale = StepScale(*this, kEqScale, 5.0 * scope->step);
  ApplyScopeZoom();
}

void Morvane::ScrollGainScale() {
  if (!editor || !scope) return;
  mirror.gScale = StepScale(*this, kGScale, 5.0 * scope->step);
  ApplyScopeZoom();
}

void Morvane::StepEqScale(bool down) {
  if (!editor) return;
  mirror.eqScale = StepScale(*this, kEqScale, down ? -5.0 : 5.0);
  ApplyScopeZoom();
}

void Morvane::StepGainScale(bool down) {
  if (!editor) return;
  mirror.gScale = StepScale(*this, kGScale, down ? -5.0 : 5.0);
  ApplyScopeZoom();
}
