#pragma once
// Morvane's dynamic spectral equaliser. The main pair and the (band-filtered) detector pair are cut
// into frames of N samples; per frame the detector's spectrum gives every bin a level, and wherever
// that level, tilted by the slope around 1 kHz, exceeds the threshold the bin's gain is pulled down
// (exponent "strength" on the overshoot), follows per-bin attack and release, is mixed with unity,
// smoothed across bins by the selectivity and floored at the maximum reduction. The two gain curves
// (one per channel, coupled by the channel link) become linear-phase FIR kernels of N taps through
// which the frame's main samples are convolved. The output lags the input by 1.5 N samples.
//
// Use, all under the owner's lock:
//  - set-up (allocates): Setup, or Allocate directly; then the setters and the public settings;
//  - audio: ProcessBlock, noexcept, no allocation, no lock;
//  - editor: GainReductionReadout and SlopeReadout, plain values it may copy without the lock.
// Setup and Allocate return the settings to their defaults, so the owner re-applies its own after
// every set-up that returns true.
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/dsp/CBiquad.h"
#include "framework/dsp/CLowLatencyConvolver.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/dsp/ConvolverImpulse.h"

class CSpectralDynamics {
 public:
  CSpectralDynamics() noexcept = default;
  ~CSpectralDynamics() { ReleaseBuffers(); }
  CSpectralDynamics(const CSpectralDynamics&) = delete;
  CSpectralDynamics& operator=(const CSpectralDynamics&) = delete;

  // Processing rate = host rate x oversampling factor. quality 0 "Eco" .. 4 "Ultra 2" picks
  // N = 512 .. 8192; with linkQualityToRate the quality steps up at higher processing rates.
  // True when the engine was rebuilt (new rate, quality or factor), false when nothing changed
  // or the memory could not be had (the engine is then idle).
  bool Setup(double rate, int32_t quality, double factor, bool linkQualityToRate) noexcept;
  // Builds every buffer for frame size n (a power of two, 4 .. 65536) and restores the default
  // settings; the kernels start as unit impulses at their centre. False (engine idle) on failure.
  bool Allocate(double rate, int32_t frameSize) noexcept;
  void ReleaseBuffers() noexcept;
  // Forgets the signal so far, as the last Allocate left the engine: silent frames, unity gains,
  // unit kernels, an empty convolver, released read-outs; the frame size and the settings stay.
  // Allocates nothing.
  void Clear() noexcept;

  // Threshold in "Vrd Threshold" units: the engine threshold is 30 dB lower.
  void SetThreshold(double threshold) noexcept;
  // 0 % "Fast" .. 100 % "Slow", per bin between 10 ms (DC) / 1 ms (top) and 2 s / 0.65 s.
  void SetTimes(double attackPercent, double releasePercent) noexcept;
  void SetStrength(double strength) noexcept;  // clamped to 0.1 .. 10
  void SetMaxReduction(double db) noexcept;    // -90 (no floor) .. 0

  // Settings the owner writes directly; they take effect at the next frame.
  bool bypass = false;               // unit kernels: a pure delay of the same latency
  double slope = 0;                  // detector tilt, dB per octave around 1 kHz
  double channelLink = 0;            // 0 .. 0.5: each detector takes this much of the other
  double selectivity = 1;            // exponent; 1 or more: bins stay independent
  bool slopeReadoutEnabled = false;  // measure the main signal's spectrum slope

  // Processes count samples of two channels; out may be main. mix 0..1 blends the gains with
  // unity. Does nothing before a successful set-up or with more than two channels; only two
  // channels produce output.
  void ProcessBlock(const double* const* main, const double* const* detector, double* const* out, int32_t count,
                    int32_t channels, double mix) noexcept;

  // Deepest gain (0..1) of the latest frames, held and released. The read-out's clock is twice
  // the frame rate while it steps once per frame: about 0.5 s of hold, a 0.6 s release.
  double GainReductionReadout() const noexcept { return mGainReadout.load(std::memory_order_relaxed); }
  // Slope of the main signal's spectrum between 1 and 2 kHz in dB per octave (0 while disabled).
  double SlopeReadout() const noexcept { return mSlopeReadout.load(std::memory_order_relaxed); }

  bool IsReady() const noexcept { return mReady; }
  int32_t FrameSize() const noexcept { return mFrameSize; }
  double Rate() const noexcept { return mRate; }
  double LevelFactor() const noexcept { return mLevelFactor; }
  double ThresholdDb() const noexcept { return mThresholdDb; }
  const CLowLatencyConvolver& Convolver() const noexcept { return mConvolver; }
  // The delay from input to output: the convolver's latency (N) plus the kernel centre (N/2).
  int32_t LatencySamples() const noexcept { return mReady ? mConvolver.LatencySamples() + mFrameSize / 2 : 0; }

 private:
  void ProcessFrame(double mix) noexcept;
  void MeasureDetector() noexcept;
  void UpdateGains(double mix) noexcept;
  double SmoothReductions() noexcept;  // both channels; returns the smallest gain
  double MeasureSpectrumSlope() noexcept;
  void LoadKernels() noexcept;
  void Convolve() noexcept;
  void UpdateTilt() noexcept;
  void LoadUnitKernels() noexcept;

  // Frame.
  bool mReady = false;
  double mRate = -1.0;
  int32_t mFrameSize = 0;
  int32_t mHalf = 0;
  int32_t mPosition = 0;
  int32_t mLastQuality = -1;
  double mLastFactor = -1.0;
  double mLevelFactor = 1.0;

  // Settings.
  double mThresholdDb = -30;
  double mThreshold = 0;
  double mStrength = 1;
  double mMaxReductionDb = -90;
  double mFloor = 0;
  bool mFloorActive = false;

  // Buffers, all sized by Allocate.
  std::unique_ptr<double[]> mMainFrame[2], mDetectorFrame[2];  // N each
  std::unique_ptr<double[]> mSpectrum;                         // N complex: both detectors at once
  std::unique_ptr<double[]> mMidSpectrum;                      // N complex
  std::unique_ptr<double[]> mKernelSpectrum;                   // N complex: both kernels at once
  std::unique_ptr<double[]> mKernelWindow;                     // N
  std::unique_ptr<int32_t[]> mPermuted;                        // N: transform position of each bin
  std::unique_ptr<double[]> mLevel[2];                         // n + 1: bin magnitudes
  std::unique_ptr<double[]> mTilt;                             // n + 1: slope weighting, 1/N folded in
  std::unique_ptr<double[]> mAttack, mRelease;                 // n + 1: coefficients, shared by both channels
  std::unique_ptr<double[]> mState[2];                         // n + 1: gain states
  std::unique_ptr<double[]> mGainIn[2], mGainOut[2];           // n + 1
  std::unique_ptr<double[]> mForward[2];                       // n + 1: the smoothing's forward pass
  std::unique_ptr<int32_t[]> mSlopeBins;                       // bins of the slope fit
  std::unique_ptr<double[]> mSlopeX;                           // their log10 frequencies
  int32_t mSlopePoints = 0;
  double mTiltSlope = 0;  // the slope mTilt was made for

  CBiquad mSmoother;
  double mSmootherSelectivity = -1;  // the exponent mSmoother was designed for

  CPeakHoldDetector mGainDetector;
  CPeakHoldDetector mSlopeDetector;
  std::atomic<double> mGainReadout{1.0};
  std::atomic<double> mSlopeReadout{0.0};

  ConvolverImpulse mImpulse;
  CLowLatencyConvolver mConvolver;
};
