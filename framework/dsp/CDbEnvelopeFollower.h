#pragma once
// Two dB-scaled envelope detectors and a window ring, as automatic gain compensation uses them.
// The owning product runs the detectors per sample.
#include <cstdint>

#include "framework/dsp/CSampleRing.h"

struct CDbEnvelopeFollower {
  struct Detector {
    double dbFactor = 8.685889638065037;  // 20 / ln 10
    double attack = 0, release = 0;       // coefficients
    double envelope = 0, peak = 0;

    double Process(double x) noexcept {
      if (x > peak) peak = x;
      envelope = x + (envelope - x) * (x > envelope ? attack : release);
      return envelope;
    }
  };

  Detector first, second;
  CSampleRing window;
  int32_t mode = 0;

  // time is scaled by 0.6 in mode 1, by 3 in mode 2, else by 0.3; both detectors get the
  // coefficient 10^(-1 / scaled time), so a time given as the sample rate yields seconds.
  // The ring holds n values (at least one slot), silent; one that has room keeps its memory.
  // False when the ring cannot be had.
  bool Setup(int32_t followerMode, int n, double time) noexcept;
};
