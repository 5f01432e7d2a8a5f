#pragma once
// The band and view editing that the equalisers' EQ displays share: what a gesture on the display
// or a band-menu choice does to the product's band and view parameters.
//
// Every write goes through the editor as a whole edit (begin, the value entered on the controls
// bound to the parameter, end), so the host records it and the product's parameter-change
// operation runs for it; the value the parameter then holds is read back, rounded, into the
// product's band arrays or view values. A parameter that no control is bound to is not changed,
// and its read-back leaves the state as it was.
//
// Band operations act on the display's selected band (IScope::hitBand) with the display's gesture
// values (drag distances, dB and decades per pixel, the wheel's step) and report what must be
// redone. The product builds one editor over its own parameter layout and arrays and attaches the
// display once the editor layout has made it.
#include <cmath>

class IFxBase;
class IScope;

inline double RoundToDecimals(double value, int decimals) noexcept {
  const double steps = std::pow(10.0, decimals);
  return std::floor(value * steps + 0.5) / steps;
}

// Where a product keeps its band parameters: setting k of band b is firstIndex + b * stride + k.
// A setting the product does not have is kNone.
struct EqBandLayout {
  static constexpr int kNone = -1;

  int firstIndex = 4;
  int stride = 8;
  int bandCount = 12;
  int active = 0, type = 1, channelMode = 2, slope = 3, gain = 4, frequency = 5, q = 6, solo = 7;
  // Decimals the read-back values keep.
  int frequencyDecimals = 3, gainDecimals = 2, qDecimals = 3;
  // The band filter's shape code that the band arrays hold (and the display draws) for a "Type"
  // value; null when the values are the codes. What an edit does depends on the code.
  int (*typeCode)(int typeValue) = nullptr;

  int Param(int band, int setting) const noexcept { return setting == kNone ? kNone : firstIndex + band * stride + setting; }
};

// The product's copy of its band settings, bandCount entries each; the display draws the same
// arrays. Arrays of settings the layout lacks may be null.
struct EqBandArrays {
  int* active = nullptr;
  int* type = nullptr;  // shape codes
  int* channelMode = nullptr;
  int* slope = nullptr;
  double* gain = nullptr;
  double* frequency = nullptr;
  double* q = nullptr;
  int* solo = nullptr;
};

// A view parameter (plain value in its unit, percent or dB) and where the product keeps its value.
struct EqViewValue {
  int param = -1;
  double* value = nullptr;
};

// The display's view parameters: the frequency range ("FScale", "FOffset"), the spectrum level
// axis ("GScale", "DBOffset") and the EQ gain axis ("EQ Scale", or "GScale" while linked), and
// the five "Show Curve" switches (all, left, right, mid, side: one per channel mode).
struct EqViewLayout {
  static constexpr int kAlwaysLinked = -2;

  EqViewValue frequencyScale, frequencyOffset, gainScale, dbOffset, eqScale;
  int linkEq = -1;  // the "Link EQ" switch, kAlwaysLinked, or -1: never linked
  int showCurve = -1;  // the first of the five consecutive switches
  int* showCurveFlags = nullptr;  // where the product keeps them, five entries
  int showOnlySelected = -1;  // "Show only selected curve"
};

// The view the display was last given: its axes, handles and cached responses are made anew
// only when it changes.
struct EqShownView {
  double fScale = -1, fOffset = -1, gScale = -1, dbOffset = 0, eqScale = -1, refAgv = 0;
  int linkEq = -1;
  double rate = 0;
  bool operator==(const EqShownView&) const = default;
};

// What an operation leaves to be redone: the band's processing (when it is active), its display
// curve, and which band (-1: all of them). An operation that changes nothing reports nothing.
struct EqBandEdit {
  bool dspChanged = false;
  bool displayChanged = false;
  int band = -1;

  bool Any() const noexcept { return dspChanged || displayChanged; }
  // Two edits of one gesture: of two bands they concern all.
  EqBandEdit& Merge(const EqBandEdit& other) noexcept;
};

class EqBandEditor {
 public:
  EqBandEditor(IFxBase& plug, const EqBandLayout& layout, const EqBandArrays& bands, const EqViewLayout& view = {});

  // The display the gestures come from and the view goes to; null while the editor is closed.
  void AttachDisplay(IScope* scope) noexcept { mScope = scope; }

  // The normalised value entered through the editor as one whole edit; the plain value read back.
  double EnterAsEdit(int index, double normalised);
  double EnterPlainAsEdit(int index, double plain);

  // The display's selected band, or -1.
  int SelectedBand() const noexcept;

  // ---- The selected band. The band menu's choices and the wheel steps.
  EqBandEdit SetSelectedBandType(int typeValue);
  EqBandEdit SetSelectedBandChannelMode(int mode);
  EqBandEdit SetSelectedBandSlope(int slope);
  // One step by the display's step direction (towards the user up, away down), within the range,
  // whatever the number of notches.
  EqBandEdit StepBandType();
  EqBandEdit StepBandChannelMode();
  EqBandEdit StepBandSlope();
  // Reports the processing of every band, which then starts from a clean history.
  EqBandEdit ToggleSelectedBandActive();
  // Reports nothing: the solo's own parameter change does the rest.
  EqBandEdit ToggleSelectedBandSolo();
  // Type, channel mode, slope, frequency, gain and Q back to their defaults; active and solo stay.
  EqBandEdit ResendSelectedBand();
  // The reset, then 48000 Hz (as far as the frequency's range goes) and off.
  EqBandEdit MoveSelectedBandOut();
  // Bands of a gain type only: the gain negated.
  EqBandEdit InvertSelectedBandGain();
  // Every band of a gain type, active or not; reports every band.
  EqBandEdit InvertAllBandGains();

  // ---- The selected band by the mouse (fine: a tenth of the movement or step).
  // Gain types: the gain follows the vertical drag; cuts: their resonance, whose handle sits at
  // 20 log10(Q / 0.7) dB; band passes and the notch: nothing.
  EqBandEdit DragBandGainOrQ(bool fine);
  EqBandEdit DragBandFrequency(bool fine);
  // For the shapes that take a Q from the wheel: its normalised value minus the step times 0.01.
  EqBandEdit WheelBandQ(bool fine);

  // ---- The view. Each writes its parameter, keeps the value read back and shows the view.
  void ResetFrequencyView();
  void ResetGainView();
  void ResetEqScaleView();
  void ScrollFrequencyView();  // by the horizontal drag
  void ScrollGainView();       // by the vertical drag
  void ZoomFrequencyViewByWheel();
  void ZoomFrequencyView(bool out);
  // "EQ Scale" or "GScale" moved by 5 per step of the display (wheel or drag in its strips).
  void ScrollEqScale();
  void ScrollGainScale();
  // By 5 in percent: up when zooming out, down when zooming in.
  void StepEqScale(bool zoomIn);
  void StepGainScale(bool zoomIn);
  // The view values as the display shows them: the frequency range, both axes and the offset.
  void ShowView();

  // ---- The "Show Curve" switches from the bands' channel modes (band -1: from all active ones,
  // or none while only the selected curve is shown), written through the editor and shown.
  void SyncChannelModeDisplayParams(int band);
  void ClearChannelModeDisplayParams();

  // The gain types (whose handle sits at the gain), the cuts and the shapes the wheel gives a Q.
  static bool HasGain(int typeCode) noexcept;
  static bool IsCut(int typeCode) noexcept;
  static bool WheelMovesQ(int typeCode) noexcept;

  const EqBandLayout& Layout() const noexcept { return mLayout; }

 private:
  int Param(int band, int setting) const noexcept { return mLayout.Param(band, setting); }
  double Value(int band, int setting) const noexcept;
  double EnterSetting(int band, int setting, double plain);
  int StoredType(int value) const noexcept;
  EqBandEdit Changed(int band) const noexcept;
  int Stepped(int band, int setting) const noexcept;
  void SetViewValue(const EqViewValue& view, double plain, int decimals = -1);
  void ResetViewValue(const EqViewValue& view);
  bool Linked() const noexcept;
  void WriteShowCurveFlags(const int flags[5]);

  IFxBase& mPlug;
  EqBandLayout mLayout;
  EqBandArrays mBands;
  EqViewLayout mView;
  IScope* mScope = nullptr;
};
