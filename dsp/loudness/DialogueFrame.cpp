/*
 * Allocates and frees the frame's buffer, holding the length at 0 while there is none so that Push
 * refuses samples.
 */
#include "dsp/loudness/DialogueFrame.h"

#include <algorithm>
#include <new>

bool DialogueFrame::Init(double sampleRate) noexcept {
  const int length = std::max(1, static_cast<int>(0.1 * sampleRate));
  mSamples.reset(new (std::nothrow) float[length]);
  mLength = mSamples ? length : 0;
  Clear();
  return mSamples != nullptr;
}

void DialogueFrame::Free() noexcept {
  mSamples.reset();
  mLength = 0;
  Clear();
}
