#include "products/Morvane/dsp/CSpectralDynamics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "framework/dsp/ComplexFft.h"
#include "framework/dsp/FftTables.h"
#include "framework/dsp/MeterTime.h"
#include "framework/dsp/Windows.h"

namespace {

constexpr double kSmootherQ = 0.5;
constexpr double kSlopeLowHz = 100.0;
constexpr double kSlopeHighHz = 16000.0;
constexpr int kSlopeSteps = 200;

template <typename T>
bool Make(std::unique_ptr<T[]>& array, int count) noexcept {
  array.reset(new (std::nothrow) T[static_cast<size_t>(count)]());
  return array != nullptr;
}

// Quality mode the processing rate asks for when the quality follows the rate.
int32_t QualityForRate(int32_t quality, int32_t rate) noexcept {
  if (rate <= 48000 || rate > 192000) return quality;
  const int32_t step = rate <= 96000 ? 1 : 2;
  if (quality >= 0 && quality <= 4) return std::min(quality + step, 4);
  return 3;
}

}  // namespace

bool CSpectralDynamics::Setup(double rate, int32_t quality, double factor, bool linkQualityToRate) noexcept {
  if (linkQualityToRate) quality = QualityForRate(quality, static_cast<int32_t>(rate));
  if (mReady && rate == mRate && quality == mLastQuality && factor == mLastFactor) return false;
  mLastQuality = quality;
  mLastFactor = factor;  // before Allocate: the default selectivity depends on it
  mLevelFactor = 1;
  int32_t frameSize = 512;
  double levelStepDb = -6;
  if (quality >= 0 && quality <= 4) {
    frameSize = 512 << quality;
    levelStepDb = -3 + 3 * quality;
  }
  if (!Allocate(rate, frameSize)) {
    mLastQuality = -1;
    return false;
  }
  // Larger frames and lower oversampling read higher levels for the same signal.
  mLevelFactor = std::pow(10.0, (levelStepDb + 0.3) / 20);
  if (factor == 2) mLevelFactor *= std::pow(10.0, -3.0 / 20);
  if (factor == 4) mLevelFactor *= std::pow(10.0, -6.0 / 20);
  return true;
}

bool CSpectralDynamics::Allocate(double rate, int32_t frameSize) noexcept {
  ReleaseBuffers();
  if (frameSize < 4 || frameSize > 65536 || (frameSize & (frameSize - 1)) != 0 || !(rate > 0)) return false;
  const int n = frameSize / 2;
  const int bins = n + 1;
  mRate = rate;
  mFrameSize = frameSize;
  mHalf = n;
  mPosition = 0;
  FftInitTables();

  bool ok = Make(mSpectrum, 2 * frameSize) && Make(mMidSpectrum, 2 * frameSize) &&
            Make(mKernelSpectrum, 2 * frameSize) && Make(mPermuted, frameSize) && Make(mTilt, bins) &&
            Make(mAttack, bins) && Make(mRelease, bins) && Make(mSlopeBins, kSlopeSteps + 2) &&
            Make(mSlopeX, kSlopeSteps + 2);
  for (int c = 0; c < 2 && ok; ++c)
    ok = Make(mMainFrame[c], frameSize) && Make(mDetectorFrame[c], frameSize) && Make(mLevel[c], bins) &&
         Make(mState[c], bins) && Make(mGainIn[c], bins) && Make(mGainOut[c], bins) && Make(mForward[c], bins);
  // Squared Hann over N + 1 points, of which the kernel takes the first N: symmetric about the
  // kernel centre N/2, where it is exactly 1, and 0 at the unpaired tap 0, so that the windowed
  // kernel stays linear-phase and unit gains give a pure delay.
  if (ok) {
    mKernelWindow.reset(MakeWindow(frameSize + 1, 11, 0));
    ok = mKernelWindow != nullptr;
  }
  mImpulse.SetChannelCount(2);
  ok = ok && mImpulse.SetLength(frameSize) == frameSize;
  if (!ok) {
    ReleaseBuffers();
    return false;
  }
  for (int j = 0; j < frameSize; ++j) mPermuted[j] = FftPermutedIndex(frameSize, j);

  // Default settings, as for a "Vrd Threshold" of 0.
  SetThreshold(0);
  bypass = false;
  slope = 0;
  channelLink = 0;
  mStrength = 1;
  selectivity = std::pow(0.85 * 0.85, 1 / (mLastFactor > 0 ? mLastFactor : 1.0));
  SetMaxReduction(-90);
  for (int c = 0; c < 2; ++c) std::fill(mState[c].get(), mState[c].get() + bins, 1.0);
  SetTimes(10, 10);
  mTiltSlope = std::nan("");
  mSmootherSelectivity = -1;

  // Read-outs run once per frame, so their clock is the frame rate; the gain read-out's is twice it.
  const double g = rate / n;
  mGainDetector = CPeakHoldDetector{};
  mGainDetector.Setup(0, 1, 0.3, g, 10);
  mGainDetector.inverted = 1;
  mGainReadout.store(1.0, std::memory_order_relaxed);
  mSlopeDetector = CPeakHoldDetector{};
  mSlopeDetector.Setup(3, 0, 3, g, 10);
  mSlopeReadout.store(0.0, std::memory_order_relaxed);
  slopeReadoutEnabled = false;

  // Bins of the slope fit, equally spaced in log frequency.
  const double binWidth = rate * 0.5 / n;
  const double step = (std::log10(kSlopeHighHz) - std::log10(kSlopeLowHz)) / kSlopeSteps;
  mSlopePoints = 0;
  for (double x = std::log10(kSlopeLowHz); x < std::log10(kSlopeHighHz) && mSlopePoints < kSlopeSteps + 2; x += step) {
    // A bin past the Nyquist bin (at rates below 32 kHz) reads its mirror, which holds the same
    // magnitude for the real mid signal; past the frame it folds back into it.
    int32_t bin = static_cast<int32_t>(std::pow(10.0, x) / binWidth) % frameSize;
    if (bin > n) bin = frameSize - bin;
    mSlopeBins[mSlopePoints] = bin;
    mSlopeX[mSlopePoints++] = x;
  }

  LoadUnitKernels();
  mConvolver.LoadImpulse(mImpulse, 0, 4 * frameSize, 0, 0, 1, true);
  mConvolver.Clear();
  mReady = true;
  return true;
}

void CSpectralDynamics::Clear() noexcept {
  if (!mReady) return;
  const int bins = mHalf + 1;
  mPosition = 0;
  for (int c = 0; c < 2; ++c) {
    std::fill(mMainFrame[c].get(), mMainFrame[c].get() + mFrameSize, 0.0);
    std::fill(mDetectorFrame[c].get(), mDetectorFrame[c].get() + mFrameSize, 0.0);
    std::fill(mState[c].get(), mState[c].get() + bins, 1.0);
  }
  mGainDetector.Clear();
  mSlopeDetector.Clear();
  mGainReadout.store(1.0, std::memory_order_relaxed);
  mSlopeReadout.store(0.0, std::memory_order_relaxed);
  LoadUnitKernels();
  mConvolver.ReloadImpulse(mImpulse, 0, 4 * mFrameSize, 0, 0, 1, true);
  mConvolver.Clear();
}

void CSpectralDynamics::ReleaseBuffers() noexcept {
  mReady = false;
  for (int c = 0; c < 2; ++c) {
    mMainFrame[c].reset();
    mDetectorFrame[c].reset();
    mLevel[c].reset();
    mState[c].reset();
    mGainIn[c].reset();
    mGainOut[c].reset();
    mForward[c].reset();
  }
  for (auto* array :
       {&mSpectrum, &mMidSpectrum, &mKernelSpectrum, &mKernelWindow, &mTilt, &mAttack, &mRelease, &mSlopeX})
    array->reset();
  mPermuted.reset();
  mSlopeBins.reset();
  mSlopePoints = 0;
}

void CSpectralDynamics::SetThreshold(double threshold) noexcept {
  mThresholdDb = threshold - 30;
  mThreshold = mThresholdDb <= -144 ? 0.0 : std::pow(10.0, mThresholdDb / 20);
}

void CSpectralDynamics::SetTimes(double attackPercent, double releasePercent) noexcept {
  if (!mAttack) return;
  const double a = attackPercent / 100, b = releasePercent / 100;
  const double frameRate = mRate / mFrameSize;
  const double logSlowTop = std::log10(650.0), logSlowDc = std::log10(2000.0);
  for (int m = 0; m <= mHalf; ++m) {
    const double position = double(m) / mHalf;
    const double fast = std::pow(10.0, 1 - position);
    const double slow = std::pow(10.0, logSlowDc + (logSlowTop - logSlowDc) * position);
    mAttack[m] = BallisticCoefficient(10, (fast + a * (slow - fast)) / 1000, frameRate);
    mRelease[m] = BallisticCoefficient(10, (fast + b * (slow - fast)) / 1000, frameRate);
  }
}

void CSpectralDynamics::SetStrength(double strength) noexcept { mStrength = std::clamp(strength, 0.1, 10.0); }

void CSpectralDynamics::SetMaxReduction(double db) noexcept {
  mMaxReductionDb = std::clamp(db, -90.0, 0.0);
  mFloorActive = mMaxReductionDb > -90;
  mFloor = std::pow(10.0, mMaxReductionDb / 20);
}

void CSpectralDynamics::ProcessBlock(const double* const* main, const double* const* detector, double* const* out,
                                     int32_t count, int32_t channels, double mix) noexcept {
  if (!mReady || channels > 2) return;
  const bool stereo = channels == 2 && main && detector && out;
  for (int32_t i = 0; i < count;) {
    if (mPosition == mFrameSize) {
      ProcessFrame(mix);
      mPosition = 0;
    }
    const int32_t run = std::min(count - i, mFrameSize - mPosition);
    if (stereo)
      for (int c = 0; c < 2; ++c) {
        double* frame = mMainFrame[c].get() + mPosition;
        double* detectorFrame = mDetectorFrame[c].get() + mPosition;
        const double* x = main[c] + i;
        const double* d = detector[c] + i;
        double* y = out[c] + i;
        // Read before writing, so that the output may share the input's storage.
        for (int32_t j = 0; j < run; ++j) {
          const double input = x[j];
          detectorFrame[j] = d[j];
          y[j] = frame[j];
          frame[j] = input;
        }
      }
    mPosition += run;
    i += run;
  }
}

void CSpectralDynamics::ProcessFrame(double mix) noexcept {
  MeasureDetector();
  mSlopeReadout.store(slopeReadoutEnabled ? MeasureSpectrumSlope() : 0.0, std::memory_order_relaxed);
  UpdateGains(mix);
  const double least = SmoothReductions();
  mGainReadout.store(mGainDetector.Process(least), std::memory_order_relaxed);
  // The held depth decays geometrically in silence; end it before it turns denormal.
  if (mGainDetector.envelope < 1e-30) mGainDetector.envelope = 0;
  LoadKernels();
  Convolve();
}

void CSpectralDynamics::MeasureDetector() noexcept {
  const int N = mFrameSize;
  const double w = channelLink;
  const double* d0 = mDetectorFrame[0].get();
  const double* d1 = mDetectorFrame[1].get();
  // Both linked detectors are real, so one transform carries them: the first in the real parts,
  // the second in the imaginary parts.
  double* z = mSpectrum.get();
  for (int k = 0; k < N; ++k) {
    z[2 * k] = (1 - w) * d0[k] + w * d1[k];
    z[2 * k + 1] = (1 - w) * d1[k] + w * d0[k];
  }
  FftComplexTransform(z, N, 0);
  const int32_t* position = mPermuted.get();
  double* level0 = mLevel[0].get();
  double* level1 = mLevel[1].get();
  for (int m = 0; m <= mHalf; ++m) {
    const double* a = z + 2 * position[m];
    const double* b = z + 2 * position[(N - m) & (N - 1)];
    // Z[m] = X0[m] + i X1[m] and Z[N - m] = conj(X0[m]) + i conj(X1[m]).
    const double re0 = a[0] + b[0], im0 = a[1] - b[1];
    const double re1 = a[1] + b[1], im1 = a[0] - b[0];
    level0[m] = 0.5 * std::sqrt(re0 * re0 + im0 * im0);
    level1[m] = 0.5 * std::sqrt(re1 * re1 + im1 * im1);
  }
  if (slopeReadoutEnabled) {
    const double* m0 = mMainFrame[0].get();
    const double* m1 = mMainFrame[1].get();
    double* mid = mMidSpectrum.get();
    for (int k = 0; k < N; ++k) {
      mid[2 * k] = (m0[k] + m1[k]) * 0.5;
      mid[2 * k + 1] = 0;
    }
    FftComplexTransform(mid, N, 0);
  }
}

void CSpectralDynamics::UpdateTilt() noexcept {
  if (mTiltSlope == slope) return;
  mTiltSlope = slope;
  const int L = static_cast<int>(1000 / (mRate * 0.5 / mHalf));
  const double centre = std::log2(std::max(L, 1));
  for (int m = 0; m <= mHalf; ++m)
    mTilt[m] = slope == 0 ? 1.0 : std::exp2(((m > 0 ? std::log2(m) : 0.0) - centre) * slope / 6);
}

void CSpectralDynamics::UpdateGains(double mix) noexcept {
  UpdateTilt();
  const double threshold = mThreshold;
  const double scale = mLevelFactor / mFrameSize;
  const double strength = mStrength;
  const double wet = bypass ? 0.0 : mix;
  const double* tilt = mTilt.get();
  const double* attack = mAttack.get();
  const double* release = mRelease.get();
  const int bins = mHalf + 1;
  for (int c = 0; c < 2; ++c) {
    const double* level = mLevel[c].get();
    double* state = mState[c].get();
    double* target = mGainIn[c].get();  // the targets first, then the gains
    // Over the threshold a bin aims at (threshold / level)^strength, else at unity: threshold /
    // max(threshold, level) gives both without a branch. A threshold of 0 reduces every bin that
    // is not silent completely.
    for (int m = 0; m < bins; ++m) {
      const double x = level[m] * scale * tilt[m];
      target[m] = threshold > 0 ? threshold / std::max(threshold, x) : (x > 0 ? 0.0 : 1.0);
    }
    if (strength != 1)
      for (int m = 0; m < bins; ++m)
        if (target[m] < 1) target[m] = std::pow(target[m], strength);
    // Down with the attack coefficient, up with the release coefficient; then mixed with unity.
    // Both coefficients are loaded and one selected, again without a branch.
    for (int m = 0; m < bins; ++m) {
      const double s = state[m], t = target[m], down = attack[m], up = release[m];
      state[m] = (s - t) * (s > t ? down : up) + t;
      target[m] = state[m] * wet + (1 - wet);
    }
  }
}

double CSpectralDynamics::SmoothReductions() noexcept {
  const int count = mHalf + 1;
  double s = selectivity;
  if (s < 1) {
    s = std::max(s, 0.001);
    if (s != mSmootherSelectivity) {
      // Cut-off at the fraction s of the bin sequence's Nyquist frequency.
      mSmoother.Design(CBiquad::kLowPass, count * s, 0, kSmootherQ, 2.0 * count);
      mSmootherSelectivity = s;
    }
    // Both channels in one loop, each with its own section: two independent recursions overlap.
    CBiquad f0 = mSmoother, f1 = mSmoother;
    const double* in0 = mGainIn[0].get();
    const double* in1 = mGainIn[1].get();
    double* forward0 = mForward[0].get();
    double* forward1 = mForward[1].get();
    double* out0 = mGainOut[0].get();
    double* out1 = mGainOut[1].get();
    // Forward over the reduction depths, then backward: zero-phase smoothing, each pass primed
    // with the value it starts on.
    auto prime = [](CBiquad& f, double v) { f.x1 = f.x2 = f.lastInput = f.y1 = f.y2 = f.lastOutput = v; };
    prime(f0, 1 - in0[0]);
    prime(f1, 1 - in1[0]);
    double deepest0 = 0, deepest1 = 0;
    for (int i = 0; i < count; ++i) {
      const double d0 = 1 - in0[i], d1 = 1 - in1[i];
      forward0[i] = f0.ProcessSample(d0);
      forward1[i] = f1.ProcessSample(d1);
      deepest0 = std::max(deepest0, d0);
      deepest1 = std::max(deepest1, d1);
    }
    prime(f0, forward0[count - 1]);
    prime(f1, forward1[count - 1]);
    double smoothed0 = 0, smoothed1 = 0;
    for (int i = count - 1; i >= 0; --i) {
      out0[i] = f0.ProcessSample(forward0[i]);
      out1[i] = f1.ProcessSample(forward1[i]);
      smoothed0 = std::max(smoothed0, out0[i]);
      smoothed1 = std::max(smoothed1, out1[i]);
    }
    // The deepest reduction survives the smoothing.
    const double rescale0 = smoothed0 > 0 ? deepest0 / smoothed0 : 1.0;
    const double rescale1 = smoothed1 > 0 ? deepest1 / smoothed1 : 1.0;
    for (int i = 0; i < count; ++i) {
      out0[i] = 1 - std::min(out0[i] * rescale0, 1.0);
      out1[i] = 1 - std::min(out1[i] * rescale1, 1.0);
    }
  } else {
    for (int c = 0; c < 2; ++c)
      std::memcpy(mGainOut[c].get(), mGainIn[c].get(), sizeof(double) * static_cast<size_t>(count));
  }
  double least = 1;
  for (int c = 0; c < 2; ++c) {
    double* out = mGainOut[c].get();
    if (mFloorActive)
      for (int i = 0; i < count; ++i) out[i] = std::max(out[i], mFloor);
    for (int i = 0; i < count; ++i) least = std::min(least, out[i]);
  }
  return least;
}

double CSpectralDynamics::MeasureSpectrumSlope() noexcept {
  // Least-squares line of the mid magnitude over log10 frequency.
  const double scale = 1.0 / mFrameSize;
  const double* mid = mMidSpectrum.get();
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int p = 0; p < mSlopePoints; ++p) {
    const double* v = mid + 2 * mPermuted[mSlopeBins[p]];
    const double y = std::sqrt(v[0] * v[0] + v[1] * v[1]) * scale;
    const double x = mSlopeX[p];
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double count = mSlopePoints;
  const double denominator = count * sxx - sx * sx;
  if (!(denominator != 0)) return 0;
  const double gradient = (count * sxy - sx * sy) / denominator;
  const double intercept = (sy - gradient * sx) / count;
  const double at1k = gradient * 3 + intercept;
  if (at1k <= 0) return 0;
  const double ratio = (gradient * std::log10(2000.0) + intercept) / at1k;
  const double smoothed = std::fabs(mSlopeDetector.Process(ratio));
  return smoothed > 0 ? 20 * std::log10(smoothed) : 0.0;
}

void CSpectralDynamics::LoadUnitKernels() noexcept {
  for (int c = 0; c < 2; ++c) {
    double* h = mImpulse.Samples(c);
    std::fill(h, h + mFrameSize, 0.0);
    h[mFrameSize / 2] = 1;
  }
}

void CSpectralDynamics::LoadKernels() noexcept {
  const int N = mFrameSize;
  if (bypass) {
    LoadUnitKernels();
  } else {
    // Both gain curves are real and even, so one inverse transform makes both zero-phase
    // kernels: the first in the real parts, the second in the imaginary parts.
    const double scale = 1.0 / N;
    const int32_t* position = mPermuted.get();
    const double* g0 = mGainOut[0].get();
    const double* g1 = mGainOut[1].get();
    double* z = mKernelSpectrum.get();
    for (int m = 0; m <= mHalf; ++m) {
      double* a = z + 2 * position[m];
      a[0] = g0[m] * scale;
      a[1] = g1[m] * scale;
      if (m > 0 && m < mHalf) {
        double* b = z + 2 * position[N - m];
        b[0] = a[0];
        b[1] = a[1];
      }
    }
    FftComplexTransform(z, N, 1);
    // Rotated by N/2: causal and centred on tap N/2; then windowed.
    const double* window = mKernelWindow.get();
    double* h0 = mImpulse.Samples(0);
    double* h1 = mImpulse.Samples(1);
    const int half = N / 2;
    for (int i = 0; i < N; ++i) {
      const double* k = z + 2 * ((i + half) & (N - 1));
      h0[i] = k[0] * window[i];
      h1[i] = k[1] * window[i];
    }
  }
  mConvolver.ReloadImpulse(mImpulse, 0, 4 * N, 0, 0, 1, true);
}

void CSpectralDynamics::Convolve() noexcept {
  const int N = mFrameSize;
  // The convolver queues its input in chunks of 64 KiB, reserved at set-up: a larger single
  // write would take a new chunk, so the frame goes in pieces that fit.
  constexpr int kPiece = 4096;
  for (int start = 0; start < N; start += kPiece) {
    const double* in[2] = {mMainFrame[0].get() + start, mMainFrame[1].get() + start};
    mConvolver.PushInput(in, std::min(kPiece, N - start), 2);
  }
  const int available = std::min(mConvolver.ProcessAvailable(N, false), N);
  const int missing = N - available;
  const double* const* from = mConvolver.OutputReadPointers();
  for (int c = 0; c < 2; ++c) {
    double* frame = mMainFrame[c].get();
    std::fill(frame, frame + missing, 0.0);
    if (available > 0 && from[c]) std::memcpy(frame + missing, from[c], sizeof(double) * size_t(available));
  }
  mConvolver.ConsumeOutput(available);
}
