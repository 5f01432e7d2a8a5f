#pragma once
// One second-order section of the frequency weightings, with raw (unnormalised) coefficients.

class WeightingBiquad {
public:
  enum Type : int {
    kHighPass = 0,
    kDoubleRateLowPass = 1,   // designed at the half angle, run as two steps per sample
    kMatchedLowPass = 2,      // magnitude fitted to the analog prototype up to Nyquist
    kLowShelf = 4,
    kHighShelf = 5,
    kHighShelfAlt = 6,        // the same design as kHighShelf
  };

  // Computes the coefficients and clears the state; a frequency above fs/2 becomes fs/2 - 1.
  // Other types only clear the state.
  void Design(int type, double frequency, double q, double gainDb, double sampleRate) noexcept;
  void Clear() noexcept;
  double ProcessSample(double x) noexcept;

  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

private:
  double mX1 = 0.0, mX2 = 0.0, mY1 = 0.0, mY2 = 0.0;
  int mType = kHighPass;
};
