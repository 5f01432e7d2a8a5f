#include "products/Vardune/Vardune.h"

#include <algorithm>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace vardune;

// The side chain is what the wider layout has beyond the main inputs: a key beside a mono or
// stereo input in the AAX and RTAS builds, a stereo pair beside the stereo input in the VST builds.
#if defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
const char* const Vardune::kChannelLayouts = "2-1 3-2";
constexpr IFxWrapperExtras kExtras{Vardune::kNumParameters, 1};
#else
const char* const Vardune::kChannelLayouts = "2-2 4-2";
constexpr IFxWrapperExtras kExtras{Vardune::kNumParameters, 2};
#endif

namespace {

constexpr double kDefaultFrequency[kBands] = {50, 150, 400, 1000, 3000, 10000};
constexpr int kDefaultType[kBands] = {DynamicBand::kLowShelf, DynamicBand::kPeak, DynamicBand::kPeak,
                                      DynamicBand::kPeak,     DynamicBand::kPeak, DynamicBand::kHighShelf};
constexpr double kDefaultAttack[kBands] = {35, 19, 10, 5, 2.4, 1};
constexpr double kDefaultRelease[kBands] = {80, 40, 20, 11, 5, 2};

}  // namespace

Vardune::Vardune(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, "Vardune", "", "Quenfield", kVersion,
                 FourCharCode("QV33"), FourCharCode("QVXL"), 0, false, true, false, kExtras),
      IFxGUIScale(kEditorWidth, kEditorHeight, 1.0, 0.5, 2.0) {
  // State chunks and presets carry the parameters as the XML document.
  xmlState = true;
  SetProductStrings("Quenfield", "Vardune", kVersionText);
  processingRate = sampleRate;
  processingBlockSize = blockSize;
  FactorForIndex(mirror.guiScale);

  for (int b = 0; b < kBands; ++b) {
    bands.active[b] = bands.lastActive[b] = kOff;
    bands.type[b] = kDefaultType[b];
    displayType[b] = DisplayTypeCode(bands.type[b]);
    bands.channelMode[b] = 0;
    bands.frequency[b] = kDefaultFrequency[b];
    bands.q[b] = 0.7;
    bands.makeup[b] = 0;
    bands.threshold[b] = 0;
    bands.ratio[b] = 2;
    bands.attack[b] = kDefaultAttack[b];
    bands.release[b] = kDefaultRelease[b];
    bands.range[b] = -9;
    bands.solo[b] = 0;
    bands.sideChain[b] = 0;
  }
  DeclareParameters();

  inputCopy = AllocChannelBuffers(kSliceFrames, kMaxInputs);
  outputCopy = AllocChannelBuffers(kSliceFrames, kMaxOutputs);
  chainCopy = AllocChannelBuffers(kChainFrames, kMaxOutputs);
  {
    IScopedLock lock(&instanceLock);
    for (CSpectrumAnalyser* analyser : {&preAnalyser, &sideChainAnalyser, &postAnalyser})
      SetUpAnalyser(*analyser, analyser != &postAnalyser);
    SetUpForSampleRate();
  }

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  SetUpProductPresets(this, *this, kNamedParameterTable);
  BuildEditorLayout(editor, 0);
  PushParametersToGui();
  RefreshDisplayControls();
}

Vardune::~Vardune() {
  ReleaseOversamplingChains(oversampling);
  FreeBuffers();
}

void Vardune::FreeBuffers() noexcept {
  if (inputCopy) FreeChannelBuffers(inputCopy, kMaxInputs);
  if (outputCopy) FreeChannelBuffers(outputCopy, kMaxOutputs);
  if (chainCopy) FreeChannelBuffers(chainCopy, kMaxOutputs);
  inputCopy = outputCopy = chainCopy = nullptr;
}

void Vardune::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  if (sampleRate != processingRate || blockSize != processingBlockSize) {
    processingRate = sampleRate;
    processingBlockSize = blockSize;
    SetUpForSampleRate();
  }
  if (editor) editor->SetFrameRate(RenderingOffline() ? kOfflineFrameRate : kEditorFrameRate);
}

void Vardune::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  for (int b = 0; b < kBands; ++b) band[b].Clear();
  for (ListenSection& section : listen) section.s1 = section.s2 = 0;
  for (CSpectrumAnalyser* analyser : {&preAnalyser, &sideChainAnalyser, &postAnalyser}) analyser->Reset();
  ClearMainMeters(mainMeters);
  levelMatch.Clear();
  ResetOversamplingChain(oversampling.Selected());
  for (CSampleRing& ring : deltaDelay) ring.Clear();
  refreshCounter = 0;
  // The editor shows the silence whether audio follows or not.
  PublishMeterReadings();
  PublishCurves();
}

void Vardune::InitialiseBands() noexcept {
  for (int i = 0; i < 3; ++i)
    for (DynamicBand& b : bandsAt[i]) b.Init(OversamplingChainSet::kFactors[i] * processingRate);
  for (int b = 0; b < kBands; ++b) SetUpBand(b);
  band = bandsAt[OversamplingChainSet::Index(mirror.oversampling)];
}

void Vardune::SetUpBand(int b) noexcept {
  for (DynamicBand* factorBands : bandsAt)
    factorBands[b].Setup(bands.threshold[b], bands.ratio[b], bands.attack[b], bands.release[b], bands.range[b],
                         bands.type[b], bands.frequency[b], bands.q[b], bands.makeup[b]);
}

void Vardune::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  InitialiseBands();
  SetUpMeters();
  for (CSpectrumAnalyser* analyser : {&preAnalyser, &sideChainAnalyser, &postAnalyser})
    SetUpAnalyser(*analyser, analyser != &postAnalyser);
  SetUpListen();
  BuildOversamplingChains();
  PublishCurves();
  PublishDisplaySettings();
}

void Vardune::SetUpMeters() noexcept {
  // At least one sample per refresh: below 60 Hz the period would be 0.
  refreshPeriodSamples = std::max(1, static_cast<int>(1000.0 / kEditorFrameRate * 0.001 * processingRate));
  refreshCounter = 0;
  mainMeters.channelMode = mirror.mainChannelMode;
  for (CLevelMeter* meter : {&mainMeters.meterA, &mainMeters.meterB})
    meter->SetupForDisplayMode(mirror.mainMeterMode, processingRate);
  for (CPeakHoldDetector* clip : {&mainMeters.clipA, &mainMeters.clipB})
    clip->Setup(0.0, 3.0, 0.1, processingRate, 10.0);
}

void Vardune::SetUpAnalyser(CSpectrumAnalyser& analyser, bool delayed) noexcept {
  // A set-up of the same shape at another rate keeps the arrays the display reads.
  analyser.enabled =
      analyser.Setup(AnalyserBins(), 4, 2, 2, kAnalyserDelayCapacity, processingRate);
  analyser.SetDecay(mirror.analyzerSpeed / 1000, kEditorFrameRate);
  // The pre-filter and side-chain spectra show the moment the post-filter one does.
  analyser.SetInputDelay(delayed ? std::min(latencySamples, kAnalyserDelayCapacity) : 0);
}

void Vardune::ApplyAnalyserDelay() noexcept {
  const int delay = std::min(LatencySamples(), kAnalyserDelayCapacity);
  preAnalyser.SetInputDelay(delay);
  sideChainAnalyser.SetInputDelay(delay);
}

void Vardune::SetUpListen() noexcept {
  for (ListenSection& section : listen)
    section.design.Setup(listenDamping, listenFrequency, listenGainDb, mirror.oversampling * processingRate);
}

void Vardune::BuildOversamplingChains() {
  CreateOversamplingChains(oversampling, processingRate, kSliceFrames, std::min(NumInputs(), kMaxInputs), kMaxOutputs,
                           mirror.oversampling);
  // The delta monitor's rings, the level match's and the bypass line take the longest latency
  // now, so that a factor change allocates none.
  const int longest = std::max(LongestOversamplingLatency(oversampling), 1);
  for (CSampleRing& ring : deltaDelay) ring.Allocate(longest, 0);
  levelMatch.Setup(mirror.fennickLiteMode, longest, processingRate);
  ReserveLatency(longest);
  FollowOversamplingLatency();
}

void Vardune::FollowOversamplingLatency() noexcept {
  latencySamples = LatencySamples();
  requestedLatency = latencySamples;  // the next block's, whether it processes or not
  // Everything that lines up with the output follows the new latency: the matcher compares the
  // input of the same moment, the delta monitor subtracts it, the spectra before the bands show it.
  levelMatch.Setup(mirror.fennickLiteMode, latencySamples, processingRate);
  for (CSampleRing& ring : deltaDelay) ring.SetLength(latencySamples);
  ApplyAnalyserDelay();
}

int Vardune::LatencySamples() const noexcept { return oversampling.Selected().LatencySamples(); }

void Vardune::GuiOpened() { SizeEditorOnOpen(editor); }

void Vardune::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  ResetIdleOversamplingChains(oversampling);
}
