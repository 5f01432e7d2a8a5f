/*
 * Derives a gain from the measured loudness sample by sample, smooths it and multiplies it onto
 * the delayed main pair. SetUp has to run before Process, as it sizes the rings, designs the
 * filters and sets the coefficient. In Process the incoming samples go through the optional
 * pre-filter to the detectors only, while the audio heard passes the rings unfiltered. The
 * read-outs left by one block seed the next, and in the read mode currentGain is an input instead.
 */
#include "products/Palomet/dsp/PalometRideEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSilenceLevel = 6.309e-8;  // -144 dB
constexpr double kButterworthQ = 0.70710678118654752;

// A NaN or an infinity from the host as silence, anything else held to the largest input.
inline double Tame(double x) noexcept {
  constexpr double top = PalometRideEngine::kLargestInput;
  // A NaN fails both comparisons and so falls through to the finite test.
  if (x >= -top && x <= top) return x;
  if (!std::isfinite(x)) return 0.0;
  return x > 0 ? top : -top;
}

// To the nearest 0.1 dB, halves up: a level that shows as the noise level opens the gate.
inline double Tenths(double db) noexcept { return std::floor(10 * db + 0.5) / 10; }

}  // namespace

double PalometRideEngine::LevelDb(double meanSquare, double levelFactor) noexcept {
  // From the mean square without its root: 20 log10(sqrt(m) f) = 10 log10(m) + 20 log10(f).
  const double weighted = meanSquare * levelFactor * levelFactor;
  // The value is still a square, hence the squared threshold, and 10 / ln 10 turns the natural
  // logarithm into 10 log10. Zero and NaN both fail the comparison and read as silence.
  return weighted > kSilenceLevel * kSilenceLevel ? std::log(weighted) * 4.3429448190325185 : kSilenceDb;
}

void PalometRideEngine::Allocate(double sampleRate) {
  const int capacity = int(kLongestDelaySeconds * sampleRate);
  for (RideDelayRing& ring : rings) ring.Allocate(capacity);
  allocatedRate = sampleRate;
}

void PalometRideEngine::SetUp(double sampleRate) {
  rate = sampleRate;
  if (allocatedRate != rate) Allocate(rate);
  DesignLowCut();
  DesignHighCut();
  // Comes after Allocate, which puts every ring's length back to 0.
  ApplyPreDelay();
  // SetLength keeps what a ring holds, so the old audio has to be cleared separately.
  for (RideDelayRing& ring : rings) ring.Clear();
  SetUpDetectors();
  // The power that leaves a tenth of the distance after the sensitivity time: 400 ms at 48000 Hz
  // is 19200 samples, and the coefficient multiplied by itself that often gives 0.1.
  coefficient = std::pow(10.0, -1 / (settings.sensitivityMs / 1000 * rate));
  ResetRide();
}

void PalometRideEngine::DesignLowCut() noexcept {
  for (CBiquad& section : highPass) {
    section.Design(CBiquad::kHighPass, settings.lowCut, 0, kButterworthQ, rate);
    section.ClearHistory();
  }
}

void PalometRideEngine::DesignHighCut() noexcept {
  for (CBiquad& section : lowPass) {
    section.Design(CBiquad::kLowPass, settings.highCut, 0, kButterworthQ, rate);
    section.ClearHistory();
  }
}

void PalometRideEngine::SetUpDetectors() noexcept {
  // Type 2 integrates over 0.4 s whatever time it is given.
  for (CLoudnessDetectorFilter* d : {&mainDetector, &controlDetector, &outputDetector})
    d->Setup(settings.sensitivityMs / 1000, rate, 2);
}

// Unlike SetUp this leaves the rings and the pre-filter alone, so the delayed audio runs on.
void PalometRideEngine::SetSensitivity(double ms) noexcept {
  settings.sensitivityMs = ms;
  coefficient = std::pow(10.0, -1 / (ms / 1000 * rate));
  SetUpDetectors();
  ResetRide();
}

void PalometRideEngine::ApplyPreDelay() noexcept {
  // 10 ms at 48000 Hz gives 480 samples.
  const int samples = DelaySamples();
  for (RideDelayRing& ring : rings)
    if (ring.length != samples) ring.SetLength(samples);
}

void PalometRideEngine::ResetRide() noexcept {
  // v needs no reset, since Process sets it anew for each sample before using it.
  g = 0;
  for (CLoudnessDetectorFilter* d : {&mainDetector, &controlDetector, &outputDetector}) d->Clear();
}

void PalometRideEngine::RestartRide() noexcept {
  ResetRide();
  // The two main rings are left out, so audio already in the delay still comes out.
  for (Ring r : {kRingControl, kRingGain, kRingGate}) rings[r].Clear();
  delayedControlMeanSquare = 0;
}

void PalometRideEngine::ClearHistory() noexcept {
  for (RideDelayRing& ring : rings) ring.Clear();
  for (int p = 0; p < kPaths; ++p) {
    highPass[p].ClearHistory();
    lowPass[p].ClearHistory();
  }
  ResetRide();
  gate = 0;
  delayedControlMeanSquare = 0;
}

void PalometRideEngine::ClearNonFiniteState() noexcept {
  for (CLoudnessDetectorFilter* d : {&mainDetector, &controlDetector, &outputDetector}) d->ClearNonFiniteState();
  if (!std::isfinite(delayedControlMeanSquare)) delayedControlMeanSquare = 0;
  for (int p = 0; p < kPaths; ++p) {
    highPass[p].ClearNonFiniteState();
    lowPass[p].ClearNonFiniteState();
  }
  // g feeds back into itself, so a NaN would otherwise stay for good.
  if (!std::isfinite(g)) g = 0;
}

void PalometRideEngine::Process(const double* const* in, double* const* out, int frames,
                                const RideRouting& routing) noexcept {
  const RideSettings& s = settings;
  const double* mainL = in[routing.mainLeft];
  const double* mainR = in[routing.mainRight];
  const double* controlL = in[routing.controlLeft];
  const double* controlR = in[routing.controlRight];
  double* outL = out[0];
  double* outR = routing.oneOutput ? out[0] : out[1];
  const bool filtered = s.preFilter != 0;
  const bool read = s.automationMode == kAutomationRead;
  const double volume = Factor(s.volume);
  const double readFactor = Factor(currentGain);
  // Seeded from the last block, so outside the read mode a call with no frames keeps its
  // read-outs.
  double delayedGain = read ? 0 : Factor(currentGain);
  int delayedGate = gate;
  double delayedControl = delayedControlMeanSquare;
  const int mode = s.inputMode;
  const bool sideChain = mode != kRideInternal;
  const CLoudnessDetectorFilter& control = sideChain ? controlDetector : mainDetector;

  for (int i = 0; i < frames; ++i) {
    // All four inputs are read before either output is written, so an output array may also be an
    // input array.
    const double mL = Tame(mainL[i]), mR = Tame(mainR[i]), cL = Tame(controlL[i]), cR = Tame(controlR[i]);
    double dL = mL, dR = mR, kL = cL, kR = cR;
    if (filtered) {
      dL = lowPass[kPathMainL].ProcessSample(highPass[kPathMainL].ProcessSample(mL));
      dR = lowPass[kPathMainR].ProcessSample(highPass[kPathMainR].ProcessSample(mR));
      kL = lowPass[kPathControlL].ProcessSample(highPass[kPathControlL].ProcessSample(cL));
      kR = lowPass[kPathControlR].ProcessSample(highPass[kPathControlR].ProcessSample(cR));
    }
    // The gain law: the gate opens at the noise level; open, the gain is limited to the range
    // (the maximum wins should the minimum stand above it); closed, the idle gain holds.
    int open = 0;
    double target = 0;
    // Any other mode keeps the gate shut, lets the gain glide to 0 dB and leaves the main and
    // control detectors standing.
    if (mode >= kRideInternal && mode <= kRideSideChain2) {
      if (sideChain) controlDetector.ProcessPair(kL, kR);
      mainDetector.ProcessPair(dL, dR);
      const double lm = LevelDb(mainDetector);
      // Only the first side-chain mode gates on the control signal; the second takes its target
      // from it but gates on the main level.
      const double gateLevel = mode == kRideSideChain1 ? LevelDb(controlDetector) : lm;
      // With the noise level at -48, a level of -48.03 rounds to -48.0 and opens the gate, while
      // -48.07 rounds to -48.1 and does not.
      if (s.noiseLevel > Tenths(gateLevel)) {
        target = s.idleGain;
      } else {
        open = 1;
        target = mode == kRideSideChain2 ? LevelDb(controlDetector) - lm : s.targetLevel - lm;
        // A main level of -58 against a target of -18 asks for 40 dB; a range maximum of 9 leaves
        // 9.
        target = std::min(std::max(target, s.rangeMin), s.rangeMax);
      }
    }
    v = target;
    // The smoothing runs in dB: on the way from 0 to 6 the gain reaches 5.4 after the sensitivity
    // time.
    g = (g - v) * coefficient + v;
    const double gainFactor = Factor(g);

    // Only the audio is delayed here, not the gain, so the gain starts moving before the sound
    // that caused it leaves.
    const double mLd = rings[kRingMainL].Step(mL), mRd = rings[kRingMainR].Step(mR);
    // The A/B switch wins over the read mode. g is worked out in either case, so the ride carries
    // on underneath.
    const double ride = s.ab ? 1.0 : (read ? readFactor : gainFactor);
    *outL++ = volume * (mLd * ride);
    *outR++ = volume * (mRd * ride);

    // The delayed pair has filter sections of its own, because their histories belong to a
    // different stream from the one the main detector hears.
    double oL = mLd, oR = mRd;
    if (filtered) {
      oL = lowPass[kPathMeterL].ProcessSample(highPass[kPathMeterL].ProcessSample(oL));
      oR = lowPass[kPathMeterR].ProcessSample(highPass[kPathMeterR].ProcessSample(oR));
    }
    const double applied = volume * ride;
    outputDetector.ProcessPair(applied * oL, applied * oR);
    delayedControl = rings[kRingControl].Step(control.meanSquare);
    // In the read mode the gain and gate rings stand still, while the audio and control rings keep
    // moving.
    if (!read) {
      delayedGain = rings[kRingGain].Step(gainFactor);
      delayedGate = int(rings[kRingGate].Step(double(open)));
    }
  }

  delayedControlMeanSquare = delayedControl;
  if (read) {
    gate = 0;  // the gain is the host's: the rider is not at work
  } else {
    const double d = std::fabs(delayedGain);
    // An emptied gain ring gives 0 until the look-ahead has passed, which reads as -144 dB instead
    // of reaching the logarithm.
    currentGain = d > kSilenceLevel ? 20 * std::log10(d) : kSilenceDb;
    gate = delayedGate;
  }
  ClearNonFiniteState();
}

void PalometRideEngine::PassDelayed(const double* const* in, double* const* out, int frames,
                                    const RideRouting& routing) noexcept {
  const double* mainL = in[routing.mainLeft];
  const double* mainR = in[routing.mainRight];
  double* outL = out[0];
  double* outR = routing.oneOutput ? out[0] : out[1];
  for (int i = 0; i < frames; ++i) {
    // These are the rings Process uses, so changing between the two calls continues the same
    // delayed audio.
    const double l = rings[kRingMainL].Step(Tame(mainL[i])), r = rings[kRingMainR].Step(Tame(mainR[i]));
    outL[i] = l;
    outR[i] = r;
  }
}
