#pragma once
// The lite loudness match ("Fennick Lite"): a gain that brings a product's output to the level
// of its input, from the smoothed powers of both, the input's delayed by the product's latency
// so that both describe the same moment. Limited to 12 dB either way. Set-up allocates the
// delay ring; ProcessSample does not.
#include <cstdint>
#include <numbers>

#include "framework/dsp/CDbEnvelopeFollower.h"

struct LiteLoudnessMatcher {
  static constexpr double kRangeDb = 12.0;
  // Below this a smoothed power counts as this floor, so that the logarithms stay finite.
  static constexpr double kPowerFloor = 1e-30;

  // dB of the gain per unit of the natural logarithm of the amplitude ratio: 6 dB for each
  // doubling by default; 20 / ln 10 for the exact decibel.
  static constexpr double kSixDbPerDoubling = 6.0 / std::numbers::ln2;

  explicit LiteLoudnessMatcher(double dbWeight = kSixDbPerDoubling) noexcept : weight(dbWeight) {}

  double weight;
  // first follows the input power, second the output power (one coefficient for rise and fall
  // each); window delays the input powers by the latency; its mode 0 switches the match off.
  CDbEnvelopeFollower follower;

  // mode 1 "fast" (time constant 0.6 s), 2 "slow" (3 s), any other but 0 0.3 s; the smoothed
  // powers start from silence. False when the delay ring cannot be had: the match is then off.
  bool Setup(int32_t mode, int32_t latency, double rate) noexcept;
  // Forgets the audio so far, as Setup leaves it: silent powers, a silent delay ring.
  void Clear() noexcept;
  // Whether the match runs (ProcessSample gives 1 otherwise).
  bool On() const noexcept { return follower.mode != 0; }
  // The gain for this sample pair's output: 1 while off; 0 while input and output have been
  // silent throughout; otherwise the level difference within the range.
  double ProcessSample(double inLeft, double inRight, double outLeft, double outRight) noexcept;
};
