#include "dsp/channelstrip/ModuleMeter.h"

#include <algorithm>
#include <cmath>

namespace {

struct ModeSetup {
  double time, attack, hold, release, offsetDb;
  int32_t levelMode;
};

ModeSetup ForMode(int32_t mode) {
  switch (mode) {
    case ModuleMeter::kRms: return {0.6, 0, 0, 0, -3.0, CLevelMeter::kStereoRms};
    case ModuleMeter::kEbuMomentary: return {0.3, 0, 0, 0, 0, CLevelMeter::kLoudness};
    case ModuleMeter::kEbuShortTerm: return {3, 0, 0, 0, 0, CLevelMeter::kLoudnessLong};
    case ModuleMeter::kVu: return {0.27, 0, 0, 0, 0, CLevelMeter::kVu};
    default: return {0, 0, 0.1, 0.3, 0, CLevelMeter::kPeak};
  }
}

}  // namespace

bool ModuleMeter::Setup(int32_t meterMode, double fs) noexcept {
  const ModeSetup m = ForMode(meterMode);
  const bool ok = meter.Setup(m.time, m.attack, m.hold, m.release, m.offsetDb, fs, m.levelMode, 0);
  readout.Setup(0, 2, 0.1, fs, 10);
  Reset();
  return ok;
}

void ModuleMeter::Reset() noexcept {
  meter.Reset();
  readout.Clear();
}

void ModuleMeter::FeedBlock(const double* x, int frames, int stride, int32_t selector) noexcept {
  constexpr int kRun = 256;
  double levels[kRun];
  for (int start = 0; start < frames; start += kRun) {
    const int n = std::min(kRun, frames - start);
    meter.ProcessChannel(x + start * stride, n, stride, selector, levels);
    for (int i = 0; i < n; ++i) levels[i] *= meter.referenceGain;
    readout.ProcessBlock(levels, n);
  }
}

double DetectorLevelDb(const CPeakHoldDetector& d) noexcept {
  const double e = d.inverted == 1 ? 1 - d.envelope : d.envelope;
  return strip::kDbPerNeper * std::log(e);
}
