/*
 * Feeds samples one frame at a time to the meter, raw for the true peak and filtered and weighted
 * for the loudness, then turns its results into figures and text. The filters and the meter keep
 * their state between calls to Add, so a stream may arrive in blocks of differing lengths.
 * mChannels stays 0 when the set-up fails, which makes Add do nothing and Figures return its
 * defaults.
 */
#include "app/render/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/loudness/ChannelWeight.h"
#include "dsp/loudness/LoudnessScale.h"

namespace render {

LoudnessMeasurement::LoudnessMeasurement(double sampleRate, int channels) {
  const int measured = std::clamp(channels, 0, LoudnessMeter::kChannels);
  if (measured == 0 || sampleRate <= 0.0) return;
  mMeter = std::make_unique<LoudnessMeter>();
  if (!mMeter->Setup(sampleRate, 3000.0, 400.0, LoudnessMeter::kGate10)) return;
  mChannels = measured;
  for (int k = 0; k < measured; ++k) {
    mFilters[k].Design(WeightingFilter::kK, sampleRate, 0.0, 0, 0.0, 0);
    // The name comes from the file's full width, not the measured one: a twelve-channel file has
    // its first ten channels weighted by their places among twelve.
    mWeights[k] = ChannelWeightFromName(SoundFileChannelName(channels, k), 0.0, kSurroundWeightK);
    mActivity.active[k] = 1;
  }
}

LoudnessMeasurement::~LoudnessMeasurement() {
  if (mMeter) mMeter->Destroy();
}

template <typename Sample>
void LoudnessMeasurement::AddAs(const Sample* const* channels, long frames) {
  double in[LoudnessMeter::kChannels] = {}, weighted[LoudnessMeter::kChannels] = {};
  for (long i = 0; i < frames && mChannels > 0; ++i) {
    for (int k = 0; k < mChannels; ++k) {
      in[k] = channels[k][i];
      // The sample is replaced before the filter sees it, since a NaN would stay in a recursive
      // filter's state and spoil what follows.
      if (!std::isfinite(in[k])) {
        ++mNonFinite;
        in[k] = 0.0;
      }
      weighted[k] = mFilters[k].ProcessSample(in[k]) * mWeights[k];
    }
    mMeter->ProcessPeaks(in, mActivity, 1);
    mMeter->ProcessLoudness(weighted, mActivity, 1, 1, 0.0);
  }
}

void LoudnessMeasurement::Add(const float* const* channels, long frames) { AddAs(channels, frames); }
void LoudnessMeasurement::Add(const double* const* channels, long frames) { AddAs(channels, frames); }

LoudnessFigures LoudnessMeasurement::Figures() const {
  LoudnessFigures figures;
  if (mChannels == 0) return figures;
  figures.hasIntegrated = mMeter->HasIntegratedLoudness();
  figures.integratedLufs = mMeter->GetIntegratedLoudness();
  figures.hasRange = mMeter->HasLoudnessRange();
  figures.rangeLu = mMeter->GetLoudnessRange();
  figures.truePeakDbtp = mMeter->GetMaxTruePeak();
  figures.hasPeak = figures.truePeakDbtp > kFloorDb;
  figures.nonFinite = mNonFinite;
  return figures;
}

std::string FormatLoudness(const LoudnessFigures& figures) {
  constexpr const char* kWhy = " (too short or too quiet)";
  char number[64];
  std::string text;
  // With both figures missing, the shared reason is given once rather than twice.
  if (!figures.hasIntegrated && !figures.hasRange) {
    text = std::string("no integrated loudness or loudness range") + kWhy;
  } else {
    // The buffer serves three figures in turn, so each is copied into text before the next is
    // printed over it. A one-second file can thus give a loudness followed by "no loudness range
    // (too short or too quiet)".
    std::snprintf(number, sizeof number, "%.1f LUFS", figures.integratedLufs);
    text = figures.hasIntegrated ? number : std::string("no integrated loudness") + kWhy;
    std::snprintf(number, sizeof number, "range %.1f LU", figures.rangeLu);
    text += ", " + (figures.hasRange ? number : std::string("no loudness range") + kWhy);
  }
  std::snprintf(number, sizeof number, "true peak %.1f dBTP", figures.truePeakDbtp);
  text += ", " + (figures.hasPeak ? std::string(number) : std::string("no true peak (silence)"));
  if (figures.nonFinite > 0)
    text += ", " + std::to_string(figures.nonFinite) + (figures.nonFinite == 1 ? " sample" : " samples") +
            " not finite (left out)";
  return text;
}

}  // namespace render
