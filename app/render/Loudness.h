#pragma once
// The loudness figures the renderer prints for a stream of samples, measured by our loudness
// engine as the blocks pass: integrated loudness (gated), loudness range and true peak over the
// first ten channels. A file names no layout, so its width decides each channel's weight
// (SoundFileChannelName): front channels 1, surrounds 1.41 in power, the LFE left out. A sample
// that is not finite is counted and measured as silence, so that it neither poisons the engine's
// filters nor stands for a peak.
#include <memory>
#include <string>

#include "dsp/loudness/LoudnessMeter.h"
#include "dsp/loudness/WeightingFilter.h"

namespace render {

// A figure that does not exist (too short, too quiet, silent) is flagged, not given a number.
struct LoudnessFigures {
  bool hasIntegrated = false;  // false for a file shorter than one 400 ms block or all below the gate
  double integratedLufs = 0.0;
  bool hasRange = false;  // false for a file shorter than one 3 s short-term window or all below the gate
  double rangeLu = 0.0;
  bool hasPeak = false;  // false for silence
  double truePeakDbtp = 0.0;
  long nonFinite = 0;  // NaN and infinite samples, measured as silence
};

class LoudnessMeasurement {
 public:
  // Measures channels at sampleRate from here on; nothing for no channels or no rate.
  LoudnessMeasurement(double sampleRate, int channels);
  ~LoudnessMeasurement();
  LoudnessMeasurement(const LoudnessMeasurement&) = delete;
  LoudnessMeasurement& operator=(const LoudnessMeasurement&) = delete;

  // The next frames of every channel.
  void Add(const float* const* channels, long frames);
  void Add(const double* const* channels, long frames);
  LoudnessFigures Figures() const;

 private:
  template <typename Sample>
  void AddAs(const Sample* const* channels, long frames);

  std::unique_ptr<LoudnessMeter> mMeter;  // large (an hour of history): on the heap
  int mChannels = 0;                      // the channels measured
  long mNonFinite = 0;
  WeightingFilter mFilters[LoudnessMeter::kChannels];
  double mWeights[LoudnessMeter::kChannels] = {};
  ChannelActivity mActivity;
};

// "-14.2 LUFS, range 5.1 LU, true peak -1.0 dBTP"; in words what does not exist ("no loudness
// range (too short or too quiet)", "no true peak (silence)"), then the samples not finite, if any.
std::string FormatLoudness(const LoudnessFigures& figures);

}  // namespace render
