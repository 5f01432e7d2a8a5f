// The meter read-outs: every 25 ms of processed audio the audio thread turns the main meters and
// the gain detectors into one set of display values and publishes it.
#include "products/Brivant/BrivantMeters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "products/Brivant/Brivant.h"

namespace brivant {

// db is relative to the reference, so the limit moves with it: at a reference of -18, -126 and
// below print as -INF. The negated comparison sends a NaN there too.
void FormatMeterDb(char* text, size_t size, double db, double reference) noexcept {
  if (!(db > -144 - reference))
    std::snprintf(text, size, "-INF");
  else
    std::snprintf(text, size, "%.1lf", db);
}

// Bypass wins over gain reduction, and a mode outside 0 to 4 reads as PEAK. The strings are
// static, so nobody frees them.
const char* MeterModeLabel(const BrivantMeterReadings& r) noexcept {
  static const char* const kLabels[] = {"PEAK", "RMS", "EBU ML", "EBU SL", "VU"};
  if (r.bypassed) return "    ";
  if (r.gainReduction) return "GR";
  return r.meterMode >= 0 && r.meterMode <= 4 ? kLabels[r.meterMode] : kLabels[0];
}

// The gain is 1 - x, or x itself when inverted: 0.5 gives about -6.02 dB either way, 0.25 gives
// -2.5 or -12.04. The cut-off lies at -144 dB and keeps zero away from the logarithm.
double GainReductionDb(double x, bool inverted) noexcept {
  const double v = inverted ? 1 - x : x;
  const double reduction = std::fabs(1 - v);
  return reduction <= 6.309e-08 ? -144.0 : std::log(reduction) * 8.685889638065037;
}

}  // namespace brivant

using namespace brivant;

namespace {

// The reference of each "Meter Mode": PEAK, RMS, EBU ML, EBU SL, VU.
constexpr int kReferences[5] = {kPeakReference, kRmsReference, kEbuMlReference, kEbuSlReference, kVuReference};

struct GainMeter {
  int detector;
  double floorDb, divisor;
};
// The row number is the index into gainReductionMeter, which the editor reads by module, so the
// order must stay.
constexpr GainMeter kGainMeters[8] = {{kModuleDetectors + 0, -15, -15}, {kModuleDetectors + 1, -15, -15},
                                      {kModuleDetectors + 2, -72, -60}, {kModuleDetectors + 3, -72, -60},
                                      {kModuleDetectors + 4, -15, -15}, {kModuleDetectors + 5, -15, -15},
                                      {kModuleDetectors + 6, -15, -15}, {kModuleDetectors + 7, -15, -15}};

// A zero reading makes the logarithm minus infinity, which FormatMeterDb shows as -INF.
double LevelDb(const ModuleMeter& m, double reading) noexcept {
  return std::log(m.meter.referenceGain * reading) * m.dbFactor;
}

}  // namespace

void Brivant::PublishMeterReadings() noexcept {
  BrivantMeterReadings r;
  r.meterMode = static_cast<int32_t>(mirror[kMeterMode]);
  r.clipLed = gainDetector[kClipDetector].Output() < 1;
  // Either the parameter or the flag is enough; the fields not yet set go out with their initial
  // values.
  if (mirror[kBypass] != 0 || bypassed.load(std::memory_order_relaxed)) {
    r.bypassed = true;
    meterHandover.Publish(r);
    return;
  }
  // kReferences gives a parameter's index and mirror its value; the clamp keeps the lookup inside
  // the table.
  r.reference = mirror[kReferences[std::clamp(r.meterMode, 0, 4)]];
  r.gainReduction = mirror[kMeterDisplayMode] == 1;
  for (int side = 0; side < 2; ++side) {
    double current, hold;
    if (r.gainReduction) {
      const CPeakHoldDetector& total = gainDetector[kTotalLeft + side];
      current = brivant::GainReductionDb(total.envelope, total.inverted == 1);
      hold = brivant::GainReductionDb(gainDetector[kTotalLeftDisplay + side].envelope,
                             gainDetector[kTotalLeftDisplay + side].inverted == 1);
      r.maximumDb[side] = brivant::GainReductionDb(total.maximum, total.inverted == 1);
    } else {
      // Display mode 2 reads meters 2 and 3, other modes 0 and 1.
      const ModuleMeter& m = mainMeter[(mirror[kMeterDisplayMode] == 2 ? 2 : 0) + side];
      // Zero means at the reference: a level of -12 against -18 reads +6 and lights the lamp.
      current = LevelDb(m, m.meter.envelopeReadout) - r.reference;
      hold = DetectorLevelDb(m.readout) - r.reference;
      r.maximumDb[side] = LevelDb(m, m.meter.maximumReadout) - r.reference;
      r.lamp[side] = current > 0.01;
    }
    r.holdDb[side] = hold;
    r.needle[side] = meterScaleCurve.PlainToNormalized(current);
    r.holdNeedle[side] = meterScaleCurve.PlainToNormalized(hold);
  }
  for (int g = 0; g < 8; ++g) {
    const CPeakHoldDetector& d = gainDetector[kGainMeters[g].detector];
    // Limiting comes before scaling: -6 dB over -15 gives 0.4, while a row with -72 and -60 runs
    // up to 1.2.
    const double db = std::clamp(brivant::GainReductionDb(d.envelope, d.inverted == 1), kGainMeters[g].floorDb, 0.0);
    r.gainReductionMeter[g] = db / kGainMeters[g].divisor;
  }
  meterHandover.Publish(r);
}
