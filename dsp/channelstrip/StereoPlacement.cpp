/*
 * Places a processed pair and its dry pair on the monitor outputs, then blends them.
 */
#include "dsp/channelstrip/StereoPlacement.h"

namespace strip {

namespace {

void PlacePair(int32_t placement, double& a, double& b, bool inPlace) noexcept {
  switch (placement) {
    case kLeft: b = inPlace ? a : 0.0; break;
    case kRight: a = inPlace ? b : 0.0; break;
    case kMid: a = b = (a + b) / 2; break;
    case kSide: {
      const double side = (a - b) / 2;
      a = side;
      // Without inPlace the sides keep opposite signs: 1 and 0 give 0.5 and -0.5.
      b = inPlace ? side : -side;
      break;
    }
    default: break;
  }
}

}  // namespace

double ApplyStereoPlacement(double out[2], int32_t placement, double a, double b, double dryA, double dryB, double mix,
                            bool inPlace) noexcept {
  PlacePair(placement, a, b, inPlace);
  // The dry pair is placed too, so even mix 0 gives the placed signal, not the plain input.
  PlacePair(placement, dryA, dryB, inPlace);
  out[0] = (1 - mix) * dryA + mix * a;
  out[1] = (1 - mix) * dryB + mix * b;
  return out[0];
}

}  // namespace strip
