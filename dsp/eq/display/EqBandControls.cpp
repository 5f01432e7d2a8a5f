/*
 * Greys the band settings that a shape code does not use, and builds and feeds two level meters.
 * AddMainMeterControls fills an index array that ShowMainMeterReadings reads back in the same
 * order, four entries per meter. Bar and maximum marker both take their place from
 * MainMeterPosition, so they share one dB scale.
 */
#include "dsp/eq/display/EqBandControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/dsp/MainMeters.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"

// All three states are sent for each band, so a control greyed for the former type is freed when
// the new one uses it. Among codes 0 to 16, Gain is greyed exactly where EqBandEditor::HasGain is
// false; keep the two lists in step.
void GreyUnusedBandControls(IGraphics& editor, const EqBandLayout& layout, const int* types) {
  for (int b = 0; b < layout.bandCount; ++b) {
    bool greySlope = false, greyGain = false, greyQ = false;
    switch (types[b]) {
      case 0: case 3: case 4: case 5: greySlope = true; break;
      case 1: case 2: case 7: case 8: case 10: case 11: case 15: greyGain = true; break;
      case 6: greySlope = greyQ = true; break;
      case 12: case 13: case 14: greyQ = true; break;
      default: break;
    }
    editor.SetParameterControlsGreyed(layout.Param(b, layout.slope), greySlope);
    editor.SetParameterControlsGreyed(layout.Param(b, layout.gain), greyGain);
    editor.SetParameterControlsGreyed(layout.Param(b, layout.q), greyQ);
  }
}

// Levels beyond the span are held at its nearer end, so the result stays within 0 to 1: -24 dB
// gives 36 / 72 = 0.5.
double MainMeterPosition(double db) noexcept {
  return (std::clamp(db, kMainMeterFloorDb, kMainMeterTopDb) - kMainMeterFloorDb) /
         (kMainMeterTopDb - kMainMeterFloorDb);
}

void AddMainMeterControls(IGraphics& editor, IFxBase* plug, int firstCode, const ISkinImage& lit,
                          const ISkinImage& unlitA, const ISkinImage& unlitB, const ISkinImage& lamp,
                          const IFontStyle& textStyle, const char* lampTooltip, int (&controls)[8]) {
  const IArgbColour marker(255, 127, 127, 127);
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 800 : 835;
    const int code = firstCode + 4 * side;
    int* meter = controls + 4 * side;
    meter[0] = editor.AddControl(new IBitmapControlClick1(plug, x, 145, code, lit, side == 0 ? unlitA : unlitB, true));
    meter[1] = editor.AddControl(new IBitmapControlSlider2(plug, x, 145, lit, code + 1, marker));
    meter[2] = editor.AddControl(new ITextControlClick(plug, IBounds(x, 363, x + 30, 375), textStyle, "-inf", code + 2),
                                 "Max value, click to reset");
    meter[3] = editor.AddControl(new IClickControl(plug, x, 163, code + 3, lamp), lampTooltip);
  }
}

void ShowMainMeterReadings(IGraphics& editor, const int (&meterControls)[8], const MainMeterReadings& readings) {
  for (int side = 0; side < 2; ++side) {
    const int* meter = meterControls + 4 * side;
    editor.SetControlValue(meter[0], MainMeterPosition(readings.levelDb[side]));
    const double held = readings.maximumDb[side];
    // The marker's value runs opposite to the bar's: a held 12 dB gives 0, and -60 dB or less
    // gives 1.
    editor.SetControlValue(meter[1], 1.0 - MainMeterPosition(held));
    char text[32];
    // Rounding first keeps a tiny negative maximum from printing as "-0.0": -0.04 becomes
    // floor(0.1) / 10 = 0.0. Exactly -144 dB already reads "-inf".
    if (held > -144.0)
      std::snprintf(text, sizeof text, "%.1lf", std::floor(held * 10.0 + 0.5) / 10.0);
    else
      std::snprintf(text, sizeof text, "-inf");
    if (IControl* c = editor.GetControl(meter[2])) c->SetText(text);
    editor.SetControlValue(meter[3], readings.clipLamp[side]);
  }
}
