// The audio block: the input meters, the per-sample chain at the host rate or oversampled by 2 to
// 16, the output held to the ceiling after oversampling, the output meters and, about sixty
// times a second, the readings the editor's needles and read-outs show.
#include <algorithm>
#include <cmath>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Drevik/Drevik.h"

using namespace drevik;

namespace {

#if !defined(QF_FORMAT_AAX) && !defined(QF_FORMAT_RTAS)
// Hosts of the VST builds that are told of a new latency from the block that first has it:
// "live".
constexpr int kLatencyInBlockHosts[] = {9};
#endif

constexpr double kSilenceLevel = 6.309e-8;  // -144 dB

double LevelDb(double v) noexcept {
  const double a = std::fabs(v);
  return a > kSilenceLevel ? 20 * std::log10(a) : -144.0;
}

}  // namespace

void Drevik::SetUpMeterFollowers() noexcept {
  const double hostRate = storedRate, rate = ProcessingRate();
  for (int f = 0; f < kFollowers; ++f) {
    CPeakHoldDetector& follower = followers[f];
    follower = CPeakHoldDetector{};
    const bool hold = (f - kInputL) % 4 >= 2;
    const bool reduction = f >= kReductionL;
    // Main needles rise in 0.1 ms; hold needles jump and stay 3 s; both fall tenfold in 1 s.
    follower.Setup(hold ? 0 : 0.0001, hold ? 3 : 0, 1, reduction ? rate : hostRate, 10);
    follower.inverted = reduction ? 1 : 0;
  }
}

void Drevik::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs || frames <= 0) return;
#if !defined(QF_FORMAT_AAX) && !defined(QF_FORMAT_RTAS)
  ReportLatencyForHost(latencySamples, kLatencyInBlockHosts);
#endif
  int connectedIn = 0, connectedOut = 0;
  for (int c = 0; c < std::min(2, NumInputs()); ++c) connectedIn += InputConnected(c);
  for (int c = 0; c < std::min(2, NumOutputs()); ++c) connectedOut += OutputConnected(c);
  // A mono instance runs the left engine alone and never touches channel 1.
  const bool stereo = connectedIn == 2 && connectedOut == 2;
  if (!work) {
    for (int c = 0; c < (stereo ? 2 : 1); ++c) std::fill(outputs[c], outputs[c] + frames, 0.0);
    return;
  }
  OversamplingChain& chain = oversampling.Selected();
  const bool clamped = chain.Factor() > 1;
  const double top = clips[0].ceilingLinear;
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, workFrames);
    const double* in[2] = {work[kLeftIn], stereo ? work[kRightIn] : work[kSilence]};
    double* out[2] = {outputs[0] + done, stereo ? outputs[1] + done : work[kDiscard]};
    CopyFiniteSamples(inputs[0] + done, work[kLeftIn], uint64_t(n));
    if (stereo) CopyFiniteSamples(inputs[1] + done, work[kRightIn], uint64_t(n));
    HoldSamplesWithin(work, uint64_t(n), stereo ? 2 : 1, kLargestInput);
    FeedInputMeters(in, n, stereo);
    chain.Process(in, out, n, [&](const double* const* up, double* const* down, int32_t m) {
      ProcessBlock(up, down, m, stereo);
    });
    // What the down-sampling filters' ripple adds goes no higher than the ceiling.
    if (clamped)
      for (int c = 0; c < (stereo ? 2 : 1); ++c)
        for (int i = 0; i < n; ++i) out[c][i] = std::clamp(out[c][i], -top, top);
    FeedOutputMeters(out, n, stereo);
    done += n;
  }
  meterCounter += frames;
  if (meterCounter >= meterPeriod) {
    meterCounter = 0;
    PublishMeterReadings();
  }
}

void Drevik::ProcessBlock(const double* const* in, double* const* out, int frames, bool stereo) noexcept {
  const int32_t mode = limitMode == 0 ? CSegmentLimiter::kSlopes : CSegmentLimiter::kHalfWaves;
  const bool saturate = saturationMode != 0 && gain > 0;
  const double link = channelLink / 100;
  CSegmentLimiter& left = limiters[0];
  CSegmentLimiter& right = limiters[1];
  if (!stereo) {
    for (int i = 0; i < frames; ++i) {
      double e = left.Process(in[0][i], mode) * left.appliedGain;
      if (saturate) e = saturators[0].Shape(e);
      double clipGain = 1;
      out[0][i] = clips[0].Process(e, clipGain);
      const double reduction = clipGain * left.lastGain;
      for (int f : {kReductionL, kReductionHoldL, kReductionR, kReductionHoldR}) followers[f].Process(reduction);
    }
    return;
  }
  for (int i = 0; i < frames; ++i) {
    double eL = left.Process(in[0][i], mode);
    double eR = right.Process(in[1][i], mode);
    const double gL = left.appliedGain, gR = right.appliedGain;
    const double shared = link * std::min(gL, gR);
    eL *= (1 - link) * gL + shared;
    eR *= (1 - link) * gR + shared;
    if (saturate) {
      eL = saturators[0].Shape(eL);
      eR = saturators[1].Shape(eR);
    }
    double clipL = 1, clipR = 1;
    out[0][i] = clips[0].Process(eL, clipL);
    out[1][i] = clips[1].Process(eR, clipR);
    const double reductionL = clipL * left.lastGain, reductionR = clipR * right.lastGain;
    followers[kReductionL].Process(reductionL);
    followers[kReductionHoldL].Process(reductionL);
    followers[kReductionR].Process(reductionR);
    followers[kReductionHoldR].Process(reductionR);
  }
}

void Drevik::FeedInputMeters(const double* const* in, int frames, bool stereo) noexcept {
  const double k = inputMeterGain;
  const double* right = stereo ? in[1] : in[0];
  for (int i = 0; i < frames; ++i) {
    const double l = k * in[0][i], r = k * right[i];
    followers[kInputL].Process(l);
    followers[kInputHoldL].Process(l);
    followers[kInputR].Process(r);
    followers[kInputHoldR].Process(r);
  }
}

void Drevik::FeedOutputMeters(double* const* out, int frames, bool stereo) noexcept {
  const double* right = stereo ? out[1] : out[0];
  for (int i = 0; i < frames; ++i) {
    followers[kOutputL].Process(out[0][i]);
    followers[kOutputHoldL].Process(out[0][i]);
    followers[kOutputR].Process(right[i]);
    followers[kOutputHoldR].Process(right[i]);
  }
}

void Drevik::PublishMeterReadings() noexcept {
  const int first = meterMode == kMeterReduction ? kReductionL : meterMode == kMeterOutput ? kOutputL : kInputL;
  DrevikMeterReadings r;
  for (int c = 0; c < 2; ++c) {
    const double mainDb = LevelDb(followers[first + c].Output());
    const double holdDb = LevelDb(followers[first + 2 + c].Output());
    r.needle[c] = meterScale.PlainToNormalized(mainDb);
    r.holdNeedle[c] = meterScale.PlainToNormalized(holdDb);
    r.holdDb[c] = holdDb;
  }
  meterHandover.Publish(r);
}
