/*
 * Loads an RTAS module with dlopen, hands it a table of host callbacks and drives its effect
 * instances through the HostedPlugin interface. Control runs from RtasModule::Load through
 * CreateInstanceOfType to an RtasInstance, whose Setup must succeed before blocks are processed;
 * Process converts doubles to float and goes on through ProcessFloat to RenderFloat. In the other
 * direction the plug-in calls the table: MIDI registration finds its instance by process id in
 * gInstances, while tokens, control notices and MIDI counts collect in Services(). Instances refer
 * to their module and run its code, so they must be destroyed before it.
 */
#include "platform/rtas/host/RtasHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/graphics/WindowSystem.h"
#include "platform/os/Module.h"

namespace rtas::host {

namespace {

// Guards both the map and the id counter below.
std::mutex gInstancesLock;
// Non-owning: Create enters an instance and Destroy takes it out, so a lookup cannot reach a
// destroyed one.
std::map<int32_t, RtasInstance*> gInstances;
// Counting starts at 1, so the initial mProcessId of 0 is not a key and Destroy can erase it
// harmlessly when Create failed.
int32_t gNextProcessId = 1;

int32_t MaximumQuantum() { return Services().maximumQuantum; }

ComponentResult HostGestalt(OSType selector, int32_t* value) {
  if (selector != FourCC("vqta")) return -1;
  std::lock_guard<std::mutex> lock(Services().lock);
  *value = Services().quantumGestalt;
  return kNoErr;
}

uint16_t HostVersion() { return Services().daeVersion; }

ComponentResult HostDispatchToken(const uint8_t* token, int32_t size) {
  std::lock_guard<std::mutex> lock(Services().lock);
  Services().tokens.emplace_back(token, token + size);
  return kNoErr;
}

// The highest accepted version falls as midiVersionsRefused rises: 0 accepts up to 7, 2 accepts up
// to 5. The first lock sits in its own scope because std::mutex is not recursive and the same lock
// is taken again below for the counter.
ComponentResult HostRegisterMidi(int32_t version, void*, const DirectMidiClientDescription* description,
                                 DirectMidiClient** client) {
  {
    std::lock_guard<std::mutex> lock(Services().lock);
    if (version > 7 - Services().midiVersionsRefused) return -1;
  }
  if (!description) return -1;
  std::lock_guard<std::mutex> lock(gInstancesLock);
  auto found = gInstances.find(description->processId);
  if (found == gInstances.end()) return -1;
  *client = found->second->MidiClient();
  std::lock_guard<std::mutex> services(Services().lock);
  Services().registeredMidiClients++;
  return kNoErr;
}

ComponentResult HostUnregisterMidi(DirectMidiClient*) {
  std::lock_guard<std::mutex> lock(Services().lock);
  Services().unregisterCalls++;
  return kNoErr;
}

// Answers a single library and name pair, and only while hasQuantumFunction is set; null tells the
// plug-in that the function does not exist.
void* HostFunction(const char* library, const char* name) {
  std::lock_guard<std::mutex> lock(Services().lock);
  if (std::strcmp(library, "DAE.DLL") == 0 && std::strcmp(name, "_FicGetMaximumRTASQuantum@0") == 0 &&
      Services().hasQuantumFunction)
    return reinterpret_cast<void*>(&MaximumQuantum);
  return nullptr;
}

// The opaque port is the Port that OpenEditorIn passed to SetViewPort.
void* HostPortWindow(void* port) { return static_cast<RtasInstance::Port*>(port)->window; }

// Takes the services lock itself, so code that holds that lock must not make a call that leads the
// plug-in to report a control change, or it deadlocks.
void Notice(HostServices::ControlNotice::Kind kind, int32_t processId, int32_t index, int32_t value) {
  std::lock_guard<std::mutex> lock(Services().lock);
  Services().notices.push_back({kind, processId, index, value});
}

// Entries are matched to DaeHost's members by position, so their order must follow that struct.
const DaeHost kDaeHost = {
    HostGestalt,
    HostVersion,
    HostDispatchToken,
    HostRegisterMidi,
    HostUnregisterMidi,
    HostFunction,
    HostPortWindow,
    [] { return platform::ThisWindowSystem(); },
    [](int32_t id, int32_t index) { Notice(HostServices::ControlNotice::Touch, id, index, 0); },
    [](int32_t id, int32_t index) { Notice(HostServices::ControlNotice::Release, id, index, 0); },
    [](int32_t id, int32_t index, int32_t value) { Notice(HostServices::ControlNotice::Automate, id, index, value); },
};

// Out-of-range input is held to 0 to 1, then rounded to the nearest control step rather than
// truncated.
int32_t NormalisedToControl(double normalised) {
  const double held = std::clamp(normalised, 0.0, 1.0);
  return int32_t(std::lround(held * kControlValueMax));
}

}  // namespace

const DaeHost& DaeTable() { return kDaeHost; }

LockedServices& Services() {
  static LockedServices services;
  return services;
}

// ---- MIDI client

void HostMidiClient::SetNodeName(int32_t, const char* name, int32_t, int32_t) { nodeName = name ? name : ""; }

void HostMidiClient::TimeSignature(int32_t* num, int32_t* den) {
  if (num) *num = numerator;
  if (den) *den = denominator;
}

// At 48000 Hz and tempo 120, position 48000 is one second, or two quarter notes, giving 1920000
// ticks.
int64_t HostMidiClient::SampleToTicks(int64_t position) {
  // 960000 ticks per quarter note at the current tempo.
  return int64_t(double(position) / sampleRate * tempo / 60.0 * 960000.0);
}

void HostMidiClient::QueueBuffer(std::vector<DirectMidiEvent> events) { mEvents.push_back(std::move(events)); }

// Nothing else empties the queue: until this call PacketList keeps returning the same events. It
// also invalidates the list last returned.
void HostMidiClient::ClearQueue() {
  mEvents.clear();
  mBuffers.clear();
  mList.clear();
}

// Builds a variable-length list over the queued events without copying them. The result stays
// valid until the next PacketList or ClearQueue call; an empty queue gives null.
const DirectMidiPacketList* HostMidiClient::PacketList() {
  if (mEvents.empty()) return nullptr;
  mBuffers.clear();
  for (const auto& events : mEvents) mBuffers.push_back({int32_t(events.size()), events.data()});
  // Room for the fields before the pointer array plus one pointer per buffer: three buffers on a
  // 64-bit target add 24 bytes.
  mList.assign(offsetof(DirectMidiPacketList, buffers) + mBuffers.size() * sizeof(DirectMidiBuffer*), 0);
  auto* list = reinterpret_cast<DirectMidiPacketList*>(mList.data());
  list->count = int32_t(mBuffers.size());
  // Addresses are taken only once mBuffers is complete, because growing it could move its
  // elements.
  for (size_t i = 0; i < mBuffers.size(); ++i) list->buffers[i] = &mBuffers[i];
  return list;
}

// ---- Module

std::unique_ptr<RtasModule> RtasModule::Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<RtasModule>();
  };
  // RTLD_NOW makes an unresolved symbol fail here instead of at its first call; RTLD_LOCAL keeps
  // the module's symbols out of later lookups by other libraries.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail(dlerror());
  using Entry = ComponentResult (*)(const DaeHost*, CProcessGroupInterface**);
  auto entry = reinterpret_cast<Entry>(dlsym(handle, "NewPlugIn"));
  if (!entry) {
    platform::CloseModule(handle);
    return fail(path + ": no RTAS entry");
  }
  CProcessGroupInterface* group = nullptr;
  // No RtasModule owns the handle yet, so the early failures close it by hand.
  if (entry(&kDaeHost, &group) != kNoErr || !group) {
    platform::CloseModule(handle);
    return fail(path + ": the module made no process group");
  }
  // From here the module owns handle and group, so a failed Initialize cleans both up through the
  // destructor. The private constructor rules out make_unique.
  std::unique_ptr<RtasModule> module(new RtasModule);
  module->mHandle = handle;
  module->mGroup = group;
  if (group->Initialize() != kNoErr) return fail(path + ": the process group did not initialise");
  return module;
}

// The group's code lives in the library, so it is released before the library is closed.
RtasModule::~RtasModule() {
  if (mGroup) mGroup->Release();
  platform::CloseModule(mHandle);
}



int RtasModule::NumEffectTypes() const noexcept { return mGroup->NumEffectTypes(); }

std::unique_ptr<hosting::HostedModule> RtasModule::LoadEffectType(const std::string& path, int typeIndex) {
  std::unique_ptr<RtasModule> module = Load(path);
  if (module) module->SelectEffectType(typeIndex);
  return module;
}

std::unique_ptr<hosting::HostedPlugin> RtasModule::CreateInstance() {
  if (mSelectedType >= 0) return CreateInstanceOfType(mSelectedType);
  // Input and output channels are added up: mono to mono counts 2, stereo to stereo 4, so the
  // latter wins. The strict comparison keeps the earliest type on a tie.
  int best = -1, channels = -1;
  for (int i = 0; i < NumEffectTypes(); ++i) {
    const CEffectType* type = mGroup->EffectTypeAt(i);
    const int count = StemChannels(type->InputStem()) + StemChannels(type->OutputStem());
    if (count > channels) best = i, channels = count;
  }
  return CreateInstanceOfType(best);
}

std::unique_ptr<RtasInstance> RtasModule::CreateInstanceOfType(int typeIndex) {
  if (!mGroup->EffectTypeAt(typeIndex)) return nullptr;
  auto instance = std::make_unique<RtasInstance>(*this, typeIndex);
  return instance->Valid() ? std::move(instance) : nullptr;
}

// ---- Instance

RtasInstance::RtasInstance(RtasModule& module, int typeIndex)
    : mModule(module), mType(module.Group()->EffectTypeAt(typeIndex)) {
  // A failure here is not reported by the constructor; Valid() then answers false.
  Create();
}

RtasInstance::~RtasInstance() { Destroy(); }

// An effect process is required, a real-time one is not: without it the instance is valid but
// Process and ProcessFloat return false.
bool RtasInstance::Create() {
  mProcess = mType->CreateProcess();
  mEffect = mProcess ? mProcess->EffectProcess() : nullptr;
  mRealTime = mProcess ? mProcess->RealTimeProcess() : nullptr;
  if (!mEffect) {
    Destroy();
    return false;
  }
  std::lock_guard<std::mutex> lock(gInstancesLock);
  mProcessId = gNextProcessId++;
  gInstances[mProcessId] = this;
  return true;
}

// The editor closes first, while mEffect can still be told to drop its port. The MIDI client goes
// after the process, which may have received its pointer through HostRegisterMidi.
void RtasInstance::Destroy() {
  CloseEditor();
  if (mProcess) mProcess->Release();
  mProcess = nullptr;
  mEffect = nullptr;
  mRealTime = nullptr;
  mMidi.reset();
  // Rate 0 means not initialised: processing is refused, and the next Initialize skips saving
  // state.
  mSampleRate = 0;
  mSideChain = false;
  std::lock_guard<std::mutex> lock(gInstancesLock);
  gInstances.erase(mProcessId);
}

// The same rate again changes nothing. Going from 44100 to 48000 saves the state, rebuilds the
// process under a new process id and loads the state back; if saving fails, the new process keeps
// its defaults and the call can still succeed.
bool RtasInstance::Initialize(int32_t sampleRate) {
  if (!mProcess) return false;
  if (mSampleRate == sampleRate) return true;
  std::vector<uint8_t> state;
  const bool restore = mSampleRate != 0 && SaveState(&state);
  if (mSampleRate != 0) {
    Destroy();
    if (!Create()) return false;
  }
  // Made before the process initialises, so the plug-in can register for it during that call. A
  // rate change replaces it: tempo, transport and queued events return to defaults, and earlier
  // MidiClient() pointers dangle.
  mMidi = std::make_unique<HostMidiClient>();
  mMidi->sampleRate = sampleRate;
  if (mProcess->Initialize({mProcessId, sampleRate}) != kNoErr) return false;
  mSampleRate = sampleRate;
  if (HasSideChain()) ConnectSideChain(true);
  return !restore || LoadState(state);
}

void RtasInstance::ConnectSideChain(bool connected) {
  if (connected) mProcess->SideChainConnected();
  else mProcess->SideChainDisconnected();
  mSideChain = connected;
}

int RtasInstance::MainInputs() const noexcept { return StemChannels(mType->InputStem()); }
bool RtasInstance::HasSideChain() const noexcept { return mType->HasGestalt(5); }

void RtasInstance::RenderFloat(float** inputs, float** outputs, int frames) {
  if (mRealTime) mRealTime->RenderBuffers(inputs, outputs, frames);
}

std::string RtasInstance::Name() const { return mType->Name(); }

std::string RtasInstance::Vendor() const {
  return mModule.Group()->ManufacturerName();
}

std::vector<hosting::BusInfo> RtasInstance::InputBuses() const {
  std::vector<hosting::BusInfo> buses{{"Main Input", MainInputs(), false}};
  if (HasSideChain()) buses.push_back({"Side Chain", 1, true});
  return buses;
}

std::vector<hosting::BusInfo> RtasInstance::OutputBuses() const {
  return {{"Main Output", StemChannels(mType->OutputStem()), false}};
}

bool RtasInstance::Setup(double sampleRate, int maxBlockFrames, bool) {
  if (maxBlockFrames < 0 || !(sampleRate > 0.0)) return false;
  if (!Initialize(int32_t(std::lround(sampleRate)))) return false;
  // Sized up front so that Process need not grow them for blocks up to maxBlockFrames; a larger
  // block grows them there.
  mFloatIn.assign(size_t(NumInputs()), std::vector<float>(size_t(maxBlockFrames)));
  mFloatOut.assign(size_t(NumOutputs()), std::vector<float>(size_t(maxBlockFrames)));
  return true;
}

bool RtasInstance::SetActive(bool) { return mSampleRate != 0; }

bool RtasInstance::Process(const double* const* inputs, double* const* outputs, int frames) {
  if (!mRealTime || mSampleRate == 0 || frames < 0) return false;
  const int numIn = NumInputs(), numOut = NumOutputs();
  mConvertedIn.clear();
  mConvertedOut.clear();
  for (int c = 0; c < numIn; ++c) {
    auto& buffer = mFloatIn[size_t(c)];
    if (buffer.size() < size_t(frames)) buffer.resize(size_t(frames));
    for (int i = 0; i < frames; ++i) buffer[size_t(i)] = float(inputs[c][i]);
    // Taken after the resize, which may move the samples.
    mConvertedIn.push_back(buffer.data());
  }
  for (int c = 0; c < numOut; ++c) {
    auto& buffer = mFloatOut[size_t(c)];
    if (buffer.size() < size_t(frames)) buffer.resize(size_t(frames));
    mConvertedOut.push_back(buffer.data());
  }
  // Its result can be ignored: it repeats the checks already passed above.
  ProcessFloat(mConvertedIn.data(), mConvertedOut.data(), frames);
  for (int c = 0; c < numOut; ++c)
    for (int i = 0; i < frames; ++i) outputs[c][i] = mFloatOut[size_t(c)][size_t(i)];
  return true;
}

bool RtasInstance::ProcessFloat(const float* const* inputs, float* const* outputs, int frames) {
  if (!mRealTime || mSampleRate == 0 || frames < 0) return false;
  const int numIn = NumInputs(), numOut = NumOutputs();
  mInPointers.clear();
  mOutPointers.clear();
  // For a stereo type with a side chain, channels 0 and 1 are passed on and channel 2 only while
  // connected, so the plug-in gets two or three input pointers.
  for (int c = 0; c < numIn; ++c)
    if (c < MainInputs() || mSideChain) mInPointers.push_back(const_cast<float*>(inputs[c]));
  for (int c = 0; c < numOut; ++c) mOutPointers.push_back(outputs[c]);
  RenderFloat(mInPointers.data(), mOutPointers.data(), frames);
  return true;
}

std::vector<hosting::ParameterInfo> RtasInstance::Parameters() const {
  std::vector<hosting::ParameterInfo> parameters;
  // Control numbers run up to and including NumControls, and control 1 is left out. Parameter 0 is
  // thus control 2, the offset the parameter methods below add back; five controls give four
  // parameters.
  for (int index = 2; index <= mEffect->NumControls(); ++index) {
    const CPluginControl* control = mEffect->ControlAt(index);
    parameters.push_back({control->FullName(), "", control->NumSteps(),
                          double(control->GetDefaultValue()) / kControlValueMax});
  }
  return parameters;
}

// The sample offset is ignored: the change is made at once.
bool RtasInstance::SetParameter(int index, double normalised, int) {
  return mEffect->HostSetControlValue(index + 2, NormalisedToControl(normalised)) == kNoErr;
}

double RtasInstance::GetParameter(int index) const {
  const CPluginControl* control = mEffect->ControlAt(index + 2);
  return control ? double(control->GetValue()) / kControlValueMax : 0.0;
}

std::string RtasInstance::ParameterText(int index, double normalised) const {
  const CPluginControl* control = mEffect->ControlAt(index + 2);
  return control ? control->ValueText(NormalisedToControl(normalised)) : std::string();
}

// Leaves *normalised untouched on failure.
bool RtasInstance::ParameterFromText(int index, const std::string& text, double* normalised) const {
  const CPluginControl* control = mEffect->ControlAt(index + 2);
  if (!control || !normalised) return false;
  // A control with texts accepts only an exact match, whose position is the plain value: the third
  // text gives 2. Numbers are not tried for it.
  const auto& texts = control->Texts();
  for (size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == text) {
      *normalised = double(control->PlainToControl(double(i))) / kControlValueMax;
      return true;
    }
  if (!texts.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end pointer still at the start means no number was read. Trailing text is ignored, so "3.5
  // dB" reads as 3.5, and values outside the plain range are refused, not clamped.
  if (end == text.c_str() || !std::isfinite(value) || value < control->PlainMinimum() ||
      value > control->PlainMaximum())
    return false;
  *normalised = double(control->PlainToControl(value)) / kControlValueMax;
  return true;
}

bool RtasInstance::SetBypass(bool bypassed) {
  return mEffect->HostSetControlValue(mEffect->MasterBypassControlIndex(), bypassed ? kControlValueMax : 0) == kNoErr;
}

int RtasInstance::LatencySamples() const {
  int32_t samples = 0;
  return mEffect->LatencySamples(&samples) == kNoErr ? samples : 0;
}

// Saves the chunk at index 1 without its header, and leaves *state untouched on failure.
bool RtasInstance::SaveState(std::vector<uint8_t>* state) {
  OSType id = 0;
  int32_t size = 0;
  if (!state || mEffect->ChunkIdAt(1, &id) != kNoErr || mEffect->GetChunkSize(id, &size) != kNoErr ||
      size < kChunkHeaderSize)
    return false;
  std::vector<uint8_t> record(size_t(size), 0);
  auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
  chunk->fSize = size;
  chunk->fChunkID = int32_t(id);
  // The plug-in may write less than it announced: with 100 announced and fSize set to 80, bytes up
  // to 79 are kept. A larger fSize would reach past the record and is refused.
  if (mEffect->GetChunk(id, chunk) != kNoErr || chunk->fSize < kChunkHeaderSize || chunk->fSize > size) return false;
  state->assign(record.begin() + kChunkHeaderSize, record.begin() + chunk->fSize);
  return true;
}

bool RtasInstance::LoadState(const std::vector<uint8_t>& state) {
  OSType id = 0;
  if (mEffect->ChunkIdAt(1, &id) != kNoErr) return false;
  // Puts back the header SaveState stripped, with the id the plug-in reports now.
  std::vector<uint8_t> record(kChunkHeaderSize + state.size(), 0);
  auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
  chunk->fSize = int32_t(record.size());
  chunk->fChunkID = int32_t(id);
  std::copy(state.begin(), state.end(), record.begin() + kChunkHeaderSize);
  return mEffect->SetChunk(id, chunk) == kNoErr;
}

bool RtasInstance::OpenEditor() { return OpenEditorIn(0, 0); }

bool RtasInstance::OpenEditorIn(int parentWidth, int parentHeight) {
  // Already open: the requested size is not applied.
  if (mParent) return true;
  Rect16 rect;
  mEffect->GetViewRect(&rect);
  mView.reset(mEffect->CreateCustomView());
  if (!mView) return false;
  platform::WindowSpec spec;
  spec.className = "RtasHostWindow";
  // The view's right and bottom serve as its width and height. A 400 by 300 view with a requested
  // 0 by 500 gets a 400 by 500 window; the 1 prevents an empty one.
  spec.rect = {0, 0, std::max<int>({rect.right, parentWidth, 1}), std::max<int>({rect.bottom, parentHeight, 1})};
  mParent = platform::CreateWindow(spec);
  if (!mParent) {
    mView.reset();
    return false;
  }
  // Held on the heap because the plug-in is given its address, which must last until CloseEditor.
  mPort = std::make_unique<Port>(Port{mParent});
  mEffect->SetViewPort(mPort.get());
  return true;
}

void RtasInstance::CloseEditor() {
  if (!mParent) return;
  // The plug-in lets go of the port while window and port still exist.
  if (mEffect) mEffect->SetViewPort(nullptr);
  platform::DestroyWindow(mParent);
  mParent = nullptr;
  mPort.reset();
  mView.reset();
}

bool RtasInstance::SaveEditorPng(const std::string& path) {
  return mParent && platform::SaveWindowPng(*mParent, path);
}

}  // namespace rtas::host
