// The DSP set-up: every module from the mirrors for the processing rate (factor x host rate),
// and the updates of one module that the parameter-change operation runs, with the equalisers'
// component tolerances and the randomisation of the active modules. Runs under the instance
// lock, between blocks.
#include <algorithm>
#include <cmath>
#include <span>

#include "dsp/channelstrip/ComponentTolerance.h"
#include "products/Brivant/Brivant.h"

using namespace brivant;

namespace {

// Component tolerance tapers: logarithmic for frequencies, Q and times, linear for levels.
enum Taper : int { kLogTaper = 0, kLinearTaper = 1, kQTaper = 2, kTimeTaper = 3, kRatioTaper = 4, kPercentTaper = 5 };

}  // namespace

void Brivant::UpdateEqCut(int e, bool highPass) {
  const int o = e * kEqStride;
  const int frequency = (highPass ? kFilter0HP_freq : kFilter0LP_freq) + o;
  const int slope = static_cast<int>(mirror[(highPass ? kFilter0HP_slope : kFilter0LP_slope) + o]);
  const IParamValue* p = ParameterAt(frequency);
  for (int side = 0; side < 2; ++side) {
    // With the tolerances on, each channel draws its own deviation, at every update.
    const double f = mirror[kEQ_Tolerances] != 0
                         ? ApplyComponentTolerance(mirror[frequency], p->minimum, p->maximum, kLogTaper)
                         : mirror[frequency];
    for (int rate : {1, 2, 4}) {
      BrivantEq& q = rateModules[ChainIndex(rate)].eq[e];
      (highPass ? q.highPass : q.lowPass)[side].Setup(highPass ? CStripCutFilter::kHighPass : CStripCutFilter::kLowPass,
                                                       f, 0, 0.7, slope, rate * hostRate, rate > 1, false);
    }
  }
}

void Brivant::UpdateEqBand(int e, int b, int changed) {
  const EqBandParams& band = kEqBandParams[b];
  const int o = e * kEqStride;
  const int type = band.type >= 0 ? static_cast<int>(mirror[band.type + o]) : 1;
  // Type 0 is the band's shelf (and its cut while soloed), type 1 a bell (a band-pass).
  const int normalType = type == 0 ? band.shelfType : 0;
  const int soloType = type == 0 ? band.soloShelfType : 5;
  const double f = mirror[band.frequency + o], g = mirror[band.gain + o], q = mirror[band.q + o];
  const bool tolerances = mirror[kEQ_Tolerances] != 0;
  // A changed setting draws new deviations, the band's others are designed at their nominal values.
  auto scattered = [&](int index, double nominal, int taper) {
    if (!tolerances || (changed != index && changed != -1)) return nominal;
    const IParamValue* p = ParameterAt(index);
    return ApplyComponentTolerance(nominal, p->minimum, p->maximum, taper);
  };
  for (int side = 0; side < 2; ++side) {
    const double fSide = scattered(band.frequency + o, f, kLogTaper);
    const double gSide = scattered(band.gain + o, g, kLinearTaper);
    const double qSide = scattered(band.q + o, q, kQTaper);
    for (int rate : {1, 2, 4}) {
      BrivantEq& filters = rateModules[ChainIndex(rate)].eq[e];
      filters.band[b][side].Setup(normalType, fSide, gSide, qSide, 1, rate * hostRate, rate > 1, false);
      filters.solo[b][side].Setup(soloType, f, g, q, 1, rate * hostRate, rate > 1, false);
    }
  }
}

void Brivant::UpdateEq(int e) {
  UpdateEqCut(e, true);
  UpdateEqCut(e, false);
  for (int b = 0; b < kEqBands; ++b) UpdateEqBand(e, b, -1);
}

void Brivant::UpdateSideChain(int m) {
  const int sc = kSettingsModuleParams[m].sideChainFirst;
  for (int rate : {1, 2, 4}) {
    CSideChainFilter& filter = rateModules[ChainIndex(rate)].sideChain[m];
    filter.lowCutOn = static_cast<int32_t>(mirror[sc + kScLowCutOn]);
    filter.lowCutSlope = static_cast<int32_t>(mirror[sc + kScLowCutSlope]);
    filter.lowCutFrequency = mirror[sc + kScLowCut];
    filter.highCutOn = static_cast<int32_t>(mirror[sc + kScHighCutOn]);
    filter.highCutSlope = static_cast<int32_t>(mirror[sc + kScHighCutSlope]);
    filter.highCutFrequency = mirror[sc + kScHighCut];
    filter.Setup(rate * hostRate);
  }
}

void Brivant::UpdateDynamics(int m) {
  const double fs = factor * hostRate;
  const double* s = &mirror[kSettingsModuleParams[m].settingsFirst];
  auto whole = [](double v) { return static_cast<int32_t>(v); };
  switch (m) {
    case kDynComp1:
    case kDynComp2:
      // Type, threshold, attack, release (s), ratio, auto release, make-up, mix.
      compressor[m - kDynComp1].Setup(whole(s[0]), s[1], s[4], s[2], s[3] * 1000, whole(s[5]), s[6], fs);
      break;
    case kDynGate1:
    case kDynGate2:
      // Threshold, attack, hold, release, mode, range.
      gate[m - kDynGate1].Setup(s[0], s[1], s[2], s[3], s[5], s[4]);
      break;
    case kDynDeesser1:
    case kDynDeesser2:
      // Type, wide band, frequency, Q, gain, threshold, ratio, attack, release, range, output.
      for (RateModules& modules : rateModules)
        modules.deesser[m - kDynDeesser1].Setup(s[5], s[6], s[7], s[8], s[9], whole(s[0]), s[2], s[3], s[4], s[10]);
      break;
    case kDynLimit1:
    case kDynLimit2:
      // Gain, release, auto release, ceiling: a window of 2 x 64 x factor samples, 128 host samples.
      for (int rate : {1, 2, 4})
        rateModules[ChainIndex(rate)].limiter[m - kDynLimit1].SetParameters(s[0], s[3], s[3], 0.0, s[1], whole(s[2]),
                                                                            0, 4, 64, 0.0, CStripLimiter::kPeak, rate);
      break;
  }
}

void Brivant::UpdateSaturation() {
  auto cubed = [](double percent) { return 100 * std::pow(percent / 100, 3.0); };
  for (CStripSaturator& s : saturator) {
    s.fluctuation = mirror[kSat_fluctuation];
    s.mode = static_cast<int32_t>(mirror[kSat_mode]);
    s.stages = static_cast<int32_t>(mirror[kSat_stages]);
    s.evenPercent = cubed(mirror[kSat_driveeven]);
    s.oddPercent = cubed(mirror[kSat_driveodd]);
  }
}

void Brivant::SetUpGainDetectors(double fs) {
  for (int d = 0; d < kGainDetectors; ++d) {
    CPeakHoldDetector& detector = gainDetector[d];
    detector = CPeakHoldDetector{};
    // The totals' display stages and the clip stage rise at once and hold for 2 s.
    if (d == kTotalLeftDisplay || d == kTotalRightDisplay || d == kClipDetector)
      detector.Setup(0, 2, 0.1, fs, 10);
    else
      detector.Setup(0.01, 0, 0.27, fs, 10);
  }
  gainDetector[kClipDetector].inverted = 1;
}

void Brivant::DesignRateModules() {
  for (int e = 0; e < 2; ++e) UpdateEq(e);
  for (int m = 0; m < kDynamicsModules; ++m) UpdateSideChain(m);
  for (int rate : {1, 2, 4}) {
    for (CStripDeesser& d : rateModules[ChainIndex(rate)].deesser) d.Init(rate * hostRate);
    for (CStripLimiter& l : rateModules[ChainIndex(rate)].limiter) l.SetSampleRate(rate * hostRate, 128, rate, rate);
  }
  UpdateDynamics(kDynDeesser1);
  UpdateDynamics(kDynDeesser2);
  UpdateDynamics(kDynLimit1);
  UpdateDynamics(kDynLimit2);
  // Storage for the largest factor's look-ahead (the limiters' solo delays, the level match's
  // ring): a change of factor or of the limiters then allocates nothing.
  for (SoloDelay& delay : soloDelay) delay.SetLength(kAlignmentCapacity);
  levelMatch.Setup(0, kAlignmentCapacity, hostRate);
}

void Brivant::ApplyAllParameters() {
  const double fs = factor * hostRate;
  RateModules& modules = rateModules[ChainIndex(factor)];
  eq = modules.eq;
  sideChain = modules.sideChain;
  deesser = modules.deesser;
  limiter = modules.limiter;
  const bool ran = modules.ran;
  modules.ran = true;
  for (CSoftClipCurve& clip : clipCurve) {
    clip.divisor = 8.656170245333781;  // 6 / ln 2: x "dB" read as 2^(x/6)
    clip.Setup(0, mirror[kClipCeiling], 0);
  }
  // The histories of the filters that are on start from silence. The filters are large (their
  // designs for every band type): clearing the ones that are off too would cost most of an OS
  // Mode change. An off filter keeps the history it stopped with, as it does at one factor.
  for (int e = 0; e < 2 && ran; ++e) {
    const int o = e * kEqStride;
    for (int side = 0; side < 2; ++side) {
      if (mirror[kFilter0HP_offon + o] != 0) eq[e].highPass[side].Clear();
      if (mirror[kFilter0LP_offon + o] != 0) eq[e].lowPass[side].Clear();
      for (int b = 0; b < kEqBands; ++b) {
        if (mirror[kEqBandParams[b].offOn + o] == 0) continue;
        eq[e].band[b][side].Reset();
        eq[e].solo[b][side].Reset();
      }
    }
  }
  for (int m = 0; m < kDynamicsModules && ran; ++m) {
    CSideChainFilter& filter = sideChain[m];
    if (filter.lowCutOn) filter.lowCutA.Clear(), filter.lowCutB.Clear();
    if (filter.highCutOn) filter.highCutA.Clear(), filter.highCutB.Clear();
  }
  UpdateDynamics(kDynComp1);
  UpdateDynamics(kDynComp2);
  const double noise = std::pow(10.0, kNoiseDb / 20);
  noiseAmplitude[0] = noiseAmplitude[1] = noise;
  for (CStripGate& g : gate) {
    g.sampleRate = fs;
    g.Clear();
  }
  UpdateDynamics(kDynGate1);
  UpdateDynamics(kDynGate2);
  if (ran) {
    for (int d = 0; d < 2; ++d) deesser[d].Clear();
    for (int l = 0; l < 2; ++l) limiter[l].Clear();
  }
  for (CStripSaturator& s : saturator) s.Setup(hostRate);
  UpdateSaturation();
  for (int l = 0; l < 2; ++l) {
    const int w = limiter[l].WindowLength(), d = limiter[l].FilterDelay();
    limiter[l].SetDelaySettings(w + d, w + d);  // the audio's delay: the value ring carries audio
    soloDelay[l].SetLength(std::min(kAlignmentCapacity, w + d));
  }
  for (CSampleRing& ring : bypassRing) {
    if (ring.capacity == kAlignmentCapacity)
      ring.SetLength(0);
    else
      ring.Allocate(kAlignmentCapacity, 0);
  }
  for (CSampleRing& ring : alignmentPad) {
    if (ring.capacity == kPadCapacity)
      ring.SetLength(0);
    else
      ring.Allocate(kPadCapacity, 0);
  }
  for (ModuleMeter& meter : mainMeter) meter.Setup(static_cast<int32_t>(mirror[kMeterMode]), hostRate);
  SetUpGainDetectors(fs);
  levelMatch.Setup(static_cast<int32_t>(mirror[kFennickLiteMode]), 0, fs);
  meterRefreshCounter = 0;
  meterRefreshPeriod = static_cast<int>(fs * kMeterRefreshMs * 0.001);
  // The rings the audio is aligned by follow the look-ahead the set-up gives.
  AlignDelayRings();
}

int Brivant::LookAheadProcessingSamples() const noexcept {
  int samples = 0;
  for (int l = 0; l < 2; ++l)
    if (mirror[kSoloModuleParams[kSoloLimit1 + l].offOn] != 0) samples += limiter[l].LatencySamples();
  return samples;
}

void Brivant::AlignDelayRings() {
  // The match compares the input with the chain's output before the pad; bypass delays by all.
  const int delay = LookAheadProcessingSamples(), aligned = AlignedProcessingDelay();
  alignedDelay = delay;
  levelMatch.Setup(static_cast<int32_t>(mirror[kFennickLiteMode]), delay, factor * hostRate);
  // A ring whose length stays runs on; one with a new length starts silent (what it held before
  // an OS Mode change, which sets every ring to 0 first, would replay stale audio).
  auto setLength = [](CSampleRing& ring, int samples) {
    if (ring.length != std::min(ring.capacity, samples)) ring.SetLength(samples);
  };
  for (CSampleRing& ring : bypassRing) setLength(ring, aligned);
  for (CSampleRing& ring : alignmentPad) setLength(ring, aligned - delay);
}

double Brivant::RandomizeParameter(int index, int taper) {
  const IParamValue* p = ParameterAt(index);
  const double v = ApplyComponentTolerance(p->value, p->minimum, p->maximum, taper);
  EnterParameter(index, v);
  return v;
}

void Brivant::RandomizeActiveModules() {
  auto randomize = [this](int index, int taper) {
    RandomizeParameter(index, taper);
    mirror[index] = ParameterAt(index)->value;
  };
  for (int e = 0; e < 2; ++e) {
    const int o = e * kEqStride;
    if (mirror[kAllEQ0_offon + o] == 0) continue;
    if (mirror[kFilter0HP_offon + o] != 0) {
      randomize(kFilter0HP_freq + o, kLogTaper);
      UpdateEqCut(e, true);
    }
    if (mirror[kFilter0LP_offon + o] != 0) {
      randomize(kFilter0LP_freq + o, kLogTaper);
      UpdateEqCut(e, false);
    }
    for (int b : {kBandHF, kBandLF, kBandHMF, kBandMF, kBandLMF}) {
      const EqBandParams& band = kEqBandParams[b];
      if (mirror[band.offOn + o] == 0) continue;
      randomize(band.frequency + o, kLogTaper);
      randomize(band.gain + o, kLinearTaper);
      randomize(band.q + o, kQTaper);
      UpdateEqBand(e, b, -1);
    }
  }
  // The continuous settings of each module, by their offsets in its settings group.
  struct Randomized {
    int offset, taper;
  };
  static constexpr Randomized kCompressor[] = {{1, kLinearTaper}, {2, kTimeTaper},   {3, kTimeTaper},
                                               {4, kRatioTaper},  {6, kLinearTaper}, {7, kPercentTaper}};
  static constexpr Randomized kGate[] = {{0, kLinearTaper}, {1, kTimeTaper}, {2, kTimeTaper}, {3, kTimeTaper},
                                         {5, kLinearTaper}};
  static constexpr Randomized kDeesser[] = {{2, kLogTaper},   {3, kQTaper},    {4, kLinearTaper},
                                            {5, kLinearTaper}, {6, kRatioTaper}, {7, kTimeTaper},
                                            {8, kTimeTaper},  {9, kLinearTaper}, {10, kLinearTaper}};
  static constexpr Randomized kLimiter[] = {{0, kLinearTaper}, {1, kTimeTaper}};
  auto module = [&](int m, std::span<const Randomized> settings) {
    if (mirror[kSoloModuleParams[kSettingsModuleParams[m].solo].offOn] == 0) return;
    for (const Randomized& r : settings) randomize(kSettingsModuleParams[m].settingsFirst + r.offset, r.taper);
    UpdateDynamics(m);
  };
  module(kDynComp1, kCompressor);
  module(kDynComp2, kCompressor);
  module(kDynGate1, kGate);
  module(kDynGate2, kGate);
  module(kDynDeesser1, kDeesser);
  module(kDynDeesser2, kDeesser);
  module(kDynLimit1, kLimiter);
  module(kDynLimit2, kLimiter);
  if (mirror[kSat_offon] != 0) {
    for (int index : {kSat_driveeven, kSat_driveodd, kSat_fluctuation}) randomize(index, kPercentTaper);
    UpdateSaturation();
  }
}
