#include "app/render/Loudness.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "dsp/loudness/ChannelWeight.h"
#include "dsp/loudness/LoudnessMeter.h"
#include "dsp/loudness/WeightingFilter.h"

namespace render {

namespace {
const char* ChannelName(int channels, int k) {
  static const char* const kFiveOne[] = {"L", "R", "C", "LFE", "Ls", "Rs"};
  if (channels == 6) return kFiveOne[k];
  return "";
}
}  // namespace

LoudnessFigures MeasureLoudness(const SoundFile& file) {
  LoudnessFigures figures;
  const int channels = std::min(file.NumChannels(), LoudnessMeter::kChannels);
  if (channels == 0 || file.sampleRate <= 0.0) return figures;
  // The meter is large (an hour of history): it lives on the heap.
  auto meter = std::make_unique<LoudnessMeter>();
  if (!meter->Setup(file.sampleRate, 3000.0, 400.0, LoudnessMeter::kGate10)) return figures;
  WeightingFilter filters[LoudnessMeter::kChannels];
  double weights[LoudnessMeter::kChannels] = {};
  ChannelActivity activity;
  for (int k = 0; k < channels; ++k) {
    filters[k].Design(WeightingFilter::kK, file.sampleRate, 0.0, 0, 0.0, 0);
    weights[k] = ChannelWeightFromName(ChannelName(file.NumChannels(), k), 0.0, 1.189207);
    activity.active[k] = 1;
  }
  double in[LoudnessMeter::kChannels] = {}, weighted[LoudnessMeter::kChannels] = {};
  for (long i = 0, n = file.Frames(); i < n; ++i) {
    for (int k = 0; k < channels; ++k) {
      in[k] = file.channels[static_cast<size_t>(k)][static_cast<size_t>(i)];
      weighted[k] = filters[k].ProcessSample(in[k]) * weights[k];
    }
    meter->ProcessPeaks(in, activity, 1);
    meter->ProcessLoudness(weighted, activity, 1, 1, 0.0);
  }
  figures.hasIntegrated = meter->HasIntegratedLoudness();
  figures.integratedLufs = meter->GetIntegratedLoudness();
  figures.rangeLu = meter->GetLoudnessRange();
  figures.truePeakDbtp = meter->GetMaxTruePeak();
  meter->Destroy();
  return figures;
}

std::string FormatLoudness(const LoudnessFigures& figures) {
  char text[128];
  if (figures.hasIntegrated)
    std::snprintf(text, sizeof text, "%.1f LUFS, range %.1f LU, true peak %.1f dBTP", figures.integratedLufs,
                  figures.rangeLu, figures.truePeakDbtp);
  else
    std::snprintf(text, sizeof text, "no integrated loudness (too short or too quiet), true peak %.1f dBTP",
                  figures.truePeakDbtp);
  return text;
}

}  // namespace render
