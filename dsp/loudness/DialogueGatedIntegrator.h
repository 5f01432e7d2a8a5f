#pragma once
// Integrated loudness of the blocks that the dialogue detector takes as speech. Only blocks above
// the absolute gate (-70, internal scale) reach the detector, so quiet passages pause it.
// Works at 32000, 44100 and 48000 Hz; at other rates it stays disabled and takes nothing.
#include <cstddef>
#include <memory>

#include "dsp/loudness/SharedValue.h"

class DialogDetector;

class DialogueGatedIntegrator {
public:
  DialogueGatedIntegrator() noexcept;
  ~DialogueGatedIntegrator();
  DialogueGatedIntegrator(const DialogueGatedIntegrator&) = delete;
  DialogueGatedIntegrator& operator=(const DialogueGatedIntegrator&) = delete;

  // Allocates the ring and the detector's memory block, then resets. Returns whether it is
  // enabled: false at an unsupported rate or when the memory cannot be had.
  bool Init(int blocks, double sampleRate, int blockLength) noexcept;
  void Free() noexcept;
  // Clears the blocks and both counts and restarts the detector (no allocation).
  void Reset() noexcept;
  // m is the block's short-term mean square, block its blockLength mono samples. Returns 1 when
  // the block was taken as speech.
  int AddBlock(double meanSquare, const float* block) noexcept;

  // Internal loudness of the stored blocks' mean, rounded to 0.1 dB when round is non-zero.
  double GetLoudness(int round) const noexcept;
  bool HasBlocks() const noexcept { return mHasBlocks; }
  bool Enabled() const noexcept { return mEnabled; }
  int SpeechBlocks() const noexcept { return mSpeechBlocks; }
  int TotalBlocks() const noexcept { return mTotalBlocks; }

private:
  bool mEnabled = false;
  double mSampleRate = 0.0;
  std::unique_ptr<double[]> mRing;
  int mCapacity = 0;
  int mPos = 0;
  bool mFull = false;
  double mSum = 0.0;
  int mBlockLength = 0;
  std::unique_ptr<unsigned char[]> mMemory;
  std::unique_ptr<unsigned char[]> mFresh;  // mMemory as a reset leaves it
  size_t mBytes = 0;
  DialogDetector* mDetector = nullptr;  // lives in mMemory
  SharedValue<double> mMean;
  SharedValue<bool> mHasBlocks;
  SharedValue<int> mSpeechBlocks;
  SharedValue<int> mTotalBlocks;
};
