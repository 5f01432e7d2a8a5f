/*
 * Sets up the strip compressor: the RMS core on every call, the FET core only when that type is
 * chosen.
 */
#include "dsp/channelstrip/CStripCompressor.h"

void CStripCompressor::Setup(int32_t t, double thresholdDb, double ratio, double attackMs, double releaseMs,
                             int32_t autoRelease, double makeUpDb, double fs) noexcept {
  type = t;
  if (type == kFet) fet.Setup(thresholdDb, ratio, makeUpDb, attackMs, releaseMs, autoRelease, fs);
  rms.Setup(thresholdDb, ratio, attackMs, releaseMs, autoRelease, type == kOpto ? 8.0 : 0.0, makeUpDb, fs);
}
