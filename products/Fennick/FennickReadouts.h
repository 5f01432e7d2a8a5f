#pragma once
// What the read-out cycle hands the editor once a second (Fennick::readoutHandover): the six
// read-out texts and whether the match is off by enough to show "Diff" and "Gain" in red.
namespace fennick {

enum Readout : int { kReadPreDiff, kReadPreGain, kReadSenderCurrent, kReadSenderMax, kReadDiff, kReadGain, kReadouts };

struct FennickReadouts {
  static constexpr int kTextSize = 16;
  static constexpr double kMismatchDb = 3.0;
  static constexpr double kLeastLevel = 1e-5;

  char texts[kReadouts][kTextSize] = {"", "", "", "", "", ""};
  bool mismatch = false;

  // The red "Diff" and "Gain": the difference, rounded as shown, is 3 dB or more either way,
  // and both levels measured something.
  static bool Mismatched(double shownDiffDb, double preLevel, double postLevel) noexcept {
    return (shownDiffDb >= kMismatchDb || shownDiffDb <= -kMismatchDb) && preLevel > kLeastLevel &&
           postLevel > kLeastLevel;
  }
};

}  // namespace fennick
