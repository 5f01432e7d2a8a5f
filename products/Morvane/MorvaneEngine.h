#pragma once
// What a processing mode builds of Morvane's audio path: the oversampler and the spectral
// dynamics engine at factor x rate. Building one takes milliseconds, so while blocks run a new
// one is built away from the instance lock and swapped in under it.
#include "framework/dsp/COversampler.h"
#include "products/Morvane/dsp/CSpectralDynamics.h"

// The settings an engine is built for: host rate, oversampling factor, quality mode and whether
// the quality follows the processing rate.
struct MorvaneEngineSetting {
  double rate = 0.0;
  int factor = 1;
  int quality = 1;
  bool linkedQuality = false;
  bool operator==(const MorvaneEngineSetting&) const = default;
};

struct MorvaneEngine {
  // The longest slice the audio path hands the oversampler.
  static constexpr int kSliceFrames = 1024;

  MorvaneEngineSetting setting;  // what the last Build was for
  COversampler oversampler;
  CSpectralDynamics dynamics;
  // The side chain's up chains (inputs 2 and 3) stand where they stopped: while detection reads
  // the main pair they would only repeat the main chains, so they are left out, and take up the
  // main chains' stream when the side chain is switched on.
  bool sideChainsIdle = false;
  // Both parts for setting: rebuilt where it differs from what they were built for, kept with
  // their history where it does not. Allocates.
  void Build(const MorvaneEngineSetting& setting) noexcept;
};
