// The read-outs: the mode's reading and the output's true peak as texts coloured by how close
// they are to the target and the ceiling, handed to the editor; and the reading a match takes.
#include <algorithm>
#include <cmath>

#include "framework/core/ReadoutText.h"
#include "products/Gantrel/Gantrel.h"

using namespace gantrel;

namespace {

constexpr double kSilenceDb = -144.0;
constexpr double kTruePeakFloor = 6.309e-8;  // -144 dB

}  // namespace

double Gantrel::Closeness(double d) noexcept { return std::fabs(d) <= 1.0 ? 1.0 - std::fabs(d) : 0.0; }

IArgbColour Gantrel::ClosenessColour(double c) noexcept {
  return IArgbColour(255, int(64 * c + 180), int(9 * c + 180), int(-133 * c + 180));
}

void Gantrel::FormatNumber(double value, char* text, int size) noexcept {
  WriteTenths(text, size_t(std::max(size, 0)), value, TenthsSign::kPlusAndMinus);
}

Gantrel::Reading Gantrel::ModeReading() const noexcept {
  Reading r;
  switch (settings.measureMode) {
    case kEbuIl:
      r = {ebuMeter.Integrated().GetLoudness(), ebuMeter.HasIntegratedLoudness(), -70.0};
      break;
    case kEbuSlMax:
      r = {ebuMeter.ShortTerm().GetMaxLoudness(), ebuMeter.ShortTerm().HasValue(), kSilenceDb};
      break;
    case kRmsIl: r = {rmsMeter.GetIntegratedLevel(true), true, kSilenceDb}; break;
    case kRmsSlMax: r = {rmsMeter.GetMaxLevel(), true, kSilenceDb}; break;
    default: r = {dialMeter.Dialogue().GetLoudness(1), dialMeter.HasDialogueLoudness(), -70.0}; break;
  }
  return r;
}

double Gantrel::OutputTruePeakDb() const noexcept {
  double peak = 0;
  if (settings.limiter) {
    peak = std::fmax(limiter.MeterHold(CStripLimiter::kOutputA).extreme,
                     limiter.MeterHold(CStripLimiter::kOutputB).extreme);
  } else {
    peak = std::fmax(outputPeaks[0].Maximum(), outputPeaks[1].Maximum());
  }
  return peak > kTruePeakFloor ? 20 * std::log10(peak) : kSilenceDb;
}

void Gantrel::UpdateReadouts() noexcept {
  const GantrelSettings& s = settings;
  GantrelReadouts out;
  out.mode = s.measureMode;

  const Reading h = ModeReading();
  out.loudness = h.value;
  out.loudnessMeasured = h.measured;
  out.loudnessColour = ClosenessColour(Closeness(h.value - s.targetLevel));
  if (!h.measured)
    CopyReadoutText(out.loudnessText, sizeof out.loudnessText, "--- ");
  else if (h.value > h.floor)
    FormatNumber(h.value, out.loudnessText, sizeof out.loudnessText);
  else
    CopyReadoutText(out.loudnessText, sizeof out.loudnessText, "-inf ");

  const double t = OutputTruePeakDb();
  out.truePeak = t;
  // Below the ceiling only the last dB warms the colour; above it any overshoot within 1 dB does.
  out.truePeakColour = ClosenessColour(t - s.tpCeiling >= -1 ? Closeness(t - s.tpCeiling) : 0.0);
  if (t > kSilenceDb)
    FormatNumber(t, out.truePeakText, sizeof out.truePeakText);
  else
    CopyReadoutText(out.truePeakText, sizeof out.truePeakText, "-inf ");
  readoutHandover.Publish(out);
}
