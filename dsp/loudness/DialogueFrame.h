#pragma once
// The 100 ms of the channels' mean that a meter hands DialogueGatedIntegrator's detector, written
// sample by sample; Push says when it is complete, and the next sample starts it over.
#include <memory>

class DialogueFrame {
public:
  // int(0.1 fs) samples, at least 1; false (and every push ignored) without the memory.
  bool Init(double sampleRate) noexcept;
  void Free() noexcept;
  // Starts the frame over (its samples are all written again before it is complete).
  void Clear() noexcept {
    mPos = 0;
    mComplete = false;
  }
  // True on the sample that completed the frame.
  bool Push(float v) noexcept {
    if (mLength == 0) return false;
    mSamples[mPos] = v;
    mComplete = ++mPos == mLength;
    if (mComplete) mPos = 0;
    return mComplete;
  }

  bool Complete() const noexcept { return mComplete; }
  const float* Samples() const noexcept { return mSamples.get(); }
  int Length() const noexcept { return mLength; }
  // Pushes until the frame is complete, that push included.
  int Remaining() const noexcept { return mLength - mPos; }

private:
  std::unique_ptr<float[]> mSamples;
  int mLength = 0;
  int mPos = 0;
  bool mComplete = false;
};
