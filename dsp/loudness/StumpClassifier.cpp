/*
 * Scores seven features with twenty weighted threshold tests and decides on the sum of the last
 * four scores, held in a ring. The ring and its index have no initialisers, so Clear comes before
 * the first Vote.
 */
#include "dsp/loudness/StumpClassifier.h"

namespace {
struct Stump {
  int feature;
  float threshold;
  float polarity;
  float weight;
};
constexpr Stump kStumps[20] = {
    {0, 5.694554f, 1, 1.123807f},  {3, 1.44407f, 1, 0.765697f},     {4, 0.844887f, -1, 0.412701f},
    {0, 5.807882f, 1, 0.42657f},   {6, 0.24544f, -1, 0.458908f},    {5, 0.200922f, -1, 0.32631f},
    {5, 0.196127f, -1, 0.292287f}, {0, 5.82425f, 1, 0.306604f},     {4, 0.862523f, -1, 0.262362f},
    {1, -10.885657f, 1, 0.14712f}, {2, 6.042284f, 1, 0.084314f},    {0, 5.820881f, 1, 0.077929f},
    {5, 0.194203f, -1, 0.046505f}, {2, 5.974709f, 1, 0.101153f},    {0, 5.818805f, 1, 0.023984f},
    {5, 0.194148f, -1, 0.014321f}, {4, 0.866923f, -1, 0.045337f},   {5, 0.194921f, -1, 0.022334f},
    {0, 5.820068f, 1, 0.015777f},  {4, 0.868066f, -1, 0.01912f},
};
}  // namespace

void StumpClassifier::Clear() noexcept {
  for (float& s : scores) s = 0.0f;
  index = 0;
}

int StumpClassifier::Vote(const float features[7]) noexcept {
  float score = 0.0f;
  // A value equal to its threshold counts as +1, and a polarity of -1 reverses the test: feature 4
  // at 0.9 makes the third stump add -0.412701.
  for (const Stump& s : kStumps) score += (features[s.feature] - s.threshold < 0.0f ? -1.0f : 1.0f) * s.polarity * s.weight;
  scores[index] = score;
  index = (index + 1) % 4;
  // Slots still zero after Clear add nothing, so the first vote decides alone.
  return scores[0] + scores[1] + scores[2] + scores[3] >= 0.0f ? 1 : 0;
}
