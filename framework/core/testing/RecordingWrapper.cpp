/*
 * Stands where a host would stand around a product: what the product asks of its host becomes an
 * entry in mCalls, and what a host does to the product goes through the driving methods. Two locks
 * keep these apart. instanceLock covers the plug-in while blocks, parameters and set-up are
 * driven; mRecordLock covers the list for one append, copy or clear, so a test can read the record
 * without waiting for a block to end.
 */
#include "framework/core/testing/RecordingWrapper.h"

#include <cstring>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"

RecordingWrapper::RecordingWrapper(int numParameters, const char* channelLayouts, int numPresets, const char* effect,
                                   const char* product, const char* maker, int32_t versionPacked, int32_t unique,
                                   int32_t maker4cc, int latencySamples, bool midi, bool chunks, bool instrument,
                                   int32_t format) noexcept
    : IFxBase(numParameters, channelLayouts, numPresets, effect, product, maker, versionPacked, unique, maker4cc,
              latencySamples, midi, chunks, instrument, format) {
  // The other two constructors delegate to this one, so the bypass delay is made in one place,
  // after the base has received its channel layouts and latency.
  CreateBypassDelay();
}

RecordingWrapper::RecordingWrapper(int numParameters, const char* channelLayouts, int latencySamples,
                                   int32_t format) noexcept
    : RecordingWrapper(numParameters, channelLayouts, 1, "Test", "", "Quenfield", 0x10000, FourCharCode("Tst1"),
                       FourCharCode("Qnfd"), latencySamples, false, true, false, format) {}

RecordingWrapper::RecordingWrapper(void* context, int numParameters, const char* channelLayouts, int numPresets,
                                   const char* effect, const char* product, const char* maker, int32_t versionPacked,
                                   int32_t unique, int32_t maker4cc, int latencySamples, bool midi, bool chunks,
                                   bool instrument, const IFxWrapperExtras& wrapperExtras) noexcept
    : RecordingWrapper(numParameters, channelLayouts, numPresets, effect, product, maker, versionPacked, unique,
                       maker4cc, latencySamples, midi, chunks, instrument, kFormatVST3) {
  // A delegating constructor cannot initialise members itself, so these are assigned once the
  // target constructor is done. While the base is built and the bypass delay is created,
  // hostContext is still null.
  hostContext = context;
  extras = wrapperExtras;
}

void RecordingWrapper::Record(const HostCall& call) {
  std::lock_guard<std::mutex> lock(mRecordLock);
  // Appending allocates when the list outgrows its capacity, so calls made while allocations are
  // counted need room beforehand: eight entries recorded and then cleared leave space for eight
  // more.
  mCalls.push_back(call);
}

std::vector<HostCall> RecordingWrapper::Calls() const {
  std::lock_guard<std::mutex> lock(mRecordLock);
  // The copy is made before the guard lets go of the lock, so the caller owns a snapshot that
  // later calls cannot change.
  return mCalls;
}

std::vector<HostCall> RecordingWrapper::CallsOf(HostCallKind kind) const {
  std::vector<HostCall> found;
  // Calls() runs once and its copy lives for the whole loop, so the filtering is done without
  // holding the lock.
  for (const HostCall& call : Calls())
    if (call.kind == kind) found.push_back(call);
  return found;
}

std::vector<double> RecordingWrapper::SentValues(int index) const {
  std::vector<double> values;
  for (const HostCall& call : CallsOf(HostCallKind::SendValue))
    if (call.index == index) values.push_back(call.value);
  return values;
}

void RecordingWrapper::ClearCalls() {
  std::lock_guard<std::mutex> lock(mRecordLock);
  mCalls.clear();
}

void RecordingWrapper::BeginParameterEdit(int index) { Record({HostCallKind::BeginEdit, index}); }

void RecordingWrapper::SendParameterValueToHost(int index, double normalized) {
  Record({HostCallKind::SendValue, index, normalized});
}

void RecordingWrapper::EndParameterEdit(int index) { Record({HostCallKind::EndEdit, index}); }

void RecordingWrapper::RequestHostRefresh() { Record({HostCallKind::RequestRefresh}); }

void RecordingWrapper::ReportValuesChangedToHost() { Record({HostCallKind::ValuesChanged}); }

bool RecordingWrapper::RenderingOffline() {
  Record({HostCallKind::RenderingOffline});
  return hostOffline;
}

int RecordingWrapper::HostSamplePosition() {
  Record({HostCallKind::SamplePosition});
  // Unlike hostOffline this is a plain field, so a test sets it while no other thread can ask for
  // it.
  return hostSamplePosition;
}

double RecordingWrapper::HostTempo() {
  Record({HostCallKind::Tempo});
  return hostTempo;
}

void RecordingWrapper::HostTimeSignature(int* numerator, int* denominator) {
  Record({HostCallKind::TimeSignature});
  if (numerator) *numerator = hostNumerator;
  if (denominator) *denominator = hostDenominator;
}

void RecordingWrapper::HostTransport(ITransportInfo* info) {
  Record({HostCallKind::Transport});
  if (info && hostHasTransport) *info = hostTransport;
}

bool RecordingWrapper::ResizeEditorWindow(int width, int height, int scaleIndex) {
  // The general fields carry the geometry: 800 by 600 at scale 2 is noted as index 800, value 0.0,
  // then 600 and 2. A refused request is in the record too.
  Record({HostCallKind::ResizeEditor, width, 0.0, height, scaleIndex});
  if (!hostAcceptsResize) return false;
  RebuildGui(scaleIndex);
  return true;
}

bool RecordingWrapper::SendMidiToHost(const IMidiEvent* message) {
  // A null message leaves no entry, so the record counts real messages, including those the host
  // then refuses.
  if (!message) return false;
  Record(
      {HostCallKind::SendMidi, message->offset, static_cast<double>(message->status), message->data1, message->data2});
  return hostAcceptsMidi;
}

bool RecordingWrapper::SendSysExToHost(const ISysExEvent* message) {
  if (!message) return false;
  // The offset and the size are noted but not the bytes, so a test cannot check the content from
  // the record.
  Record({HostCallKind::SendSysEx, message->offset, 0.0, message->size});
  return hostAcceptsMidi;
}

void RecordingWrapper::ChangeLatency(int samples) {
  IScopedLock lock(&instanceLock);
  IFxBase::ChangeLatency(samples);
  Record({HostCallKind::ChangeLatency, samples});
  // Set last, so the host's answer stands whatever the base call left in the flag.
  latencyReported = hostAcceptsLatency;
}

void RecordingWrapper::ShowHostContextMenu(int paramIndex, int x, int y) {
  Record({HostCallKind::ShowContextMenu, paramIndex, 0.0, x, y});
}

void RecordingWrapper::NotifyHostStateChanged() { Record({HostCallKind::NotifyStateChanged}); }

void RecordingWrapper::Connect(int numInputs, int numOutputs) {
  bool changed = false;
  // Compared before the new state is set, since afterwards nothing would differ. With four inputs
  // connected and a host that now gives two, inputs 2 and 3 differ and the scratch buffers are
  // cleared; an unchanged layout skips the clearing.
  for (int i = 0; i < NumInputs(); ++i) changed |= InputConnected(i) != (i < numInputs);
  // A side chain that goes away must read silence, not what its scratch buffer last held.
  if (changed) ClearChannelScratchBuffers();
  SetInputChannelsConnected(0, numInputs, true);
  SetInputChannelsConnected(numInputs, NumInputs() - numInputs, false);
  SetOutputChannelsConnected(0, numOutputs, true);
  SetOutputChannelsConnected(numOutputs, NumOutputs() - numOutputs, false);
}

bool RecordingWrapper::ProcessFloatBlock(float** inputs, int numInputs, float** outputs, int numOutputs, int frames) {
  IScopedLock lock(&instanceLock);
  // Reads the field rather than calling RenderingOffline(), so driving a block adds no entry of
  // its own to the record.
  if (hostOffline) FinishDeferredBuilds();
  // Comes before the attaching, so on failure the plug-in does not run and the host's arrays are
  // zeroed here instead of keeping old contents.
  if (!EnsureBlockSize(frames)) {
    for (int i = 0; i < numOutputs; ++i) std::memset(outputs[i], 0, sizeof(float) * static_cast<size_t>(frames));
    return false;
  }
  Connect(numInputs, numOutputs);
  AttachFloatInputs(0, numInputs, inputs, frames);
  AttachFloatOutputs(0, numOutputs, outputs);
  if (bypassed)
    PassThroughChannelBuffersFloat(frames);
  else
    ProcessChannelBuffersFloat(frames);
  return true;
}

bool RecordingWrapper::ProcessDoubleBlock(double** inputs, int numInputs, double** outputs, int numOutputs,
                                          int frames) {
  // The allocation tests count this whole call, so the steps of an ordinary block, from the lock
  // to the processing, must not allocate once the first blocks have run.
  IScopedLock lock(&instanceLock);
  if (hostOffline) FinishDeferredBuilds();
  if (!EnsureBlockSize(frames)) {
    for (int i = 0; i < numOutputs; ++i) std::memset(outputs[i], 0, sizeof(double) * static_cast<size_t>(frames));
    return false;
  }
  Connect(numInputs, numOutputs);
  AttachDoubleInputs(0, numInputs, inputs);
  AttachDoubleOutputs(0, numOutputs, outputs);
  if (bypassed)
    PassThroughChannelBuffers(frames);
  else
    ProcessChannelBuffers(frames);
  return true;
}

void RecordingWrapper::SetParameterFromHost(int index, double normalized) {
  IScopedLock lock(&instanceLock);
  IParamValue* parameter = ParameterAt(index);
  if (!parameter) return;
  // Stored first, so that the reaction to the change finds the new value. An index without a
  // parameter has already returned with nothing changed.
  parameter->SetFromNormalized(normalized);
  ApplyParameterChange(index);
}

void RecordingWrapper::Setup(double rate, int frames) {
  IScopedLock lock(&instanceLock);
  StoreSampleRate(rate);
  ChangeBlockSize(frames);
  ResetProcessing();
  // Last, so that builds put off by the new rate, the new block size or the reset are done when
  // Setup returns.
  FinishDeferredBuilds();
}

void RecordingWrapper::SetActive(bool active) {
  IScopedLock lock(&instanceLock);
  ActivationChanged(active);
  FinishDeferredBuilds();
}

bool RecordingWrapper::SaveChunk(IStateBuffer* chunk) {
  IScopedLock lock(&instanceLock);
  return WriteState(chunk);
}

int RecordingWrapper::LoadChunk(const IStateBuffer& chunk) {
  // As the format wrappers load a host's state.
  return LoadWholeState([&] {
    // The result is kept rather than tested: the editor is refreshed after a failed read as well,
    // and the caller still gets the reader's result.
    const int result = ReadState(&chunk, 0);
    PushParametersToGui();
    return result;
  });
}
