#pragma once
// The seven features of the dialogue detector, each over a sliding history of 16 kHz analysis
// frames. All arithmetic in 32-bit floats. FFT work areas are the caller's (re, im of 1024).

// Analysis windows: Hamming at half-sample offsets, 0.54 - 0.46 cos(2 pi (i + 0.5) / n).
const float* DetectorWindow512() noexcept;
const float* DetectorWindow1024() noexcept;
void DetectorWindowsPrepare() noexcept;

// Least-squares slope of the log power spectrum of 512-sample frames; the feature is the log of
// the magnitude of its third central moment over 64 frames.
struct SpectralSlopeFeature {
  float slopes[64];
  int slopeIndex;
  float maxima[16];
  int maximaIndex;

  void Clear() noexcept;
  void AddFrame(const float* x, float* re, float* im) noexcept;
  float Skewness() const noexcept;
};

// Mean square of 256-sample sub-frames, 128 of them.
struct SubframeEnergy {
  float ring[128];
  int index;

  void Clear() noexcept;
  void Add(const float* x) noexcept;
};

// Energy with the 128 sub-frames before the ring, so that the two make 256 consecutive values.
struct EnergyModulation {
  SubframeEnergy energy;
  float history[128];

  void Clear() noexcept;
};
// Strongest autocorrelation peak (lags 30..255) of the energy envelope against lag 0.
float EnergyModulationPeak(EnergyModulation& state, float* re, float* im) noexcept;
// Neighbouring sub-frames (in storage order) where the energy drops below a quarter of the mean.
int EnergyDipCount(const SubframeEnergy& state) noexcept;

// Variance of 256-sample sub-frames, with the smoothing memories of its modulation spectrum.
struct SubframeVariance {
  float ring[128];
  int index;
  float previous1[128];
  float previous2[128];

  void Clear() noexcept;
  void Add(const float* x) noexcept;
};
// Strongest autocorrelation peak (lags 10..127) of the normalised variance envelope, smoothed
// over the last three decisions.
float VarianceModulationPeak(SubframeVariance& state, float* re, float* im) noexcept;

// Spectral flux of 1024-sample blocks between bins 7 and 499.
struct SpectralFluxFeature {
  float flux[32];
  int index;
  float previous[512];

  void Clear() noexcept;
  void AddBlock(const float* x, float* re, float* im) noexcept;
  // ln of the mean flux, 0 when the mean is not positive.
  float LogMean() const noexcept;
};

// Zero crossings per 256-sample sub-frame, the sign carried across sub-frames.
struct ZeroCrossingCount {
  float counts[128];
  int index;
  int negative;  // sign state: 0 positive, 1 negative

  void Clear() noexcept;
  void Add(const float* x) noexcept;
};
// Median over mean of the 128 counts; sort is a work area of 128.
float ZeroCrossingMedianRatio(const ZeroCrossingCount& state, float* sort) noexcept;
// Skewness of the 128 counts.
float ZeroCrossingSkewness(const ZeroCrossingCount& state) noexcept;
