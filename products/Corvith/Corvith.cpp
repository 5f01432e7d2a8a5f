// Construction, the set-up for a rate and the stages an "OS Mode" change brings: built on the
// background tick, taken up by the audio thread at a block's start without the instance lock, and
// finished where they are by the calls a host makes outside real time (set-up, activation, an
// offline block).
#include "products/Corvith/Corvith.h"

#include <algorithm>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/MainWidthSideChain.h"
#include "framework/graphics/core/ProductEditor.h"
#include "products/Corvith/dsp/OversamplingLatency.h"

using namespace corvith;

#if defined(QF_MONO)
const char* const Corvith::kChannelLayouts = "1-1 2-1";
const char* const Corvith::kEffectName = "CorvithMono";
const int32_t Corvith::kUniqueId = FourCharCode("QVP3");
#elif defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
const char* const Corvith::kChannelLayouts = "2-1 3-2";
const char* const Corvith::kEffectName = "Corvith";
const int32_t Corvith::kUniqueId = FourCharCode("QVP2");
#else
const char* const Corvith::kChannelLayouts = "2-2 4-2";
const char* const Corvith::kEffectName = "Corvith";
const int32_t Corvith::kUniqueId = FourCharCode("QVP2");
#endif

namespace {

// The side chain beside the main inputs, for the build's format and channel count.
constexpr IFxWrapperExtras kExtras{Corvith::kNumParameters, kMainWidthSideChain};

}  // namespace

Corvith::Corvith(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, false, false, kExtras) {
  // The mono build names itself in its preset files, so that the two builds refuse each other's.
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  hostRate = sampleRate;
  inputCount = NumInputs();
  outputCount = NumOutputs();
  settings.ratioLimit = kRatioLimit;
  inputCopy.reset(new (std::nothrow) double[size_t(kSliceFrames) * size_t(inputCount)]);
  DeclareParameters();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  // A default preset's values reach the fields before the engine is made from them.
  SetUpProductPresets(this, *this, kNamedParameterTable);
  CreateEngine();
  BuildEditorLayout(editor);
  PushParametersToGui();
}

Corvith::~Corvith() = default;

CorvithStageSetup Corvith::WantedSetup() const noexcept {
  // The chain never sees more than a slice at a time.
  return {wantedFactor, hostRate, kSliceFrames, inputCount, outputCount};
}

void Corvith::CreateEngine() {
  IScopedLock lock(&instanceLock);
  for (LevelHistogram* histogram : {&histograms.input, &histograms.output})
    histogram->Init(kHistogramMaxDb, kHistogramMinDb);
  InstallStage(CorvithStage::Build(WantedSetup()));
  // "OS Mode" and the look-ahead change the latency from a host's audio thread too.
  ReserveLatency(LongestLatency());
  // Whatever the tick was building is outdated; should no stage have been had, it builds one.
  stagePending = !stageHandover.Want(WantedSetup(), stage ? stage->setup : CorvithStageSetup{0});
}

void Corvith::SetUpForSampleRate() { CreateEngine(); }

std::unique_ptr<CorvithStage> Corvith::InstallStage(std::unique_ptr<CorvithStage> built) {
  if (!built) return nullptr;
  stage.swap(built);
  stagePending = false;
  settings.lookAheadStep = stage->setup.factor;
  stage->engine.SetParameters(settings);
  RecomputeMeterLengths();
  ResetMeters();
  latencySamples = ComputeLatency();
  ReportLatencyToHost(latencySamples);
  PublishScopeSettings();
  return built;
}

void Corvith::RequestStage() {
  stagePending = !stageHandover.Want(WantedSetup(), stage ? stage->setup : CorvithStageSetup{0});
  // Between a start and its first block (a host's values sent after its activation) nothing was
  // heard yet: built here, so that the first block plays it however long the tick would take.
  // Before a start, the start builds it; in a block's own changes, on the host's audio thread,
  // the tick does, as while blocks run.
  if (started && !blocksRunning && !ChangesOnAudioThread()) CompletePendingStage();
}

void Corvith::CompletePendingStage() {
  if (!stagePending) return;
  if (CorvithStage* built = stageHandover.AwaitBuilt(WantedSetup())) {
    InstallStage(std::unique_ptr<CorvithStage>(built));
    return;
  }
  CreateEngine();
}

void Corvith::TakeUpBuiltStage() {
  if (!stagePending) return;
  // An offline render may not depend on how soon the tick builds: the stage is made here.
  if (RenderingOffline()) return CompletePendingStage();
  CorvithStage* built = stageHandover.TakeBuilt(WantedSetup());
  // The stage left goes to the tick, which frees it away from the audio thread.
  if (built) stageHandover.Retire(InstallStage(std::unique_ptr<CorvithStage>(built)).release());
}

void Corvith::TakeUpBuiltStageBetweenBlocks() {
  if (!stageHandover.HasBuilt() || !instanceLock.TryEnter()) return;
  std::unique_ptr<CorvithStage> left;
  if (stagePending) {
    if (CorvithStage* built = stageHandover.TakeBuilt(WantedSetup()))
      left = InstallStage(std::unique_ptr<CorvithStage>(built));
  }
  instanceLock.Leave();
}

void Corvith::HelperThreadTick() {
  stageHandover.Serve();
  TakeUpBuiltStageBetweenBlocks();
  // Then the latency the stage asks for, while no block comes.
  IFxWrapper::HelperThreadTick();
  stepResponseJob.Serve();
}

void Corvith::PublishScopeSettings() noexcept {
  scopeSettings.Publish(settings);
  stepResponseJob.Want(settings, hostRate);
}

void Corvith::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  // The block size changes nothing: the engine runs in slices of its own length. Hosts reset
  // often: at the same rate every filter, envelope and delay keeps its history.
  inputCount = NumInputs();
  outputCount = NumOutputs();
  if (!stage || sampleRate != hostRate || stage->setup.inputs != inputCount || stage->setup.outputs != outputCount) {
    hostRate = sampleRate;
    SetUpForSampleRate();
    return;
  }
  CompletePendingStage();
}

void Corvith::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  if (active) CompletePendingStage();
  started = started && active;
  IFxWrapper::ActivationChanged(active);
}

void Corvith::CompleteDeferredBuilds() {
  IScopedLock lock(&instanceLock);
  CompletePendingStage();
}

void Corvith::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  if (stage) {
    stage->engine.ClearHistory();
    ResetOversamplingChain(stage->chain);
    ResetOversamplingChain(stage->sideChain);
    stage->sideChainRunning = false;
  }
  meterCounter = histogramCounter = 0;
  ResetMeters();
  blocksRunning = false;
  started = true;
}

void Corvith::RecomputeMeterLengths() noexcept {
  const double engineRate = stage->setup.factor * hostRate;
  meterLength = std::max(1, int(kMeterPeriodMs * 0.001 * engineRate));
  histogramLength = std::max(1, int(kHistogramPeriodMs * 0.001 * engineRate));
  meterCounter = histogramCounter = 0;
}

int Corvith::ComputeLatency() const noexcept {
  const OversamplingChain& chain = stage->chain;
  const CResamplerChain* firstDown =
      chain.Ready() && chain.outputCount > 0 ? chain.resampling.downChains[0].Get() : nullptr;
  const int factor = stage->setup.factor;
  return GetOversamplingLatency(factor, firstDown) + std::max(0, stage->engine.LookAheadSamples()) / factor;
}

int Corvith::LongestLatency() const noexcept {
  // The longest look-ahead and the longest chain's delay, each at any factor.
  return LongestOversamplingLatency(hostRate, kLargestFactor, kEqualiserOversampling) +
         int(CorvithEngine::kMaxDelaySeconds * hostRate);
}

void Corvith::ReportLatencyToHost(int samples) {
  ReportLatencyForHost(samples, kLatencyAtOnceHosts);
  requestedLatency = samples;
}
