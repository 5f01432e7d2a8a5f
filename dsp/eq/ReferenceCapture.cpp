#include "dsp/eq/ReferenceCapture.h"

#include <algorithm>
#include <new>

#include "framework/core/AudioFileReader.h"
#include "framework/core/IFxBase.h"
#include "framework/core/SampleConversion.h"

namespace {

constexpr double kCurveLow = 10.0;
constexpr double kCurveHigh = 20000.0;
// Frames converted to doubles at a time: the analyser takes any block size.
constexpr int kFeedFrames = 4096;

// Feeds every frame of the file once.
void FeedFile(CMFFT& analyser, AudioFileReader& file, int channels, double* buffers) {
  const uint32_t frames = file.GetFrameCount();
  const float* source[2] = {file.GetChannelSamples(0, false), channels > 1 ? file.GetChannelSamples(1, false) : nullptr};
  double* block[2] = {buffers, buffers + kFeedFrames};
  for (uint32_t first = 0; first < frames; first += kFeedFrames) {
    const int n = int(std::min<uint32_t>(kFeedFrames, frames - first));
    for (int c = 0; c < channels; ++c) FloatToDouble(block[c], source[c] + first, n);
    analyser.AnalyseBlock(block, nullptr, n);
  }
}

}  // namespace

std::unique_ptr<CMFFT> ConvertWav2Capture(const char* path, const char** message) noexcept {
  *message = kCaptureUnreadable;
  AudioFileReader file;
  if (file.Open(path, 0, 0, false) != 0) return nullptr;
  const double rate = file.GetSampleRate();
  const int channels = file.GetChannelCount();
  const uint32_t frames = file.GetFrameCount();
  IFxBase::Trace("ConvertWav2Capture", __LINE__, "Name      : %s\n", path);
  IFxBase::Trace("ConvertWav2Capture", __LINE__, "Samplerate: %.1lf\n", rate);
  IFxBase::Trace("ConvertWav2Capture", __LINE__, "Channels  : %d\n", channels);
  IFxBase::Trace("ConvertWav2Capture", __LINE__, "Frames    : %u\n", frames);
  if (channels > 2) {
    *message = kCaptureTooManyChannels;
    return nullptr;
  }
  // The reader refuses such rates; no bin position may ever be computed from one.
  if (!(rate > 0 && rate <= AudioFileReader::kMaxSampleRate)) return nullptr;

  std::unique_ptr<CMFFT> analyser(new (std::nothrow) CMFFT);
  const std::unique_ptr<double[]> buffers(new (std::nothrow) double[2 * kFeedFrames]);
  if (!analyser || !buffers) return nullptr;
  analyser->SetInputChannels(channels);
  analyser->SetOutputChannels(channels);
  analyser->SetSampleRate(rate);
  analyser->SetParam(CMFFT::kBins, kCaptureBins);
  analyser->SetParam(CMFFT::kResolution, 3);
  analyser->SetParam(CMFFT::kBandSource, 0);

  // A short file is fed whole as often as it takes to fill one hop.
  if (frames > 0)
    for (int64_t left = kCaptureBins; left > 0; left -= frames) FeedFile(*analyser, file, channels, buffers.get());

  if (analyser->GetInfo(CMFFT::kInfoNewData) == 0) {
    *message = kCaptureNoFrames;
    return nullptr;
  }
  *message = kCaptureSuccess;
  return analyser;
}

bool CaptureReferenceBands(const CMFFT& capture, double* frequencies, double* levels, int capacity) noexcept {
  const int count = CMFFT::CountPreferredFrequencies(kReferenceStepSelector);
  const double* average = capture.GetDataPointer(CMFFT::kAverage);
  if (capacity < count || !average) return false;
  CMFFT::GetPreferredFrequencies(kReferenceStepSelector, frequencies);
  // The band means leave bands above the file's Nyquist frequency as they find them: silence,
  // not whatever an earlier reference held there.
  std::fill_n(levels, count, 0.0);
  CMFFT::GetBandAverages(average, int(capture.GetInfo(CMFFT::kInfoBins)), frequencies, count, levels,
                         capture.SampleRate());
  return true;
}

bool FindCurvePointAtOrBelow(int count, const double* freqs, const double* levels, double f, double* outFreq,
                             double* outLevel, bool atOrBelow) noexcept {
  int found = -1;
  if (atOrBelow) {
    for (int i = 0; i < count && freqs[i] <= f; ++i) found = i;
  } else {
    for (int i = 0; i + 1 < count && freqs[i] <= f; ++i) found = i + 1;
  }
  if (found < 0) return false;
  *outFreq = freqs[found];
  *outLevel = levels[found];
  return true;
}

void ResampleReferenceCurve(const double* freqs, const double* levels, int count, double* curve, int length,
                            double sampleRate) noexcept {
  if (count < 1 || length < 1) return;
  const double spacing = length > 1 ? sampleRate * 0.5 / (length - 1) : 0.0;
  // The points FindCurvePointAtOrBelow finds, in one walk: f never falls as j grows, so the
  // leading points at or below it only ever grow in number.
  int below = 0;
  for (int j = 0; j < length; ++j) {
    const double f = std::clamp(j * spacing, kCurveLow, kCurveHigh);
    while (below < count && freqs[below] <= f) ++below;
    const int first = below > 0 ? below - 1 : 0, second = below > 0 ? std::min(below, count - 1) : 0;
    const double f1 = freqs[first], l1 = levels[first], f2 = freqs[second], l2 = levels[second];
    curve[j] = f2 > f1 && f >= f1 ? l1 + (l2 - l1) / (f2 - f1) * (f - f1) : l1;
  }
}

bool CaptureReference(const char* path, double sampleRate, double* bandFrequencies, double* bandLevels,
                      int bandCapacity, double* curve, int curveLength, const char** message) noexcept {
  const std::unique_ptr<CMFFT> capture = ConvertWav2Capture(path, message);
  if (!capture || !CaptureReferenceBands(*capture, bandFrequencies, bandLevels, bandCapacity)) return false;
  ResampleReferenceCurve(bandFrequencies, bandLevels, kReferenceBandCount, curve, curveLength, sampleRate);
  return true;
}
