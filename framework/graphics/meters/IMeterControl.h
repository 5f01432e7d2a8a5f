#pragma once
// A vertical bar meter: title, over indicator, five level zones over faint zone backgrounds, a
// peak line with its value and a value read-out. The owner writes level, peak, held value, the
// show-held and over flags (absolute levels) and then marks the control dirty.
#include "framework/graphics/meters/MeterBarControl.h"

class IMeterControl : public MeterBarControl {
 public:
  static constexpr double kNoLevel = -144.1;  // written by a range change
  static constexpr double kSilent = -143.9;   // below this nothing is shown

  // A press reports notificationIndex to the plug-in (none when negative).
  IMeterControl(IFxBase* plug, const IBounds& bounds, int notificationIndex);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  // Zones 1..5 from the top, split levels and range in absolute dB; clears the meter values.
  void SetRangeAndColours(double offset, double top, const IArgbColour& zone1, double split1,
                          const IArgbColour& zone2, double split2, const IArgbColour& zone3, double split3,
                          const IArgbColour& zone4, double split4, const IArgbColour& zone5, double bottom,
                          const IArgbColour& overColour, const IArgbColour& peakColour);

  // A zone's lit colour: its own, or, near black, lifted until its brightest channel reaches
  // kLowestLit, so that it stands out from its faint track.
  static constexpr int kLowestLit = 80;
  static IArgbColour LitColour(const IArgbColour& zone) noexcept;
  // n(V) of an absolute level, held to 0..1.
  double LevelPosition(double level) const noexcept;
  // The texts it shows: the peak ("" while silent) and the value (the empty-value text while
  // silent; the held value when shown), offset taken off.
  void PeakText(char* out, int size) const noexcept;
  void ValueText(char* out, int size) const noexcept;

  double offset = 0.0;
  double top = 0.0, bottom = 0.0, range = 0.0;  // whole dB, offset taken off
  double splits[4] = {};                        // offset taken off
  double splitPositions[4] = {};
  IArgbColour zones[5];       // as lit (LitColour)
  IArgbColour faintZones[5];  // the zones' own colours at alpha 32
  IArgbColour overColour, peakColour;

  double level = kNoLevel;
  double peak = kNoLevel;
  double held = kNoLevel;
  int showHeld = 0;
  double over = 0.0;  // lit above 0.5
  int notificationIndex;
};
