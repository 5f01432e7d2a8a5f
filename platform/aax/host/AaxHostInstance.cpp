/*
 * Runs one instance of a described effect as a host would, and offers it through the general
 * hosting interface. Create makes the instance and lays out its render context; Process and
 * ProcessFloat then lead to Render, which completes the context for the block and calls the native
 * procedure. Values the instance requests through the automation wait in a queue until
 * DeliverPendingEdits hands them back as host edits, at the start of a block or after a chunk is
 * applied. State travels as one chunk, and the editor lives in a host view that must go before the
 * GUI and the effect.
 */
#include "platform/aax/host/AaxHostInstance.h"

#include <algorithm>
#include <cstring>

#include "platform/aax/AAX_IParameter.h"
#include "platform/graphics/WindowSystem.h"

namespace platform {

// ---- the host's controller and automation

AAX_Result AaxHostInstance::Controller::GetSampleRate(float* rate) const {
  if (!rate) return kAAX_ErrorNullObject;
  *rate = static_cast<float>(sampleRate);
  return kAAX_Success;
}

AAX_Result AaxHostInstance::Controller::GetInputStemFormat(AAX_EStemFormat* stem) const {
  if (!stem) return kAAX_ErrorNullObject;
  *stem = inputStem;
  return kAAX_Success;
}

AAX_Result AaxHostInstance::Controller::GetOutputStemFormat(AAX_EStemFormat* stem) const {
  if (!stem) return kAAX_ErrorNullObject;
  *stem = outputStem;
  return kAAX_Success;
}

// Keeps each report in order; LatencySamples takes the last. The lock is shared with
// LatencyReports, which copies the list.
AAX_Result AaxHostInstance::Controller::SetSignalLatency(int32_t samples) {
  std::lock_guard<std::mutex> hold(latencyLock);
  latencies.push_back(samples);
  return kAAX_Success;
}

AAX_Result AaxHostInstance::Automation::TouchParameter(AAX_CParamID id) {
  std::lock_guard<std::mutex> hold(lock);
  gestures.push_back({AaxGesture::Touch, id ? id : ""});
  return kAAX_Success;
}

AAX_Result AaxHostInstance::Automation::ReleaseParameter(AAX_CParamID id) {
  std::lock_guard<std::mutex> hold(lock);
  gestures.push_back({AaxGesture::Release, id ? id : ""});
  return kAAX_Success;
}

// Logs the request and queues it without changing the value: the parameter moves only when
// DeliverPendingEdits answers. A null id is kept as an empty one.
AAX_Result AaxHostInstance::Automation::PostSetValueRequest(AAX_CParamID id, double normalized) {
  std::lock_guard<std::mutex> hold(lock);
  gestures.push_back({AaxGesture::Post, id ? id : "", normalized});
  pending.emplace_back(id ? id : "", normalized);
  return kAAX_Success;
}

// ---- making the instance

AaxHostInstance::AaxHostInstance(const AaxEffectRecord& effect, const AaxDescription& description, int component)
    : mEffectRecord(effect),
      mVendor(description.manufacturerNames.empty() ? "" : description.manufacturerNames.front()),
      mComponent(component) {
  // The instance may ask the controller for its stems during Initialize, so they are set from the
  // component's properties before the effect is made.
  mController.inputStem = Component().Property(kAAX_PropertyInputStemFormat, kAAX_StemNone);
  mController.outputStem = Component().Property(kAAX_PropertyOutputStemFormat, kAAX_StemNone);
}

std::unique_ptr<AaxHostInstance> AaxHostInstance::Create(const AaxEffectRecord& effect,
                                                         const AaxDescription& description, int component,
                                                         double sampleRate) {
  // Checked before construction, because the constructor already reads the component's properties.
  if (component < 0 || component >= static_cast<int>(effect.components.size())) return nullptr;
  std::unique_ptr<AaxHostInstance> instance(new AaxHostInstance(effect, description, component));
  // Must precede MakeEffect, which hands the controller to the instance.
  instance->mController.sampleRate = sampleRate;
  if (!instance->MakeEffect()) return nullptr;
  return instance;
}

AaxHostInstance::~AaxHostInstance() { DropEffect(); }

// Makes the effect and everything that hangs on it; Setup calls it again for a new rate. It is
// false only when the create procedure is absent or returns null. The result of Initialize does
// not stop it and is kept in mInitResult.
bool AaxHostInstance::MakeEffect() {
  const auto proc = mEffectRecord.procs.find(kAAX_ProcEffectParameters);
  if (proc == mEffectRecord.procs.end()) return false;
  mEffect = reinterpret_cast<AAX_CreateEffectParametersProc>(proc->second)();
  if (!mEffect) return false;
  mInitResult = mEffect->Initialize(&mController, &mAutomation);

  // The fields as the component laid them out; the instance fills its private data once.
  mContext = AAX_RenderContext{};
  mPrivateData.clear();
  for (const AaxFieldRecord& field : Component().fields) {
    switch (field.kind) {
      case AaxFieldRecord::PrivateData: {
        // Rounds up to whole 8-byte words, which also aligns the block: 20 bytes give 27 / 8 = 3
        // words, 24 bytes. A size of 0 still gets one word. The block starts zeroed, and the
        // instance is told the described size, not the rounded one.
        const size_t words = (static_cast<size_t>(field.size) + 7) / 8;
        mPrivateData.push_back(std::make_unique<uint64_t[]>(std::max<size_t>(words, 1)));
        void* data = mPrivateData.back().get();
        mEffect->ProvideCustomData(field.field, data, static_cast<uint32_t>(field.size));
        mContext.field[field.field] = data;
        break;
      }
      case AaxFieldRecord::MidiNode:
        // Any node type other than local input and transport gets the global node.
        mContext.field[field.field] = field.nodeType == kAAX_MIDINodeLocalInput ? &mInputMidi
                                      : field.nodeType == kAAX_MIDINodeTransport ? &mTransportNode
                                                                                  : &mGlobalMidi;
        break;
      case AaxFieldRecord::Meters:
        // The context keeps a pointer into mMeters, so the vector must not be resized while the
        // context is in use.
        mMeters.assign(field.meterIds.size(), 0.0f);
        mContext.field[field.field] = mMeters.data();
        break;
      // Audio, side-chain and length pointers change with the block, so Render sets them; an aux
      // output has no context field.
      default:
        break;
    }
  }
  // The master bypass is left out, as SetBypass handles it. Indices of the hosting interface
  // therefore differ from the plug-in's own: with the bypass at 0, index 0 here is the plug-in's
  // parameter 1.
  mParameterIds.clear();
  for (int32_t i = 0, n = mEffect->NumberOfParameters(); i < n; ++i) {
    const AAX_IParameter* parameter = mEffect->ParameterByIndex(i);
    if (parameter && std::strcmp(parameter->Identifier(), mEffect->MasterBypassId()) != 0)
      mParameterIds.emplace_back(parameter->Identifier());
  }
  return true;
}

// Goes from the outside in: closing the editor still calls the GUI, and the GUI was initialised
// with the effect. The pointers are cleared so that a second call does nothing, as when the
// destructor follows a failed Setup.
void AaxHostInstance::DropEffect() {
  CloseEditor();
  if (mGui) mGui->Release();
  mGui = nullptr;
  if (mEffect) mEffect->Release();
  mEffect = nullptr;
}

// ---- AAX specifics

AAX_Result AaxHostInstance::HostEdit(AAX_CParamID id, double normalized) {
  return mEffect->SetParameterFromHost(id, normalized, 0);
}

int AaxHostInstance::DeliverPendingEdits() {
  int answered = 0;
  // An answer may cause further requests; those wait for the next round.
  std::vector<std::pair<std::string, double>> pending;
  {
    // Holds the lock only for the swap. An answer can make the instance post again, and
    // PostSetValueRequest takes this same lock, so calling out while holding it would deadlock.
    std::lock_guard<std::mutex> hold(mAutomation.lock);
    pending.swap(mAutomation.pending);
  }
  for (const auto& [id, value] : pending) {
    mEffect->SetParameterFromHost(id.c_str(), value, 0);
    ++answered;
  }
  return answered;
}

std::string AaxHostInstance::ParameterId(int index) const {
  if (index < 0 || index >= static_cast<int>(mParameterIds.size())) return {};
  return mParameterIds[static_cast<size_t>(index)];
}

// Looks the parameter up by identifier, since the index skips the bypass; null for an index out of
// range.
const AAX_IParameter* AaxHostInstance::PluginParameter(int index) const {
  const std::string id = ParameterId(index);
  return id.empty() ? nullptr : mEffect->ParameterById(id.c_str());
}

void AaxHostInstance::Render(const float* const* inputs, const float* sideChain, float* const* outputs, int frames,
                             bool withForeignContext) {
  // Requested values arrive before the block, so this block is already rendered with them.
  DeliverPendingEdits();
  mFrames = frames;
  // A local array serves as the channel list, so the context may point at it only during this
  // call; the field is cleared after the procedure returns.
  float* sideChainPointers[1] = {const_cast<float*>(sideChain)};
  mContext.field[kAAX_FieldAudioIn] = const_cast<float**>(inputs);
  mContext.field[kAAX_FieldAudioOut] = const_cast<float**>(outputs);
  mContext.field[kAAX_FieldBufferLength] = &mFrames;
  const bool sideChainField = Component().Field(kAAX_FieldSideChainIn) != nullptr;
  mContext.field[kAAX_FieldSideChainIn] = sideChainField && sideChain ? sideChainPointers : nullptr;
  // Set anew for each block because the transport may be connected or taken away in between. When
  // the component uses this field for private data, the pointer from MakeEffect stays.
  if (const AaxFieldRecord* transport = Component().Field(kAAX_FieldTransport);
      transport && transport->kind == AaxFieldRecord::MidiNode)
    mContext.field[kAAX_FieldTransport] = mTransportConnected ? &mTransportNode : nullptr;

  // An empty context, all fields null, can go ahead of the real one to show that the procedure
  // handles a list with such an entry. With it the range holds two contexts, without it one.
  AAX_RenderContext foreign;
  AAX_RenderContext* contexts[2] = {&foreign, &mContext};
  AAX_RenderContext* const* first = withForeignContext ? contexts : contexts + 1;
  if (Component().render) Component().render(first, contexts + 2);
  mContext.field[kAAX_FieldSideChainIn] = nullptr;
  // The packets belong to this block only; left in place they would sound again in the next.
  mInputMidi.packets.clear();
}

AAX_Result AaxHostInstance::Notify(AAX_CTypeID type) { return mEffect->HandleNotification(type, nullptr, 0); }

// The id of the first chunk, the one SaveState and LoadState use; 0 if the instance sets none.
AAX_CTypeID AaxHostInstance::ChunkId() const {
  AAX_CTypeID id = 0;
  mEffect->ChunkIdAt(0, &id);
  return id;
}

AAX_Result AaxHostInstance::SaveChunk(AAX_CTypeID id, std::vector<uint8_t>* data) {
  uint32_t size = 0;
  AAX_Result result = mEffect->ChunkSize(id, &size);
  if (result != kAAX_Success) return result;
  // Space for header and data in whole 8-byte words, so that the header is aligned: 10 bytes of
  // data give (56 + 10 + 7) / 8 = 9 words, 72 bytes for the 66 needed.
  std::vector<uint64_t> record((sizeof(AAX_SPlugInChunkHeader) + size + 7) / 8);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  chunk->header.size = static_cast<int32_t>(size);
  chunk->header.chunkId = id;
  result = mEffect->FillChunk(id, chunk);
  if (result != kAAX_Success) return result;
  // The instance may write less than it announced, and then only that much is kept. A negative or
  // larger size is refused, since copying it would read past the record. The caller's data changes
  // only on success.
  if (chunk->header.size < 0 || static_cast<uint32_t>(chunk->header.size) > size) return kAAX_ErrorIncorrectChunkSize;
  data->assign(chunk->Data(), chunk->Data() + chunk->header.size);
  return kAAX_Success;
}

namespace {
// Builds the record a host would hand back, sized as in SaveChunk. Header fields other than size
// and chunk id stay zero.
std::vector<uint64_t> MakeChunkRecord(AAX_CTypeID id, const std::vector<uint8_t>& data) {
  std::vector<uint64_t> record((sizeof(AAX_SPlugInChunkHeader) + data.size() + 7) / 8);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  chunk->header.size = static_cast<int32_t>(data.size());
  chunk->header.chunkId = id;
  if (!data.empty()) std::memcpy(chunk->Data(), data.data(), data.size());
  return record;
}
}  // namespace

AAX_Result AaxHostInstance::ApplyChunk(AAX_CTypeID id, const std::vector<uint8_t>& data) {
  std::vector<uint64_t> record = MakeChunkRecord(id, data);
  const AAX_Result result = mEffect->ApplyChunk(id, reinterpret_cast<const AAX_SPlugInChunk*>(record.data()));
  // Values the instance requested while applying the chunk are answered now, so they hold when
  // this returns, whatever the result.
  DeliverPendingEdits();
  return result;
}

AAX_Result AaxHostInstance::CompareChunk(AAX_CTypeID id, const std::vector<uint8_t>& data, bool* equal) {
  std::vector<uint64_t> record = MakeChunkRecord(id, data);
  return mEffect->CompareChunk(reinterpret_cast<const AAX_SPlugInChunk*>(record.data()), equal);
}

// ---- the editor

AAX_IEffectGUI* AaxHostInstance::Gui() {
  // Made on first use and kept until DropEffect, so ViewSize and OpenEditor share one GUI. Null
  // when the effect describes none.
  if (mGui) return mGui;
  const auto proc = mEffectRecord.procs.find(kAAX_ProcEffectGUI);
  if (proc == mEffectRecord.procs.end()) return nullptr;
  mGui = reinterpret_cast<AAX_CreateEffectGUIProc>(proc->second)();
  if (mGui) mGui->Initialize(mEffect);
  return mGui;
}

AAX_Point AaxHostInstance::ViewSize() {
  AAX_Point size;
  if (AAX_IEffectGUI* gui = Gui()) gui->GetViewSize(&size);
  return size;
}

bool AaxHostInstance::OpenEditor() {
  AAX_IEffectGUI* gui = Gui();
  if (!gui) return false;
  // An editor already open is closed first, so the GUI never holds a view that is being replaced.
  CloseEditor();
  const AAX_Point size = ViewSize();
  // Written as a negated test so that NaN is refused along with sizes below one. Fractions are
  // then cut off: 640.7 becomes 640.
  if (!(size.horz >= 1.0f && size.vert >= 1.0f)) return false;
  mView = std::make_unique<AaxHostView>(static_cast<int>(size.horz), static_cast<int>(size.vert));
  if (!mView->ParentWindow()) {
    mView.reset();
    return false;
  }
  gui->SetViewContainer(mView.get());
  // The editor opened its window as a child of the host's.
  return !mView->ParentWindow()->Children().empty();
}

void AaxHostInstance::CloseEditor() {
  if (!mView) return;
  // The GUI has to let go of the view before it is destroyed, as it was given a plain pointer to
  // it.
  if (mGui) mGui->SetViewContainer(nullptr);
  mView.reset();
}

bool AaxHostInstance::SaveEditorPng(const std::string& path) {
  if (!mView || !mView->ParentWindow()) return false;
  AdvanceClock(50);
  return SaveWindowPng(*mView->ParentWindow(), path);
}

// ---- HostedPlugin

std::string AaxHostInstance::Name() const { return mEffectRecord.names.empty() ? "" : mEffectRecord.names.front(); }

std::string AaxHostInstance::Vendor() const { return mVendor; }

std::vector<hosting::BusInfo> AaxHostInstance::InputBuses() const {
  std::vector<hosting::BusInfo> buses{{"Main Input", AAX_StemChannelCount(mController.inputStem), false}};
  // The side chain is one channel and comes last, so with a stereo main input it is inputs[2] in
  // Process and ProcessFloat.
  if (Component().Field(kAAX_FieldSideChainIn)) buses.push_back({"Side Chain", 1, true});
  return buses;
}

std::vector<hosting::BusInfo> AaxHostInstance::OutputBuses() const {
  return {{"Output", AAX_StemChannelCount(mController.outputStem), false}};
}

bool AaxHostInstance::Setup(double sampleRate, int maxBlockFrames, bool) {
  // The negated comparison refuses NaN too. The block size is only checked, since the buffers grow
  // in Process.
  if (!(sampleRate > 0.0) || maxBlockFrames <= 0) return false;
  if (sampleRate == mController.sampleRate) return true;
  // The host's rate is fixed for an instance's life: a new rate is a new instance with the
  // old one's state.
  std::vector<uint8_t> state;
  // State has to be read before the old effect is dropped. If it cannot be saved, the new instance
  // keeps its initial values and Setup still succeeds.
  const bool saved = SaveState(&state);
  DropEffect();
  mController.sampleRate = sampleRate;
  if (!MakeEffect()) return false;
  return !saved || LoadState(state);
}

// False after a Setup that could not make the new effect.
bool AaxHostInstance::SetActive(bool) { return mEffect != nullptr; }

// Converts to float, renders through ProcessFloat and converts back. The caller supplies one
// channel more than the main stem when the component has a side chain: stereo then needs three
// inputs.
bool AaxHostInstance::Process(const double* const* inputs, double* const* outputs, int frames) {
  if (frames < 0) return false;
  const int nIn = AAX_StemChannelCount(mController.inputStem);
  const int nOut = AAX_StemChannelCount(mController.outputStem);
  const bool sideChain = Component().Field(kAAX_FieldSideChainIn) != nullptr;
  const auto count = static_cast<size_t>(frames);
  mInFloat.resize(static_cast<size_t>(nIn + (sideChain ? 1 : 0)));
  mOutFloat.resize(static_cast<size_t>(nOut));
  std::vector<float*> in, out;
  for (size_t c = 0; c < mInFloat.size(); ++c) {
    mInFloat[c].resize(count);
    for (size_t i = 0; i < count; ++i) mInFloat[c][i] = static_cast<float>(inputs[c][i]);
    in.push_back(mInFloat[c].data());
  }
  for (int c = 0; c < nOut; ++c) {
    mOutFloat[c].resize(count);
    out.push_back(mOutFloat[c].data());
  }
  ProcessFloat(in.data(), out.data(), frames);
  for (int c = 0; c < nOut; ++c)
    for (size_t i = 0; i < count; ++i) outputs[c][i] = mOutFloat[c][i];
  return true;
}

bool AaxHostInstance::ProcessFloat(const float* const* inputs, float* const* outputs, int frames) {
  if (frames < 0) return false;
  const int nIn = AAX_StemChannelCount(mController.inputStem);
  const int nOut = AAX_StemChannelCount(mController.outputStem);
  const bool sideChain = Component().Field(kAAX_FieldSideChainIn) != nullptr;
  // Outputs start silent, so a procedure that writes nothing leaves silence. As this comes before
  // rendering, input and output must not share buffers.
  for (int c = 0; c < nOut; ++c) std::fill(outputs[c], outputs[c] + frames, 0.0f);
  Render(inputs, sideChain ? inputs[nIn] : nullptr, outputs, frames);
  return true;
}

void AaxHostInstance::SetOffline(bool offline) {
  Notify(offline ? kAAX_NotificationOfflineStart : kAAX_NotificationOfflineEnd);
}

std::vector<hosting::ParameterInfo> AaxHostInstance::Parameters() const {
  std::vector<hosting::ParameterInfo> infos;
  for (size_t i = 0; i < mParameterIds.size(); ++i) {
    const AAX_IParameter* parameter = PluginParameter(static_cast<int>(i));
    hosting::ParameterInfo info;
    info.name = parameter->Name();
    // Counts the steps between values, not the values: a discrete parameter with 2 gives 1, one
    // with 0 is held at 0, and a continuous one reports 0.
    info.stepCount = parameter->Type() == kAAX_ParameterDiscrete ? std::max(parameter->NumberOfSteps() - 1, 0) : 0;
    info.defaultNormalised = parameter->DefaultNormalizedValue();
    infos.push_back(info);
  }
  return infos;
}

// Sets the value directly as the host, without the automation queue. The last argument is ignored.
bool AaxHostInstance::SetParameter(int index, double normalised, int) {
  const std::string id = ParameterId(index);
  return !id.empty() && HostEdit(id.c_str(), normalised) == kAAX_Success;
}

// For an index out of range the id is empty, and the result stays 0 unless the instance writes
// one.
double AaxHostInstance::GetParameter(int index) const {
  double value = 0.0;
  mEffect->GetParameterNormalizedValue(ParameterId(index).c_str(), &value);
  return value;
}

// Empty for an index out of range, or when the parameter writes no text.
std::string AaxHostInstance::ParameterText(int index, double normalised) const {
  std::string text;
  if (const AAX_IParameter* parameter = PluginParameter(index)) parameter->GetValueString(normalised, &text);
  return text;
}

bool AaxHostInstance::ParameterFromText(int index, const std::string& text, double* normalised) const {
  const AAX_IParameter* parameter = PluginParameter(index);
  return parameter && normalised && parameter->GetNormalizedValueFromString(text, normalised);
}

bool AaxHostInstance::SetBypass(bool bypassed) {
  // Goes by identifier because the bypass has no index here.
  return HostEdit(mEffect->MasterBypassId(), bypassed ? 1.0 : 0.0) == kAAX_Success;
}

std::vector<int32_t> AaxHostInstance::LatencyReports() const {
  std::lock_guard<std::mutex> hold(mController.latencyLock);
  return mController.latencies;
}

int AaxHostInstance::LatencySamples() const {
  const std::vector<int32_t> reports = LatencyReports();
  // Before the first report the described latency counts, or 0 without that property. After
  // reports of 64 and then 128 the answer is 128.
  return reports.empty() ? Component().Property(kAAX_PropertyLatencyContribution) : reports.back();
}

// Only the first chunk is the state; LoadState must get the bytes saved here, and Setup uses the
// pair to carry values over to a new instance.
bool AaxHostInstance::SaveState(std::vector<uint8_t>* state) {
  return state && SaveChunk(ChunkId(), state) == kAAX_Success;
}

bool AaxHostInstance::LoadState(const std::vector<uint8_t>& state) {
  return ApplyChunk(ChunkId(), state) == kAAX_Success;
}

}  // namespace platform
