// The audio block: the match gain, the limiter (or the bypass rings), the measurement of the
// output in the mode's meter and, every 100 ms of audio, the read-outs.
#include <algorithm>
#include <cmath>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Gantrel/Gantrel.h"
#include "products/Nyssar/process/ProductProcessEntry.h"
#include "products/Tesquel/engine/LoudnessChannelConfig.h"

using namespace gantrel;

namespace {

constexpr double kDbToLog = 0.11512925464970228;  // ln(10) / 20

}  // namespace

void Gantrel::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  product_process::ProcessProductBlock(
      *this, latencySamples, inputs, outputs, frames,
      [this](double** in, double** out, int n, int ins, int outs) { ProcessBlock(in, out, n, ins, outs); });
}

bool Gantrel::Measuring() noexcept {
  const TransportFollower::Block block = transport.Next(*this);
  if (settings.sync != 1) return true;
  if (block.started) ResetAllMeters();
  return block.playing;
}

void Gantrel::ProcessBlock(double** inputs, double** outputs, int frames, int connectedInputs,
                           int connectedOutputs) noexcept {
  if (!inputs || !outputs || frames <= 0 || NumInputs() < 1 || NumOutputs() < 1) return;
  const GantrelSettings& s = settings;
  const double g = s.matchGainDb > -144.0 ? std::exp(s.matchGainDb * kDbToLog) : 0.0;
  const bool oneInput = connectedInputs == 1 || NumInputs() == 1;
  const bool oneOutput = connectedOutputs == 1 || NumOutputs() == 1;
  const double* inL = inputs[0];
  const double* inR = oneInput ? inputs[0] : inputs[1];
  double* outL = outputs[0];
  double* outR = oneOutput ? outputs[0] : outputs[1];
  const bool stereo = !oneInput && !oneOutput;
  const bool limiting = s.limiter != 0;
  measuring = Measuring();

  for (int start = 0; start < frames; start += kSlice) {
    const int length = std::min(kSlice, frames - start);
    if (s.bypass) {
      for (int i = start; i < start + length; ++i) {
        double l = HeldSample(inL[i], kLargestInput), r = HeldSample(inR[i], kLargestInput);
        // Under the limiter the rings keep the timing the host compensates, and the limiter goes
        // on hearing the audio (unmetered), so that leaving bypass plays no stale look-ahead.
        if (limiting) {
          limiter.ProcessSample(l * g, stereo ? r * g : 0.0, 0, nullptr, 1.0, false, true, false);
          l = bypassRingL.Process(l);
          r = bypassRingR.Process(r);
        }
        // One output: the left goes last, so it is the one heard.
        outR[i] = r;
        outL[i] = l;
      }
      continue;
    }
    // The slice's output, as the meters hear it and the true-peak filters read it.
    double* heardL = sliceL;
    double* heardR = sliceR;
    for (int i = start, k = 0; i < start + length; ++i, ++k) {
      double l = HeldSample(inL[i], kLargestInput), r = HeldSample(inR[i], kLargestInput);
      if (limiting) {
        bypassRingL.Process(l);
        bypassRingR.Process(r);
      }
      if (!stereo) r = 0;
      l *= g;
      r *= g;
      if (limiting) {
        limiter.ProcessSample(l, r, 0, nullptr, 1.0, false, true, true);
        l = limiter.OutA();
        r = limiter.OutB();
      }
      heardL[k] = l;
      heardR[k] = r;
      if (stereo) outR[i] = r;
      outL[i] = l;
    }
    // Without the limiter its meters hear nothing: true-peak filters of their own measure the
    // output instead.
    double current[2][kSlice];
    if (!limiting)
      TruePeakFilter::ProcessPairRun(outputPeaks[0], heardL, current[0], outputPeaks[1], heardR, current[1], length);
    if (!measuring) continue;
    // "Mono Off/On" on: the right channel passes unmeasured.
    static constexpr double kSilence[kSlice] = {};
    const double* heard[2] = {heardL, s.mono ? kSilence : heardR};
    switch (s.measureMode) {
      case kEbuIl:
      case kEbuSlMax: ebuMeter.ProcessBlock(heard, length, kLoudnessStereo, false, true); break;
      case kRmsIl:
      case kRmsSlMax:
        rmsMeter.ProcessBlock(heard, nullptr, length, RmsLevelMeter::kStereo, false, RmsLevelMeter::kEqual, true);
        break;
      default: dialMeter.ProcessBlock(heard, length, kLoudnessStereo, false, true); break;
    }
  }

  readoutCounter += frames;
  if (readoutCounter >= readoutPeriod) {
    readoutCounter %= readoutPeriod;
    UpdateReadouts();
  }
}
