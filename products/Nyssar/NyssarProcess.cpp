// The signal path, sample by sample: mono-to-stereo, width, panning (of the band above the
// crossover with spectral panning), bass focus; then the meter timer. Each stage's glide moves
// only while the stage runs, so a stage switched on again goes on from where it stopped.
#include <algorithm>
#include <cmath>

#include "framework/dsp/ChannelBuffers.h"
#include "products/Nyssar/Nyssar.h"
#include "products/Nyssar/dsp/PanLaw.h"
#include "products/Nyssar/process/ProductProcessEntry.h"

void Nyssar::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  blocksRunning = true;
  product_process::ProcessProductBlock(
      *this, latencySamples, inputs, outputs, frames,
      [this](double** in, double** out, int n, int ins, int outs) { ProcessStereoBlock(in, out, n, ins, outs); });
}

// Switches, width and pan law are read once, so they hold for the whole block. The channel counts
// are ignored: inputs and outputs must each have two buffers.
void Nyssar::ProcessStereoBlock(double** inputs, double** outputs, int frames, int, int) noexcept {
  const NyssarMirrors& m = mirror;
  const bool mono2Stereo = m.mono2Stereo != 0, widen = m.stereoWidth != 0, pan = m.pan != 0;
  const bool spectral = pan && m.spectralPan != 0, bassFocus = m.bassFocus != 0;
  const double h = m.width / 100;
  const PanLaw law = PanLawAt(m.panLaw);
  const double rate = storedRate;
  const double* inL = inputs[0];
  const double* inR = inputs[1];
  double* outL = outputs[0];
  double* outR = outputs[1];
  const int pointsFrom = m.display != 0 ? phasePoints.BeginAppend() : -1;
  int point = pointsFrom;
  for (int i = 0; i < frames; ++i) {
    // Both inputs are read before either output is written, so a frame may be processed in place.
    double L = HeldSample(inL[i], kLargestInput), R = HeldSample(inR[i], kLargestInput);
    if (mono2Stereo) {
      if (mono2StereoGlide.Step(m.mono2StereoStrength)) {
        const int n = DelayFor(mono2StereoGlide.current);
        // The cap keeps delayPosition inside workBuffer.
        if (n != delayLength) delayLength = std::min(workCapacity, n);
      }
      if (delayLength > 0) {
        const double y = workBuffer[size_t(delayPosition)];
        workBuffer[size_t(delayPosition)] = L;
        // Reading before writing gives a delay of delayLength frames. If the length has just
        // shrunk below the position, one old slot is still used before the wrap to 0.
        if (++delayPosition >= delayLength) delayPosition = 0;
        L = y;
      }
    }
    if (widen) {
      // At width 50, L = 1 and R = 0 give mid 0.25, so 0.75 and 0.25; width 0 gives mono, 100 no
      // change.
      const double mid = (1 - h) * ((L + R) * 0.5);
      L = h * L + mid;
      R = h * R + mid;
    }
    if (pan) {
      double lowL = 0, lowR = 0;
      if (spectral) {
        if (spectralPanGlide.Step(m.spectralPanHz))
          for (COnePoleLowPass& low : spectralLow) low.SetCorner(spectralPanGlide.current, rate);
        lowL = spectralLow[0].Process(L);
        lowR = spectralLow[1].Process(R);
      }
      // Step comes first in the condition so that the glide advances even when a new law alone
      // forces the gains to be recomputed.
      if (panGlide.Step(m.panPosition) || panLawChanged) {
        ComputePanLawGains(panGains, panGlide.current, law.sine, law.centreGain);
        panLawChanged = false;
      }
      // The low band bypasses the gains; without spectral panning it is 0 and the whole signal is
      // panned.
      L = (L - lowL) * panGains[0] + lowL;
      R = (R - lowR) * panGains[1] + lowR;
    }
    if (bassFocus) {
      if (bassFocusGlide.Step(m.bassFocusHz)) bassLow.SetCorner(bassFocusGlide.current, rate);
      const double side = (L - R) * 0.5;
      // Removing the low part of the side signal makes the bass mono and leaves mid untouched.
      const double d = side - bassLow.Process(side);
      const double mid = (L + R) * 0.5;
      L = mid + d;
      R = mid - d;
    }
    outL[i] = L;
    outR[i] = R;
    if (point >= 0) phasePoints.Append(point, L, R);
  }
  if (pointsFrom >= 0) phasePoints.EndAppend(pointsFrom, point);
  RunMeterTimer(frames);
}

void Nyssar::RunMeterTimer(int frames) noexcept {
  meterCounter += std::max(frames, 0);
  if (meterCounter < meterPeriodSamples) return;
  // The remainder carries over: with a period of 100, a count of 340 publishes once and leaves 40.
  meterCounter %= meterPeriodSamples;
  // Whether or not the display is on: with it off the correlation keeps its last value.
  meterHandover.Publish({phasePoints.correlation.load(std::memory_order_relaxed)});
}
