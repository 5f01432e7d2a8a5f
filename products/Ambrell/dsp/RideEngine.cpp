#include "products/Ambrell/dsp/RideEngine.h"

#include <algorithm>

namespace {

constexpr double kFastSeconds = 0.01, kSlowSeconds = 0.27;
constexpr double kFilterQ = 0.7;

// A corner above the Nyquist frequency would leave the section unstable at low rates ("HighCut
// Hz" reaches 22 kHz): it is held just below it.
double Corner(double hz, double fs) noexcept { return std::min(hz, 0.49 * fs); }

bool Finite(double x) noexcept { return std::isfinite(x); }

}  // namespace

void RideEngine::InitMeters(double sampleRate) {
  for (CBiquad* b : {&highPass[0], &highPass[1], &lowPass[0], &lowPass[1]}) b->ClearHistory();
  capacity = std::max(0, int(sampleRate * kLookAheadSeconds));
  for (RideDelayRing& line : lines) {
    line.Allocate(capacity);
    line.SetLength(capacity);
  }
  fastDetector.Setup(kFastSeconds, 0, sampleRate);
  mainBallistics.Setup(kFastSeconds, 0, sampleRate);
  slowDetector.Setup(kSlowSeconds, 0, sampleRate);
  outputBallistics.Setup(kSlowSeconds, 0, sampleRate);
  detectorHold.Clear();
  outputHold.Clear();
  clipHold.Clear();
  idleIndicator = 0;
  // Unity, not silence: a new instance, or a render from the start, is heard at once rather than
  // faded in over the release time.
  rideGain = 1;
  SetupOnsetDetector(1, 20, 200, sampleRate);
}

void RideEngine::Setup(int preFilterMode, double lowCutHz, double highCutHz, int preDelay, double attack,
                       double release, double sampleRate) noexcept {
  DesignPreFilters(preFilterMode, lowCutHz, highCutHz, sampleRate);
  rate = sampleRate;
  fastDetector.Setup(kFastSeconds, 0, sampleRate);
  mainBallistics.Setup(kFastSeconds, 0, sampleRate);
  slowDetector.Setup(kSlowSeconds, 0, sampleRate);
  // Peaks rise at once, hold 2 s and fall by a tenth in 100 ms; the clip LED holds 3 s.
  detectorHold.Setup(0, 2, 0.1, sampleRate, 10);
  outputBallistics.Setup(kSlowSeconds, 0, sampleRate);
  outputHold.Setup(0, 2, 0.1, sampleRate, 10);
  SetAttackRelease(attack, release, preFilterMode, sampleRate);
  idleRise = idleFall = Coefficient(10, 1, sampleRate);
  clipHold.Setup(0, 3, 0.01, sampleRate, 10);
  preDelayOn = preDelay;
  activePreDelay = preDelay ? capacity : 0;
  for (RideDelayRing& line : lines)
    if (line.length != std::min(capacity, activePreDelay)) line.SetLength(activePreDelay);
}

void RideEngine::DesignPreFilters(int mode, double lowCutHz, double highCutHz, double fs) noexcept {
  double hp, lp;
  switch (mode) {
    case kPreFilterLowCut:
    case kPreFilterHighCut:
    case kPreFilterBand:
      hp = lowCutHz;
      lp = highCutHz;
      break;
    case kPreFilterSpeech:
      hp = 300;
      lp = 3400;
      break;
    case kPreFilterVocal:
      hp = 300;
      lp = 10200;
      break;
    case kPreFilterBass:
      hp = 50;
      lp = 1500;
      break;
    default:
      return;
  }
  for (CBiquad& b : highPass) b.Design(CBiquad::kHighPass, Corner(hp, fs), 0, kFilterQ, fs);
  for (CBiquad& b : lowPass) b.Design(CBiquad::kLowPass, Corner(lp, fs), 0, kFilterQ, fs);
}

void RideEngine::SetAttackRelease(double attack, double release, int mode, double fs) noexcept {
  attackMs = attack;
  releaseMs = mode == kPreFilterBass ? kBassReleaseMs : release;
  rate = fs;
  releaseCoefficient = Coefficient(10, releaseMs / 1000, fs);
  attackCoefficient = Coefficient(10, attackMs / 1000, fs);
  smootherRelease = releaseCoefficient;
  smootherAttack = attackCoefficient;
}

void RideEngine::SetupOnsetDetector(double fastAttackMs, double slowAttackMs, double release, double fs) noexcept {
  onset.fastAttack = Coefficient(30, fastAttackMs / 1000, fs);
  onset.fastRelease = Coefficient(30, release / 1000, fs);
  onset.slowAttack = Coefficient(30, slowAttackMs / 1000, fs);
  onset.slowRelease = onset.fastRelease;
  onset.fast = onset.slow = onset.amount = 0;
  onset.flag = 0;
}

void RideEngine::DetectOnset(double l, double r, double thresholdDb) noexcept {
  Onset& o = onset;
  const double x = (std::fabs(l) + std::fabs(r)) / 2;
  o.fast = x + (o.fast - x) * (x > o.fast ? o.fastAttack : o.fastRelease);
  o.slow = x + (o.slow - x) * (x > o.slow ? o.slowAttack : o.slowRelease);
  o.amount = 0;
  if (o.slow > Gain(thresholdDb)) {
    const double ratio = o.slow / o.fast;
    o.amount = ratio <= 1 ? 1 - ratio : 0;
  }
  o.flag = o.amount > 0.5;
}

void RideEngine::ClearHistory() noexcept {
  for (CBiquad* b : {&highPass[0], &highPass[1], &lowPass[0], &lowPass[1]}) b->ClearHistory();
  for (CVuBallistics* v : {&fastDetector, &mainBallistics, &slowDetector, &outputBallistics}) v->Clear();
  for (CPeakHoldDetector* h : {&detectorHold, &outputHold, &clipHold}) h->Clear();
  for (RideDelayRing& line : lines) line.Clear();
  onset.fast = onset.slow = onset.amount = 0;
  onset.flag = 0;
  idleIndicator = 0;
  rideGain = 1;
  outL = outR = 0;
}

void RideEngine::ClearNonFiniteState() noexcept {
  for (CBiquad* b : {&highPass[0], &highPass[1], &lowPass[0], &lowPass[1]}) b->ClearNonFiniteState();
  for (CVuBallistics* v : {&fastDetector, &mainBallistics, &slowDetector, &outputBallistics})
    if (!Finite(v->s1) || !Finite(v->s2)) v->Clear();
  for (CPeakHoldDetector* h : {&detectorHold, &outputHold, &clipHold})
    if (!Finite(h->envelope)) h->Clear();
  if (!Finite(onset.fast) || !Finite(onset.slow)) onset.fast = onset.slow = 0;
  if (!Finite(rideGain)) rideGain = 1;
}

void RideEngine::ProcessSample(double mainL, double mainR, double detL, double detR, const RideControls& c) noexcept {
  // 1. Without a side chain the main pair is its own detector.
  if (c.sideChainMode <= kSideChainOff) {
    detL = mainL;
    detR = mainR;
  }
  const double rawL = detL, rawR = detR;

  // 2. The pre-filter; Bass mode keeps the automatic release out.
  double filtL = rawL, filtR = rawR;
  int autoRelease = c.autoRelease;
  switch (c.preFilterMode) {
    case kPreFilterLowCut:
      filtL = highPass[0].ProcessSample(filtL);
      filtR = highPass[1].ProcessSample(filtR);
      break;
    case kPreFilterHighCut:
      filtL = lowPass[0].ProcessSample(filtL);
      filtR = lowPass[1].ProcessSample(filtR);
      break;
    case kPreFilterBass:
      autoRelease = 0;
      [[fallthrough]];
    case kPreFilterBand:
    case kPreFilterSpeech:
    case kPreFilterVocal:
      filtL = lowPass[0].ProcessSample(highPass[0].ProcessSample(filtL));
      filtR = lowPass[1].ProcessSample(highPass[1].ProcessSample(filtR));
      break;
    default:
      break;
  }

  // 3. Levels.
  fastDetector.Process(filtL, filtR);
  mainBallistics.Process(mainL, mainR);
  slowDetector.Process(filtL, filtR);
  detectorHold.Process(slowDetector.Level());

  // 4. The gain computer.
  double target = 1, idle = 1;
  if (c.automationMode == kRideAutomationOff || c.automationMode == kRideAutomationWrite) {
    if (c.powerOn) {
      const double levelDb = Db(fastDetector.Level());
      double L = c.targetDb;
      if (levelDb > c.thresholdDb) {
        const double wanted =
            c.sideChainMode == kSideChainFollow ? levelDb - Db(mainBallistics.Level()) : c.targetDb - levelDb;
        // The minimum wins where the range is upside down.
        const double limited = c.minGainDb > wanted ? c.minGainDb : wanted > c.maxGainDb ? c.maxGainDb : wanted;
        target = Gain(limited);
        idle = 0;
        L = levelDb;
      } else {
        target = Gain(c.idleGainDb);
      }
      smootherAttack = attackCoefficient;
      smootherRelease = releaseCoefficient;
      if (autoRelease) {
        // Tr at the noise threshold, falling linearly in dB to 10 ms at the target and above.
        // With the threshold at the target (a noise level of 0 dB) there is no span to fall
        // over: the plain release holds.
        const double span = c.targetDb - c.thresholdDb;
        if (span != 0) {
          const double tr = std::max(releaseMs, 11.0);
          const double t = std::max(kShortestAutoReleaseMs + (kShortestAutoReleaseMs - tr) * (L - c.targetDb) / span,
                                    kShortestAutoReleaseMs);
          smootherRelease = Coefficient(10, t / 1000, rate);
        }
      }
      if (c.preFilterMode == kPreFilterBass) {
        DetectOnset(rawL, rawR, c.thresholdDb);
        if (onset.flag) smootherRelease = Coefficient(10, 10 * attackMs / 1000, rate);
      }
    }
  } else if (c.automationMode == kRideAutomationRead && c.powerOn) {
    target = Gain(c.automationGainDb);
    idle = 0;
  }

  // 5. Smoothing: a rising gain moves with the release, a falling one with the attack.
  rideGain = target + (rideGain - target) * (target > rideGain ? smootherRelease : smootherAttack);

  // 6. The look-ahead; the levels above saw the undelayed signals. Without a side chain the
  // main pair is the raw detector pair, so one line serves both.
  double mL = mainL, mR = mainR;
  if (preDelayOn) {
    filtL = lines[kFiltL].Step(filtL);
    filtR = lines[kFiltR].Step(filtR);
    mL = lines[kMainL].Step(mainL);
    mR = lines[kMainR].Step(mainR);
  }

  // 7. Output: with Filter Focus the gain acts on the pre-filter's band alone.
  const double g = rideGain;
  double l, r;
  if (c.sideChainMode <= kSideChainOff && c.filterFocus) {
    l = mL - filtL + g * filtL;
    r = mR - filtR + g * filtR;
  } else {
    l = g * mL;
    r = g * mR;
  }
  outL = l * c.outputGain;
  outR = r * c.outputGain;

  // 8. and 9. Meters.
  const double clip = std::max(std::fabs(outL), std::fabs(outR)) > 1.0 ? 1.0 : 0.0;
  outputBallistics.Process(outL, outR);
  outputHold.Process(outputBallistics.Level());
  idleIndicator = idle + (idleIndicator - idle) * (idle > idleIndicator ? idleRise : idleFall);
  clipHold.Process(clip);
}
