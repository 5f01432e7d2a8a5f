// The band and dynamics stage: channel selection, mid/side, the detector and monitor filtering
// through the band banks, the frequency audition, oversampling around the spectral engine; and
// the band services the editor calls (EQ curve, control greying, audition start and stop).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/eq/BandAudition.h"
#include "dsp/eq/BandChain.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/dsp/EqBandResponses.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Morvane/Morvane.h"
#include "products/Morvane/MorvaneRouting.h"

using namespace morvane;

namespace {

// Carries a slice of audio from the host's inputs to its outputs: ProcessBands chooses channels,
// encodes to mid/side if asked, filters the detector signal, runs the audition and drives the
// spectral engine at the plain or the oversampled rate. The banks, band states and engine it uses
// are the ones the set-up code designs, so set-up must come first. The graph's response is
// computed apart from the audio, from curve banks of its own, and painting uses a copy that
// TakePaintedCurves makes. Starting and stopping the audition takes the instance lock.
constexpr double kAuditionMaxFrequency = 22000.0, kAuditionMaxGainDb = 30.0;

// The detector pair through a bank: out holds two distinct channels.
void FilterThroughBanks(const BandViewState& bands, CEqBandFilter (&bank)[2][kBands], bool bypassed,
                        const double* const* in, double* const* out, int frames) noexcept {
  // The filters work in place on out, so the input is copied there first, unless both are the same
  // buffer. Channel 0 is written before channel 1 is read: out[0] must not be the buffer of in[1].
  for (int c = 0; c < 2; ++c)
    if (out[c] != in[c]) std::memcpy(out[c], in[c], sizeof(double) * static_cast<size_t>(frames));
  // Under bypass the copy passes on unfiltered and the filters' history stands still.
  if (bypassed) return;
  const EqBandRouting routing{kBands, bands.active, bands.solo, bands.channelMode};
  FilterBandChain(routing, EqBandPass::kLeftRight, bank[0], bank[1], out[0], out[1], frames);
}

// The halving sits here and not in the decoder: left 1.0 and right 0.5 give mid 0.75 and side
// 0.25, and DecodeMidSide gets back 0.75 + 0.25 = 1.0 and 0.75 - 0.25 = 0.5.
void EncodeMidSide(const double* const* pair, double* mid, double* side, int frames) noexcept {
  for (int i = 0; i < frames; ++i) {
    const double a = pair[0][i], b = pair[1][i];
    mid[i] = (a + b) * 0.5;
    side[i] = (a - b) * 0.5;
  }
}

void DecodeMidSide(const double* mid, const double* side, double* left, double* right, int frames) noexcept {
  for (int i = 0; i < frames; ++i) {
    // Both values are read before either is written, because ProcessBands decodes the monitor and
    // listen pairs in place.
    const double m = mid[i], s = side[i];
    left[i] = m + s;
    right[i] = m - s;
  }
}

}  // namespace

void Morvane::FilterDetector(const double* const* in, double* const* out, int frames) noexcept {
  processingBanksClear = false;
  FilterThroughBanks(bands, detectorBank, mirror.ab >= 1, in, out, frames);
}

void Morvane::FilterMonitorSignal(const double* const* in, double* const* out, int frames) noexcept {
  processingBanksClear = false;
  FilterThroughBanks(bands, monitorBank, mirror.ab >= 1, in, out, frames);
}

void Morvane::ProcessAudition(const double* const* in, double* const* out, int frames) noexcept {
  ProcessAuditionSections(audition, in, out, frames);
}

// A call may not bring more frames than the scratch sets hold, which InitDsp allocates with
// kSliceFrames.
void Morvane::ProcessBands(double** inputs, double** outputs, double** monitor, double** listen, int frames,
                           int inputCount, int outputCount) noexcept {
  const bool sideChainOn = mirror.scToggle != 0;
  const ChannelRoute route = SelectChannels(sideChainOn, inputCount, outputCount);
  const double* main[2] = {inputs[route.main[0]], inputs[route.main[1]]};
  const double* side[2] = {inputs[route.sideChain[0]], inputs[route.sideChain[1]]};
  double* out[2] = {outputs[0], outputCount == 1 ? outputs[0] : outputs[1]};

  const bool midSide = mirror.filterMode == 1;
  double* engineOut[2] = {out[0], out[1]};
  if (midSide) {
    double* const* scratch = bufferSets[kMidSide];
    EncodeMidSide(main, scratch[0], scratch[1], frames);
    main[0] = scratch[0];
    main[1] = scratch[1];
    if (sideChainOn) {
      EncodeMidSide(side, scratch[2], scratch[3], frames);
      side[0] = scratch[2];
      side[1] = scratch[3];
    } else {
      // Without a side chain these pointers follow the encoded main signal, so no second encoding
      // is needed.
      side[0] = main[0];
      side[1] = main[1];
    }
    // The engine's mid and side go to buffers of their own; the last line decodes them into the
    // host's outputs.
    engineOut[0] = bufferSets[kMidSideOutput][0];
    engineOut[1] = bufferSets[kMidSideOutput][1];
  }
  const double* const* detector = sideChainOn ? side : main;

  FilterMonitorSignal(detector, monitor, frames);
  // Without oversampling the detector banks would repeat the monitor banks' work exactly (the
  // same designs at the same rate, reset together, on the same signal): their output is taken.
  const bool plainRate = oversampling <= 1;
  // This copy has to be taken before the monitor pair is decoded in place below: the engine needs
  // the detector in the same mid/side form as its main input.
  if (plainRate) CopyChannelBuffers(monitor, bufferSets[kDetector], static_cast<uint64_t>(frames), 2, 0);
  ProcessAudition(detector, listen, frames);
  if (midSide) {
    DecodeMidSide(monitor[0], monitor[1], monitor[0], monitor[1], frames);
    DecodeMidSide(listen[0], listen[1], listen[0], listen[1], frames);
  }

  const double mix = mirror.vrdMix / 100.0;
  CSpectralDynamics& dynamics = engine->dynamics;
  COversampler& oversampler = engine->oversampler;
  if (plainRate) {
    dynamics.bypass = mirror.ab > 0;
    dynamics.ProcessBlock(main, bufferSets[kDetector], engineOut, frames, 2, mix);
  } else {
    // The order is fixed: main in chains 0 and 1, side chain in 2 and 3, read back from upOutputs
    // by the same numbers.
    const double* chains[4] = {main[0], main[1], side[0], side[1]};
    if (!sideChainOn) {
      // With the side chain off only chains 0 and 1 are upsampled, so 2 and 3 fall behind. The
      // flag remembers this, and the first block with the side chain on again takes up both
      // streams before four chains run.
      engine->sideChainsIdle = true;
    } else if (engine->sideChainsIdle) {
      oversampler.TakeUpStream(0, 2);
      oversampler.TakeUpStream(1, 3);
      engine->sideChainsIdle = false;
    }
    const int count = oversampler.Upsample(chains, frames, sideChainOn ? 4 : 2);
    const double* upMain[2] = {oversampler.upOutputs[0], oversampler.upOutputs[1]};
    const double* upSide[2] = {oversampler.upOutputs[2], oversampler.upOutputs[3]};
    // A block may yield no oversampled frames; filter and engine are then skipped, but Downsample
    // still runs, since the outputs need their frames.
    if (count > 0) {
      FilterDetector(sideChainOn ? upSide : upMain, oversampler.work, count);
      dynamics.bypass = mirror.ab > 0;
      dynamics.ProcessBlock(upMain, oversampler.work, oversampler.outputBuffers, count, 2, mix);
    }
    oversampler.Downsample(engineOut, count, frames);
  }
  // Relaxed order is enough for single values that no other data depends on.
  gainReductionReadout.store(dynamics.GainReductionReadout(), std::memory_order_relaxed);
  slopeReadout.store(dynamics.SlopeReadout(), std::memory_order_relaxed);
  if (midSide) DecodeMidSide(engineOut[0], engineOut[1], out[0], out[1], frames);
}

namespace {

double CurveResponseDb(const CEqBandFilter* bank, const BandViewState& bands, double rate, double frequency,
                       int channelMode, int band) {
  const CEqBandFilter* filters[kBands];
  for (int b = 0; b < kBands; ++b) filters[b] = &bank[b];
  const EqBandSet set{kBands, bands.active, bands.solo, bands.channelMode, filters};
  return SumBandResponsesDb(set, rate, frequency, channelMode, band);
}

}  // namespace

// Evaluates the live curve bank; PaintedResponseCallback does the same sum on the copy. Channel 0
// serves for both channels, as DesignCurveBands gives them the same design.
double Morvane::BandResponseCallback(void* plugin, double frequency, int channelMode, int band) {
  const Morvane* self = static_cast<const Morvane*>(plugin);
  return CurveResponseDb(self->curveBank[0], self->bands, self->processingRate, frequency, channelMode, band);
}

double Morvane::PaintedResponseCallback(void* plugin, double frequency, int channelMode, int band) {
  const PaintedCurves& curves = static_cast<const Morvane*>(plugin)->paintedCurves;
  return CurveResponseDb(curves.bank, curves.bands, curves.rate, frequency, channelMode, band);
}

void Morvane::TakePaintedCurves() {
  // A reset on a host's thread redesigns the banks for its rate: they, the band states and the
  // rate are copied together under the lock that set-up holds, once a paint.
  IScopedLock lock(&instanceLock);
  std::copy(std::begin(curveBank[0]), std::end(curveBank[0]), std::begin(paintedCurves.bank));
  paintedCurves.bands = bands;
  paintedCurves.rate = processingRate.load(std::memory_order_relaxed);
}

// A negative band means all of them. The three controls are first enabled and then greyed by curve
// type, so nothing stays grey from an earlier type. Type 6, for example, greys slope and Q and
// leaves gain; type 9 is not listed and keeps all three.
void Morvane::UpdateBandControlGreying(int band) {
  if (!editor) return;
  const int first = band < 0 ? 0 : band, last = band < 0 ? kBands - 1 : band;
  for (int b = first; b <= last; ++b) {
    const int slope = BandParam(b, kFilterSlope), gain = BandParam(b, kFilterGain), q = BandParam(b, kFilterQ);
    for (int index : {slope, gain, q}) editor->SetParameterControlsGreyed(index, false);
    switch (bands.curveType[b]) {
      case 0: case 3: case 4: case 5:
        editor->SetParameterControlsGreyed(slope, true);
        break;
      case 1: case 2: case 7: case 8: case 10: case 11: case 15:
        editor->SetParameterControlsGreyed(gain, true);
        break;
      case 6: case 16:
        editor->SetParameterControlsGreyed(slope, true);
        editor->SetParameterControlsGreyed(q, true);
        break;
      case 12: case 13: case 14:
        editor->SetParameterControlsGreyed(q, true);
        break;
      default:
        break;
    }
  }
}

// The limits hold from above only: 30000 Hz becomes 22000. The request is stored so that
// DesignAudition can repeat the design when the rate changes.
void Morvane::StartAudition(double frequency, double gainDb) {
  IScopedLock lock(&instanceLock);
  auditionOn = true;
  auditionFrequency = std::min(frequency, kAuditionMaxFrequency);
  auditionGain = std::min(gainDb, kAuditionMaxGainDb);
  DesignAudition();
}

void Morvane::DesignAudition() noexcept {
  // Below the Nyquist frequency of low rates too: above it the section would be unstable.
  const double frequency = std::min(auditionFrequency, 0.45 * processingRate);
  for (AuditionSection& section : audition)
    section.design.Setup(kAuditionDamping, frequency, auditionGain, processingRate);
}

// Clears just the flag: frequency, gain and section designs stay.
void Morvane::StopAudition() {
  IScopedLock lock(&instanceLock);
  auditionOn = false;
}
