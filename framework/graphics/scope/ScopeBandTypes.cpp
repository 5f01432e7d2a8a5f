/*
 * Translates band type codes into parameter values and into heights in dB. The marker's height is
 * taken from the handle's, once the codes without a marker are turned away.
 */
#include "framework/graphics/scope/ScopeBandTypes.h"

#include <cmath>

int BandTypeToParamValue(int typeCode) noexcept {
  if (typeCode >= 0 && typeCode <= 8) return typeCode;
  if (typeCode == 16) return 9;
  if (typeCode >= 9 && typeCode <= 15) return typeCode + 1;
  return 0;
}

double BandQInDb(double q) noexcept {
  // A Q of 0.7 is the 0 dB point, and 1.4 gives about 6 dB.
  const double r = std::fabs(q / 0.7);
  return r > 1e-30 ? 20 * std::log10(r) : -360.0;
}

double BandHandleHeightDb(int typeCode, double gain, double q) noexcept {
  switch (typeCode) {
    case 1: case 2: case 10: case 11: return BandQInDb(q);
    case 7: case 8: case 15: return 0.0;
    case 0: case 3: case 4: case 5: case 6: case 9: case 12: case 13: case 14: case 16: return gain;
    default: return 0.0;
  }
}

bool BandMarkerHeightDb(int typeCode, double gain, double q, double* height) noexcept {
  // On false the height is left untouched, so the caller must check the result first.
  if (typeCode == 0 || typeCode == 9 || typeCode == 16 || typeCode < 0 || typeCode > 16) return false;
  *height = BandHandleHeightDb(typeCode, gain, q);
  return true;
}
