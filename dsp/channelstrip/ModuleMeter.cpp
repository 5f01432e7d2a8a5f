/*
 * Drives one meter channel in two steps: the level meter turns samples into levels, which are
 * scaled by its reference gain and fed to the read-out detector. Setup picks the level meter's
 * timing from the mode; the block forms repeat the path of Feed in short runs, with state carried
 * in the two detectors.
 */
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
    // Peak, and any mode not named above.
    default: return {0, 0, 0.1, 0.3, 0, CLevelMeter::kPeak};
  }
}

}  // namespace

bool ModuleMeter::Setup(int32_t meterMode, double fs) noexcept {
  const ModeSetup m = ForMode(meterMode);
  const bool ok = meter.Setup(m.time, m.attack, m.hold, m.release, m.offsetDb, fs, m.levelMode, 0);
  readout.Setup(0, 2, 0.1, fs, 10);
  // Runs even when the level meter's setup failed, so the caller must check the result.
  Reset();
  return ok;
}

void ModuleMeter::Reset() noexcept {
  meter.Reset();
  readout.Clear();
}

namespace {

// Bounds the level buffers on the stack; 600 frames run as 256, 256 and 88.
constexpr int kRun = 256;

void ReadOut(ModuleMeter& m, double* levels, int n) noexcept {
  for (int i = 0; i < n; ++i) levels[i] *= m.meter.referenceGain;
  m.readout.ProcessBlock(levels, n);
}

}  // namespace

void ModuleMeter::FeedBlock(const double* x, int frames, int stride, int32_t selector) noexcept {
  double levels[kRun];
  for (int start = 0; start < frames; start += kRun) {
    const int n = std::min(kRun, frames - start);
    meter.ProcessChannel(x + start * stride, n, stride, selector, levels);
    ReadOut(*this, levels, n);
  }
}

void ModuleMeter::FeedPair(ModuleMeter& first, const double* x, int32_t firstSelector, ModuleMeter& second,
                           const double* y, int32_t secondSelector, int frames, int stride) noexcept {
  double levels[2][kRun];
  for (int start = 0; start < frames; start += kRun) {
    const int n = std::min(kRun, frames - start);
    // The offset counts frames times stride: with stride 2 the second run starts at x + 512.
    CLevelMeter::ProcessChannels(first.meter, x + start * stride, firstSelector, levels[0], second.meter,
                                 y + start * stride, secondSelector, levels[1], n, stride);
    ReadOut(first, levels[0], n);
    ReadOut(second, levels[1], n);
  }
}

double DetectorLevelDb(const CPeakHoldDetector& d) noexcept {
  // An inverted envelope of 0.25 reads as 0.75, about -2.5 dB. There is no floor here, so callers
  // must accept -inf.
  const double e = d.inverted == 1 ? 1 - d.envelope : d.envelope;
  return strip::kDbPerNeper * std::log(e);
}
