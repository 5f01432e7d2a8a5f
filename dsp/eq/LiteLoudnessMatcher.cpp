#include "dsp/eq/LiteLoudnessMatcher.h"

#include <algorithm>
#include <cmath>

namespace {

const double kMostGain = std::pow(10.0, LiteLoudnessMatcher::kRangeDb / 20.0);

// A smoothed power that a non-finite sample made not a number starts again from silence, so
// that one such sample does not silence the match for good.
double Follow(CDbEnvelopeFollower::Detector& detector, double power) noexcept {
  const double level = detector.Process(power);
  if (std::isfinite(level)) return level;
  detector.envelope = 0;
  return 0;
}

}  // namespace

bool LiteLoudnessMatcher::Setup(int32_t mode, int32_t latency, double rate) noexcept {
  if (follower.Setup(mode, std::max(latency, 0), rate)) return true;
  follower.mode = 0;
  return false;
}

void LiteLoudnessMatcher::Clear() noexcept {
  for (CDbEnvelopeFollower::Detector* detector : {&follower.first, &follower.second}) detector->envelope = detector->peak = 0;
  follower.window.Clear();
}

double LiteLoudnessMatcher::ProcessSample(double inLeft, double inRight, double outLeft, double outRight) noexcept {
  if (follower.mode == 0) return 1.0;
  const double powerIn = std::fabs(follower.window.Process(inLeft * inLeft + inRight * inRight));
  const double powerOut = std::fabs(outLeft * outLeft + outRight * outRight);
  const double levelIn = Follow(follower.first, powerIn);
  const double levelOut = Follow(follower.second, powerOut);
  if (levelIn == 0 && levelOut == 0) return 0.0;
  const double halfWeight = 0.5 * weight;  // the levels are powers: ln of the amplitude is half theirs
  const double difference =
      halfWeight * (std::log(std::max(levelIn, kPowerFloor)) - std::log(std::max(levelOut, kPowerFloor)));
  return std::clamp(std::pow(10.0, difference / 20.0), 1.0 / kMostGain, kMostGain);
}
