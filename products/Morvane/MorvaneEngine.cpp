#include "products/Morvane/MorvaneEngine.h"

namespace {

// The resampler chains' inputs: main pair, side-chain pair; outputs and work channels: a pair.
constexpr int kOversampledInputs = 4, kOversampledPair = 2;

}  // namespace

void MorvaneEngine::Build(const MorvaneEngineSetting& s) noexcept {
  setting = s;
  oversampler.Setup(s.factor, s.rate, kSliceFrames, kOversampledInputs, kOversampledPair, kOversampledPair);
  dynamics.Setup(s.factor * s.rate, s.quality, s.factor, s.linkedQuality);
}
