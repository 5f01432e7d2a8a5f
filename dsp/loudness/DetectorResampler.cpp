/*
 * Converts a stream to 16 kHz by stepping a phase through the rate's FIR table, so that just the
 * taps that meet real input samples are multiplied. The tables for the three rates are built
 * together and shared by the resamplers. Init binds a table and the caller's history ring; Process
 * then shifts input into the ring as the phase calls for it. Phase, ring position and a spare
 * sample last from call to call, so blocks join without a seam.
 */
#include "dsp/loudness/DetectorResampler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numbers>

#include "platform/os/Once.h"

namespace {
constexpr double kCutoffHz = 7250.0;  // centre of the transition band below 8 kHz
constexpr double kKaiserBeta = 9.0;
constexpr double kDcGain = 0.99;

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 60; ++k) {
    // Each term of the series is the last one times (x / 2k) squared.
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

struct RateTable {
  int rate;
  int up, down, taps;
  std::unique_ptr<float[]> fir;
};
RateTable gTables[] = {{32000, 1, 2, 129, nullptr}, {44100, 160, 441, 28225, nullptr}, {48000, 1, 3, 193, nullptr}};
platform::OnceInit gTablesOnce;

RateTable* Find(int rate) {
  for (RateTable& t : gTables)
    if (t.rate == rate) return &t;
  return nullptr;
}

void Build(RateTable& t) {
  t.fir.reset(new (std::nothrow) float[t.taps]);
  std::unique_ptr<double[]> h(new (std::nothrow) double[t.taps]);
  // A table left null makes Table return null and Init fail for that rate.
  if (!t.fir || !h) {
    t.fir.reset();
    return;
  }
  const double rate = static_cast<double>(t.rate) * t.up;
  const double centre = (t.taps - 1) / 2.0;
  const double norm = BesselI0(kKaiserBeta);
  double sum = 0.0;
  for (int i = 0; i < t.taps; ++i) {
    const double n = i - centre;
    const double x = 2.0 * kCutoffHz / rate * n;
    const double sinc = n == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
    const double r = n / centre;
    // The max keeps rounding at the two end taps, where r is -1 or 1, from giving sqrt a negative
    // number.
    h[i] = sinc * BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / norm;
    sum += h[i];
  }
  // The factor up makes good the up - 1 zeros between input samples: each phase uses one tap in
  // up, so its taps add up to about 0.99.
  for (int i = 0; i < t.taps; ++i) t.fir[i] = static_cast<float>(h[i] * kDcGain * t.up / sum);
}

void BuildAll() {
  for (RateTable& t : gTables) Build(t);
}
}  // namespace

bool DetectorResampler::Ratio(int sampleRate, int* up, int* down, int* taps) noexcept {
  const RateTable* t = Find(sampleRate);
  if (!t) return false;
  *up = t->up;
  *down = t->down;
  *taps = t->taps;
  return true;
}

int DetectorResampler::HistoryLength(int sampleRate) noexcept {
  int up = 0, down = 0, taps = 0;
  if (!Ratio(sampleRate, &up, &down, &taps)) return 0;
  // At 44100 Hz a phase has at most ceil(28225 / 160) = 177 taps, so the ring is 256 long. The
  // power of two lets the index wrap with a mask.
  const int needed = (taps + up - 1) / up;
  int length = 1;
  while (length < needed) length <<= 1;
  return length;
}

const float* DetectorResampler::Table(int sampleRate) noexcept {
  RateTable* t = Find(sampleRate);
  if (!t) return nullptr;
  gTablesOnce.Run(BuildAll);
  return t->fir.get();
}

bool DetectorResampler::Init(int sampleRate, float* history) noexcept {
  if (!Ratio(sampleRate, &mUp, &mDown, &mTaps)) return false;
  mFir = Table(sampleRate);
  if (!mFir) return false;
  const int length = HistoryLength(sampleRate);
  mHistory = history;
  for (int i = 0; i < length; ++i) mHistory[i] = 0.0f;
  mMask = length - 1;
  mPos = 0;
  mPhase = 0;
  mCarried = 0;
  mCarriedSample = 0.0f;
  mFirst = true;
  // 1024 * 441 / 160 = 2822.4 is rounded up to 2823 at 44100 Hz.
  mInputPerBlock = (kOutput * mDown + mUp - 1) / mUp;
  return true;
}

void DetectorResampler::Process(const float* input, int count, float* output) noexcept {
  int next = 0;
  auto take = [&](float* v) {
    if (mCarried) {
      mCarried = 0;
      *v = mCarriedSample;
      return true;
    }
    if (next < count) {
      *v = input[next++];
      return true;
    }
    return false;
  };
  float v = 0.0f;
  // The first output needs a sample under phase 0; later calls find the ring already supplied.
  if (mFirst && take(&v)) Shift(v);
  mFirst = false;
  for (int j = 0; j < kOutput; ++j) {
    float y = 0.0f;
    for (int t = mPhase, back = 0; t < mTaps; t += mUp, ++back) y += mFir[t] * mHistory[(mPos - back) & mMask];
    output[j] = y;
    mPhase += mDown;
    // With enough input the phase ends between 1 and up: at 48000 Hz it goes from 0 to 3 after the
    // first output, and two inputs bring it back to 1.
    while (mPhase > mUp && take(&v)) {
      Shift(v);
      mPhase -= mUp;
    }
  }
  // Rounding the input up can leave a sample over: at 44100 Hz the second block uses 2822 of its
  // 2823. It is taken first in the next call.
  if (next < count) {
    mCarried = 1;
    mCarriedSample = input[next];
  }
}
