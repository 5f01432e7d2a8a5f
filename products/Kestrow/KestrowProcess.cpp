// The audio process: host blocks in slices, each held to numbers no audio exceeds, run through
// the oversampling chain (at 1x straight) into the limiter sample by sample, the ceiling held at
// the host rate, the loudness of the output measured and the monitor mode applied against the
// dry input delayed as long. Every display period of processed audio the meter readings are
// handed to the editor. Runs on the audio thread under the instance lock; allocates nothing,
// takes no other lock and touches no control.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/ITransportInfo.h"
#include "framework/dsp/ChannelBuffers.h"
#include "products/Kestrow/Kestrow.h"

using namespace kestrow;

namespace {

// dB to a factor; 0 at -144 dB and below.
double LinearGain(double db) noexcept { return db <= -144.0 ? 0.0 : std::pow(10.0, db / 20.0); }

}  // namespace

void Kestrow::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs) return;
  // A latency a change made holds from the end of this block.
  if (latencySamples != latency.load(std::memory_order_relaxed)) requestedLatency = latencySamples;
  if (frames <= 0) return;
  const int inChannels = NumInputs(), outChannels = NumOutputs();
  // Without its memory the limiter could not hold the ceiling: silence rather than unlimited audio.
  if (!work || inChannels < 1 || outChannels < 1 || !stages[stageIndex].ready) {
    for (int c = 0; c < outChannels; ++c) std::fill(outputs[c], outputs[c] + frames, 0.0);
    return;
  }
  int connectedIn = 0, connectedOut = 0;
  for (int c = 0; c < inChannels; ++c) connectedIn += InputConnected(c);
  for (int c = 0; c < outChannels; ++c) connectedOut += OutputConnected(c);
  // Left and right when two of each are connected; otherwise the left channel is both.
  const bool stereo = inChannels >= 2 && outChannels >= 2 && connectedIn >= 2 && connectedOut >= 2;
  UpdateTransportGate();
  KestrowStage& stage = stages[stageIndex];
  double* const inLeft = work.get();
  double* const inRight = inLeft + kSliceFrames;
  double* const outLeft = inRight + kSliceFrames;
  double* const outRight = outLeft + kSliceFrames;
  for (int done = 0; done < frames;) {
    const int n = std::min(kSliceFrames, frames - done);
    std::memcpy(inLeft, inputs[0] + done, sizeof(double) * size_t(n));
    std::memcpy(inRight, (stereo ? inputs[1] : inputs[0]) + done, sizeof(double) * size_t(n));
    // A NaN, an infinity or a number no audio has would stay in the chains, the limiter and the
    // loudness meters' integrators.
    double* copies[2] = {inLeft, inRight};
    HoldSamplesWithin(copies, uint64_t(n), 2, kLargestInput);
    const double* in[2] = {inLeft, inRight};
    double* out[2] = {outLeft, outRight};
    stage.chain.Process(in, out, n, [&](const double* const* x, double* const* y, int32_t m) {
      ProcessLimiterBlock(x, y, m);
    });
    if (stage.factor > 1 && settings.softClip == 0) HoldHostRateCeiling(outLeft, outRight, n);
    ProcessLoudnessMeters(outLeft, stereo ? outRight : outLeft, n);
    ApplyMonitor(inLeft, inRight, outLeft, outRight, n);
    std::memcpy(outputs[0] + done, outLeft, sizeof(double) * size_t(n));
    if (outChannels >= 2) std::memcpy(outputs[1] + done, outRight, sizeof(double) * size_t(n));
    done += n;
  }
}

void Kestrow::ProcessLimiterBlock(const double* const* in, double* const* out, int frames) noexcept {
  MultiChannelLimiter& engine = stages[stageIndex].engine;
  const KestrowSettings& s = settings;
  const double drive = s.driveMode ? LinearGain(s.driveDb) : 1.0;
  const double link = s.linkPercent / 100.0;
  const bool midSide = s.midSide != 0, hardClip = s.softClip == 0;
  const double *left = in[0], *right = in[1];
  double *outLeft = out[0], *outRight = out[1];
  for (int start = 0; start < frames;) {
    // Runs end where the meters are due.
    const int n = std::min(frames - start, meterPeriod - meterCounter);
    for (int i = start; i < start + n; ++i) {
      engine.ProcessStereoSample(drive, drive * left[i], drive * right[i], link, midSide, hardClip);
      outLeft[i] = engine.StereoOutput(0);
      outRight[i] = engine.StereoOutput(1);
    }
    start += n;
    if ((meterCounter += n) >= meterPeriod) {
      meterCounter = 0;
      PublishMeterReadings();
    }
  }
}

void Kestrow::HoldHostRateCeiling(double* left, double* right, int frames) noexcept {
  // The down-sampler's filter can carry a peak the limiter held at the processing rate over
  // the ceiling at the host rate: the hard clip holds it there too.
  const double level = stages[stageIndex].engine.ClipLevel();
  double* channels[2] = {left, right};
  for (int c = 0; c < 2; ++c) {
    double* x = channels[c];
    bool clipped = false;
    for (int i = 0; i < frames; ++i) {
      clipped |= std::fabs(x[i]) > level;
      x[i] = std::clamp(x[i], -level, level);
    }
    hostRateClip[c] |= clipped;
  }
}

void Kestrow::UpdateTransportGate() noexcept {
  if (settings.loudnessSync == 0) {
    transportGate = true;
    return;
  }
  ITransportInfo info{};
  info.tempo = -1;
  info.samplePosition = info.ppqPosition = info.barStartPpq = info.cycleStartPpq = info.cycleEndPpq = -1;
  info.numerator = info.denominator = 4;
  info.playing = false;
  HostTransport(&info);
  // A host without a transport integrates throughout; one with a transport while it plays, and
  // from zero each time it starts.
  if (info.tempo == -1) {
    transportGate = true;
    return;
  }
  if (info.playing && !transportGate) ResetLoudnessMeters();
  transportGate = info.playing;
}

void Kestrow::ProcessLoudnessMeters(const double* left, const double* right, int frames) noexcept {
  const double* channels[2] = {left, right};
  switch (settings.loudnessMode) {
    case kLoudnessRms:
      rmsMeter.ProcessBlock(channels, nullptr, frames, RmsLevelMeter::kStereo, false, RmsLevelMeter::kEqual, true);
      break;
    case kLoudnessEbuMomentary:
    case kLoudnessEbuShortTerm:
    case kLoudnessEbuIntegrated:
      ebuMeter.ProcessBlock(channels, frames, kLoudnessStereo, false, transportGate);
      break;
    case kLoudnessDialog:
      dialogMeter.ProcessBlock(channels, frames, kLoudnessStereo, false, transportGate);
      break;
    default:
      break;
  }
}

void Kestrow::ApplyMonitor(const double* dryLeft, const double* dryRight, double* left, double* right,
                           int frames) noexcept {
  const KestrowSettings& s = settings;
  if (s.monitorMode != kMonitorUnityGain && s.monitorMode != kMonitorDelta) {
    // The rings run in every mode, so that a monitor switched on hears the present at once.
    dryRing[0].Write(dryLeft, frames);
    dryRing[1].Write(dryRight, frames);
    return;
  }
  // What the limiter adds besides its reduction is taken back out: the make-up from the
  // threshold to the ceiling, or in Drive Mode the drive alone (the ceiling is the limit there,
  // not a gain), so that the monitor is level-matched with the input.
  const double ceiling = LinearGain(s.ceilingDb);
  const double undo = s.driveMode ? 1.0 / LinearGain(s.driveDb)
                                  : (ceiling > 0.0 ? LinearGain(s.thresholdDb) / ceiling : 0.0);
  const bool delta = s.monitorMode == kMonitorDelta;
  double* channels[2] = {left, right};
  const double* dry[2] = {dryLeft, dryRight};
  for (int c = 0; c < 2; ++c) {
    double* y = channels[c];
    const double* x = dry[c];
    CSampleRing& ring = dryRing[c];
    for (int i = 0; i < frames; ++i) {
      const double delayed = ring.Process(x[i]);
      y[i] = delta ? delayed - y[i] * undo : y[i] * undo;
    }
  }
}

void Kestrow::PublishMeterReadings() noexcept {
  const MultiChannelLimiter& engine = stages[stageIndex].engine;
  KestrowMeterReadings r;
  for (int m = 0; m < KestrowMeterReadings::kMeters; ++m) {
    const PeakHoldTracker& tracker = engine.MeterHold(static_cast<MultiChannelLimiter::Meter>(m));
    const bool reduction = m == MultiChannelLimiter::kReductionLeft || m == MultiChannelLimiter::kReductionRight;
    r.bar[m] = reduction ? ReductionBarValue(tracker.held) : LevelBarValue(tracker.held);
    r.maximumDb[m] = RoundedLevelDb(tracker.extreme);
  }
  for (int c = 0; c < 2; ++c) {
    r.inputClip[c] = r.maximumDb[MultiChannelLimiter::kInputLeft + c] > 0.0;
    r.outputClip[c] = engine.Clipped(c) || hostRateClip[c];
    hostRateClip[c] = false;
  }
  switch (settings.loudnessMode) {
    case kLoudnessRms:
      r.loudness[0] = rmsMeter.GetLevel();
      r.loudness[1] = rmsMeter.GetMaxLevel();
      break;
    case kLoudnessEbuMomentary:
      r.loudness[0] = ebuMeter.Momentary().GetLoudness();
      r.loudness[1] = ebuMeter.Momentary().GetMaxLoudness();
      break;
    case kLoudnessEbuShortTerm:
      r.loudness[0] = ebuMeter.ShortTerm().GetLoudness();
      r.loudness[1] = ebuMeter.ShortTerm().GetMaxLoudness();
      break;
    case kLoudnessEbuIntegrated:
      if (ebuMeter.HasIntegratedLoudness()) r.loudness[0] = ebuMeter.Integrated().GetLoudness();
      if (ebuMeter.HasLoudnessRange()) r.loudness[1] = ebuMeter.Range().GetRange();
      break;
    case kLoudnessDialog:
      if (dialogMeter.HasDialogueLoudness()) r.loudness[0] = dialogMeter.Dialogue().GetLoudness(1);
      r.loudness[1] = dialogMeter.ShortWindow().GetMaxLoudness();
      break;
    default:
      break;
  }
  meterHandover.Publish(r);
}
