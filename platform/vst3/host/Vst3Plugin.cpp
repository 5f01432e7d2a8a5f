/*
 * Drives one plug-in instance from creation to teardown. Start creates and initialises the
 * component, finds its controller and records buses and parameters; a caller then runs Setup,
 * SetActive and Process or ProcessFloat, both of which end in ProcessBuffers. Parameter, bypass
 * and program changes go to the controller at once and wait in mChanges for the next block. The
 * instance holds references to its interfaces but none to the Vst3Module, whose shared object
 * holds the plug-in's code, so it has to be destroyed before the module.
 */
#include "platform/vst3/host/Vst3Plugin.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/WindowSystem.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/HostApplication.h"
#include "platform/vst3/host/Vst3Module.h"

namespace vst3host {

namespace {
std::string Narrow(const vst3::Char16* text, int width) {
  char out[256];
  vst3::NarrowText(text, width, out, sizeof out);
  return out;
}

// Takes the pointer by reference and nulls it, so a second call on the same member does nothing.
// Teardown relies on this after a Start that stopped halfway and left some members null.
template <class T>
void Release(T*& object) {
  if (object) object->release();
  object = nullptr;
}
}  // namespace

// The constructor is private, so std::make_unique cannot be used here. When Start fails, the
// unique_ptr destroys the half-built object, and its destructor runs Teardown on whatever Start
// had already obtained.
std::unique_ptr<Vst3Plugin> Vst3Plugin::Create(Vst3Module& module, const vst3::ClassInfo2& info) {
  std::unique_ptr<Vst3Plugin> plugin(new Vst3Plugin());
  if (!plugin->Start(module, info)) return nullptr;
  return plugin;
}

bool Vst3Plugin::Start(Vst3Module& module, const vst3::ClassInfo2& info) {
  mName = info.name;
  // A class entry may leave its vendor empty; the factory's vendor then stands in.
  mVendor = info.vendor[0] ? info.vendor : module.FactoryInformation().vendor;
  mHost = module.Host();
  // This reference is our own and is given back as the last step of Teardown, so the host context
  // outlives the component and controller that were initialised with it.
  mHost->addRef();
  mHandler = new ComponentHandler(&module.Host()->Loop());
  vst3::FUnknown* context = mHost;

  void* object = nullptr;
  if (module.Factory()->createInstance(info.cid.bytes, vst3::IComponent::iid.bytes, &object) != vst3::kResultOk ||
      !object)
    return false;
  mComponent = static_cast<vst3::IComponent*>(object);
  if (mComponent->initialize(context) != vst3::kResultOk) return false;

  // A plug-in may implement component and controller in one object, in which case this query
  // succeeds and mControllerSeparate stays false. That object has been initialised above and must
  // not be initialised, or later terminated, a second time.
  mController = vst3::QueryInterface<vst3::IEditController>(mComponent);
  if (!mController) {
    // Otherwise the component names its controller class, which is created from the same factory
    // and has an initialize and terminate of its own.
    vst3::Tuid controllerId{};
    if (mComponent->getControllerClassId(controllerId.bytes) != vst3::kResultOk) return false;
    object = nullptr;
    if (module.Factory()->createInstance(controllerId.bytes, vst3::IEditController::iid.bytes, &object) !=
            vst3::kResultOk ||
        !object)
      return false;
    mController = static_cast<vst3::IEditController*>(object);
    mControllerSeparate = true;
    if (mController->initialize(context) != vst3::kResultOk) return false;
    // Separate halves can talk to each other only through their connection points, which are
    // optional. Each side is given the other, and only when both exist. The two references are
    // dropped straight after; Teardown queries them again to disconnect.
    auto* componentPoint = vst3::QueryInterface<vst3::IConnectionPoint>(mComponent);
    auto* controllerPoint = vst3::QueryInterface<vst3::IConnectionPoint>(mController);
    if (componentPoint && controllerPoint) {
      componentPoint->connect(controllerPoint);
      controllerPoint->connect(componentPoint);
    }
    Release(componentPoint);
    Release(controllerPoint);
  }
  mController->setComponentHandler(mHandler);
  // A new controller knows only its defaults, so it is handed the component's current state.
  // Writing left the stream position at the end, hence the rewind; without it the controller would
  // read no data. A component that returns no state just skips the step.
  vst3::MemoryStream* sync = new vst3::MemoryStream();
  if (mComponent->getState(sync) == vst3::kResultOk) {
    sync->Rewind();
    mController->setComponentState(sync);
  }
  sync->release();

  mProcessor = vst3::QueryInterface<vst3::IAudioProcessor>(mComponent);
  if (!mProcessor) return false;
  // Hosts read which transport fields the plug-in wants; every field is filled here anyway.
  if (auto* requirements = vst3::QueryInterface<vst3::IProcessContextRequirements>(mProcessor)) {
    requirements->getProcessContextRequirements();
    requirements->release();
  }
  // May be null, as unit support is optional; NumPrograms and ProgramName check for it before use.
  mUnits = vst3::QueryInterface<vst3::IUnitInfo>(mController);
  ReadBuses();

  for (int32_t i = 0, n = mController->getParameterCount(); i < n; ++i) {
    vst3::ParameterInfo parameter{};
    if (mController->getParameterInfo(i, &parameter) != vst3::kResultOk) continue;
    // Bypass and program change parameters are kept apart, so mParameterIds holds only ordinary
    // ones. Parameters() applies the same filter in the same order, which is what makes a list
    // index there match an index here; change both together. A parameter with both flags counts as
    // bypass.
    if (parameter.flags & vst3::kIsBypass) {
      mHasBypass = true;
      mBypassId = parameter.id;
    } else if (parameter.flags & vst3::kIsProgramChange) {
      mHasProgram = true;
      mProgramId = parameter.id;
      mProgramSteps = parameter.stepCount;
    } else {
      mParameterIds.push_back(parameter.id);
    }
  }
  // Transport fields start valid at 120 bpm in 4/4, from position zero. ProcessBuffers moves the
  // positions on, and the sample rate comes with Setup.
  mContext.state = vst3::kTempoValid | vst3::kTimeSigValid | vst3::kProjectTimeValid | vst3::kContTimeValid;
  mContext.tempo = 120.0;
  mContext.timeSigNumerator = 4;
  mContext.timeSigDenominator = 4;
  return true;
}

// Rebuilds both bus lists from the component and activates every audio and event bus. It runs in
// Start and again after an accepted change of arrangement, hence the clearing first.
void Vst3Plugin::ReadBuses() {
  mInputBuses.clear();
  mOutputBuses.clear();
  for (int32_t dir : {vst3::kInput, vst3::kOutput}) {
    for (int32_t i = 0, n = mComponent->getBusCount(vst3::kAudio, dir); i < n; ++i) {
      vst3::BusInfo info{};
      if (mComponent->getBusInfo(vst3::kAudio, dir, i, &info) != vst3::kResultOk) continue;
      // Every bus takes part, side chains included, so the checks reach every input.
      mComponent->activateBus(vst3::kAudio, dir, i, 1);
      // An auxiliary output is a further output, not a side chain.
      (dir == vst3::kInput ? mInputBuses : mOutputBuses)
          .push_back({Narrow(info.name, 128), info.channelCount, dir == vst3::kInput && info.busType == vst3::kAux});
    }
    for (int32_t i = 0, n = mComponent->getBusCount(vst3::kEvent, dir); i < n; ++i)
      mComponent->activateBus(vst3::kEvent, dir, i, 1);
  }
}

// The process buffers are not resized here, so Setup has to run again before the next block.
bool Vst3Plugin::SetMainBusChannels(int inputs, int outputs) {
  // Mono as its own speaker, else the first speakers of the list (L R C LFE Ls Rs ...).
  auto arrangement = [](int channels) -> vst3::SpeakerArrangement {
    if (channels == 1) return vst3::speaker::kMono;
    // One bit per speaker: 2 channels give (1 << 2) - 1 = 3, 6 give 63, and 0 give an empty
    // arrangement. From 64 channels on the shift would be as wide as the type, which is undefined,
    // so all bits are set instead.
    return channels >= 64 ? ~vst3::SpeakerArrangement{0} : (vst3::SpeakerArrangement{1} << channels) - 1;
  };
  vst3::SpeakerArrangement in = arrangement(inputs), out = arrangement(outputs);
  if (mProcessor->setBusArrangements(&in, 1, &out, 1) != vst3::kResultOk) return false;
  ReadBuses();
  return true;
}

Vst3Plugin::~Vst3Plugin() { Teardown(); }

// Undoes Start in reverse and accepts null members, so it also serves an instance whose Start
// failed. The editor goes first, as its view belongs to the controller, then processing stops
// before the halves are disconnected and terminated.
void Vst3Plugin::Teardown() {
  CloseEditor();
  if (mActive) SetActive(false);
  if (mControllerSeparate && mController && mComponent) {
    auto* componentPoint = vst3::QueryInterface<vst3::IConnectionPoint>(mComponent);
    auto* controllerPoint = vst3::QueryInterface<vst3::IConnectionPoint>(mController);
    if (componentPoint && controllerPoint) {
      componentPoint->disconnect(controllerPoint);
      controllerPoint->disconnect(componentPoint);
    }
    Release(componentPoint);
    Release(controllerPoint);
  }
  Release(mUnits);
  if (mController) {
    // A controller that is the component object itself is terminated once, through the component
    // below.
    if (mControllerSeparate) mController->terminate();
    Release(mController);
  }
  Release(mProcessor);
  if (mComponent) {
    mComponent->terminate();
    Release(mComponent);
  }
  // Released after the controller and the view, both of which were given this handler.
  Release(mHandler);
  Release(mHost);
}

std::string Vst3Plugin::Name() const { return mName; }
std::string Vst3Plugin::Vendor() const { return mVendor; }

// Leaves the plug-in inactive even if it was active before, since VST3 allows setupProcessing only
// in that state; the caller activates it again. The members for sample size, rate and block length
// change only once the plug-in has accepted the setup.
bool Vst3Plugin::Setup(double sampleRate, int maxBlockFrames, bool doublePrecision) {
  if (mActive) SetActive(false);
  // The plug-in's own current arrangements are read and handed back, so it sees the negotiation a
  // host performs without its layout being changed. The result is not checked.
  std::vector<vst3::SpeakerArrangement> ins, outs;
  for (int32_t dir : {vst3::kInput, vst3::kOutput}) {
    for (int32_t i = 0, n = mComponent->getBusCount(vst3::kAudio, dir); i < n; ++i) {
      vst3::SpeakerArrangement arrangement = 0;
      mProcessor->getBusArrangement(dir, i, &arrangement);
      (dir == vst3::kInput ? ins : outs).push_back(arrangement);
    }
  }
  mProcessor->setBusArrangements(ins.data(), static_cast<int32_t>(ins.size()), outs.data(),
                                 static_cast<int32_t>(outs.size()));
  const int32_t size = doublePrecision ? vst3::kSample64 : vst3::kSample32;
  if (mProcessor->canProcessSampleSize(size) != vst3::kResultOk) return false;
  vst3::ProcessSetup setup{};
  setup.processMode = mOffline ? vst3::kOffline : vst3::kRealtime;
  setup.symbolicSampleSize = size;
  setup.maxSamplesPerBlock = maxBlockFrames;
  setup.sampleRate = sampleRate;
  if (mProcessor->setupProcessing(&setup) != vst3::kResultOk) return false;
  mDouble = doublePrecision;
  mSampleRate = sampleRate;
  mMaxBlock = maxBlockFrames;
  mContext.sampleRate = sampleRate;
  const int inputs = NumInputs(), outputs = NumOutputs();
  // At least one frame per channel, so that data() is a real pointer even for a block length of
  // zero.
  mFloatIn.assign(static_cast<size_t>(inputs), std::vector<float>(static_cast<size_t>(std::max(maxBlockFrames, 1))));
  mFloatOut.assign(static_cast<size_t>(outputs), std::vector<float>(static_cast<size_t>(std::max(maxBlockFrames, 1))));
  mFloatInPointers.assign(static_cast<size_t>(inputs), nullptr);
  mFloatOutPointers.assign(static_cast<size_t>(outputs), nullptr);
  mDoubleInPointers.assign(static_cast<size_t>(inputs), nullptr);
  mDoubleOutPointers.assign(static_cast<size_t>(outputs), nullptr);
  mInBuffers.assign(mInputBuses.size(), vst3::AudioBusBuffers{});
  mOutBuffers.assign(mOutputBuses.size(), vst3::AudioBusBuffers{});
  return true;
}

// Activation comes before processing starts, and processing stops before deactivation, as VST3
// orders these calls. Asking for the state already in force succeeds without calling the plug-in.
bool Vst3Plugin::SetActive(bool active) {
  if (active == mActive) return true;
  if (active) {
    if (mComponent->setActive(1) != vst3::kResultOk) return false;
    mProcessor->setProcessing(1);
  } else {
    mProcessor->setProcessing(0);
    mComponent->setActive(0);
  }
  mActive = active;
  return true;
}

// Takes doubles whatever the setup. With a 32-bit setup the samples pass through the float buffers
// in both directions; with a 64-bit one the caller's pointers go to the plug-in directly.
bool Vst3Plugin::Process(const double* const* inputs, double* const* outputs, int frames) {
  if (frames < 0) return false;
  const int numIn = NumInputs(), numOut = NumOutputs();
  if (!mDouble) {
    // A host may hand a longer block than it declared; its own buffers grow with it.
    for (auto& buffer : mFloatIn)
      if (static_cast<int>(buffer.size()) < frames) buffer.resize(static_cast<size_t>(frames));
    for (auto& buffer : mFloatOut)
      if (static_cast<int>(buffer.size()) < frames) buffer.resize(static_cast<size_t>(frames));
    for (int c = 0; c < numIn; ++c) {
      float* to = mFloatIn[static_cast<size_t>(c)].data();
      for (int i = 0; i < frames; ++i) to[i] = static_cast<float>(inputs[c][i]);
      // Set anew for each block, because the resize above can move a buffer.
      mFloatInPointers[static_cast<size_t>(c)] = to;
    }
    for (int c = 0; c < numOut; ++c)
      mFloatOutPointers[static_cast<size_t>(c)] = mFloatOut[static_cast<size_t>(c)].data();
    const bool ok = ProcessBuffers(frames);
    for (int c = 0; c < numOut; ++c) {
      const float* from = mFloatOut[static_cast<size_t>(c)].data();
      for (int i = 0; i < frames; ++i) outputs[c][i] = from[i];
    }
    return ok;
  }
  // The bus structure has no const pointers, hence the cast; the plug-in is expected to leave its
  // inputs unchanged.
  for (int c = 0; c < numIn; ++c) mDoubleInPointers[static_cast<size_t>(c)] = const_cast<double*>(inputs[c]);
  for (int c = 0; c < numOut; ++c) mDoubleOutPointers[static_cast<size_t>(c)] = outputs[c];
  return ProcessBuffers(frames);
}

// Passes the caller's float buffers on without a copy, so it works only after a 32-bit setup and
// refuses when Setup chose doubles.
bool Vst3Plugin::ProcessFloat(const float* const* inputs, float* const* outputs, int frames) {
  if (frames < 0 || mDouble) return false;
  for (int c = 0, n = NumInputs(); c < n; ++c) mFloatInPointers[static_cast<size_t>(c)] = const_cast<float*>(inputs[c]);
  for (int c = 0, n = NumOutputs(); c < n; ++c) mFloatOutPointers[static_cast<size_t>(c)] = outputs[c];
  return ProcessBuffers(frames);
}

bool Vst3Plugin::ProcessBuffers(int frames) {
  // The pointer arrays are flat across buses, and each bus points at its first channel in them.
  // With a stereo main input and a mono side chain, the main bus starts at 0 and the side chain at
  // 2.
  int channel = 0;
  for (size_t b = 0; b < mInBuffers.size(); ++b) {
    vst3::AudioBusBuffers& bus = mInBuffers[b];
    bus.numChannels = mInputBuses[b].channels;
    bus.silenceFlags = 0;
    if (mDouble)
      bus.channelBuffers64 = mDoubleInPointers.data() + channel;
    else
      bus.channelBuffers32 = mFloatInPointers.data() + channel;
    channel += bus.numChannels;
  }
  channel = 0;
  for (size_t b = 0; b < mOutBuffers.size(); ++b) {
    vst3::AudioBusBuffers& bus = mOutBuffers[b];
    bus.numChannels = mOutputBuses[b].channels;
    bus.silenceFlags = 0;
    if (mDouble)
      bus.channelBuffers64 = mDoubleOutPointers.data() + channel;
    else
      bus.channelBuffers32 = mFloatOutPointers.data() + channel;
    channel += bus.numChannels;
  }
  vst3::ProcessData data{};
  data.processMode = mOffline ? vst3::kOffline : vst3::kRealtime;
  data.symbolicSampleSize = mDouble ? vst3::kSample64 : vst3::kSample32;
  data.numSamples = frames;
  data.numInputs = static_cast<int32_t>(mInBuffers.size());
  data.numOutputs = static_cast<int32_t>(mOutBuffers.size());
  data.inputs = mInBuffers.empty() ? nullptr : mInBuffers.data();
  data.outputs = mOutBuffers.empty() ? nullptr : mOutBuffers.data();
  data.inputParameterChanges = &mChanges;
  // Cleared before the call and not after, so OutputChanges() still holds this block's reports
  // once it returns.
  mOutputChanges.Clear();
  data.outputParameterChanges = &mOutputChanges;
  data.inputEvents = &mEvents;
  data.processContext = &mContext;
  lastProcessResult = mProcessor->process(&data);
  // Queued changes and events are dropped even if the call failed, so nothing is delivered twice.
  mChanges.Clear();
  mEvents.Clear();
  mContext.projectTimeSamples += frames;
  mContext.continousTimeSamples += frames;
  // Musical time counts quarter notes: 480 frames at 48000 Hz and 120 bpm last 0.01 s, which adds
  // 0.02.
  mContext.projectTimeMusic += frames / mSampleRate * mContext.tempo / 60.0;
  return lastProcessResult == vst3::kResultOk;
}

vst3::ParamId Vst3Plugin::ParameterId(int index) const noexcept {
  // An index out of range gives this id, which GetParameter and the text methods pass on to the
  // controller unchecked.
  return index >= 0 && index < static_cast<int>(mParameterIds.size()) ? mParameterIds[static_cast<size_t>(index)]
                                                                      : 0xFFFFFFFFu;
}

void Vst3Plugin::QueueChange(vst3::ParamId id, double normalised, int sampleOffset) {
  mChanges.Add(id, sampleOffset, normalised);
}

std::vector<hosting::ParameterInfo> Vst3Plugin::Parameters() const {
  std::vector<hosting::ParameterInfo> list;
  for (int32_t i = 0, n = mController->getParameterCount(); i < n; ++i) {
    vst3::ParameterInfo info{};
    if (mController->getParameterInfo(i, &info) != vst3::kResultOk) continue;
    if (info.flags & (vst3::kIsBypass | vst3::kIsProgramChange)) continue;
    list.push_back({Narrow(info.title, 128), Narrow(info.units, 128), info.stepCount, info.defaultNormalizedValue});
  }
  return list;
}

bool Vst3Plugin::SetParameter(int index, double normalised, int sampleOffset) {
  if (index < 0 || index >= static_cast<int>(mParameterIds.size())) return false;
  const vst3::ParamId id = mParameterIds[static_cast<size_t>(index)];
  // The controller takes the value at once, so GetParameter already returns it, while the
  // processor first sees it in the next block.
  mController->setParamNormalized(id, normalised);
  QueueChange(id, normalised, sampleOffset);
  return true;
}

double Vst3Plugin::GetParameter(int index) const { return mController->getParamNormalized(ParameterId(index)); }

std::string Vst3Plugin::ParameterText(int index, double normalised) const {
  vst3::String128 text{};
  if (mController->getParamStringByValue(ParameterId(index), normalised, text) != vst3::kResultOk) return "";
  return Narrow(text, 128);
}

bool Vst3Plugin::ParameterFromText(int index, const std::string& text, double* normalised) const {
  vst3::String128 wide{};
  vst3::CopyField16(wide, 128, text.c_str());
  return mController->getParamValueByString(ParameterId(index), wide, normalised) == vst3::kResultOk;
}

int Vst3Plugin::NumPrograms() const {
  if (!mUnits || mUnits->getProgramListCount() < 1) return 0;
  vst3::ProgramListInfo info{};
  return mUnits->getProgramListInfo(0, &info) == vst3::kResultOk ? info.programCount : 0;
}

std::string Vst3Plugin::ProgramName(int index) const {
  vst3::ProgramListInfo info{};
  if (!mUnits || mUnits->getProgramListInfo(0, &info) != vst3::kResultOk) return "";
  vst3::String128 name{};
  if (mUnits->getProgramName(info.id, index, name) != vst3::kResultOk) return "";
  return Narrow(name, 128);
}

bool Vst3Plugin::SelectProgram(int index) {
  if (!mHasProgram || index < 0 || index >= NumPrograms()) return false;
  // Programs are spread evenly over 0 to 1 by the step count: with 4 steps, index 1 becomes 0.25
  // and index 4 becomes 1.0. A parameter without steps gets 0.
  const double value = mProgramSteps > 0 ? static_cast<double>(index) / mProgramSteps : 0.0;
  mController->setParamNormalized(mProgramId, value);
  QueueChange(mProgramId, value);
  return true;
}

bool Vst3Plugin::SetBypass(bool bypassed) {
  if (!mHasBypass) return false;
  mController->setParamNormalized(mBypassId, bypassed ? 1.0 : 0.0);
  QueueChange(mBypassId, bypassed ? 1.0 : 0.0);
  return true;
}

int Vst3Plugin::LatencySamples() const { return static_cast<int>(mProcessor->getLatencySamples()); }
int Vst3Plugin::TailSamples() const { return static_cast<int>(mProcessor->getTailSamples()); }

// Saves the component's state only; on failure the caller's vector is left as it was.
bool Vst3Plugin::SaveState(std::vector<uint8_t>* state) {
  if (!state) return false;
  auto* stream = new vst3::MemoryStream();
  const bool ok = mComponent->getState(stream) == vst3::kResultOk;
  if (ok) *state = stream->Bytes();
  stream->release();
  return ok;
}

bool Vst3Plugin::LoadState(const std::vector<uint8_t>& state) {
  auto* stream = new vst3::MemoryStream(state);
  const bool ok = mComponent->setState(stream) == vst3::kResultOk;
  if (ok) {
    // The component has read the stream, so it is rewound before the controller reads the same
    // bytes. Without this second step the controller would go on showing the old values.
    stream->Rewind();
    mController->setComponentState(stream);
  }
  stream->release();
  return ok;
}

bool Vst3Plugin::OpenEditor() {
  if (mView) return true;
  mView = mController->createView("editor");
  if (!mView) return false;
  if (mView->isPlatformTypeSupported(vst3::kPlatformTypeHeadless) != vst3::kResultOk) {
    Release(mView);
    return false;
  }
  mView->setFrame(mHandler);
  vst3::ViewRect rect{};
  const bool sized = mView->getSize(&rect) == vst3::kResultOk;
  platform::WindowSpec spec;
  spec.className = "Vst3HostFrame";
  // The size is asked before attaching, to create a parent that fits. A rect from 10,10 to 410,310
  // gives 400 by 300; an unknown or empty size becomes 1 by 1.
  spec.rect = {0, 0, std::max(1, sized ? rect.right - rect.left : 1), std::max(1, sized ? rect.bottom - rect.top : 1)};
  mEditorParent = platform::CreateWindow(spec);
  // Lives on the stack, so the view can use it only during attached.
  vst3::HeadlessParent parent{platform::ThisWindowSystem(), mEditorParent};
  // An editor may ask for another size while it opens.
  mHandler->editorWindow = mEditorParent;
  // A refused attach is undone here, without removed(), since the view was never attached. mView
  // must end up null, or the next OpenEditor would report an open editor.
  if (mView->attached(mEditorParent ? &parent : nullptr, vst3::kPlatformTypeHeadless) != vst3::kResultOk) {
    mHandler->editorWindow = nullptr;
    mView->setFrame(nullptr);
    Release(mView);
    if (mEditorParent) platform::DestroyWindow(mEditorParent);
    mEditorParent = nullptr;
    return false;
  }
  // The size may have changed during attaching, so it is read again and confirmed to the view.
  if (mView->getSize(&rect) == vst3::kResultOk) mView->onSize(&rect);
  return true;
}

void Vst3Plugin::CloseEditor() {
  if (!mView) return;
  // The view leaves the parent window before that window is destroyed, and the handler forgets the
  // window first too, so no later resize request reaches a dead one.
  mView->removed();
  mView->setFrame(nullptr);
  Release(mView);
  mHandler->editorWindow = nullptr;
  if (mEditorParent) platform::DestroyWindow(mEditorParent);
  mEditorParent = nullptr;
}

bool Vst3Plugin::SaveEditorPng(const std::string& path) {
  // An editor that opened in our window is saved as the host sees it; one in a parent of its
  // own draws it itself.
  if (mView && mEditorParent && !mEditorParent->Children().empty())
    return platform::SaveWindowPng(*mEditorParent, path);
  auto* headless = vst3::QueryInterface<vst3::IHeadlessView>(mView);
  if (!headless) return false;
  const bool ok = headless->saveEditorPng(path.c_str()) == vst3::kResultOk;
  headless->release();
  return ok;
}

}  // namespace vst3host
