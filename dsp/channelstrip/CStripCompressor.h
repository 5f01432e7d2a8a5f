#pragma once
// The channel strip's compressor: the VCA and OPTO types run the RMS core (window 1 sample and
// 8 ms), the FET type the FET core.
#include <cstdint>

#include "dsp/channelstrip/CFetCompressorCore.h"
#include "dsp/channelstrip/CRmsCompressorCore.h"

struct CStripCompressor {
  enum Type : int32_t { kVca = 0, kFet = 1, kOpto = 2 };

  int32_t type = kVca;
  CRmsCompressorCore rms;
  CFetCompressorCore fet;
  const double* outA = &rms.outA;  // the outputs of the core that ran last
  const double* outB = &rms.outB;

  // releaseMs is the release in seconds times 1000.
  void Setup(int32_t type, double thresholdDb, double ratio, double attackMs, double releaseMs, int32_t autoRelease,
             double makeUpDb, double fs) noexcept;
  void Process(double a, double b, double detA, double detB, double mixPercent) noexcept {
    if (type == kVca || type == kOpto) {
      rms.Process(a, b, detA, detB, mixPercent);
      outA = &rms.outA;
      outB = &rms.outB;
    } else if (type == kFet) {
      fet.Process(a, b, detA, detB, mixPercent);
      outA = &fet.outA;
      outB = &fet.outB;
    }
  }
  // Both cores back at rest, the settings kept.
  void Clear() noexcept {
    rms.Clear();
    fet.Clear();
  }
  // The gain of the core of this type, for the gain-reduction meters.
  double CoreGain() const noexcept { return type == kFet ? fet.gain : rms.gain; }
};
