/*
 * Handles the life of one plug-in instance outside the audio block. The constructor registers with
 * the shared link table, declares the parameters, sizes the delays and meters and builds the
 * editor; the destructor gives the registration back. ResetProcessing redoes the rate-dependent
 * lengths under the instance lock when the host changes rate or block size. Two periodic ticks
 * pass on values set by the block, and the background one also refreshes the channel marks and
 * writes a requested preset dump. PendingBroadcast checks what other instances sent before it is
 * used.
 */
#include "products/Fennick/Fennick.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace fennick;

const int32_t Fennick::kUniqueId = FourCharCode("QVP7");

namespace {

// The AAX wrapper takes the parameter count a second time; no build has a side chain.
constexpr IFxWrapperExtras kExtras{Fennick::kNumParameters, 0};
constexpr int kFrameRate = 30;

// The controls a latency measurement greys: everything that would change the link or the match.
constexpr int kLinkControls[] = {kMode,          kLinkChannel,  kLatency,           kMeasureMode,        kRmsWindow,
                                 kActive,        kRefLevel,     kDriveFX,           kABFX,               kMatchMode,
                                 kInverseMatch,  kDeltaMonitor, kSnapShot,          kDisableStorage,     kLinkChannelSet,
                                 kPreDiff,       kPreGain,      kResetPreGainDiff,  kBalancePreGainDiff, kSenderRmsCurrent,
                                 kSenderRmsMax,  kResetSenderRms, kDiff,            kGain,               kResetGainDiff,
                                 kBalanceGainDiff, kClr,        kSto};

// The parameters a Shift edit hands to the other pairs.
constexpr int kBroadcastParameters[] = {kActive,           kDriveFX,           kABFX,           kMatchMode,
                                        kDeltaMonitor,     kDisableStorage,    kResetPreGainDiff, kBalancePreGainDiff,
                                        kResetSenderRms,   kResetGainDiff,     kBalanceGainDiff};

// Cut to whole samples, not rounded: 5000 ms at 48 kHz gives 240000.
int SamplesOfMs(double ms, double rate) { return static_cast<int>(ms * 0.001 * rate); }

}  // namespace

Fennick::Fennick(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, kFactoryPresetCount, kEffectName, "", "Quenfield",
                 kVersion, kUniqueId, FourCharCode("QVXL"), 0, kTakesMidi, true, false, kExtras) {
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  plainStateMustFit = true;
  registration = TheLinkChannelTable().RegisterNewInstance();
  // Every length in SetUpForSampleRate comes from these copies, so they are set before it is
  // called; ResetProcessing later compares them with the host's values to notice a change.
  processRate = sampleRate;
  processBlockSize = blockSize;
  disableStorage = HostId() == kLiveHostId ? 1 : 0;
  DeclareParameters();
  // A latency beyond the capacity is held to 176400 samples, so the delay asked for never exceeds
  // the room allocated.
  delayLeft.Allocate(kDelayCapacity, std::min(kDelayCapacity, latency));
  delayRight.Allocate(kDelayCapacity, std::min(kDelayCapacity, latency));
  SetUpForSampleRate();
  holdOffLength = latency;
  // A new instance starts with no wait; ResetProcessing is what arms it.
  holdOff = 0;

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kFrameRate);
  IFxPathes::plugin = this;
  SetUpPaths();
  UpdateChannelMenuFlags();
  BuildFactoryPresets();
  BuildEditorLayout(editor);
  UpdateModeControls();
}

Fennick::~Fennick() { TheLinkChannelTable().UnregisterInstance(registration); }

void Fennick::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  // A reset at the same rate and block size skips the set-up, so it neither clears the meters nor
  // ends a running measurement here.
  if (sampleRate != processRate || blockSize != processBlockSize) {
    processRate = sampleRate;
    processBlockSize = blockSize;
    SetUpForSampleRate();
  }
  // Restarted on every reset, changed rate or not.
  holdOff = holdOffLength;
}

void Fennick::SetUpForSampleRate() noexcept {
  SetUpMeters();
  // A measurement the new set-up cuts short ends as one that found nothing: the button up, the
  // controls usable again.
  if (probe.running) EndMeasurement(false);
  // Has to follow the check above: Setup clears running, and a cut-short measurement would then go
  // unnoticed.
  probe.Setup(processBlockSize);
  readoutPeriod = SamplesOfMs(1000, processRate);
  readoutCounter = 0;
  SetButtonHolds(kButtonCount);
  fadeLength = SamplesOfMs(5000, processRate);
  fadeCounter = 0;
}

void Fennick::SetUpMeters() noexcept {
  preMeter.Setup(rmsWindowMs / 1000.0, processRate, measureMode);
  postMeter.Setup(rmsWindowMs / 1000.0, processRate, measureMode);
  // The held pre-FX maximum belongs to the old window or mode, so it restarts with the meters.
  preMax = 0;
}

// Covers the first count buttons in enum order, so the order of FennickButton matters to callers
// that pass fewer than all. Clearing the countdown also drops a hold in progress.
void Fennick::SetButtonHolds(int count) noexcept {
  for (int b = 0; b < count; ++b) {
    buttonHold[b] = SamplesOfMs(kButtonHoldMs, processRate);
    buttonCountdown[b] = 0;
  }
}

void Fennick::HelperThreadTick() {
  outputValues.Send(*this);
  IFxWrapper::HelperThreadTick();
  UpdateChannelMenuFlags();
  // Taken before the request is looked at, so two ticks cannot write the dump at once. The
  // exchange claims the request before writing; one made during the write stays set for the next
  // tick.
  std::lock_guard<std::mutex> writing(dumpWriting);
  if (dumpRequested.exchange(false)) WritePresetDump(ProductDataFolder().Get(), kDumpTable, false);
}

// Goes through the selective override so that a full load is also marked as a restore and locked.
int Fennick::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

int Fennick::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  // Held for the whole load, so restoringState is set and cleared under the same lock as the
  // parameter changes in between. The base class is named explicitly below; a plain call would
  // recurse into this override.
  IScopedLock lock(&instanceLock);
  restoringState = true;
  const int end = IFxWrapper::ReadStateSelective(chunk, pos, selective);
  restoringState = false;
  return end;
}

void Fennick::ReportOutputParameters(OutputParameterSink& sink) { outputValues.Report(*this, sink); }

void Fennick::GuiRefreshTick(IBounds* bounds) {
  outputValues.Send(*this);
  IFxWrapper::GuiRefreshTick(bounds);
  RefreshEditorView();
  if (editor) {
    // Read once, so both editor switches get the same value even if the setting changes meanwhile.
    const bool on = tooltipsOn.load(std::memory_order_relaxed);
    editor->tooltips = on;
    editor->hoverHandling = on;
  }
}

// Takes no lock: each mark is an independent atomic, so relaxed order is enough. The sender and
// receiver marks may come from slightly different moments, which the next tick evens out.
void Fennick::UpdateChannelMenuFlags() noexcept {
  const LinkChannelTable& table = TheLinkChannelTable();
  for (int channel = 0; channel < kLinkChannels; ++channel) {
    const CLinkChannel& slot = table.slots[channel];
    hasSender[channel].store(slot.senderCount.load(std::memory_order_relaxed) > 0, std::memory_order_relaxed);
    hasReceiver[channel].store(slot.receiverCount.load(std::memory_order_relaxed) > 0, std::memory_order_relaxed);
  }
}

void Fennick::SetLinkControlsGreyed(bool greyed) {
  // An instance without an editor has nothing to grey.
  if (!editor) return;
  for (int index : kLinkControls) editor->SetParameterControlsGreyed(index, greyed);
}

LinkBroadcast Fennick::PendingBroadcast() const noexcept {
  const LinkBroadcast read = TheLinkChannelTable().LinkChannelAt(Channel()).PendingBroadcast();
  // Checked before ParameterAt, so an index of -1 or one outside the list is never used for a
  // lookup.
  if (std::find(std::begin(kBroadcastParameters), std::end(kBroadcastParameters), read.index) ==
      std::end(kBroadcastParameters))
    return {-1, 0, read.sequence};
  // The finite test below is needed besides the range: a value that is not a number compares false
  // with both limits and would otherwise pass.
  const IParamValue& parameter = *ParameterAt(read.index);
  // Refused, but still taken back from the slot by its sequence.
  if (!std::isfinite(read.value) || read.value < parameter.minimum || read.value > parameter.maximum)
    return {-1, 0, read.sequence};
  return read;
}
