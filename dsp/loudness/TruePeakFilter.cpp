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
// Every phase at once. The phases come in mirror pairs, phase p at tap k being phase F-1-p at
// tap T-1-k (T taps per phase), so the sums s_k = in[k] + in[T-1-k] and differences
// d_k = in[k] - in[T-1-k] of mirrored inputs give, over half the taps, the half sum S and half
// difference D of both phases of a pair; the larger magnitude of the pair is then |S| + |D|.
// Lane c is channel c: two filters' inputs run side by side (the second may repeat the first),
// oldest first in line, whose last element is the newest. The tap count is fixed per factor, so
// the loop unrolls.
typedef double Pair __attribute__((vector_size(16)));
template <int kFactor>
[[gnu::always_inline]] inline Pair LargestPhase(const Pair* line, const double (*fold)[4]) noexcept {
  constexpr int kPhaseTaps = TruePeakFilter::kTaps / kFactor;
  Pair s0 = {0.0, 0.0}, s1 = {0.0, 0.0}, d0 = {0.0, 0.0}, d1 = {0.0, 0.0};
#pragma GCC unroll 12
  for (int k = 0; k < kPhaseTaps / 2; ++k) {
    // k and T - 1 - k samples before the newest, line[T - 1] being the newest.
    const Pair near = line[kPhaseTaps - 1 - k], far = line[k];
    const Pair s = near + far, d = near - far;
    if constexpr (kFactor == 4) {
      s0 += s * fold[k][0];
      s1 += s * fold[k][1];
      d0 += d * fold[k][2];
      d1 += d * fold[k][3];
    } else {
      s0 += s * fold[k][0];
      d0 += d * fold[k][1];
    }
  }
  auto magnitude = [](Pair v) { return Pair{std::fabs(v[0]), std::fabs(v[1])}; };
  const Pair pair0 = magnitude(s0) + magnitude(d0);
  if constexpr (kFactor == 4) {
    const Pair pair1 = magnitude(s1) + magnitude(d1);
    return Pair{std::max(pair0[0], pair1[0]), std::max(pair0[1], pair1[1])};
  }
  return pair0;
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
  for (auto& row : mFold) std::fill(row, row + 4, 0.0);
  mNorm = 1.0;
  if (mFactor > 1) {
    // Each phase's own sum is its gain for a constant input; dividing by the largest makes a
    // constant read its own magnitude and leaves the interpolator's shape as it is.
    // Coefficients per tap and phase, the factor folded in: coef[k][i] = L * h[47 - i - k L].
    double coef[kTaps][4] = {};
    double largest = 0.0;
    for (int i = 0; i < mFactor; ++i) {
      double sum = 0.0;
      for (int k = 0; k < mPhaseTaps; ++k) {
        coef[k][i] = mFactor * Prototype(mFactor, kTaps - 1 - i - k * mFactor);
        sum += coef[k][i];
      }
      largest = std::max(largest, sum);
    }
    mNorm = 1.0 / largest;
    // Half the sum and half the difference of mirrored taps (halving is exact).
    const int half = mPhaseTaps / 2;
    for (int k = 0; k < half; ++k) {
      const int m = mPhaseTaps - 1 - k;
      if (mFactor == 4) {
        for (int p = 0; p < 2; ++p) {
          mFold[k][p] = 0.5 * (coef[k][p] + coef[m][p]);
          mFold[k][2 + p] = 0.5 * (coef[k][p] - coef[m][p]);
        }
      } else {
        mFold[k][0] = 0.5 * (coef[k][0] + coef[m][0]);
        mFold[k][1] = 0.5 * (coef[k][0] - coef[m][0]);
      }
    }
  } else {
    mPhaseTaps = 1;
  }
  Clear();
  return mFactor;
}

void TruePeakFilter::Clear() noexcept {
  std::fill(mHistory, mHistory + kTaps, 0.0);
  ClearValues();
}

void TruePeakFilter::ClearValues() noexcept {
  mCurrent = 0.0;
  mMaximum = 0.0;
  mSinceClear = 0.0;
}

template <int kFactor, bool kPair>
void TruePeakFilter::Run(TruePeakFilter& a, const double* xa, double* ca, TruePeakFilter& b, const double* xb,
                         double* cb, int n) noexcept {
  if constexpr (kFactor == 1) {
    // The sample itself counts at its own value.
    for (int i = 0; i < n; ++i) {
      ca[i] = std::max(std::fabs(xa[i]), 0.0);
      if constexpr (kPair) cb[i] = std::max(std::fabs(xb[i]), 0.0);
    }
  } else {
    // The two channels' last inputs and the run's, interleaved oldest first, so that every tap
    // of a lane pair is one load: sample i of the run is at line[i + T - 1], k samples before it
    // at line[i + T - 1 - k].
    constexpr int T = kTaps / kFactor, kChunk = 64;
    alignas(16) Pair line[T - 1 + kChunk];
    TruePeakFilter& second = kPair ? b : a;
    for (int j = 0; j < T - 1; ++j) line[j] = Pair{a.mHistory[T - 2 - j], second.mHistory[T - 2 - j]};
    for (int start = 0; start < n; start += kChunk) {
      const int m = std::min(kChunk, n - start);
      for (int i = 0; i < m; ++i) line[T - 1 + i] = Pair{xa[start + i], kPair ? xb[start + i] : xa[start + i]};
      for (int i = 0; i < m; ++i) {
        const Pair p = LargestPhase<kFactor>(line + i, a.mFold);
        ca[start + i] = std::max(std::fabs(xa[start + i]), p[0] * a.mNorm);
        if constexpr (kPair) cb[start + i] = std::max(std::fabs(xb[start + i]), p[1] * b.mNorm);
      }
      // The last T - 1 samples start the next chunk.
      for (int j = 0; j < T - 1; ++j) line[j] = line[m + j];
    }
    // Back into the histories, newest first.
    for (int k = 0; k < T - 1; ++k) {
      a.mHistory[k] = line[T - 2 - k][0];
      if constexpr (kPair) b.mHistory[k] = line[T - 2 - k][1];
    }
  }
}

void TruePeakFilter::Publish(const double* current, int n) noexcept {
  double maximum = mMaximum, sinceClear = mSinceClear;
  for (int i = 0; i < n; ++i) {
    if (current[i] > maximum) maximum = current[i];
    if (current[i] > sinceClear) sinceClear = current[i];
  }
  mCurrent = current[n - 1];
  mMaximum = maximum;
  mSinceClear = sinceClear;
}

void TruePeakFilter::ProcessRun(const double* x, double* current, int n) noexcept {
  if (n <= 0) return;
  if (mFactor == 4) Run<4, false>(*this, x, current, *this, x, current, n);
  else if (mFactor == 2) Run<2, false>(*this, x, current, *this, x, current, n);
  else Run<1, false>(*this, x, current, *this, x, current, n);
  Publish(current, n);
}

void TruePeakFilter::ProcessPairRun(TruePeakFilter& a, const double* xa, double* ca, TruePeakFilter& b,
                                    const double* xb, double* cb, int n) noexcept {
  if (n <= 0) return;
  if (a.mFactor != b.mFactor) {
    a.ProcessRun(xa, ca, n);
    b.ProcessRun(xb, cb, n);
    return;
  }
  if (a.mFactor == 4) Run<4, true>(a, xa, ca, b, xb, cb, n);
  else if (a.mFactor == 2) Run<2, true>(a, xa, ca, b, xb, cb, n);
  else Run<1, true>(a, xa, ca, b, xb, cb, n);
  a.Publish(ca, n);
  b.Publish(cb, n);
}

double TruePeakFilter::ProcessSample(double x) noexcept {
  double current = 0.0;
  ProcessRun(&x, &current, 1);
  return current;
}

double TruePeakFilter::ProcessFrame(TruePeakFilter* filters, const double* x, const unsigned char* active,
                                    int count) noexcept {
  int used[kMaxFrame], n = 0;
  for (int k = 0; k < count && k < kMaxFrame; ++k)
    if (!active || active[k]) used[n++] = k;
  double largest = 0.0;
  int i = 0;
  for (; i + 1 < n; i += 2) {
    double c0 = 0.0, c1 = 0.0;
    ProcessPairRun(filters[used[i]], &x[used[i]], &c0, filters[used[i + 1]], &x[used[i + 1]], &c1, 1);
    largest = std::max({largest, c0, c1});
  }
  if (i < n) largest = std::max(largest, filters[used[i]].ProcessSample(x[used[i]]));
  return largest;
}
