#pragma once
// Decides, block by block, whether a mono stream carries speech. The input is scaled to 16-bit
// steps, resampled to 16 kHz and cut into 1024-sample analysis blocks (64 ms); every eight blocks
// (after the first 32) seven features are scored by a stump classifier.
//
// The detector lives in one memory block its owner allocates (MemorySize) and Init lays out:
// this record first, then the resampler history, the staging buffer, the per-block input and the
// input FIFO. Nothing is allocated after that.
#include <cstddef>

#include "dsp/loudness/DetectorFeatures.h"
#include "dsp/loudness/DetectorFifo.h"
#include "dsp/loudness/DetectorResampler.h"
#include "dsp/loudness/StumpClassifier.h"

class DialogDetector {
public:
  // Bytes of the resampler history, and the input samples per 1024 outputs (2048, 2823 or 3072);
  // 0 for rates other than 32000, 44100 and 48000 Hz. Builds the fixed tables on first use.
  static int StateSize(int sampleRate, int* inputPerBlock) noexcept;
  // The whole block: s + 4 blockLength + 4 (e + 2 max(blockLength, e)) + 29868 bytes.
  static size_t MemorySize(int historyBytes, int inputPerBlock, int blockLength) noexcept;
  // Lays out and clears the detector in memory; null for an unsupported rate.
  static DialogDetector* Init(void* memory, int sampleRate, int blockLength) noexcept;

  // Feeds count samples (at most the block length); returns the current decision: 1 speech,
  // 0 none, -1 before the first decision.
  int Process(const float* samples, int count) noexcept;
  // A buffer of the block length the owner may fill and pass to Process.
  float* ScratchBlock() noexcept { return mStaging; }
  int Decision() const noexcept { return mDecision; }
  const float* Features() const noexcept { return mFeatures; }

private:
  DialogDetector() = default;
  void Analyse() noexcept;

  int mCounter = -24;
  int mDecision = -1;
  float mFeatures[7] = {};
  int mBlockLength = 0;

  DetectorFifo mFifo;
  float* mStaging = nullptr;
  float* mConsumed = nullptr;

  DetectorResampler mResampler;
  float mBlock[DetectorResampler::kOutput];
  float mRe[1024];
  float mIm[1024];

  SpectralSlopeFeature mSlope;
  EnergyModulation mEnergyA;
  SubframeEnergy mEnergyB;
  SubframeVariance mVariance;
  SpectralFluxFeature mFlux;
  ZeroCrossingCount mCrossingsA;
  ZeroCrossingCount mCrossingsB;
  float mSort[128];
  StumpClassifier mClassifier;
};
