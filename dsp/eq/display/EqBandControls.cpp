#include "dsp/eq/display/EqBandControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/dsp/MainMeters.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"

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

double MainMeterPosition(double db) noexcept {
  return (std::clamp(db, kMainMeterFloorDb, kMainMeterTopDb) - kMainMeterFloorDb) /
         (kMainMeterTopDb - kMainMeterFloorDb);
}

void ShowMainMeterReadings(IGraphics& editor, const int (&meterControls)[8], const MainMeterReadings& readings) {
  for (int side = 0; side < 2; ++side) {
    const int* meter = meterControls + 4 * side;
    editor.SetControlValue(meter[0], MainMeterPosition(readings.levelDb[side]));
    const double held = readings.maximumDb[side];
    editor.SetControlValue(meter[1], 1.0 - MainMeterPosition(held));
    char text[32];
    if (held > -144.0)
      std::snprintf(text, sizeof text, "%.1lf", std::floor(held * 10.0 + 0.5) / 10.0);
    else
      std::snprintf(text, sizeof text, "-inf");
    if (IControl* c = editor.GetControl(meter[2])) c->SetText(text);
    editor.SetControlValue(meter[3], readings.clipLamp[side]);
  }
}
