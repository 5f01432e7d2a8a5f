#pragma once
// One second-order (or first-order) IIR section in direct form II, made from digital poles and
// zeros. Butterworth designs of any order are cascades of these: a single high-order direct form
// loses all precision in its coefficients.
#include <cmath>
#include <complex>

namespace platform {

class Df2Section {
public:
  using Complex = std::complex<double>;

  // Two poles and two zeros, each either a conjugate pair or two real values; the numerator is
  // scaled so that the magnitude at refOmega (rad/sample) is 1. A first-order section passes
  // order 1 and uses only the first pole and zero.
  void SetRoots(int order, Complex pole1, Complex pole2, Complex zero1, Complex zero2, double refOmega) noexcept;

  void Reset() noexcept { mW1 = mW2 = 0.0; }
  bool HistoryFinite() const noexcept { return std::isfinite(mW1 + mW2); }
  // The history, for a block loop that holds it in registers and steps as Process does.
  double W1() const noexcept { return mW1; }
  double W2() const noexcept { return mW2; }
  void SetHistory(double w1, double w2) noexcept {
    mW1 = w1;
    mW2 = w2;
  }
  double Process(double x) noexcept {
    // A constant far below any signal keeps the states out of the denormal range in silence.
    const double w = x + 1e-24 - mA1 * mW1 - mA2 * mW2;
    const double y = mB0 * w + mB1 * mW1 + mB2 * mW2;
    mW2 = mW1;
    mW1 = w;
    return y;
  }
  Complex Response(double omega) const noexcept;

  double B0() const noexcept { return mB0; }
  double B1() const noexcept { return mB1; }
  double B2() const noexcept { return mB2; }
  double A1() const noexcept { return mA1; }
  double A2() const noexcept { return mA2; }

private:
  double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0;
  double mA1 = 0.0, mA2 = 0.0;
  double mW1 = 0.0, mW2 = 0.0;
};

}  // namespace platform
