// The audio-process operation and the channel path: the modules in the fixed order or in the
// order of the six slots, the meter feeds and the meter read-outs published every 25 ms of
// processed audio. Runs on the host's audio thread under the instance lock; allocates nothing,
// takes no other lock and touches no control.
//
// The path runs module by module over work blocks of kWorkFrames samples: each module is causal
// and reads only its own input, so a block of samples through one module after another is each
// sample through the modules in turn, the same numbers, with the equaliser's bands one series of
// sections over the block. What the meters read of the modules (the gate's and the compressor's
// gains) is kept per sample for the meter pass, which feeds the meters and publishes the
// read-outs at the sample they fall on.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "framework/dsp/ChannelBuffers.h"
#include "platform/os/Random.h"
#include "products/Stalvik/Stalvik.h"

using namespace stalvik;

namespace {

// A draw of the process-wide generator as a sample of -1..1.
double NoiseSample() noexcept { return platform::Random() / double(platform::CrtRandom::kMax) * 2 - 1; }

double Db(double x) noexcept { return x > 6.309e-8 ? 20 * std::log10(x) : -144.0; }

}  // namespace

void Stalvik::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0) return;
  int ins = 0, outs = 0;
  for (int i = 0; i < NumInputs(); ++i) ins += InputConnected(i);
  for (int i = 0; i < NumOutputs(); ++i) outs += OutputConnected(i);
  inputCount = ins = std::min(ins, 2);
  outputCount = outs = std::min(outs, 2);
  const int inChannels = std::min(NumInputs(), 2), outChannels = std::min(NumOutputs(), 2);
  if (!scratch || ins < 1) {
    for (int c = 0; c < outChannels; ++c)
      if (outputs[c]) std::fill(outputs[c], outputs[c] + frames, 0.0);
    return;
  }
  const double* in[2] = {};
  double* out[2] = {};
  for (int done = 0; done < frames;) {
    const int n = std::min(kSliceFrames, frames - done);
    for (int c = 0; c < inChannels; ++c) in[c] = inputs[c] ? inputs[c] + done : scratch[kSilence];
    for (int c = 0; c < outChannels; ++c) out[c] = outputs[c] ? outputs[c] + done : scratch[kDiscard];
    // A NaN, an infinity or a number no audio has (that would overflow the modules or the
    // oversampling filters) would stay in their state.
    if (!AllSamplesWithin(in, uint64_t(n), ins, kLargestInput)) {
      for (int c = 0; c < ins; ++c) {
        std::memcpy(scratch[kLeftCopy + c], in[c], sizeof(double) * size_t(n));
        in[c] = scratch[kLeftCopy + c];
      }
      HoldSamplesWithin(scratch, uint64_t(n), ins, kLargestInput);
    }
    oversamplingChains.Selected().Process(in, out, n, [this, ins, outs](const double* const* x, double* const* y, int32_t m) {
      ProcessChannelPath(x, y, m, ins, outs);
    });
    ApplyFade(out, n, outs);
    done += n;
  }
  ReportGain();
  ClearNonFiniteState();
}

void Stalvik::ApplyFade(double* const* out, int frames, int outputs) noexcept {
  // The gain rises along (t / length)^2 sample by sample, the same for any block size; while it
  // lasts the output is also held to full scale.
  for (int i = 0; i < frames && fadePosition < fadeLength; ++i) {
    ++fadePosition;
    const double t = double(fadePosition) / fadeLength;
    const double g = t * t;
    for (int c = 0; c < outputs; ++c) out[c][i] = std::clamp(out[c][i], -1.0, 1.0) * g;
  }
}

void Stalvik::ClearNonFiniteState() noexcept {
  // Inputs are held to numbers of audio size; should a module still overflow, its state is let
  // go after the block, so that nothing sticks.
  for (CStripCutFilter (&pair)[2] : cuts)
    for (CStripCutFilter& cut : pair) cut.ClearNonFiniteState();
  for (CStripBandFilter (&pair)[2] : bands)
    for (CStripBandFilter& band : pair) band.ClearNonFiniteState();
  compressor.ClearNonFiniteState();
  gainFollower.ClearNonFiniteState();
  if (!std::isfinite(gate.gain + gate.envelope)) gate.Clear();
  for (CVuBallistics* vu : {&inputVu, &outputVu})
    if (!std::isfinite(vu->output + vu->s1 + vu->maximum + vu->peak)) vu->Clear();
  for (CPeakHoldDetector& hold : peakHolds)
    if (!std::isfinite(hold.envelope + hold.maximum)) hold.envelope = hold.maximum = 0;
}

void Stalvik::ProcessChannelPath(const double* const* in, double* const* out, int frames, int inputs,
                                 int outputs) noexcept {
  const bool stereo = !(inputs == 1 || outputs == 1);
  const bool bypassedNow = mirror.whole[kBypass] == 1 || bypassed;
  double* left = work[0];
  double* right = work[1];
  for (int start = 0; start < frames; start += kWorkFrames) {
    const int n = std::min(kWorkFrames, frames - start);
    for (int i = 0; i < n; ++i) {
      const double l = in[0][start + i];
      const double r = inputs > 1 ? in[1][start + i] : l;
      // Mono when one side has one channel: both the mean (one input: the input itself).
      left[i] = stereo ? l : (l + r) / 2;
      right[i] = stereo ? r : left[i];
    }
    if (!bypassedNow) {
      if (mirror.whole[kRoutingOffOn] == 1)
        ProcessRoutedOrder(n, stereo);
      else
        ProcessFixedOrder(n, stereo);
      if (!stereo) std::memcpy(right, left, sizeof(double) * size_t(n));
    }
    std::memcpy(out[0] + start, left, sizeof(double) * size_t(n));
    if (outputs > 1) std::memcpy(out[1] + start, right, sizeof(double) * size_t(n));
    FeedMeters(KeepMeterFeedsAtHostRate(n), bypassedNow);
  }
}

int Stalvik::KeepMeterFeedsAtHostRate(int n) noexcept {
  // Needles, follower and peak holds show levels over tens of milliseconds: the factor's other
  // samples would change no reading a display shows, at twice the meters' cost. The work block
  // holds whole host samples, so n is a multiple of the factor.
  const int factor = oversamplingChains.Selected().Factor();
  if (factor <= 1) return n;
  const int kept = n / factor;
  for (int i = 0, from = factor - 1; i < kept; ++i, from += factor) {
    for (int c = 0; c < 2; ++c) {
      inputMeterFeed[c][i] = inputMeterFeed[c][from];
      work[c][i] = work[c][from];
    }
    gateGain[i] = gateGain[from];
    gateClosed[i] = gateClosed[from];
    compressorGain[i] = compressorGain[from];
  }
  return kept;
}

// ---- The modules, each over the first n samples of the work block. In mono only the left
// channel is worked on; the right one takes it at the end.

void Stalvik::GateStep(int n, bool stereo) noexcept {
  double* left = work[0];
  double* right = stereo ? work[1] : work[0];
  if (mirror.whole[kGate_offon] != 1) {
    gate.Clear();
    std::fill(gateGain, gateGain + n, 1.0);
    std::fill(gateClosed, gateClosed + n, false);
    return;
  }
  // On a copy held in registers, put back after the block.
  CChannelGate g = gate;
  for (int i = 0; i < n; ++i) {
    g.Process(left[i], right[i], left[i], right[i]);
    left[i] = g.outA;
    if (stereo) right[i] = g.outB;
    gateGain[i] = g.gain;
    gateClosed[i] = g.closed;
  }
  gate = g;
}

void Stalvik::NoiseStep(int n, bool stereo) noexcept {
  if (mirror.whole[kAnalogoffon] != 1) return;
  for (int i = 0; i < n; ++i) {
    work[0][i] += NoiseSample() * noiseAmplitude[0];
    if (stereo) work[1][i] += NoiseSample() * noiseAmplitude[1];
  }
}

void Stalvik::InputVolume(int n, bool stereo) noexcept {
  for (int c = 0; c < (stereo ? 2 : 1); ++c)
    for (int i = 0; i < n; ++i) work[c][i] *= inputGain;
}

void Stalvik::InputMeter(int n, bool stereo) noexcept {
  std::memcpy(inputMeterFeed[0], work[0], sizeof(double) * size_t(n));
  std::memcpy(inputMeterFeed[1], work[stereo ? 1 : 0], sizeof(double) * size_t(n));
}

void Stalvik::CompressorStep(int n, bool stereo) noexcept {
  double* left = work[0];
  double* right = stereo ? work[1] : work[0];
  if (mirror.whole[kComp_offon] != 1) {
    // Its detectors rest while it is off, so that it starts afresh.
    if (!compressorAtRest) {
      compressor.ResetDetectorFilters();
      compressor.ClearOutputs();
      compressorAtRest = true;
    }
    std::fill(compressorGain, compressorGain + n, 1.0);
    return;
  }
  compressorAtRest = false;
  compressor.ProcessBlock(left, right, compressorGain, n, mirror.real[kComp_mix]);
}

void Stalvik::SaturationStep(int n, bool stereo) noexcept {
  for (int c = 0; c < (stereo ? 2 : 1); ++c) saturators[c].ShapeBlock(work[c], n);
}

void Stalvik::ProcessEqSection(int n, bool stereo) noexcept {
  if (mirror.whole[kAllEQ_offon] != 1) return;
  static constexpr int kBandSwitch[5] = {kFilterHF_offon, kFilterHMF_offon, kFilterMF_offon, kFilterLMF_offon,
                                         kFilterLF_offon};
  // The bands that are on, in their order, gathered into one series per channel and run over
  // the block; a flat band only keeps its input, so the series ends before it and goes on after.
  CBiquad* series[2][kMaxSeries];
  int count = 0;
  auto flush = [&] {
    if (count == 0) return;
    if (stereo)
      CBiquad::ProcessSeriesPair(series[0], series[1], count, work[0], work[1], n);
    else
      CBiquad::ProcessSeries(series[0], count, work[0], n);
    count = 0;
  };
  auto add = [&](auto& leftFilter, auto& rightFilter) {
    const int more = leftFilter.AppendSeries(series[0] + count);
    if (more > 0 && (!stereo || rightFilter.AppendSeries(series[1] + count) == more)) {
      count += more;
      return true;
    }
    return false;
  };
  if (mirror.whole[kFilterHP_offon] == 1) add(cuts[kHighPass][0], cuts[kHighPass][1]);
  for (int b = 0; b < 5; ++b) {
    if (mirror.whole[kBandSwitch[b]] != 1 || add(bands[b][0], bands[b][1])) continue;
    flush();
    bands[b][0].HoldBlockInput(work[0], n);
    if (stereo) bands[b][1].HoldBlockInput(work[1], n);
  }
  if (mirror.whole[kFilterLP_offon] == 1) add(cuts[kLowPass][0], cuts[kLowPass][1]);
  flush();
}

void Stalvik::OutputStage(int n, bool stereo) noexcept {
  const double g = mirror.whole[kPhase] == 1 ? -outputGain : outputGain;
  for (int c = 0; c < (stereo ? 2 : 1); ++c)
    for (int i = 0; i < n; ++i) work[c][i] *= g;
}

void Stalvik::ProcessFixedOrder(int n, bool stereo) noexcept {
  const bool saturating = mirror.real[kSat_val] > 0;
  const bool compressorFirst = mirror.whole[kComp_prepost] == 0;
  const bool saturationFirst = mirror.whole[kSatMode] == 1;
  GateStep(n, stereo);
  NoiseStep(n, stereo);
  InputVolume(n, stereo);
  InputMeter(n, stereo);
  if (compressorFirst) CompressorStep(n, stereo);
  if (saturating && saturationFirst) SaturationStep(n, stereo);
  ProcessEqSection(n, stereo);
  if (!compressorFirst) CompressorStep(n, stereo);
  if (saturating && !saturationFirst) SaturationStep(n, stereo);
  OutputStage(n, stereo);
}

void Stalvik::ProcessRoutedOrder(int n, bool stereo) noexcept {
  InputVolume(n, stereo);
  for (int module : slotOrder) {
    switch (module) {
      case kInputMeter: InputMeter(n, stereo); break;
      case kGateModule: GateStep(n, stereo); break;
      case kNoise: NoiseStep(n, stereo); break;
      case kEq: ProcessEqSection(n, stereo); break;
      case kCompressor: CompressorStep(n, stereo); break;
      case kSaturation:
        if (mirror.real[kSat_val] > 0) SaturationStep(n, stereo);
        break;
    }
  }
  OutputStage(n, stereo);
}

namespace {

// Closer to no reduction than any display shows.
constexpr double kSettled = 1e-12;

// An inverted peak hold fed gains of 1 releases towards no reduction; once within a hair of it,
// it is put there, where further gains of 1 change nothing of it.
bool SettleAtUnity(CPeakHoldDetector& hold) noexcept {
  if (hold.state != CPeakHoldDetector::kReleasing || hold.envelope >= kSettled) return false;
  hold.envelope = 0;
  return true;
}

}  // namespace

void Stalvik::FeedMeters(int n, bool bypassedNow) noexcept {
  // A module that is off feeds its meters gains of 1: once they have settled there they are left
  // alone, which costs nothing and changes nothing they show.
  bool reductionSettled = false, gateSettled = false;
  if (!bypassedNow && mirror.whole[kComp_offon] != 1 && std::abs(gainFollower.meanSquare - 1) < kSettled &&
      SettleAtUnity(peakHolds[kReductionPeak])) {
    gainFollower.meanSquare = 1;
    gainFollower.maximum = std::max(gainFollower.maximum, 1.0);
    reductionSettled = true;
  }
  if (!bypassedNow && mirror.whole[kGate_offon] != 1) gateSettled = SettleAtUnity(peakHolds[kGatePeak]);
  // Runs up to the next sample a read-out falls on.
  for (int start = 0; start < n;) {
    const int end = std::min(n, start + std::max(1, meterPeriod - meterCounter));
    if (!bypassedNow) FeedMeterRun(start, end, reductionSettled, gateSettled);
    meterCounter += end - start;
    if (meterCounter >= meterPeriod) {
      meterCounter = 0;
      UpdateMeterDisplay(end - 1, bypassedNow);
    }
    start = end;
  }
}

void Stalvik::FeedMeterRun(int start, int end, bool reductionSettled, bool gateSettled) noexcept {
  // One pass over the run on copies of the meters, which stay in registers (the members could be
  // reached through the arrays' stores), put back at its end. The needles, the gain follower and
  // the peak holds of what they read are each a recursion of their own, a few operations long:
  // side by side in one loop they overlap, where one after another each waited on itself.
  const int n = end - start;
  CVuBallistics in = inputVu, out = outputVu;
  CLoudnessDetectorFilter follower = gainFollower;
  CPeakHoldDetector inPeak = peakHolds[kInputPeak], outPeak = peakHolds[kOutputPeak];
  CPeakHoldDetector reductionPeak = peakHolds[kReductionPeak], gatePeak = peakHolds[kGatePeak];
  const double* inA = inputMeterFeed[0] + start;
  const double* inB = inputMeterFeed[1] + start;
  const double* outA = work[0] + start;
  const double* outB = work[1] + start;
  const double* reduction = compressorGain + start;
  const double* gateGains = gateGain + start;
  auto run = [&](auto followsReduction, auto followsGate) {
    for (int i = 0; i < n; ++i) {
      in.Process(inA[i], inB[i]);
      out.Process(outA[i], outB[i]);
      inPeak.Process(in.Level());
      outPeak.Process(out.Level());
      if constexpr (followsReduction) {
        follower.ProcessPair(reduction[i], reduction[i]);
        reductionPeak.Process(follower.Level());
      }
      if constexpr (followsGate) gatePeak.Process(gateGains[i]);
    }
  };
  using Yes = std::true_type;
  using No = std::false_type;
  if (!reductionSettled)
    gateSettled ? run(Yes{}, No{}) : run(Yes{}, Yes{});
  else
    gateSettled ? run(No{}, No{}) : run(No{}, Yes{});
  inputVu = in;
  outputVu = out;
  gainFollower = follower;
  peakHolds[kInputPeak] = inPeak;
  peakHolds[kOutputPeak] = outPeak;
  peakHolds[kReductionPeak] = reductionPeak;
  peakHolds[kGatePeak] = gatePeak;
}

void Stalvik::UpdateMeterDisplay(int i, bool bypassedNow) noexcept {
  StalvikMeterReadings r;
  if (bypassedNow) {
    meterHandover.Publish(r);  // needles at rest, "-INF", lamps dark
    return;
  }
  double reading = -144, peak = -144;
  bool over = false;
  switch (mirror.whole[kVUMeter_mode]) {
    case kVuInput:
    case kVuOutput: {
      const bool input = mirror.whole[kVUMeter_mode] == kVuInput;
      const double level = (input ? inputVu : outputVu).Level();
      reading = 20 * std::log10(level);  // silence reads minus infinity: the scale's lowest point
      peak = Db(peakHolds[input ? kInputPeak : kOutputPeak].Output());
      over = level > 1.01;
      break;
    }
    case kVuGainReduction:
      reading = Db(std::abs(gainFollower.Level()));
      peak = Db(peakHolds[kReductionPeak].Output());
      break;
    case kVuGate:
      reading = Db(std::abs(gateGain[i]));
      peak = Db(peakHolds[kGatePeak].Output());
      break;
  }
  r.vuNeedle = vuScale.PlainToNormalized(std::max(reading, -100.0));
  r.peakNeedle = vuScale.PlainToNormalized(std::max(peak, -100.0));
  r.peakDb = peak;
  r.over = over;
  r.gateClosed = gateClosed[i];
  meterHandover.Publish(r);
}
