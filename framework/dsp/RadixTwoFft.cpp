/*
 * Transforms complex data by bit reversal followed by in-place butterfly stages of doubling size.
 * The real transform treats n samples as n / 2 complex values: forward, it runs the complex
 * transform and then separates the bins; backward, it recombines the bins first and transforms
 * last.
 */
#include "framework/dsp/RadixTwoFft.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "framework/dsp/ComplexVector.h"

void RadixTwoComplexFft(double* data, int count, int sign) noexcept {
  if (!data || count < 1 || (count & (count - 1)) != 0) return;

  // j counts with its bits reversed, for count 8 through 0, 4, 2, 6, 1, 5, 3, 7. Swapping only
  // when j > i exchanges each pair once; a second swap would undo the first.
  for (int i = 0, j = 0; i < count; ++i) {
    if (j > i) {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
    int m = count >> 1;
    while (m >= 1 && j >= m) {
      j -= m;
      m >>= 1;
    }
    j += m;
  }

  for (int half = 1; half < count; half *= 2) {
    const double theta = sign * std::numbers::pi / half;
    const double s = std::sin(0.5 * theta);
    // cos(theta) - 1 from the half angle keeps the digits that subtracting 1 from a cosine near 1
    // would lose.
    const double cosMinusOne = -2.0 * s * s;
    const double sine = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    for (int m = 0; m < half; ++m) {
      const cvec::Twiddle w = cvec::Prepare(cvec::V{wr, wi});
      for (int i = m; i < count; i += 2 * half) {
        double* a = data + 2 * i;
        double* b = data + 2 * (i + half);
        const cvec::V t = cvec::Mul(cvec::Load(b), w);
        const cvec::V x = cvec::Load(a);
        cvec::Store(b, x - t);
        cvec::Store(a, x + t);
      }
      // Both updates need the old wr, so it is kept before being overwritten.
      const double previous = wr;
      wr += previous * cosMinusOne - wi * sine;
      wi += wi * cosMinusOne + previous * sine;
    }
  }

  if (sign == -1) {
    const double scale = 1.0 / count;
    for (int i = 0; i < 2 * count; ++i) data[i] *= scale;
  }
}

void RealFftInPlace(double* data, int n, int sign) noexcept {
  if (!data || n < 2 || (n & (n - 1)) != 0 || (sign != 1 && sign != -1)) return;
  const double theta = sign * std::numbers::pi / (n / 2);
  const double c1 = 0.5;
  const double c2 = -sign * 0.5;
  if (sign == 1) RadixTwoComplexFft(data, n / 2, 1);

  const double s = std::sin(0.5 * theta);
  const double cosMinusOne = -2.0 * s * s;
  const double sine = std::sin(theta);
  double wr = 1.0 + cosMinusOne;
  double wi = sine;
  // Bins j and n / 2 - j are handled together. Bin n / 4 is its own partner and the formulas would
  // leave it unchanged, so the loop stops before it.
  for (int j = 1; j < n / 4; ++j) {
    const int i1 = 2 * j, i2 = i1 + 1, i3 = n - 2 * j, i4 = i3 + 1;
    const double h1r = c1 * (data[i1] + data[i3]);
    const double h1i = c1 * (data[i2] - data[i4]);
    const double h2r = -c2 * (data[i2] + data[i4]);
    const double h2i = c2 * (data[i1] - data[i3]);
    data[i1] = h1r + wr * h2r - wi * h2i;
    data[i2] = h1i + wr * h2i + wi * h2r;
    data[i3] = h1r - wr * h2r + wi * h2i;
    data[i4] = -h1i + wr * h2i + wi * h2r;
    const double w = wr;
    wr += w * cosMinusOne - wi * sine;
    wi += wi * cosMinusOne + w * sine;
  }

  const double d0 = data[0];
  if (sign == 1) {
    const double d1 = data[1];
    data[0] = d0 + d1;
    data[n] = d0 - d1;
    data[1] = 0.0;
    data[n + 1] = 0.0;
  } else {
    // Undoes the forward sum and difference: 3 and 2 became 5 and 1, and (5 + 1) / 2 and (5 - 1) /
    // 2 restore them.
    data[0] = (d0 + data[n]) * 0.5;
    data[1] = (d0 - data[n]) * 0.5;
    data[n] = 0.0;
    data[n + 1] = 0.0;
    RadixTwoComplexFft(data, n / 2, -1);
  }
}
