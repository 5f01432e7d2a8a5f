#pragma once
// The detector's decision: a weighted vote of 20 decision stumps over the seven features,
// smoothed over the last four votes.

struct StumpClassifier {
  float scores[4];
  int index;

  void Clear() noexcept;
  // Stores this vote's score; 1 (speech) when the last four scores sum to at least 0, else 0.
  int Vote(const float features[7]) noexcept;
};
