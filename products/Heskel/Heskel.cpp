// Construction, the set-up for a rate, the kernels' way from their design to the audio thread,
// and the latency report.
#include "products/Heskel/Heskel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "framework/core/FourCharCode.h"
#include "framework/core/HeapString.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace heskel;

const char* const Heskel::kChannelLayouts = "1-1 2-2";
const int32_t Heskel::kUniqueId = FourCharCode("QVP6");

namespace {

// Hosts see the leading parameters; the placeholder and the LED's value stay the product's.
constexpr IFxWrapperExtras kExtras{kHostParameters, 0};

}  // namespace

Heskel::Heskel(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 2, "Heskel", "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), kInitialLatency, false, false, false, kExtras) {
  SetProductStrings("Quenfield", "Heskel", kVersionText);
  DeclareParameters();
  scratch.reset(new (std::nothrow) double[6 * size_t(kSliceFrames)]());
  filter.Allocate();
  // Length and phase change the latency from a host's audio thread too: the bypass line holds
  // the longest, at any rate.
  ReserveLatency(TiltLatency(TiltFilter::kMaxLength, true));
  storedRate = sampleRate > 0 && sampleRate <= 1e6 ? sampleRate : 44100.0;
  storedBlockSize = blockSize;
  RebuildKernel();
  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);
  MakePresetFromNamedParams("Default", 0, nullptr);
  MakePresetFromNamedParams("Full Reset", 0, nullptr);
  BuildEditorLayout(editor);
  PushParametersToGui();
}

Heskel::~Heskel() = default;

void Heskel::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  const double rate = sampleRate > 0 && sampleRate <= 1e6 ? sampleRate : 44100.0;
  // The convolvers' plan does not follow the host's block size: only a new rate redesigns.
  storedBlockSize = blockSize;
  if (rate != storedRate) {
    storedRate = rate;
    RebuildKernel();
  }
}

void Heskel::RebuildKernel() {
  const double fs = storedRate;
  ledPeriod = std::max(1, int(std::trunc(kLedPeriodSeconds * fs)));
  ledCounter = 0;
  attack = std::pow(10.0, -1.0 / (0.001 * fs));
  release = std::pow(10.0, -1.0 / (0.5 * fs));
  TiltDesign design = CurrentDesign();
  design.wholeConvolver = true;
  kernelHandover.Post(design);
  BuildKernelsHere();
}

TiltDesign Heskel::CurrentDesign() const noexcept {
  TiltDesign d;
  d.rate = storedRate;
  d.length = KernelLength(settings.quality);
  d.linearPhase = settings.filterMode == kLinearPhase;
  d.limitSpectrum = settings.limitSpectrum != 0;
  d.channelMode = settings.channelMode;
  d.tiltDb = -6.0 + 12.0 * settings.slope / 100.0;
  d.centreHz = settings.centreHz;
  d.wholeConvolver = !filter.Runs(d.length, d.linearPhase);
  return d;
}

int Heskel::KernelLatency() const noexcept {
  return TiltLatency(KernelLength(settings.quality), settings.filterMode == kLinearPhase);
}

void Heskel::RequestKernels() {
  kernelHandover.Post(CurrentDesign());
  if (KernelsBuiltInCall()) BuildKernelsHere();
}

bool Heskel::KernelsBuiltInCall() noexcept {
  return (!blocksRunning && !ChangesOnAudioThread()) || RenderingOffline() || !editor || !editor->IdleThreadRunning();
}

void Heskel::BuildKernelsHere() noexcept {
  TiltKernels kernels;
  TiltDesign design = kernelHandover.Newest();
  design.wholeConvolver = design.wholeConvolver || !filter.Runs(design.length, design.linearPhase);
  if (DesignTiltKernels(design, kernels)) InstallFilterKernel(kernels);
  kernelHandover.Settle();
}

void Heskel::InstallFilterKernel(TiltKernels& kernels) noexcept {
  if (filter.Install(kernels)) requestedLatency = filter.Latency();
}

bool Heskel::TakeKernels() noexcept {
  return kernelHandover.Take([this](TiltKernels& kernels) {
    if (!filter.Install(kernels)) return false;
    requestedLatency = filter.Latency();
    return true;
  });
}

void Heskel::CompleteDeferredBuilds() {
  if (kernelHandover.Pending()) BuildKernelsHere();
}

void Heskel::HelperThreadTick() {
  kernelHandover.Build([](const TiltDesign& design, TiltKernels& kernels) { return DesignTiltKernels(design, kernels); },
                       [](TiltKernels& kernels) { kernels.ReleaseReplaced(); });
  // Put to work here while no block comes, so that a host reads the new latency before its next.
  if (kernelHandover.Ready() && instanceLock.TryEnter()) {
    TakeKernels();
    instanceLock.Leave();
  }
  if (dumpRequested.exchange(false) && editor) {
    // Beside the plug-in file, where the product has always written it.
    HeapString folder;
    editor->GetPluginPath(&folder);
    WritePresetDump(folder.Get(), kDumpTable, false);
  }
  IFxWrapper::HelperThreadTick();
}

void Heskel::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  filter.Clear();
  clipFollower = 0;
  ledCounter = 0;
  blocksRunning = false;
}

void Heskel::AnnounceLatency(int samples) { ReportLatencyForHost(samples, kLatencyAtOnceHosts); }
