/*
 * Turns each finished hop's window sum into a mean square, keeps it beside the largest one, and
 * gives its loudness on request.
 */
#include "dsp/loudness/SlidingSumWindow.h"

#include <algorithm>

#include "dsp/loudness/LoudnessScale.h"

bool SlidingSumWindow::Init(double windowMs, double hopMs, double sampleRate) noexcept {
  const int length = std::max(1, static_cast<int>(windowMs * 0.001 * sampleRate));
  const int hop = std::max(1, static_cast<int>(hopMs * 0.001 * sampleRate));
  const bool ok = mHops.Configure(length, hop);
  Clear();
  return ok;
}

void SlidingSumWindow::Clear() noexcept {
  mHops.Clear();
  mHopFlag = false;
  mFull = false;
  mHasValue = false;
  mMean = 0.0;
  mMaximum = 0.0;
}

void SlidingSumWindow::PublishMean() noexcept {
  const double mean = std::max(0.0, mHops.Value()) / mHops.Length();
  mMean = mean;
  // While the window fills, the maximum follows the mean downwards too: 0.5 then 0.3 leaves 0.3.
  if (!mFull || mean > mMaximum) mMaximum = mean;
  mHasValue = true;
}

double SlidingSumWindow::GetLoudness() const noexcept { return InternalLoudness(mMean); }
