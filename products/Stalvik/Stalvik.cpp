#include "products/Stalvik/Stalvik.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/graphics/core/ProductEditor.h"
#include "platform/os/Random.h"

using namespace stalvik;

const int32_t Stalvik::kUniqueId = FourCharCode("QVPE");

namespace {

constexpr IFxWrapperExtras kExtras{Stalvik::kNumParameters, 0};

}  // namespace

Stalvik::Stalvik(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, false, false, kExtras) {
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  // The analog noise draws from the process-wide generator.
  platform::SeedRandom(uint32_t(std::clock()));
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  inputCount = NumInputs();
  outputCount = NumOutputs();
  scratch = AllocChannelBuffers(kSliceFrames, kScratchBuffers);
  if (scratch) ClearChannelBuffers(scratch, kSliceFrames, kScratchBuffers);
  DeclareParameters();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  SetUpProductPresets(this, *this, kNamedParameterTable);

  InitialiseProcessing();
  BuildEditorLayout(editor);
  PushParametersToGui();
  UpdateRoutingControls();
}

Stalvik::~Stalvik() {
  ReleaseOversamplingChains(oversamplingChains);
  if (scratch) FreeChannelBuffers(scratch, kScratchBuffers);
}

void Stalvik::InitialiseProcessing() {
  IScopedLock lock(&instanceLock);
  for (double& amplitude : noiseAmplitude) amplitude = std::pow(10.0, kNoiseDb / 20);
  auto gain = [](double db) { return db <= -144 ? 0.0 : std::pow(10.0, db / 20); };
  inputGain = gain(mirror.real[kInVolume]);
  outputGain = gain(mirror.real[kOutVolume]);
  for (CStripBandFilter (&pair)[2] : bands)
    for (CStripBandFilter& band : pair) band.Reset();
  for (CStripCutFilter (&pair)[2] : cuts)
    for (CStripCutFilter& cut : pair) cut.Clear();
  // The parameter's value: the default preset has been applied by now, and a parameter change
  // reaches the saturators only when the value moves.
  for (CSineSaturator& saturator : saturators) saturator.SetAmount(mirror.real[kSat_val]);
  // Once, over the first 0.2 s at the rate the plug-in was made with.
  fadeLength = int32_t(kFadeSeconds * sampleRate);
  fadePosition = 0;
  BuildOversamplingChains();
  SetUpRateDependents();
}

void Stalvik::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  if (sampleRate == storedRate && blockSize == storedBlockSize) return;
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  SetUpForSampleRate();
}

void Stalvik::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  for (CStripCutFilter (&pair)[2] : cuts)
    for (CStripCutFilter& cut : pair) cut.Clear();
  for (CStripBandFilter (&pair)[2] : bands)
    for (CStripBandFilter& band : pair) band.Reset();
  gate.Clear();
  compressor.Clear();
  compressorAtRest = true;
  for (CVuBallistics* vu : {&inputVu, &outputVu}) vu->Clear();
  gainFollower.Clear();
  for (CPeakHoldDetector& hold : peakHolds) hold.Clear();
  meterCounter = 0;
  ResetOversamplingChain(oversamplingChains.Selected());
  reportedGain.store(1.0, std::memory_order_relaxed);
  meterHandover.Publish(StalvikMeterReadings{});  // needles at rest until audio comes
}

void Stalvik::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  BuildOversamplingChains();
  SetUpRateDependents();
}

void Stalvik::BuildOversamplingChains() {
  CreateOversamplingChains(oversamplingChains, storedRate, storedBlockSize, NumInputs(), NumOutputs(), oversampling);
  // The bypass line for the longest: a change of factor then allocates nothing.
  ReserveLatency(LongestOversamplingLatency(oversamplingChains));
}

void Stalvik::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  ResetIdleOversamplingChains(oversamplingChains);
}

// Everything that depends on the processing rate, for a new host rate, block size or
// oversampling factor alike. The meters are fed at the host's rate whatever the factor.
void Stalvik::SetUpRateDependents() {
  const double r = ProcessingRate(), meterRate = storedRate;
  for (int band = 0; band < 7; ++band) SetUpBand(band);
  compressor.Init(r, 0);  // no look-ahead, nothing to compensate: no delay memory
  SetCompressor();
  gate.sampleRate = r;
  gate.Clear();
  SetGate();
  inputVu.Setup(kVuSeconds, kVuReferenceDb, meterRate);
  outputVu.Setup(kVuSeconds, kVuReferenceDb, meterRate);
  gainFollower.Setup(0.3, meterRate, 1);
  for (int p = 0; p < kPeakHolds; ++p) {
    CPeakHoldDetector& hold = peakHolds[p];
    hold = CPeakHoldDetector{};
    hold.Setup(0, 2, 0.1, meterRate, 10);
    hold.inverted = p == kReductionPeak || p == kGatePeak;
  }
  meterPeriod = std::max(1, int32_t(meterRate * kMeterPeriodMs * 0.001));
  meterCounter = 0;
  latencySamples = OversamplerLatency();
  requestedLatency = latencySamples;  // the next block's, whether it processes or not
}

void Stalvik::ReportGain() noexcept {
  reportedGain.store(mirror.whole[kComp_offon] == 1 ? gainFollower.Level() : 1.0, std::memory_order_relaxed);
}

double Stalvik::GainReductionDb() {
  const double x = std::abs(reportedGain.load(std::memory_order_relaxed));
  const double db = x > 6.309e-8 ? std::log(x) * 8.685889638065037 : -144.0;
  return static_cast<float>(db);
}
