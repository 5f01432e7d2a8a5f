/*
 * Averages the mean squares of the latest blocks that pass the absolute gate and are then voted
 * speech. Init prepares the detector once and saves an image of its memory, which Reset copies
 * back. AddBlock keeps the ring and its running sum, and publishes the mean and counts in the
 * SharedValue members that the getters read.
 */
#include "dsp/loudness/DialogueGatedIntegrator.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "dsp/loudness/DialogDetector.h"
#include "dsp/loudness/LoudnessScale.h"

namespace {
constexpr double kAbsoluteGate = -70.0;
static_assert(std::is_trivially_copyable_v<DialogDetector> && std::is_trivially_destructible_v<DialogDetector>,
              "a reset copies the detector's bytes");
}

DialogueGatedIntegrator::DialogueGatedIntegrator() noexcept = default;
DialogueGatedIntegrator::~DialogueGatedIntegrator() = default;

bool DialogueGatedIntegrator::Init(int blocks, double sampleRate, int blockLength) noexcept {
  // Freeing first means that each failed return below leaves the object disabled, with Reset and
  // AddBlock doing nothing.
  Free();
  mSampleRate = sampleRate;
  int perBlock = 0;
  const int historyBytes = DialogDetector::StateSize(static_cast<int>(sampleRate), &perBlock);
  if (historyBytes == 0 || blockLength <= 0) return false;
  const int capacity = std::max(1, blocks);
  const size_t bytes = DialogDetector::MemorySize(historyBytes, perBlock, blockLength);
  mRing.reset(new (std::nothrow) double[capacity]);
  mMemory.reset(new (std::nothrow) unsigned char[bytes]);
  mFresh.reset(new (std::nothrow) unsigned char[bytes]);
  if (!mRing || !mMemory || !mFresh) {
    Free();
    return false;
  }
  // The detector as it starts, after one block of silence, is kept whole: a reset copies it back
  // instead of running that block again on the thread that asked for it.
  DialogDetector* d = DialogDetector::Init(mMemory.get(), static_cast<int>(sampleRate), blockLength);
  float* zeros = d->ScratchBlock();
  std::fill(zeros, zeros + blockLength, 0.0f);
  d->Process(zeros, blockLength);
  std::memcpy(mFresh.get(), mMemory.get(), bytes);
  mBytes = bytes;
  mCapacity = capacity;
  mBlockLength = blockLength;
  mEnabled = true;
  // mDetector is null until Reset sets it, and Reset does nothing unless mEnabled is already true.
  Reset();
  return true;
}

void DialogueGatedIntegrator::Free() noexcept {
  // The detector is trivially destructible, so releasing its bytes is enough.
  mDetector = nullptr;
  mMemory.reset();
  mFresh.reset();
  mBytes = 0;
  mRing.reset();
  mCapacity = 0;
  mEnabled = false;
  mPos = 0;
  mFull = false;
  mSum = 0.0;
  mMean = 0.0;
  mHasBlocks = false;
  mSpeechBlocks = 0;
  mTotalBlocks = 0;
}

void DialogueGatedIntegrator::Reset() noexcept {
  if (!mEnabled) return;
  mSum = 0.0;
  mMean = 0.0;
  mPos = 0;
  mFull = false;
  mHasBlocks = false;
  // Every pointer of the detector points into its own memory, so the copy is the detector itself.
  std::memcpy(mMemory.get(), mFresh.get(), mBytes);
  mDetector = std::launder(reinterpret_cast<DialogDetector*>(mMemory.get()));
  mSpeechBlocks = 0;
  mTotalBlocks = 0;
}

int DialogueGatedIntegrator::AddBlock(double meanSquare, const float* block) noexcept {
  if (!mEnabled) return 0;
  int speech = 0;
  // The gate is tested first so that a quiet block never enters the detector's histories. Process
  // returns the standing vote, so several blocks in a row can share one decision.
  if (InternalLoudness(meanSquare) >= kAbsoluteGate && mDetector->Process(block, mBlockLength) == 1) {
    speech = 1;
    mSpeechBlocks = mSpeechBlocks + 1;
    // In a full ring mPos is the oldest block: it leaves the sum before it is overwritten, and the
    // max stops rounding from taking the sum below 0.
    if (mFull) mSum = std::max(0.0, mSum - mRing[mPos]);
    mSum += meanSquare;
    mRing[mPos++] = meanSquare;
    mHasBlocks = true;
  }
  mTotalBlocks = mTotalBlocks + 1;
  // n must be read before the wrap below: with a capacity of 3, the third block leaves mPos = 3
  // and n = 3, and from then on mFull holds n at 3.
  const int n = mFull ? mCapacity : mPos;
  if (n > 0) mMean = mSum / n;
  if (mPos == mCapacity) {
    mPos = 0;
    mFull = true;
  }
  return speech;
}

double DialogueGatedIntegrator::GetLoudness(int round) const noexcept {
  const double l = InternalLoudness(mMean);
  return round ? RoundToTenth(l) : l;
}
