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
  ITransportInfo transport{-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, 4, 4, false, false};
  HostTransport(&transport);
  if (transport.tempo == -1.0) return true;  // no transport to follow
  const bool started = transport.playing && !playing;
  playing = transport.playing;
  if (settings.sync != 1) return true;
  if (started) ResetAllMeters();
  return playing;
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

  for (int i = 0; i < frames; ++i) {
    double l = HeldSample(inL[i], kLargestInput), r = HeldSample(inR[i], kLargestInput);
    if (s.bypass) {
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
      continue;
    }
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
    const double frame[EbuLoudnessMeter::kChannels] = {l, s.mono ? 0.0 : r};
    // Without the limiter its meters hear nothing: the EBU meter's true-peak stage measures the
    // output instead.
    if (!limiting) ebuMeter.ProcessPeaks(frame, kLoudnessStereo, true);
    if (measuring) {
      switch (s.measureMode) {
        case kEbuIl:
        case kEbuSlMax: ebuMeter.ProcessFrame(frame, kLoudnessStereo, true); break;
        case kRmsIl:
        case kRmsSlMax: rmsMeter.ProcessFrame(frame, RmsLevelMeter::kStereo, RmsLevelMeter::kEqual); break;
        default: dialMeter.ProcessFrame(frame, kLoudnessStereo, true); break;
      }
    }
    if (stereo) outR[i] = r;
    outL[i] = l;
  }

  readoutCounter += frames;
  if (readoutCounter >= readoutPeriod) {
    readoutCounter %= readoutPeriod;
    UpdateReadouts();
  }
}
