#include "products/Morvane/Morvane.h"

#include <cstring>

#include "framework/core/FourCharCode.h"
#include "framework/core/HostIdentification.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/MainWidthSideChain.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace morvane;

#if defined(QF_MONO)
const char* const Morvane::kChannelLayouts = "1-1 2-1";
const char* const Morvane::kEffectName = "MorvaneMono";
const int32_t Morvane::kUniqueId = FourCharCode("QV35");
#elif defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
const char* const Morvane::kChannelLayouts = "2-1 3-2";
const char* const Morvane::kEffectName = "Morvane";
const int32_t Morvane::kUniqueId = FourCharCode("QV34");
#else
const char* const Morvane::kChannelLayouts = "2-2 4-2";
const char* const Morvane::kEffectName = "Morvane";
const int32_t Morvane::kUniqueId = FourCharCode("QV34");
#endif

namespace {

// The side chain beside the main inputs, for the build's format and channel count.
constexpr IFxWrapperExtras kExtras{Morvane::kNumParameters, kMainWidthSideChain};

constexpr double kDefaultFrequencies[kBands] = {50, 80, 100, 120, 250, 500, 1000, 2000, 4000, 8000, 14000, 18000};
constexpr int kPresonusHostId = 26;

}  // namespace

Morvane::Morvane(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false, kExtras),
      IFxGUIScale(kEditorWidth, kEditorHeight, 1.0, 0.5, 2.0) {
  // Every parameter block of the state, the presets and the A/B store is the XML document, and
  // the preset slots hold the sectioned chunk.
  xmlState = true;
  sectionedPresetVersion = kStateVersion;
  // The mono build names itself in its documents, so that the two builds refuse each other's.
  SetProductStrings("Quenfield", kEffectName, kVersionText);

  processingRate.store(sampleRate, std::memory_order_relaxed);
  maxBlockSize = blockSize;
  numInputsConnected = NumInputs();
  numOutputsConnected = NumOutputs();
  FactorForIndex(mirror.guiScale);

  for (int b = 0; b < kBands; ++b) {
    bands.active[b] = 0;
    bands.curveType[b] = MapBandTypeToCurveType(0);
    bands.channelMode[b] = 0;
    bands.gain[b] = 0.0;
    bands.frequency[b] = kDefaultFrequencies[b];
    bands.q[b] = 0.7;
    bands.slope[b] = 0;
    bands.solo[b] = 0;
  }
  DeclareParameters();
  InitDsp();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  SetUpProductPresets(this, *this, kPresetParamTable);
  // The default preset file may have brought another scale.
  mirror.guiScale = static_cast<int>(ParameterAt(kGuiScale)->value);
  FactorForIndex(mirror.guiScale);

  BuildEditorLayout(editor, 0);
  RefreshDisplayControls();
  RegisterAbEntries();
  PushParametersToGui();
}

Morvane::~Morvane() { FreeBufferSets(); }

void Morvane::RegisterAbEntries() {
  CMABStore::owner = this;
  // "GUI Scale", "Parameter AB" and the metering and display settings are the same in A and B.
  for (int index = kOsMode; index <= kVrdLinkQualityToRate; ++index) RegisterEntry(index);
}

void Morvane::FreeBufferSets() noexcept {
  for (double**& set : bufferSets) {
    if (set) FreeChannelBuffers(set, kBufferChannels);
    set = nullptr;
  }
}

void Morvane::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  processingRate.store(sampleRate, std::memory_order_relaxed);
  maxBlockSize = blockSize;
  blocksRunning = false;
  ApplyProcessingMode();
  if (FormatId() != kFormatAU && HostId() == kPresonusHostId && RenderingOffline() && latencySamples != latency) {
    requestedLatency = latencySamples;
    ChangeLatency(latencySamples);
  }
  numInputsConnected = 0;
  numOutputsConnected = 0;
  for (int i = 0; i < NumInputs(); ++i) numInputsConnected += InputConnected(i);
  for (int i = 0; i < NumOutputs(); ++i) numOutputsConnected += OutputConnected(i);
}

void Morvane::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  blocksRunning = false;
  if (!active) return;
  ApplyProcessingMode();
  ReportLatencyOnActivation(latencySamples);
}

void Morvane::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  ClearProcessingBanks();
  for (AuditionSection& section : audition) section.y1 = section.y2 = 0;
  engine->dynamics.Clear();
  engine->oversampler.Clear();
  gainReductionReadout.store(1.0, std::memory_order_relaxed);
  slopeReadout.store(0.0, std::memory_order_relaxed);
  levelMatch.Clear();
  for (MonitorDelayLine* ring : {inputMeterDelay, deltaDelay, monitorDelay, auditionDelay})
    for (int c = 0; c < 2; ++c) ring[c].Clear();
  for (CSpectrumAnalyser* analyser : {&inputAnalyser, &outputAnalyser}) analyser->Reset();
  ClearMainMeters(mainMeters);
  refreshCounter = 0;
  // The editor shows the silence from its next tick, whether audio follows or not.
  PublishMeterReadings();
}

void Morvane::GuiOpened() {
  editorOpen = true;
  SizeEditorOnOpen(editor);
}

void Morvane::GuiClosing() { editorOpen = false; }

bool Morvane::ReservedQuery() { return true; }
