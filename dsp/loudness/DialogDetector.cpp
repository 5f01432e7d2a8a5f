/*
 * Queues incoming samples, and for each block's worth makes 1024 samples at 16 kHz and adds them
 * to the feature histories. On every eighth block after the warm-up, Analyse turns those histories
 * into seven numbers and takes a vote, which stands until the next one. mRe, mIm and mSort are
 * work areas that the features share in turn, so nothing in them outlasts a call.
 */
#include "dsp/loudness/DialogDetector.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dsp/loudness/DetectorFft.h"

namespace {
// Must be at least the record's size, since MemorySize counts this figure while Init starts the
// buffers at sizeof(DialogDetector). The static_assert stops the build if a new member outgrows
// it.
constexpr size_t kFixedBytes = 29868;
constexpr int kDecisionEvery = 8;
}  // namespace

int DialogDetector::StateSize(int sampleRate, int* inputPerBlock) noexcept {
  int up = 0, down = 0, taps = 0;
  if (!DetectorResampler::Ratio(sampleRate, &up, &down, &taps) || !DetectorResampler::Table(sampleRate)) {
    if (inputPerBlock) *inputPerBlock = 0;
    return 0;
  }
  DetectorFftPrepare();
  DetectorWindowsPrepare();
  if (inputPerBlock) *inputPerBlock = (DetectorResampler::kOutput * down + up - 1) / up;
  return 4 * DetectorResampler::HistoryLength(sampleRate) + 64;
}

size_t DialogDetector::MemorySize(int historyBytes, int inputPerBlock, int blockLength) noexcept {
  static_assert(sizeof(DialogDetector) <= kFixedBytes, "the detector record must fit its share of the block");
  const size_t b = static_cast<size_t>(blockLength), e = static_cast<size_t>(inputPerBlock);
  return static_cast<size_t>(historyBytes) + 4 * b + 4 * (e + 2 * std::max(b, e)) + kFixedBytes;
}

DialogDetector* DialogDetector::Init(void* memory, int sampleRate, int blockLength) noexcept {
  int perBlock = 0;
  // StateSize vets the rate and also builds the FIR, twiddle and window tables, so that Process
  // does not have to.
  if (!memory || blockLength <= 0 || DialogDetector::StateSize(sampleRate, &perBlock) == 0) return nullptr;
  // memory must be aligned for the record and hold MemorySize bytes. The arrays have no
  // initialisers, hence the fills and Clear calls below.
  DialogDetector* d = new (memory) DialogDetector;
  // The variable parts follow the record (whose size is a multiple of its alignment, 8).
  float* tail = reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(memory) + sizeof(DialogDetector));
  float* history = tail;
  tail += DetectorResampler::HistoryLength(sampleRate);
  d->mStaging = tail;
  tail += blockLength;
  d->mConsumed = tail;
  tail += perBlock;
  d->mFifo.ring = tail;
  // Process leaves less than perBlock samples queued, so another blockLength always fits in twice
  // the larger of the two.
  d->mFifo.capacity = 2 * std::max(blockLength, perBlock);
  d->mBlockLength = blockLength;
  std::fill(d->mStaging, d->mStaging + blockLength, 0.0f);
  std::fill(d->mConsumed, d->mConsumed + perBlock, 0.0f);
  std::fill(d->mFifo.ring, d->mFifo.ring + d->mFifo.capacity, 0.0f);
  std::fill(d->mBlock, d->mBlock + DetectorResampler::kOutput, 0.0f);
  std::fill(d->mRe, d->mRe + 1024, 0.0f);
  std::fill(d->mIm, d->mIm + 1024, 0.0f);
  std::fill(d->mSort, d->mSort + 128, 0.0f);
  d->mResampler.Init(sampleRate, history);
  d->mSlope.Clear();
  d->mEnergyA.Clear();
  d->mEnergyB.Clear();
  d->mVariance.Clear();
  d->mFlux.Clear();
  d->mCrossingsA.Clear();
  d->mCrossingsB.Clear();
  d->mClassifier.Clear();
  return d;
}

int DialogDetector::Process(const float* samples, int count) noexcept {
  mFifo.Write(samples, std::min(count, mBlockLength), 32768.0f);  // to the 16-bit scale
  // InputNeeded is asked anew for each block because a carried sample lowers it, from 2823 to 2822
  // at 44100 Hz.
  while (mFifo.count >= mResampler.InputNeeded()) {
    const int n = mResampler.InputNeeded();
    mFifo.Read(mConsumed, n);
    float peak = 0.0f;
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(mConsumed[i]));
    // Only the new input is silenced; the resampler's history still holds the samples before it.
    if (peak < 1.0f) std::fill(mConsumed, mConsumed + n, 0.0f);  // below one 16-bit step
    mResampler.Process(mConsumed, n, mBlock);
    Analyse();
  }
  return mDecision;
}

void DialogDetector::Analyse() noexcept {
  mSlope.AddFrame(mBlock, mRe, mIm);
  mSlope.AddFrame(mBlock + 512, mRe, mIm);
  for (int q = 0; q < 4; ++q) {
    const float* quarter = mBlock + 256 * q;
    mEnergyA.energy.Add(quarter);
    mEnergyB.Add(quarter);
    mVariance.Add(quarter);
    mCrossingsA.Add(quarter);
    mCrossingsB.Add(quarter);
  }
  mFlux.AddBlock(mBlock, mRe, mIm);
  // Starting from -24, the counter reaches 7 on block 32, when the 128 sub-frames (four a block),
  // 64 slopes (two a block) and 32 fluxes have all come in. Setting it to 0 then gives a vote
  // every 8 blocks.
  if (mCounter++ != kDecisionEvery - 1) return;
  mFeatures[1] = mSlope.Skewness();
  mFeatures[6] = EnergyModulationPeak(mEnergyA, mRe, mIm);
  mFeatures[2] = static_cast<float>(EnergyDipCount(mEnergyB));
  // This one smooths over past decisions, so it must run just once for each vote.
  mFeatures[5] = VarianceModulationPeak(mVariance, mRe, mIm);
  mFeatures[0] = mFlux.LogMean();
  mFeatures[4] = ZeroCrossingMedianRatio(mCrossingsA, mSort);
  mFeatures[3] = ZeroCrossingSkewness(mCrossingsB);
  mDecision = mClassifier.Vote(mFeatures);
  mCounter = 0;
}
