// The audio path: each sample pair held to finite numbers, turned into mid and side where the
// mode asks, gained for the needles and passed on (back as left and right); the needles, their
// over and peak-hold detectors; one set of readings handed to the editor per display period.
#include <algorithm>
#include <cmath>

#include "products/Cavrel/Cavrel.h"

using namespace cavrel;

namespace {

double Gain(double db) noexcept { return db <= -144 ? 0.0 : std::pow(10.0, db / 20); }

// NaN and infinities as silence, anything else within the largest input.
double Held(double x) noexcept {
  if (!(std::fabs(x) <= Cavrel::kLargestInput)) return std::isnan(x) ? 0.0 : std::copysign(Cavrel::kLargestInput, x);
  return x;
}

}  // namespace

void Cavrel::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  int nIn = 0, nOut = 0;
  for (int c = 0; c < NumInputs(); ++c) nIn += InputConnected(c) ? 1 : 0;
  for (int c = 0; c < NumOutputs(); ++c) nOut += OutputConnected(c) ? 1 : 0;
  ProcessMeters(inputs, outputs, frames, nIn, nOut);
}

void Cavrel::ProcessMeters(double** inputs, double** outputs, int frames, int nIn, int nOut) noexcept {
  const CavrelMirrors& m = mirror;
  if (m.layout != kOneNeedle && m.layout != kTwoNeedles) return;
  const bool stereo = nIn != 1 && nOut != 1;
  const double* in1 = inputs[0];
  const double* in2 = nIn == 1 ? inputs[0] : inputs[1];
  double* out1 = outputs[0];
  double* out2 = nOut == 1 ? outputs[0] : outputs[1];
  const double gainLeft = Gain(m.preGain[0]), gainRight = Gain(m.preGain[1]);
  const bool two = m.layout == kTwoNeedles;
  // One needle: the mode's channel or channels, mid and side in modes 3 and 4, the left gain on
  // what the needle reads. Two needles: left and right (or mid and side), each with its gain.
  const int mode = two ? kStereo : m.processingMode;
  const bool midSide = two ? m.processingMode1 == 1 : (mode == kMid || mode == kSide);
  const double gainFirst = two || mode == kStereo || mode == kLeft || mode == kMid ? gainLeft : 1.0;
  const double gainSecond = two ? gainRight : (mode == kStereo || mode == kRight || mode == kSide ? gainLeft : 1.0);
  const int meterMode = m.meterMode;
  const double overThreshold = OverThreshold(meterMode);
  double* first = stretch.first;
  double* second = stretch.second;

  for (int done = 0; done < frames;) {
    // A stretch ends where a display period does, so that the readings are those of its last sample.
    const int n = std::min({kStretchFrames, frames - done, std::max(1, displayPeriod - displayCounter)});
    for (int i = 0; i < n; ++i) {
      double a = Held(in1[done + i]), b = Held(in2[done + i]);
      if (!stereo) a = b = (a + b) / 2;
      if (midSide) {
        const double mid = (a + b) / 2, side = (a - b) / 2;
        a = mid;
        b = side;
      }
      a *= gainFirst;
      b *= gainSecond;
      first[i] = a;
      second[i] = b;
      // The pair back as left and right; with one output the second write is what stays.
      out1[done + i] = midSide ? a + b : a;
      out2[done + i] = midSide ? a - b : b;
    }
    if (two) {
      // Each needle reads its own channel alone: the copying detectors see it on both sides,
      // the others on its side only.
      needles[0].ProcessChannel(first, n, 1, CLevelMeter::kLeft, stretch.envelope[0]);
      needles[1].ProcessChannel(second, n, 1, CLevelMeter::kRight, stretch.envelope[1]);
    } else {
      needles[0].ProcessPair(first, second, n, mode, stretch.envelope[0]);
    }
    for (int k = 0; k < (two ? 2 : 1); ++k) {
      double* levels = stretch.envelope[k];
      const double gain = needles[k].referenceGain;
      for (int i = 0; i < n; ++i) levels[i] *= gain;
      peakHold[k].ProcessBlock(levels, n);
      for (int i = 0; i < n; ++i) levels[i] = levels[i] > overThreshold ? 1.0 : 0.0;
      overLamp[k].ProcessBlock(levels, n);
    }
    done += n;
    displayCounter += n;
    if (displayCounter >= displayPeriod) {
      displayCounter = 0;
      PublishReadings();
    }
  }
  for (CNeedleMeter& needle : needles) needle.ClearNonFiniteState();
}
