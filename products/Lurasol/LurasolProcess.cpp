// The audio path: the capture, or both convolution paths mixed; the clip detector, the output
// peak, the clamp and the fade-in of the matched output; the editor's read-outs.
#include <algorithm>
#include <cmath>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Lurasol/Lurasol.h"

using namespace lurasol;

void Lurasol::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  blocksRunning = true;
  TakeMatch();
  if (!inputCopy) {
    for (int ch = 0; ch < 2; ++ch) std::fill_n(outputs[ch], frames, 0.0);
    return;
  }
  double* in[2] = {inputCopy.get(), inputCopy.get() + kSliceFrames};
  for (int done = 0; done < frames; done += kSliceFrames) {
    const int n = std::min(kSliceFrames, frames - done);
    // A sample that is not a number, or one so large that a transform would overflow, must not
    // settle in the convolvers' history or the analyser's mean.
    const double* from[2] = {inputs[0] + done, inputs[1] + done};
    for (int ch = 0; ch < 2; ++ch) std::copy_n(from[ch], n, in[ch]);
    HoldSamplesWithin(in, uint64_t(n), 2, kLargestInput);
    double* out[2] = {outputs[0] + done, outputs[1] + done};
    ProcessSlice(in, out, n);
  }
}

void Lurasol::ProcessSlice(double* const* in, double* const* out, int n) noexcept {
  if (activityState == kCapture) {
    if (analyser) {
      analyser->AnalyseBlock(in, out, n);
      captureAvailable = analyser->GetInfo(CMFFT::kInfoNewData) != 0;
    } else {
      for (int ch = 0; ch < 2; ++ch) std::copy_n(in[ch], n, out[ch]);
    }
  } else {
    const double share = activityState == kMatched ? mixPercent / 100 : 0.0;
    const double gain = gainDb > kSilentDb ? std::exp(gainDb * 0.11512925464970228) : 0.0;
    engine.Process(in, out, n, share, gain);
  }
  const bool matched = activityState == kMatched;
  double* left = out[0];
  double* right = out[1];
  for (int k = 0; k < n; ++k) {
    double l = left[k], r = right[k];
    clipDetector.Process(std::abs(l) > 1 || std::abs(r) > 1 ? 1.0 : 0.0);
    if (!matched) continue;
    outputPeak = std::max({outputPeak, std::abs(l), std::abs(r)});
    l = std::clamp(l, -1.0, 1.0);
    r = std::clamp(r, -1.0, 1.0);
    if (fadeCounter != fadeLength) {
      ++fadeCounter;
      const double x = double(fadeCounter) / fadeLength;
      l *= x * x;
      r *= x * x;
    }
    left[k] = l;
    right[k] = r;
  }
  meterCounter += n;
  if (meterCounter >= meterLength) {
    meterCounter %= meterLength;
    PublishMeterReadings();
  }
}

void Lurasol::PublishMeterReadings() noexcept {
  LurasolReadings r;
  r.referenceNeedle = referenceMode * 0.25;
  r.captureLed = captureAvailable;
  r.clipLed = clipDetector.Output() > 0.1;
  r.peakDb = outputPeak > kSilentMagnitude ? 20 * std::log10(outputPeak) : kSilentDb;
  meterHandover.Publish(r);
}
