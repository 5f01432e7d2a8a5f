/*
 * Runs one plug-in instance for the AAX host: renders its blocks, saves and loads its state as a
 * single chunk, and answers its questions about transport, tempo, editor size and latency.
 * RenderBlock holds the instance lock for the whole block and stores the block's transport, which
 * the host queries then read. State goes out through ChunkSize followed by FillChunk, which share
 * mChunkSave, and comes back through ApplyChunk, which posts the loaded values to the host's
 * parameters. A latency change only raises a notice, and SendLateHostNotices passes it to the
 * controller later.
 */
#include "framework/formats/aax/IFxAAX.h"

#include <cstring>
#include <vector>

#include "framework/core/IDenormalGuard.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IMIDINode.h"
#include "platform/aax/AAX_ITransport.h"
#include "platform/aax/AAX_IViewContainer.h"

using namespace platform;

// Channels start out all connected and the block size at 1024; RenderBlock later sets the
// connections from the host's stems and asks for the block's real length.
IFxAAX::IFxAAX(void*, int numParameters, const char* channelLayouts, int numPresets, const char* effect,
               const char* product, const char* maker, int32_t versionPacked, int32_t unique, int32_t maker4cc,
               int latencySamples, bool midi, bool chunks, bool instrument, const IFxWrapperExtras& extras) noexcept
    : IFxBase(numParameters, channelLayouts, numPresets, effect, product, maker, versionPacked, unique, maker4cc,
              latencySamples, midi, chunks, instrument, kFormatAAX),
      sideChainInputs(extras.sideChainChannels),
      parameterCount(numParameters) {
  SetInputChannelsConnected(0, NumInputs(), true);
  SetOutputChannelsConnected(0, NumOutputs(), true);
  CreateBypassDelay();
  IFxBase::ChangeBlockSize(1024);
  // The host's own version is not asked for.
  SetHost("ProTools", version);
}

// The id strings are appended one by one during the parameter set-up and owned by the list, so
// they are freed here.
IFxAAX::~IFxAAX() { parameterIds.DeleteAll<HeapString>(); }

// The text belongs to the list's HeapString: callers must not free it or keep it beyond the
// instance.
const char* IFxAAX::ParameterId(int index) const noexcept {
  const HeapString* id = parameterIds.At<HeapString>(index);
  return id ? id->Get() : "";
}

// ---- the render callback

void IFxAAX::DeliverMidi(const AAX_RenderContext& context) {
  // Runs inside RenderBlock, under its lock and before the audio is processed, so the plug-in has
  // the block's events first. A missing node, stream or packet array means no events.
  auto* node = static_cast<AAX_IMIDINode*>(context.field[kAAX_FieldInputMIDI]);
  const AAX_CMidiStream* stream = node ? node->GetNodeBuffer() : nullptr;
  if (!stream || !stream->packets) return;
  for (uint32_t i = 0; i < stream->count; ++i) {
    const AAX_CMidiPacket& packet = stream->packets[i];
    const IMidiEvent event{static_cast<int32_t>(packet.timestamp), packet.data[0], packet.data[1], packet.data[2]};
    HandleMidiMessage(&event);
  }
}

void IFxAAX::RenderBlock(const AAX_RenderContext& context) {
  IDenormalGuard flushDenormals;
  // SetParameterFromHost takes the same lock to store a value, so host edits land between blocks
  // and not within one.
  IScopedLock lock(&instanceLock);
  // An offline render has no deadline: it finishes what a builder had still to make first.
  if (renderingOffline) FinishDeferredBuilds();
  // Read once, so the whole block is either processed or passed through. The parameter is null
  // before the set-up or if it could not be made.
  const bool bypass = masterBypass && masterBypass->GetValueAsBool();
  AAX_EStemFormat inputStem = kAAX_StemNone, outputStem = kAAX_StemNone;
  if (const AAX_IController* controller = Controller()) {
    controller->GetInputStemFormat(&inputStem);
    controller->GetOutputStemFormat(&outputStem);
  }
  auto* inputs = static_cast<float* const*>(context.field[kAAX_FieldAudioIn]);
  auto* outputs = static_cast<float* const*>(context.field[kAAX_FieldAudioOut]);
  // Without the host's arrays a side reads silence or writes nothing.
  const int nIn = inputs ? AAX_StemChannelCount(inputStem) : 0;
  const int nOut = outputs ? AAX_StemChannelCount(outputStem) : 0;

  if (takesMidi) DeliverMidi(context);
  auto* transportNode = static_cast<AAX_IMIDINode*>(context.field[kAAX_FieldTransport]);
  // Replaced in each block, also by null, so the queries below never use a pointer from an earlier
  // block.
  transport = transportNode ? transportNode->GetTransport() : nullptr;

  const auto* length = static_cast<const int32_t*>(context.field[kAAX_FieldBufferLength]);
  // A missing or negative length counts as an empty block.
  const int frames = length && *length > 0 ? *length : 0;
  // Has to succeed before any buffer is attached. On failure the host's outputs are silenced, as
  // they would otherwise keep whatever they held.
  if (!EnsureBlockSize(frames)) {
    for (int i = 0; i < nOut; ++i)
      if (outputs[i]) std::memset(outputs[i], 0, sizeof(float) * static_cast<size_t>(frames));
    return;
  }

  // The side chain comes only through its own field: a host that gives nIn input pointers is
  // never read past them.
  auto* sideChain = static_cast<float* const*>(context.field[kAAX_FieldSideChainIn]);
  const bool sideChainNow = sideChainInputs > 0 && sideChain && sideChain[0];
  // Samples in the scratch buffers belong to the routing before the change, so they are cleared
  // once as the side chain comes or goes.
  if (sideChainNow != sideChainConnected) {
    ClearChannelScratchBuffers();
    sideChainConnected = sideChainNow;
  }
  // The side chain takes the channel right after the main inputs. With three plug-in inputs and a
  // stereo stem, it is channel 2 and all three are connected; without it, channels 0 and 1 are
  // connected and channel 2 is not.
  const int connectedInputs = nIn + (sideChainNow ? 1 : 0);
  SetInputChannelsConnected(0, connectedInputs, true);
  SetInputChannelsConnected(connectedInputs, NumInputs() - connectedInputs, false);
  // The casts only fit the float** signature of the attach calls; the host's pointer arrays are
  // const.
  AttachFloatInputs(0, nIn, const_cast<float**>(inputs), frames);
  if (sideChainNow) AttachFloatInputs(nIn, 1, const_cast<float**>(sideChain), frames);
  SetOutputChannelsConnected(0, nOut, true);
  SetOutputChannelsConnected(nOut, NumOutputs() - nOut, false);
  AttachFloatOutputs(0, NumOutputs(), const_cast<float**>(outputs));

  bypassed = bypass;
  if (bypass)
    PassThroughChannelBuffersFloat(frames);
  else
    ProcessChannelBuffersFloat(frames);
}

// ---- state chunks

AAX_Result IFxAAX::ChunkIdAt(int32_t index, AAX_CTypeID* id) {
  if (!id) return kAAX_ErrorNullObject;
  // There is one chunk, named by the product's unique id; the size, fill and apply calls refuse
  // any other id.
  if (index != 0) {
    *id = 0;
    return kAAX_ErrorInvalidChunkIndex;
  }
  *id = static_cast<AAX_CTypeID>(uniqueId);
  return kAAX_Success;
}

AAX_Result IFxAAX::ChunkSize(AAX_CTypeID id, uint32_t* size) {
  if (!size) return kAAX_ErrorNullObject;
  if (id != static_cast<AAX_CTypeID>(uniqueId)) {
    *size = 0;
    return kAAX_ErrorInvalidChunkId;
  }
  // The bytes FillChunk hands out: what the host allocates for this size.
  const int bytes = mChunkSave.Prepare([this](IStateBuffer* state) { return WriteState(state); });
  // Tested before the cast, since a negative failure code would turn into a huge unsigned size: -1
  // would read as 4294967295.
  if (bytes < 0) return kAAX_ErrorInvalidChunkId;
  *size = static_cast<uint32_t>(bytes);
  return kAAX_Success;
}

AAX_Result IFxAAX::FillChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) {
  if (id != static_cast<AAX_CTypeID>(uniqueId)) return kAAX_ErrorInvalidChunkId;
  if (!chunk) return kAAX_ErrorNullObject;
  // The host allocated what ChunkSize said, for the state ChunkSize wrote: those bytes.
  const int32_t capacity = chunk->header.size;
  // This result stands if the delivery below never gets to its second function, so a state that
  // could not be produced is reported as an error.
  AAX_Result result = kAAX_ErrorInvalidChunkId;
  mChunkSave.Deliver([this](IStateBuffer* state) { return WriteState(state); },
                     [&](const IStateBuffer& state) {
                       // Set ahead of the check, so that the early return reports a wrong size;
                       // only a finished copy changes it to success.
                       result = kAAX_ErrorIncorrectChunkSize;
                       // Nothing is written to a chunk that is too small: a state of 120 bytes
                       // against a capacity of 100 is refused with the header untouched.
                       if (capacity < 0 || state.Size() > capacity) return false;
                       // The header then tells the real length, which may be less than the host
                       // allocated.
                       chunk->header.size = state.Size();
                       if (state.Size() > 0) std::memcpy(chunk->Data(), state.Data(), static_cast<size_t>(state.Size()));
                       result = kAAX_Success;
                       return true;
                     });
  return result;
}

AAX_Result IFxAAX::ApplyChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) {
  if (id != static_cast<AAX_CTypeID>(uniqueId)) return kAAX_ErrorInvalidChunkId;
  if (!chunk) return kAAX_ErrorNullObject;
  if (chunk->header.size < 0) return kAAX_ErrorIncorrectChunkSize;
  // The saved bytes describe the state before this load and must not be handed out by a later
  // FillChunk.
  mChunkSave.Forget();
  IStateBuffer state;
  // A short append means the chunk could not be copied whole; returning here leaves the plug-in's
  // parameters as they were.
  if (state.AppendBytes(chunk->Data(), chunk->header.size) != chunk->header.size) return kAAX_ErrorIncorrectChunkSize;
  const bool read = LoadWholeState([&] { return ReadState(&state, 0); }) >= 0;
  // Done even if the read failed, so the host's parameters follow whatever the plug-in now holds.
  // Posting also records each plain value, which lets the host's echo restore it without rounding.
  for (int i = 0; i < NumParameters(); ++i) PostParameterValue(i, ParameterAt(i)->GetNormalized());
  PushParametersToGui();
  CountChange();
  return read ? kAAX_Success : kAAX_ErrorInvalidChunkId;
}

AAX_Result IFxAAX::CompareChunk(const AAX_SPlugInChunk* chunk, bool* equal) {
  if (!chunk || !equal) return kAAX_ErrorNullObject;
  // A chunk with another id says nothing about this state, so it is not reported as a difference.
  if (chunk->header.chunkId != static_cast<AAX_CTypeID>(uniqueId)) {
    *equal = true;
    return kAAX_Success;
  }
  // The comparison reads one double per parameter: a shorter chunk cannot be the current state.
  const size_t count = static_cast<size_t>(NumParameters());
  // The sign is checked first, because a negative size cast to size_t would pass as a very large
  // one. Three parameters need at least 24 bytes.
  if (chunk->header.size < 0 || static_cast<size_t>(chunk->header.size) < count * sizeof(double)) {
    *equal = false;
    return kAAX_Success;
  }
  // Copied out because the chunk's bytes need not be aligned for doubles.
  std::vector<double> values(count);
  if (count > 0) std::memcpy(values.data(), chunk->Data(), count * sizeof(double));
  *equal = StateEqualsCurrent(values.data(), 0);
  return kAAX_Success;
}

// ---- host queries

void IFxAAX::RequestHostRefresh() {
  // The host reads the values of its parameters itself.
}

void IFxAAX::ReportValuesChangedToHost() {
  IScopedLock lock(&instanceLock);
  for (int i = 0; i < NumParameters(); ++i) {
    const AAX_IParameter* parameter = ParameterById(ParameterId(i));
    const double normalized = ParameterAt(i)->GetNormalized();
    // Only differing values are posted, so parameters the host already has right cause no traffic.
    // One without a host parameter is skipped.
    if (parameter && parameter->GetNormalizedValue() != normalized) PostParameterValue(i, normalized);
  }
}

bool IFxAAX::RenderingOffline() { return renderingOffline; }

int IFxAAX::HostSamplePosition() {
  int64_t sample = 0;
  if (transport) transport->GetCurrentNativeSampleLocation(&sample);
  // Keeps the low 32 bits of the position: 4294967301 becomes 5.
  return static_cast<int>(static_cast<uint32_t>(sample));
}

double IFxAAX::HostTempo() {
  // The default stays in place when the last block brought no transport.
  double tempo = 120.0;
  if (transport) transport->GetCurrentTempo(&tempo);
  return tempo;
}

// Either pointer may be null when the caller wants only one half.
void IFxAAX::HostTimeSignature(int* numerator, int* denominator) {
  int32_t num = 4, den = 4;
  if (transport) transport->GetCurrentMeter(&num, &den);
  if (numerator) *numerator = num;
  if (denominator) *denominator = den;
}

void IFxAAX::HostTransport(ITransportInfo* info) {
  if (!info || !transport) return;
  transport->GetCurrentTempo(&info->tempo);
  transport->IsTransportPlaying(&info->playing);
  // Starting from the caller's values keeps its preset meter if the transport does not write one.
  int32_t num = info->numerator, den = info->denominator;
  transport->GetCurrentMeter(&num, &den);
  info->numerator = num;
  info->denominator = den;
  int64_t ticks = 0;
  transport->GetCurrentTickPosition(&ticks);
  // Converted to double before dividing, so that positions within a quarter note keep their
  // fraction.
  info->ppqPosition = static_cast<double>(ticks) / kAAX_TicksPerQuarter;
  int64_t sample = 0;
  transport->GetCurrentNativeSampleLocation(&sample);
  info->samplePosition = static_cast<double>(sample);
  bool looping = false;
  int64_t loopStart = 0, loopEnd = 0;
  transport->GetCurrentLoopPosition(&looping, &loopStart, &loopEnd);
  info->cycleActive = looping;
  info->cycleStartPpq = static_cast<double>(loopStart) / kAAX_TicksPerQuarter;
  info->cycleEndPpq = static_cast<double>(loopEnd) / kAAX_TicksPerQuarter;
}

bool IFxAAX::ResizeEditorWindow(int width, int height, int scaleIndex) {
  // The host view is known only while it is attached.
  if (!editor || !editor->viewContainer) return false;
  // The host's view is resized before the interface is rebuilt at the new scale. The host's answer
  // is not looked at: true means the request was made.
  editor->viewContainer->SetViewSize({static_cast<float>(height), static_cast<float>(width)});
  RebuildGui(scaleIndex);
  return true;
}

// The notice is raised after the base class has handled the change, so whoever takes it finds the
// new latency.
void IFxAAX::ChangeLatency(int samples) {
  IFxBase::ChangeLatency(samples);
  mLatencyNotice.Raise();
}

void IFxAAX::SendLateHostNotices() {
  // The host has no UI-thread calls of ours to wait for: every tick tells what is pending.
  if (!mLatencyNotice.Take()) return;
  // latencyReported records whether the controller accepted the value; without a controller it
  // keeps its earlier state.
  if (AAX_IController* controller = Controller())
    latencyReported = controller->SetSignalLatency(latency.load(std::memory_order_relaxed)) == 0;
}

bool IFxAAX::SendMidiToHost(const IMidiEvent*) { return false; }  // no MIDI output node

void IFxAAX::NotifyHostStateChanged() { CountChange(); }
