#include "dsp/loudness/TruePeakFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// First halves of the symmetric 48-tap prototypes, h[i] = h[47 - i]. The 4x one is BS.1770's
// Annex 2 filter interleaved by phase: h[4k + p] = coefficient k of phase p.
constexpr double k4xHalf[TruePeakFilter::kTaps / 2] = {
    0.0017089843750,  -0.0291748046875, -0.0189208984375, -0.0083007812500,  //
    0.0109863281250,  0.0292968750000,  0.0330810546875,  0.0148925781250,   //
    -0.0196533203125, -0.0517578125000, -0.0582275390625, -0.0266113281250,  //
    0.0332031250000,  0.0891113281250,  0.1015625000000,  0.0476074218750,   //
    -0.0594482421875, -0.1665039062500, -0.2003173828125, -0.1022949218750,  //
    0.1373291015625,  0.4650878906250,  0.7797851562500,  0.9721679687500,
};
constexpr double k2xHalf[TruePeakFilter::kTaps / 2] = {
    -0.012421945913447892, -0.024823832091983064, 0.019434940547226703, 0.014052821368491314,
    -0.018333256940687492, -0.022660521518825905, 0.02611513759705972,  0.0296900702193718,
    -0.03435201828784526,  -0.03925865005387791,  0.045167818431985335, 0.05151163332103437,
    -0.05926649498744107,  -0.06787615144145479,  0.07859318044406559,  0.0910219580947544,
    -0.10695736031990728,  -0.12683668373336432,  0.1539508183818843,   0.19181534789583438,
    -0.25100243289004,     -0.35544951153620047,  0.5975877215058337,   1.7995978372665244,
};
// All phases at once, two lanes each: a tap's input times its four phase coefficients; then the
// largest magnitude of the factor's phases. The tap count is fixed per factor, so the loop
// unrolls.
template <int kFactor>
double LargestPhase(const double* in, const double (*coef)[4]) noexcept {
  typedef double Pair __attribute__((vector_size(16)));
  constexpr int kPhaseTaps = TruePeakFilter::kTaps / kFactor;
  Pair low = {0.0, 0.0}, high = {0.0, 0.0};
  for (int k = 0; k < kPhaseTaps; ++k) {
    const Pair x = {in[k], in[k]};
    Pair c01, c23;
    std::memcpy(&c01, &coef[k][0], sizeof c01);
    std::memcpy(&c23, &coef[k][2], sizeof c23);
    low += x * c01;
    if constexpr (kFactor == 4) high += x * c23;
  }
  const double largest = std::max(std::fabs(low[0]), std::fabs(low[1]));
  if constexpr (kFactor == 4) return std::max(largest, std::max(std::fabs(high[0]), std::fabs(high[1])));
  return largest;
}
}  // namespace

double TruePeakFilter::Prototype(int factor, int i) noexcept {
  const double* half = factor == 4 ? k4xHalf : k2xHalf;
  return i < kTaps / 2 ? half[i] : half[kTaps - 1 - i];
}

int TruePeakFilter::Init(double sampleRate) noexcept {
  const int n = static_cast<int>(sampleRate);
  mFactor = n <= 48000 ? 4 : n <= 96000 ? 2 : 1;
  mPhaseTaps = kTaps / mFactor;
  for (auto& row : mCoef) std::fill(row, row + 4, 0.0);
  mNorm = 1.0;
  if (mFactor > 1) {
    // Each phase's own sum is its gain for a constant input; dividing by the largest makes a
    // constant read its own magnitude and leaves the interpolator's shape as it is.
    double largest = 0.0;
    for (int i = 0; i < mFactor; ++i) {
      double sum = 0.0;
      for (int k = 0; k < mPhaseTaps; ++k) {
        mCoef[k][i] = mFactor * Prototype(mFactor, kTaps - 1 - i - k * mFactor);
        sum += mCoef[k][i];
      }
      largest = std::max(largest, sum);
    }
    mNorm = 1.0 / largest;
  } else {
    mPhaseTaps = 1;
  }
  Clear();
  return mFactor;
}

void TruePeakFilter::Clear() noexcept {
  std::fill(mHistory, mHistory + 2 * kTaps, 0.0);
  mPos = 0;
  ClearValues();
}

void TruePeakFilter::ClearValues() noexcept {
  mCurrent = 0.0;
  mMaximum = 0.0;
  mSinceClear = 0.0;
}

double TruePeakFilter::ProcessSample(double x) noexcept {
  double current = 0.0;
  if (mFactor > 1) {
    // Newest sample first: mHistory[mPos + k] is the input k samples ago.
    mPos = (mPos == 0 ? mPhaseTaps : mPos) - 1;
    mHistory[mPos] = x;
    mHistory[mPos + mPhaseTaps] = x;
    current = mFactor == 4 ? LargestPhase<4>(mHistory + mPos, mCoef) : LargestPhase<2>(mHistory + mPos, mCoef);
  }
  // The sample itself counts at its own value.
  const double c = std::max(std::fabs(x), current * mNorm);
  mCurrent = c;
  if (c > mMaximum) mMaximum = c;
  if (c > mSinceClear) mSinceClear = c;
  return c;
}
