#pragma once
// The twelve bands' parameters of an equaliser of the family ("Active %d", "Type %d", "ChMode %d",
// "Slope %d", "Gain %d", "Freq %d", "Q %d", "Solo %d", in EqBandField's order), declared on a
// product's parameters in the form it gives them.
#include "products/Pellinor/dsp/EqBandState.h"

class IFxBase;

struct EqBandParameterForm {
  int firstBand = 0;   // the index of band 1's "Active"
  int bandParams = 8;  // the distance from one band's parameters to the next one's
  // The switches ("Active", "Solo") as enumerations "off" and "on", or as whole numbers 0..1.
  bool switchTexts = true;
  // The travel of "Freq" and "Q": logarithmic for 0, else plain = minimum + range * x^shape.
  double travelShape = 0.0;
};

// Declares the bands' parameters with the defaults given.
void DeclareEqBandParameters(IFxBase& fx, const EqBandParameterForm& form, const EqBandState& defaults);
