#include "dsp/loudness/DialogueGatedIntegrator.h"

#include <algorithm>
#include <new>

#include "dsp/loudness/DialogDetector.h"
#include "dsp/loudness/LoudnessScale.h"

namespace {
constexpr double kAbsoluteGate = -70.0;
}

DialogueGatedIntegrator::DialogueGatedIntegrator() noexcept = default;
DialogueGatedIntegrator::~DialogueGatedIntegrator() = default;

bool DialogueGatedIntegrator::Init(int blocks, double sampleRate, int blockLength) noexcept {
  Free();
  mSampleRate = sampleRate;
  int perBlock = 0;
  const int historyBytes = DialogDetector::StateSize(static_cast<int>(sampleRate), &perBlock);
  if (historyBytes == 0 || blockLength <= 0) return false;
  const int capacity = std::max(1, blocks);
  const size_t bytes = DialogDetector::MemorySize(historyBytes, perBlock, blockLength);
  mRing.reset(new (std::nothrow) double[capacity]);
  mMemory.reset(new (std::nothrow) unsigned char[bytes]);
  if (!mRing || !mMemory) {
    Free();
    return false;
  }
  mCapacity = capacity;
  mBlockLength = blockLength;
  mEnabled = true;
  Reset();
  return true;
}

void DialogueGatedIntegrator::Free() noexcept {
  if (mDetector) mDetector->~DialogDetector();
  mDetector = nullptr;
  mMemory.reset();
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
  std::fill(mRing.get(), mRing.get() + mCapacity, 0.0);
  mSum = 0.0;
  mMean = 0.0;
  mPos = 0;
  mFull = false;
  mHasBlocks = false;
  if (mDetector) mDetector->~DialogDetector();
  mDetector = DialogDetector::Init(mMemory.get(), static_cast<int>(mSampleRate), mBlockLength);
  // The detector starts from one block of silence.
  float* zeros = mDetector->ScratchBlock();
  std::fill(zeros, zeros + mBlockLength, 0.0f);
  mDetector->Process(zeros, mBlockLength);
  mSpeechBlocks = 0;
  mTotalBlocks = 0;
}

int DialogueGatedIntegrator::AddBlock(double meanSquare, const float* block) noexcept {
  if (!mEnabled) return 0;
  int speech = 0;
  if (InternalLoudness(meanSquare) >= kAbsoluteGate && mDetector->Process(block, mBlockLength) == 1) {
    speech = 1;
    mSpeechBlocks = mSpeechBlocks + 1;
    if (mFull) mSum = std::max(0.0, mSum - mRing[mPos]);
    mSum += meanSquare;
    mRing[mPos++] = meanSquare;
    mHasBlocks = true;
  }
  mTotalBlocks = mTotalBlocks + 1;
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
