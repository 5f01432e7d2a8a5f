#pragma once
// Stereo placements of the channel strips' modules: which part of a channel pair a module works
// on (strip::Placement, GainReductionMeters.h). A module placed Left, Right, Mid or Side processes
// one value (A) and passes the other (B) through; Stereo processes the pair.
#include <cstdint>
#include <type_traits>

#include "dsp/channelstrip/GainReductionMeters.h"

namespace strip {

// The pair a module of that placement processes: A' (processed) and B' (passed, or the second
// of a stereo pair). Mid A' = (L + R) / 2, B' = (L - R) / 2; Side the other way round.
struct PlacedPair {
  double a, b;
  bool stereo;  // both are processed, as a pair
};

inline PlacedPair Place(int32_t placement, double left, double right) noexcept {
  switch (placement) {
    case kLeft: return {left, right, false};
    case kRight: return {right, left, false};
    case kMid: return {(left + right) / 2, (left - right) / 2, false};
    case kSide: return {(left - right) / 2, (left + right) / 2, false};
    default: return {left, right, true};
  }
}

// Back to left and right from what the module left in the pair.
inline void Recombine(int32_t placement, const PlacedPair& p, double& left, double& right) noexcept {
  switch (placement) {
    case kLeft: left = p.a, right = p.b; break;
    case kRight: left = p.b, right = p.a; break;
    case kMid: left = p.a + p.b, right = p.a - p.b; break;
    case kSide: left = p.b + p.a, right = p.b - p.a; break;
    default: left = p.a, right = p.b; break;
  }
}

// body(std::integral_constant<int32_t, P>{}) for the placement P that acts as placement does
// (any value not named acts as kStereo): a loop over samples inside body that calls Place and
// Recombine with it carries no switch.
template <typename Body>
inline void WithPlacement(int32_t placement, Body&& body) noexcept {
  switch (placement) {
    case kLeft: return body(std::integral_constant<int32_t, kLeft>{});
    case kRight: return body(std::integral_constant<int32_t, kRight>{});
    case kMid: return body(std::integral_constant<int32_t, kMid>{});
    case kSide: return body(std::integral_constant<int32_t, kSide>{});
    default: return body(std::integral_constant<int32_t, kStereo>{});
  }
}

// The monitor's placement of an output pair (a, b) and of its dry pair the same way, mixed by
// mix (1: the placed pair): Left keeps a (b silent, or a on both with inPlace), Right keeps b,
// Mid puts (a + b) / 2 on both, Side (a - b) / 2 and its negative (both (a - b) / 2 with
// inPlace). Returns out[0].
double ApplyStereoPlacement(double out[2], int32_t placement, double a, double b, double dryA, double dryB, double mix,
                            bool inPlace) noexcept;

}  // namespace strip
