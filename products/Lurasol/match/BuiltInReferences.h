#pragma once
// The built-in reference spectra: long-term spectra of four kinds of finished mixes, each in five
// rows of 1, 3, 6, 12 and 24 bands per octave from 10 Hz to 20480 Hz (12, 34, 67, 133 and 265
// bands at 10 2^(k / b) Hz, rounded to 0.1 Hz), values as linear band magnitudes. The matching
// uses row kMatchRow. The source export writes records of this form as C text.

struct SEPCREFDATA2 {
  static constexpr int kRows = 5;
  static constexpr int kMaxBands = 265;
  struct Row {
    int index = 0;
    int count = 0;
    double frequencies[kMaxBands] = {};
    double values[kMaxBands] = {};
  };
  int version = 3;
  Row rows[kRows];
};

inline constexpr int kBuiltInReferenceCount = 4;
inline constexpr int kMatchRow = 2;             // sixth octaves
inline constexpr int kMatchBandCount = 67;
inline constexpr int kRowBandsPerOctave[SEPCREFDATA2::kRows] = {1, 3, 6, 12, 24};

// Record m of 0 .. kBuiltInReferenceCount - 1 (others clamp), built on first use.
const SEPCREFDATA2& BuiltInReference(int m) noexcept;
