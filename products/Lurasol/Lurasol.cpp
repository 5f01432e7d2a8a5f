// Construction, the set-up for a rate and block size, and the match's way from its design on the
// background tick to the audio thread.
#include "products/Lurasol/Lurasol.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/core/ProductEditor.h"
#include "products/Lurasol/match/AudioFileCapture.h"
#include "products/Lurasol/match/BuiltInReferences.h"

using namespace lurasol;

const char* const Lurasol::kChannelLayouts = "2-2";
const int32_t Lurasol::kUniqueId = FourCharCode("QV19");

namespace {

constexpr IFxWrapperExtras kExtras{Lurasol::kNumParameters, 0};

}  // namespace

Lurasol::Lurasol(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, "Lurasol", "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), MatchEngine::kEngineLatency, false, true, false, kExtras) {
  sectionedPresetVersion = kStateVersion;
  SetProductStrings("Quenfield", "Lurasol", kVersionText);
  inputCopy.reset(new (std::nothrow) double[2 * size_t(kSliceFrames)]());
  matchHandover.reset(new (std::nothrow) MatchKernels);
  DeclareParameters();
  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);
  IFxPathes::plugin = this;
  SetUpPaths();
  const PresetParamValue init[] = {{kActivityState, 1}, {kReferenceMode, 0}, {kAdMode, 0}, {kGain, 0}};
  MakePresetFromNamedParams("Init", 4, init);
  // The curves start on the analyser's grid and the first built-in reference; a reset at another
  // rate keeps what they hold then.
  captured.Allocate(kMatchBandCount);
  difference.Allocate(kMatchBandCount);
  userReference.LoadBuiltInDefault();
  // "A/D Mode" changes the latency from a host's audio thread too: the bypass line holds the
  // linear phase's, at any rate.
  ReserveLatency(MatchEngine::kEngineLatency + kLinearPhaseDelay);
  ResetProcessing();
  BuildEditor(editor);
  SelectPreset(0, false);
  PushParametersToGui();
  ShowEditorState();
}

Lurasol::~Lurasol() = default;

void Lurasol::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  const double rate = sampleRate > 0 && sampleRate <= 1e6 ? sampleRate : 44100.0;
  if (rate != storedRate || blockSize != storedBlockSize || !analyser) {
    storedRate = rate;
    storedBlockSize = blockSize;
    RebuildAll();
  } else if (!MatchCurrent()) {
    BuildMatchHere(false);
  }
}

void Lurasol::RebuildAll() {
  const double fs = storedRate;
  meterLength = std::max(1, int(kMeterPeriodMs * 0.001 * fs));
  meterCounter = 0;
  fadeLength = std::max(1, int(fs * kFadeSeconds));
  fadeCounter = 0;
  clipDetector = CPeakHoldDetector{};
  clipDetector.Setup(0.0, 2.0, 0.1, fs, 10.0);
  // A capture in progress starts again at the new rate; one taken stays, as does its grid.
  std::unique_ptr<CMFFT> fresh(new (std::nothrow) CMFFT);
  if (fresh) {
    fresh->SetInputChannels(2);
    fresh->SetOutputChannels(2);
    fresh->SetSampleRate(fs);
    fresh->SetParam(CMFFT::kBins, kCaptureBins);
    fresh->SetParam(CMFFT::kResolution, 3);
    fresh->SetParam(CMFFT::kBandSource, 0);
    analyser = std::move(fresh);
    const double* grid = analyser->GetDataPointer(CMFFT::kBandFrequencies);
    if (grid && analyser->GetInfo(CMFFT::kInfoBandCount) == kMatchBandCount) {
      std::copy_n(grid, kMatchBandCount, captured.frequencies.get());
      std::copy_n(grid, kMatchBandCount, difference.frequencies.get());
    }
  }
  if (activityState == kCapture) captureAvailable = false;
  UpdateMatchFilters();
  BuildMatchHere(true);
}

MatchInputs Lurasol::CollectMatchInputs() const noexcept {
  MatchInputs in;
  in.rate = storedRate;
  in.linear = adMode == 1;
  in.capture = captureAvailable;
  std::copy_n(captured.values.get(), kMatchBandCount, in.captured);
  std::copy_n(captured.frequencies.get(), kMatchBandCount, in.captureFrequencies);
  if (referenceMode == kUserReference) {
    std::copy_n(userReference.values.get(), kMatchBandCount, in.reference);
    std::copy_n(userReference.frequencies.get(), kMatchBandCount, in.referenceFrequencies);
  } else {
    const SEPCREFDATA2::Row& row = BuiltInReference(referenceMode).rows[kMatchRow];
    std::copy_n(row.values, kMatchBandCount, in.reference);
    std::copy_n(row.frequencies, kMatchBandCount, in.referenceFrequencies);
  }
  return in;
}

void Lurasol::InstallDesign(const MatchKernels& kernels) noexcept {
  difference.CopyFrom(kernels.difference);
  matchInstalled = kernels.generation;
  wantedLatency = engine.Latency();
  requestedLatency = wantedLatency;
  outputPeak = 0;
}

void Lurasol::BuildMatchHere(bool fresh) noexcept {
  MatchKernels kernels;
  const MatchInputs inputs = CollectMatchInputs();
  if (!DesignMatchKernels(inputs, kernels)) return;
  kernels.generation = matchRequested;
  // Kernels of the running plan go into the running convolvers, the signal running on; a set-up
  // builds them anew, from silence.
  if (fresh ? !engine.SetUp(kernels) : !engine.Install(kernels) && !engine.SetUp(kernels)) return;
  InstallDesign(kernels);
}

bool Lurasol::MatchBuiltInBlock() noexcept { return RenderingOffline() || !editor || !editor->IdleThreadRunning(); }

void Lurasol::BuildRequestedMatch() {
  if (!matchHandover) return;
  // One design at a time, whichever thread ticks.
  if (matchBuilding.exchange(true, std::memory_order_acquire)) return;
  MatchInputs inputs;
  uint64_t generation = 0;
  bool due = false;
  // Blocks may run back to back: a tick that finds the lock taken tries again at the next one.
  if (instanceLock.TryEnter()) {
    // A design that later changes overtook before the audio thread took it comes back.
    if (matchReady.load(std::memory_order_acquire) && matchHandover->generation < matchRequested)
      matchReady.store(false, std::memory_order_relaxed);
    due = !matchReady.load(std::memory_order_relaxed) && matchRequested > matchInstalled && !MatchBuiltInBlock();
    if (due) {
      inputs = CollectMatchInputs();
      generation = matchRequested;
    }
    instanceLock.Leave();
  }
  if (due && DesignMatchKernels(inputs, *matchHandover)) {
    matchHandover->generation = generation;
    matchReady.store(true, std::memory_order_release);
  }
  matchBuilding.store(false, std::memory_order_release);
}

void Lurasol::TakeMatch() noexcept {
  if (matchReady.load(std::memory_order_acquire)) {
    MatchKernels& kernels = *matchHandover;
    // A design for another rate, or one a set-up overtook, goes back unused.
    if (kernels.generation > matchInstalled && kernels.rate == storedRate && engine.Install(kernels)) {
      InstallDesign(kernels);
    }
    matchReady.store(false, std::memory_order_release);
  }
  // Offline the output must not depend on when a design finishes; without a background tick
  // none would come.
  if (matchInstalled < matchRequested && MatchBuiltInBlock()) BuildMatchHere(false);
}

void Lurasol::HelperThreadTick() {
  BuildRequestedMatch();
  // Put to work here while no block comes, so that a host reads the new latency before its next.
  if (matchReady.load(std::memory_order_acquire) && instanceLock.TryEnter()) {
    TakeMatch();
    instanceLock.Leave();
  }
  IFxWrapper::HelperThreadTick();
}

void Lurasol::ActivationChanged(bool active) {
  if (active) {
    IScopedLock lock(&instanceLock);
    if (!MatchCurrent()) BuildMatchHere(false);
  }
  IFxWrapper::ActivationChanged(active);
}

void Lurasol::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  engine.Clear();
  blocksRunning = false;
  clipDetector.Clear();
  outputPeak = 0;
  fadeCounter = 0;
  meterCounter = 0;
}

void Lurasol::ReportLatencyToHost(int latency) { ReportLatencyForHost(latency, kLatencyAtOnceHosts); }
