#pragma once
// The editor controls that the twelve-band equalisers' editors share beside the display: each
// band column's controls, the greying that follows a band's type, and the two level meters.
#include "dsp/eq/display/EqBandEditor.h"

class IFxBase;
class IGraphics;
struct IFontStyle;
struct ISkinImage;
struct MainMeterReadings;

// The editor's controls of one band column, as indices into the editor's control list.
struct BandControlSet {
  int frame = -1, active = -1, solo = -1, type = -1, channelMode = -1, slope = -1, gain = -1, frequency = -1, q = -1;
};

// The controls of each band's Slope, Gain and Q greyed where the band's shape code (types) does
// not use them.
void GreyUnusedBandControls(IGraphics& editor, const EqBandLayout& layout, const int* types);

// The meters' span in dB: a level's place on a meter bar (0 bottom, 1 top).
inline constexpr double kMainMeterFloorDb = -60.0, kMainMeterTopDb = 12.0;
double MainMeterPosition(double db) noexcept;

// The two level meters at x 800 and 835, y 145 and below, each reporting four codes from its first
// (meter A's is firstCode, B's firstCode + 4): the bar (lit image over its unlit one, filled from
// the bottom), the maximum marker (a grey line), the maximum text ("-inf" at first) and the over
// lamp. controls receives their indices in that order.
void AddMainMeterControls(IGraphics& editor, IFxBase* plug, int firstCode, const ISkinImage& lit,
                          const ISkinImage& unlitA, const ISkinImage& unlitB, const ISkinImage& lamp,
                          const IFontStyle& textStyle, const char* lampTooltip, int (&controls)[8]);

// Per meter (A, then B): bar, maximum marker, maximum text ("-inf" below -144 dB, else to
// 0.1 dB), over lamp.
void ShowMainMeterReadings(IGraphics& editor, const int (&meterControls)[8], const MainMeterReadings& readings);
