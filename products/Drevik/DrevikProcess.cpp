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
    FeedLevelMeters(kInputL, in[0], stereo ? in[1] : in[0], inputMeterGain, n);
    chain.Process(in, out, n, [&](const double* const* up, double* const* down, int32_t m) {
      ProcessBlock(up, down, m, stereo);
    });
    // What the down-sampling filters' ripple adds goes no higher than the ceiling.
    if (clamped)
      for (int c = 0; c < (stereo ? 2 : 1); ++c)
        for (int i = 0; i < n; ++i) out[c][i] = std::clamp(out[c][i], -top, top);
    FeedLevelMeters(kOutputL, out[0], stereo ? out[1] : out[0], 1.0, n);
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
  // Copies held in registers over each run of samples; the limiters run a run at a time.
  const CSoftClipCurve clipL = clips[0], clipR = clips[1];
  const CSineSaturator satL = saturators[0], satR = saturators[1];
  CPeakHoldDetector reduction[4] = {followers[kReductionL], followers[kReductionR], followers[kReductionHoldL],
                                    followers[kReductionHoldR]};
  constexpr int kRun = 256;
  double eL[kRun], gL[kRun], eR[kRun], gR[kRun];
  for (int at = 0; at < frames; at += kRun) {
    const int n = std::min(kRun, frames - at);
    double* yL = out[0] + at;
    limiters[0].ProcessBlock(in[0] + at, eL, gL, n, mode);
    if (!stereo) {
      // Both engines would see the same samples: the left one serves both sides.
      for (int i = 0; i < n; ++i) {
        double e = eL[i] * gL[i];
        if (saturate) e = satL.Shape(e);
        double clipGain = 1;
        yL[i] = clipL.Process(e, clipGain);
        const double g = clipGain * gL[i];
        reduction[0].ProcessWithoutHold(g);
        reduction[1].ProcessWithoutHold(g);
        reduction[2].Process(g);
        reduction[3].Process(g);
      }
      continue;
    }
    double* yR = out[1] + at;
    limiters[1].ProcessBlock(in[1] + at, eR, gR, n, mode);
    for (int i = 0; i < n; ++i) {
      const double shared = link * std::min(gL[i], gR[i]);
      double l = eL[i] * ((1 - link) * gL[i] + shared);
      double r = eR[i] * ((1 - link) * gR[i] + shared);
      if (saturate) {
        l = satL.Shape(l);
        r = satR.Shape(r);
      }
      double clipGainL = 1, clipGainR = 1;
      yL[i] = clipL.Process(l, clipGainL);
      yR[i] = clipR.Process(r, clipGainR);
      // The reduction before the link: the clip's times the limiter's own.
      const double left = clipGainL * gL[i], right = clipGainR * gR[i];
      reduction[0].ProcessWithoutHold(left);
      reduction[1].ProcessWithoutHold(right);
      reduction[2].Process(left);
      reduction[3].Process(right);
    }
  }
  followers[kReductionL] = reduction[0];
  followers[kReductionR] = reduction[1];
  followers[kReductionHoldL] = reduction[2];
  followers[kReductionHoldR] = reduction[3];
}

void Drevik::FeedLevelMeters(int first, const double* left, const double* right, double gain, int frames) noexcept {
  // The four followers of a meter: left, right, left hold, right hold.
  CPeakHoldDetector f[4] = {followers[first], followers[first + 1], followers[first + 2], followers[first + 3]};
  for (int i = 0; i < frames; ++i) {
    const double l = gain * left[i], r = gain * right[i];
    f[0].ProcessWithoutHold(l);
    f[1].ProcessWithoutHold(r);
    f[2].Process(l);
    f[3].Process(r);
  }
  for (int k = 0; k < 4; ++k) followers[first + k] = f[k];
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
