/*
 * Builds and tears down the plug-in object and supplies the default behaviour that wrappers and
 * products override. The constructor fills the parameter and preset lists, then sizes the channel
 * lists from the largest counts in the layout text. Latency changes go through one comparison of
 * requestedLatency with latency, reached from a block, the background tick, an activation or a
 * finished build, with the instance lock held. Many of the remaining operations do nothing or
 * return a neutral answer.
 */
#include "framework/core/IFxBase.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/core/IEditorCalls.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/TimeStamp.h"

namespace {

// Cuts at 127 characters and terminates; a null text gives "".
void CopyName(char* field, const char* text) { std::snprintf(field, kFxNameSize, "%s", text ? text : ""); }

}  // namespace

// Both latency fields start equal, so no change is pending until a product asks for another value.
IFxBase::IFxBase(int numParameters, const char* layouts, int numPresets, const char* effect, const char* product,
                 const char* maker, int32_t versionPacked, int32_t unique, int32_t maker4cc, int latencySamples,
                 bool midi, bool chunks, bool instrument, int32_t format) noexcept
    : uniqueId(unique),
      makerId(maker4cc),
      version(versionPacked),
      formatId(format),
      doesChunks(chunks),
      isInstrument(instrument),
      takesMidi(midi),
      latency(latencySamples),
      requestedLatency(latencySamples) {
  // The hook does nothing, but its arguments are still evaluated, so the time stamp text is made
  // at every construction.
  Trace("IFxBase::IFxBase", 127, "%s:%s", effect ? effect : "", MakeTimeStampText());
  for (int i = 0; i < numParameters; ++i) {
    auto* parameter = new (std::nothrow) IParamValue();
    // The list owns the object once Append succeeds; otherwise it is deleted here. A parameter
    // that could not be stored leaves the list shorter than numParameters.
    if (parameter && !parameters.Append(parameter)) delete parameter;
  }
  // Kept apart from the list's count, which changes as slots are added or removed, so that
  // ClearPresets can restore this number.
  configuredPresets = numPresets;
  for (int i = 0; i < numPresets; ++i) {
    auto* record = new (std::nothrow) PresetRecord(i);
    if (record && !presets.Append(record)) delete record;
  }
  CopyName(effectName, effect);
  CopyName(productName, product);
  CopyName(makerName, maker);
  int maxInputs = 0, maxOutputs = 0;
  ParseChannelLayouts(layouts, &maxInputs, &maxOutputs);
  MakeChannels(&inputChannels, &inputPointers, maxInputs);
  MakeChannels(&outputChannels, &outputPointers, maxOutputs);
}

// "2-1 3-2" yields the pairs 2-1 and 3-2 and the maxima 3 and 2. The two maxima are taken
// separately and may come from different pairs: "2-2 1-4" gives 2 inputs and 4 outputs. A null
// text leaves both as the caller set them.
void IFxBase::ParseChannelLayouts(const char* text, int* maxInputs, int* maxOutputs) noexcept {
  if (!text) return;
  for (const char* at = text;;) {
    IChannelIOPair pair{0, 0};
    // A number that can't be read leaves its count at 0.
    std::sscanf(at, "%d-%d", &pair.inputs, &pair.outputs);
    auto* record = new (std::nothrow) IChannelIOPair(pair);
    if (record && !channelLayouts.Append(record)) delete record;
    if (pair.inputs > *maxInputs) *maxInputs = pair.inputs;
    if (pair.outputs > *maxOutputs) *maxOutputs = pair.outputs;
    const char* blank = std::strchr(at, ' ');
    if (!blank) break;
    at = blank + 1;
  }
}

void IFxBase::MakeChannels(PointerList* channels, HeapBuffer* pointers, int count) noexcept {
  const int bytes = count * static_cast<int>(sizeof(double*));
  pointers->Resize(bytes, true);
  if (pointers->Size() != bytes) return;  // no channels rather than channels without entries
  auto** slots = static_cast<double**>(pointers->Data());
  for (int i = 0; i < count; ++i) {
    slots[i] = nullptr;
    // The channel keeps the address of its entry in the pointer array, so that array must not be
    // resized while its channels exist.
    auto* channel = new (std::nothrow) IChannel(&slots[i]);
    if (channel && !channels->Append(channel)) delete channel;
  }
}

IFxBase::~IFxBase() {
  // The editor goes first, while the parameters, presets and channels still exist. Without a call
  // table the pointer is merely dropped.
  if (editor) {
    if (const IEditorCalls* calls = EditorCalls()) calls->destroy(editor);
    editor = nullptr;
  }
  parameters.DeleteAll<IParamValue>();
  presets.DeleteAll<PresetRecord>();
  inputChannels.DeleteAll<IChannel>();
  outputChannels.DeleteAll<IChannel>();
  channelLayouts.DeleteAll<IChannelIOPair>();
  delete bypassDelay;
  bypassDelay = nullptr;
}

// The count drops only on a name match, because && skips the decrement otherwise. For the names
// "Gain", "Mix", "Gain", occurrence 0 gives index 0 and occurrence 1 gives index 2.
int IFxBase::FindParameterByName(const char* name, int occurrence) const noexcept {
  if (!name) return -1;
  for (int i = 0, n = NumParameters(); i < n; ++i)
    if (std::strcmp(ParameterAt(i)->name, name) == 0 && occurrence-- == 0) return i;
  return -1;
}

void IFxBase::Trace(const char*, int, const char*, ...) noexcept {}

// ---- Base forms of the contract.

void IFxBase::ResetProcessing() { IScopedLock lock(&instanceLock); }

// Even with nothing to do, taking the lock makes a caller on another thread wait until a running
// block has ended.
void IFxBase::ApplyParameterChange(int) { IScopedLock lock(&instanceLock); }

bool IFxBase::AllowStateTransfer(int) { return true; }

void IFxBase::ProcessAudioBlock(double** inputs, double** outputs, int frames) {
  CopyInputsToOutputs(inputs, outputs, frames);
}

void IFxBase::GuiOpened() {}

void IFxBase::GuiClosing() {}

void IFxBase::EditorIdle() {}

void IFxBase::GuiRefreshTick(IBounds*) {}

void IFxBase::HelperThreadTick() {
  if (formatId == kFormatVST2 || formatId == kFormatVST3 || formatId == kFormatApp) ApplyRequestedLatency();
}

void IFxBase::ApplyRequestedLatency() {
  // The tick runs on the editor's thread while audio may run: the latency and the delay line
  // change only under the instance lock. A tick that finds the lock held leaves the change to the
  // block that holds it: waiting for it would have every block that ends wake this thread, a
  // system call per block on the audio thread when blocks run back to back (an offline render).
  if (!instanceLock.TryEnter()) return;
  ApplyRequestedLatencyInBlock();
  instanceLock.Leave();
}

void IFxBase::ApplyRequestedLatencyInBlock() {
  // A relaxed load is enough: latency is written under the instance lock, which the caller must
  // hold here. ChangeLatency is virtual, so the wrapper's form runs and can raise its notice.
  if (requestedLatency != latency.load(std::memory_order_relaxed)) ChangeLatency(requestedLatency);
}

void IFxBase::ApplyRequestedLatencyUnannounced() {
  IScopedLock lock(&instanceLock);
  // The base form raises no notice for the wrapper to send.
  if (requestedLatency != latency.load(std::memory_order_relaxed)) IFxBase::ChangeLatency(requestedLatency);
}

// The notices come second, so a latency the tick has just applied can be told to the host in the
// same round. They are sent after the tick has let go of the instance lock.
void IFxBase::BackgroundTick() {
  HelperThreadTick();
  SendLateHostNotices();
}

void IFxBase::SendLateHostNotices() {}

void IFxBase::ReportOutputParameters(OutputParameterSink&) {}

bool IFxBase::ReportsOutputParametersInProcess() const noexcept { return false; }

void IFxBase::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  // Hosts read the latency as processing starts, before any block could apply a change that a
  // state load or a parameter made while processing was off.
  if (active) ApplyRequestedLatencyInBlock();
}

void IFxBase::ClearProcessingHistory() {}

void IFxBase::CompleteDeferredBuilds() {}

void IFxBase::AfterStateLoad() {}

// The order matters: the builds may set requestedLatency, and applying it under the same hold
// keeps a block from running between the new set-up and its latency.
void IFxBase::FinishDeferredBuilds() {
  IScopedLock lock(&instanceLock);
  CompleteDeferredBuilds();
  ApplyRequestedLatencyInBlock();
}

void IFxBase::StartFromSilence() {
  IScopedLock lock(&instanceLock);
  // The line exists only once CreateBypassDelay has made it. Clearing it and the product's history
  // under one hold keeps a block from hearing half of the old audio.
  if (bypassDelay) bypassDelay->Clear();
  ClearProcessingHistory();
}

// Passes the message through to the host; a format without MIDI output returns false, which is
// ignored here.
void IFxBase::HandleMidiMessage(const IMidiEvent* message) { SendMidiToHost(message); }

void IFxBase::HandleSysExMessage(const ISysExEvent*) {}

bool IFxBase::MidiNoteName(int, char* out) {
  // The name is emptied as well, so a caller that ignores the result doesn't read stale
  // characters.
  if (out) out[0] = '\0';
  return false;
}

bool IFxBase::ReservedQuery() { return false; }

void IFxBase::RebuildGui(int) {}

void IFxBase::GuiReleased() {}

bool IFxBase::ShowAboutBox() { return false; }

void IFxBase::ReservedHook() {}

void IFxBase::ShowHostContextMenu(int, int, int) {}

double IFxBase::GainReductionDb() { return 0.0; }

bool IFxBase::RenderingOffline() { return false; }

int IFxBase::HostId() { return hostId; }

int IFxBase::FormatId() { return formatId; }

void IFxBase::AfterHostIdentified() {}

bool IFxBase::SendSysExToHost(const ISysExEvent*) { return false; }

void IFxBase::NotifyHostStateChanged() {}

void IFxBase::PresetChanged() {}
