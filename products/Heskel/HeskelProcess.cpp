// The audio process: host blocks in slices, the input held to numbers audio has, encoded to mid
// and side where the channel mode asks, through the tilt's convolver beside the dry delay, then
// decoded, divided by the unit gain, placed by the monitor mode and mixed, scaled by the output
// gain, watched by the clip follower and held by the clip guard. Runs on the audio thread under
// the instance lock; allocates nothing, takes no other lock and touches no control.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/channelstrip/StereoPlacement.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Heskel/Heskel.h"

using namespace heskel;

void Heskel::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  if (!inputs || !outputs) return;
  TakeKernels();
  // Offline (or without a background tick) the output must not depend on when a design ends.
  if (kernelHandover.Pending() && (RenderingOffline() || !editor || !editor->IdleThreadRunning()))
    BuildKernelsHere();
  if (frames <= 0) return;
  blocksRunning = true;
  int connectedIn = 0, connectedOut = 0;
  for (int c = 0; c < NumInputs(); ++c) connectedIn += InputConnected(c);
  for (int c = 0; c < NumOutputs(); ++c) connectedOut += OutputConnected(c);
  ProcessFilterBlock(inputs, outputs, frames, connectedIn, connectedOut);
}

void Heskel::ProcessFilterBlock(double** inputs, double** outputs, int frames, int nIn, int nOut) noexcept {
  const int outChannels = NumOutputs();
  if (!scratch || NumInputs() < 1 || outChannels < 1) {
    for (int c = 0; c < outChannels; ++c) std::fill_n(outputs[c], frames, 0.0);
    return;
  }
  // A channel the instance does not have is neither read nor written.
  const bool stereoIn = NumInputs() >= 2 && nIn >= 2;
  double* const x0 = scratch.get();
  double* const x1 = x0 + kSliceFrames;
  for (int done = 0; done < frames;) {
    const int n = std::min(kSliceFrames, frames - done);
    std::memcpy(x0, inputs[0] + done, sizeof(double) * size_t(n));
    std::memcpy(x1, (stereoIn ? inputs[1] : inputs[0]) + done, sizeof(double) * size_t(n));
    // A NaN, an infinity or a number no audio has would stay in the convolver's history.
    double* copies[2] = {x0, x1};
    HoldSamplesWithin(copies, uint64_t(n), 2, kLargestInput);
    ProcessSlice(outputs, done, n, outChannels);
    done += n;
  }
  (void)nOut;
}

void Heskel::ProcessSlice(double* const* outputs, int offset, int n, int outChannels) noexcept {
  const HeskelSettings& s = settings;
  double* const x0 = scratch.get();
  double* const x1 = x0 + kSliceFrames;
  double* const w0 = x1 + kSliceFrames;
  double* const w1 = w0 + kSliceFrames;
  double* const d0 = w1 + kSliceFrames;
  double* const d1 = d0 + kSliceFrames;
  const bool midSide = s.channelMode == kMid || s.channelMode == kSide;
  // The dry path delays the input as it came; the wet one takes mid and side in the copies, so
  // the host's buffers are never written.
  double* const in[2] = {x0, x1};
  double* const wet[2] = {w0, w1};
  double* const dry[2] = {d0, d1};
  std::memcpy(d0, x0, sizeof(double) * size_t(n));
  std::memcpy(d1, x1, sizeof(double) * size_t(n));
  if (midSide) {
    for (int i = 0; i < n; ++i) {
      const strip::PlacedPair p = strip::Place(strip::kMid, x0[i], x1[i]);
      x0[i] = p.a, x1[i] = p.b;
    }
  }
  const int k = filter.Process(in, dry, wet, dry, n);
  const double mix = s.ab ? s.mixPercent / 100.0 : 0.0;
  const double gain = s.gainDb <= -144.0 ? 0.0 : std::exp(s.gainDb * 0.11512925464970228);
  const double divisor = s.unitGain && filter.UnitGain() > 0 ? filter.UnitGain() : 1.0;
  double* const left = outputs[0] + offset;
  double* const right = outChannels >= 2 ? outputs[1] + offset : nullptr;
  // Wet and dry are read only where both have output, aligned on the slice's end.
  const int lead = n - k;
  std::fill_n(left, lead, 0.0);
  if (right) std::fill_n(right, lead, 0.0);
  for (int i = lead; i < n; ++i) {
    double a = w0[i], b = w1[i];
    if (midSide) strip::Recombine(strip::kMid, strip::PlacedPair{w0[i], w1[i], false}, a, b);
    a /= divisor;
    b /= divisor;
    double out[2];
    strip::ApplyStereoPlacement(out, s.monitor, a, b, d0[i], d1[i], mix, false);
    double l = out[0] * gain, r = out[1] * gain;
    const double x = (std::fabs(l) > kClipLevel || std::fabs(r) > kClipLevel) ? 1.0 : 0.0;
    clipFollower = x + (clipFollower - x) * (x > clipFollower ? attack : release);
    if (s.clipProtection) {
      l = std::clamp(l, -kClipLevel, kClipLevel);
      r = std::clamp(r, -kClipLevel, kClipLevel);
    }
    left[i] = l;
    if (right) right[i] = r;
  }
  ledCounter += n;
  if (ledCounter >= ledPeriod) {
    ledCounter %= ledPeriod;
    meterHandover.Publish(HeskelReadings{clipFollower});
  }
}
