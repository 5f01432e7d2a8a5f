/*
 * Walks the bands and defines eight parameters for each on the product's own parameter list, the
 * starting values coming from the same entry of the defaults. Small local helpers work out the
 * index, build the numbered name and pick the kind of parameter the product's form asks for.
 */
#include "products/Pellinor/dsp/EqBandParameters.h"

#include <cstdio>

#include "framework/core/IFxBase.h"
#include "products/Pellinor/dsp/EqEngine.h"

void DeclareEqBandParameters(IFxBase& fx, const EqBandParameterForm& form, const EqBandState& defaults) {
  for (int b = 0; b < EqBandState::kBands; ++b) {
    // With firstBand 4 and bandParams 8, the third band (b = 2) has its "Active" at 4 + 0 + 2 * 8
    // = 20.
    auto at = [&](int field) { return fx.ParameterAt(form.firstBand + field + b * form.bandParams); };
    char name[kParamTextSize];
    // Names count bands from 1, the arrays from 0. The buffer is shared, so a returned name holds
    // only until the next call.
    auto named = [&](const char* format) {
      std::snprintf(name, sizeof name, format, b + 1);
      return name;
    };
    auto onOff = [&](int field, const char* format, int defaultValue) {
      if (form.switchTexts)
        at(field)->DefineEnum(named(format), defaultValue, {"off", "on"});
      else
        at(field)->DefineInt(named(format), defaultValue, 0, 1);
    };
    auto travel = [&](int field, const char* format, double defaultValue, double minimum, double maximum,
                      const char* unit) {
      // Shape 1 only fills the argument when the travel is logarithmic; the mapping is then
      // prepared once the range is set. With shape 2, half travel of "Freq" gives 10 + 47990 *
      // 0.25 = 12007.5 Hz.
      const double shape = form.travelShape > 0.0 ? form.travelShape : 1.0;
      at(field)->DefineDouble(named(format), defaultValue, minimum, maximum, 0.001, unit, "", shape);
      if (form.travelShape <= 0.0) at(field)->PrepareLogMapping();
    };
    onOff(kBandActive, "Active %d", defaults.active[b]);
    // The position of a text is the value the engine receives, "D - Peak" being 9, so reordering
    // would change what stored settings mean.
    at(kBandType)->DefineEnum(named("Type %d"), defaults.type[b],
                              {"A - Peak", "A - Low Cut", "A - High Cut", "A - Low Shelf", "A - High Shelf",
                               "A - Tilt Shelf", "A - Flat Tilt", "A - Band Pass", "A - Notch", "D - Peak",
                               "D - Low Cut", "D - High Cut", "D - Low Shelf", "D - High Shelf", "D - Tilt Shelf",
                               "D - Band Pass"});
    at(kBandChannelMode)
        ->DefineEnum(named("ChMode %d"), defaults.channelMode[b], {"All", "Left", "Right", "Mid", "Side"});
    IParamValue* slope = at(kBandSlope);
    slope->DefineEnum(named("Slope %d"), defaults.slope[b], 16);
    for (int k = 0; k < 16; ++k) {
      char text[kParamTextSize];
      // Index 0 reads " 6 dB" and index 15 "96 dB".
      std::snprintf(text, sizeof text, "%2d dB", 6 * (k + 1));
      slope->AddValueText(k, text);
    }
    at(kBandGain)->DefineDouble(named("Gain %d"), defaults.gain[b], -48.0, 48.0, 0.01, "dB");
    travel(kBandFrequency, "Freq %d", defaults.frequency[b], 10.0, 48000.0, "Hz");
    travel(kBandQ, "Q %d", defaults.q[b], 0.01, 100.0, "");
    onOff(kBandSolo, "Solo %d", defaults.solo[b]);
  }
}
