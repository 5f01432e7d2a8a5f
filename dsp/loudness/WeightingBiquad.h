#pragma once
// One second-order section of the frequency weightings, with raw (unnormalised) coefficients.
// Step runs it on one sample or on lanes of samples side by side (several channels at once, a
// GCC vector type), with a state the caller keeps; ProcessSample runs it on the section's own.

// The history of one section for one sample type.
template <class T>
struct SectionState {
  T x1{}, x2{}, y1{}, y2{};
};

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
  static constexpr double kDenormalGuard = 1e-24;

  // Computes the coefficients and clears the state; a frequency above fs/2 becomes fs/2 - 1.
  // Other types only clear the state.
  void Design(int type, double frequency, double q, double gainDb, double sampleRate) noexcept;
  void Clear() noexcept { mState = {}; }
  double ProcessSample(double x) noexcept { return Step(mState, x); }

  template <class T>
  [[gnu::always_inline]] T Step(SectionState<T>& s, T x) const noexcept {
    const T in = x + kDenormalGuard;
    if (mType != kDoubleRateLowPass) {
      const T y = (b0 * in + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2) / a0 + kDenormalGuard;
      s.x2 = s.x1;
      s.x1 = in;
      s.y2 = s.y1;
      s.y1 = y;
      return y;
    }
    // Two steps at twice the rate: the sample, then a zero.
    const T yA = (b0 * in + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2) / a0 + kDenormalGuard;
    const T yB = (b0 * kDenormalGuard + b1 * in + b2 * s.x1 - a1 * yA - a2 * s.y1) / a0 + kDenormalGuard;
    s.x1 = T{} + kDenormalGuard;
    s.x2 = in;
    s.y1 = yB;
    s.y2 = yA;
    return 2.0 * yB;
  }

  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a0 = 1.0, a1 = 0.0, a2 = 0.0;

private:
  SectionState<double> mState;
  int mType = kHighPass;
};
