// Construction, initialisation with its buses, processing set-up and the state streams.
#include "framework/formats/vst3/IFxVST3.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/vst3/IFxVST3View.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/Vst3Constants.h"

// The base class builds the channels first, so the initialisers here can read isInstrument and the
// body NumInputs(). A negative side chain counts as none. A host parameter count of zero or less
// means all parameters, and a larger one is cut to the number that exists. Only bus names are
// prepared here; initialize() creates the buses from them.
IFxVST3::IFxVST3(void*, int numParameters, const char* channelLayouts, int numPresets, const char* effect,
                 const char* product, const char* maker, int32_t versionPacked, int32_t unique, int32_t maker4cc,
                 int latencySamples, bool midi, bool chunks, bool instrument, const IFxWrapperExtras& extras) noexcept
    : IFxBase(numParameters, channelLayouts, numPresets, effect, product, maker, versionPacked, unique, maker4cc,
              latencySamples, midi, chunks, instrument, kFormatVST3),
      mSideChain(std::max(extras.sideChainChannels, 0)),
      mOutputPairBuses(isInstrument || extras.outputPairBuses),
      mHostParameters(extras.hostParameterCount <= 0 ? numParameters
                                                     : std::min(extras.hostParameterCount, numParameters)) {
  mViews.reserve(10);
  SetInputChannelsConnected(0, NumInputs(), true);
  SetOutputChannelsConnected(0, NumOutputs(), true);
  if (NumInputs() > 0) CreateBypassDelay();
  const int mainInputs = NumInputs() - mSideChain;
  mInputNames[0] = "Main Input";
  // One main bus holds up to 24 channels. From 25 on, the second name goes to the bus with the
  // remainder, and AddBuses names the side chain itself.
  if (mainInputs < 25) {
    if (mSideChain > 0) mInputNames[1] = "Aux Input";
  } else {
    mInputNames[1] = "Main Input Add";
  }
  if (mOutputPairBuses) {
    char name[32];
    // One name for each started pair: 8 outputs give "Output 1" to "Output 4".
    for (int i = 0; 2 * i < NumOutputs(); ++i) {
      std::snprintf(name, sizeof name, "Output %i", i + 1);
      mOutputNames.emplace_back(name);
    }
  } else {
    mOutputNames.emplace_back("Output");
  }
}

IFxVST3::~IFxVST3() {
  // Repeated from terminate() for an object that is destroyed without that call.
  DetachRunLoop(false);
}

bool IFxVST3::IsA(const char* n) const noexcept {
  return vst3::SameName(n, "IFxVST3") || SingleComponentEffect::IsA(n);
}

void IFxVST3::Destroy() { DestroyPlugin(this); }

vst3::Result IFxVST3::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return vst3::kInvalidArgument;
  if (vst3::SameTuid(iid, vst3::IUnitInfo::iid)) {
    *obj = static_cast<vst3::IUnitInfo*>(this);
  } else if (vst3::SameTuid(iid, vst3::IGainReductionInfo::iid)) {
    *obj = static_cast<vst3::IGainReductionInfo*>(this);
  } else {
    // The base takes its own reference for what it hands out, so this path must not reach
    // AddReference below.
    return SingleComponentEffect::queryInterface(iid, obj);
  }
  AddReference();
  return vst3::kResultOk;
}

// Each mask has exactly one bit per channel, and setBusArrangements relies on that when it counts
// bits to get the channels back: 0x63F has eight bits set for 8 channels. Past ten channels the
// lowest bits are filled, so 12 gives 0xFFF. A new entry must keep the bit count equal to its
// case.
uint64_t IFxVST3::SpeakerArrangementForChannelCount(int channels) noexcept {
  switch (channels) {
    case 1: return 0x80000;
    case 2: return 0x3;
    case 3: return 0x103;
    case 4: return 0x33;
    case 5: return 0x37;
    case 6: return 0x3F;
    case 7: return 0x63B;
    case 8: return 0x63F;
    case 9: return 0x73F;
    case 10: return 0x2D03F;
    default: break;
  }
  // Beyond the named layouts, the first speakers, one per channel: a count without a mask would
  // give its bus no channel at all.
  if (channels >= 11 && channels <= 32) return channels == 32 ? 0xFFFFFFFFull : (uint64_t{1} << channels) - 1;
  // Reached for zero, negative counts and counts above 32.
  return 0;
}

vst3::Result IFxVST3::initialize(vst3::FUnknown* context) {
  vst3::Result result = vst3::kResultFalse;
  if (StoreContext(context)) {
    // Buses, parameters and the run loop are set up only in this branch, so a refused context gets
    // kResultFalse and no buses.
    result = vst3::kResultOk;
    if (auto* host = vst3::QueryInterface<vst3::IHostApplication>(context)) {
      vst3::String128 wide{};
      if (host->getName(wide) == vst3::kResultOk) {
        char name[128];
        vst3::NarrowText(wide, 127, name, sizeof name);
        SetHost(name, 0);
      }
      // The query handed over a reference, which is given back whether or not the name could be
      // read.
      host->release();
    }
    AddBuses();
    AddParameters();
    AttachRunLoop(context, false);
  }
  ReservedHook();
  // The order of these steps matters. The preset's values can request a latency, which is then
  // applied, and the pending restarts are emptied last so that none raised on the way is left for
  // the host.
  SelectPreset(0, false);
  ApplyRequestedLatencyUnannounced();  // the first preset's, before the host asks
  mPendingRestart.Take();  // nothing the host has not read yet
  return result;
}

// The order in which buses are added is the index setBusArrangements uses: main first, then the
// remainder above 24 channels, then the side chain. With 26 main inputs that gives buses of 24 and
// 2. Main counts outside 1 to 32 get no input bus, not even a side chain.
void IFxVST3::AddBuses() {
  const int mainInputs = NumInputs() - mSideChain;
  if (mainInputs >= 1 && mainInputs <= 32) {
    auto add = [this](const std::string& name, int channels, int32_t type, uint32_t flags) {
      audioInputs.Add(std::make_unique<vst3::AudioBus>(name.c_str(), type, flags,
                                                       SpeakerArrangementForChannelCount(channels)));
    };
    if (mainInputs <= 24) {
      add(mInputNames[0], mainInputs, vst3::kMain, vst3::kDefaultActive);
    } else {
      add(mInputNames[0], 24, vst3::kMain, vst3::kDefaultActive);
      add(mInputNames[1], mainInputs - 24, vst3::kMain, vst3::kDefaultActive);
    }
    if (mSideChain > 0) {
      // The member itself is lowered, so LegalIO and setBusArrangements later count with at most
      // two side-chain channels.
      mSideChain = std::min(mSideChain, 2);
      // Past 24 main channels both names are taken: the side chain keeps the auxiliary name.
      add(mainInputs <= 24 ? mInputNames[1] : std::string("Aux Input"), mSideChain, vst3::kAux, 0);
    }
  }
  if (mOutputPairBuses) {
    // An effect's further pairs are auxiliary outputs the host switches on when it takes them.
    for (size_t i = 0; 2 * i < static_cast<size_t>(NumOutputs()) && i < mOutputNames.size(); ++i) {
      const bool main = isInstrument || i == 0;
      audioOutputs.Add(std::make_unique<vst3::AudioBus>(mOutputNames[i].c_str(), main ? vst3::kMain : vst3::kAux,
                                                        main ? uint32_t{vst3::kDefaultActive} : 0u, vst3::speaker::kStereo));
    }
  } else if (NumOutputs() > 0) {
    audioOutputs.Add(std::make_unique<vst3::AudioBus>(mOutputNames[0].c_str(), vst3::kMain, vst3::kDefaultActive,
                                                      SpeakerArrangementForChannelCount(NumOutputs())));
  }
  if (takesMidi) eventInputs.Add(std::make_unique<vst3::EventBus>("MIDI Input", vst3::kMain, vst3::kDefaultActive, 1));
}

vst3::Result IFxVST3::terminate() {
  // Detached first, so that no background tick runs while the views and groups below are dropped.
  DetachRunLoop(false);
  mViews.clear();
  mGroups.clear();
  // Held across the base call, so a thread using the handler under this lock finishes before the
  // handler is released.
  std::lock_guard<std::mutex> hold(mHandlerLock);  // it lets the handler go
  return SingleComponentEffect::terminate();
}

// Processing restarts from silence only on activation, so nothing left from an earlier run is
// heard. Restarts are flushed last, which lets the host hear in this same call of any that the
// earlier steps raised.
vst3::Result IFxVST3::setActive(vst3::Bool8 state) {
  ActivationChanged(state != 0);
  FinishDeferredBuilds();
  if (state) StartFromSilence();
  FlushPendingRestarts();
  return vst3::kResultOk;
}

// The state itself is ignored; the call only serves as another occasion to finish deferred builds
// and pass on restarts.
vst3::Result IFxVST3::setProcessing(vst3::Bool8) {
  FinishDeferredBuilds();
  FlushPendingRestarts();
  return vst3::kNotImplemented;
}

// The input count may include the side chain or leave it out. With layout 4-2 and a two-channel
// side chain, both 4 and 2 inputs are legal for 2 outputs.
bool IFxVST3::LegalIO(int inputs, int outputs) const noexcept {
  for (int i = 0, n = channelLayouts.Count(); i < n; ++i) {
    const IChannelIOPair* pair = channelLayouts.At<IChannelIOPair>(i);
    if (pair->outputs == outputs && (pair->inputs == inputs || pair->inputs - mSideChain == inputs)) return true;
  }
  return false;
}

void IFxVST3::SetBusArrangement(vst3::BusList& list, int index, int channels) noexcept {
  vst3::AudioBus* bus = list.AudioAt(index);
  // A bus that already has this many channels keeps its arrangement, even if the host proposed
  // other speakers: only the count is taken from the host.
  if (!bus || bus->ChannelCount() == channels) return;
  bus->arrangement = channels >= 1 && channels <= 32 ? SpeakerArrangementForChannelCount(channels) : 0;
}

// Turns the host's speaker masks into channel counts, checks them against the product's layouts
// and then resizes the buses. For layout 4-2 with a stereo side chain, masks 0x3 and 0x3 in and
// 0x3 out give totalIn 2 and totalOut 2, which LegalIO accepts, and the side chain is set from the
// second mask.
vst3::Result IFxVST3::setBusArrangements(vst3::SpeakerArrangement* inputs, int32_t numIns,
                                         vst3::SpeakerArrangement* outputs, int32_t numOuts) {
  auto channels = [](const vst3::SpeakerArrangement* list, int32_t count, int index) {
    // A null list or a missing bus counts as zero channels.
    return list && index < count ? __builtin_popcountll(list[index]) : 0;
  };
  // Each slot is pointed at the channel's own scratch memory, so none keeps a host buffer from the
  // previous layout. This happens before the layout is judged, so it also holds after a refusal.
  for (int i = 0; i < NumInputs(); ++i) {
    InputChannel(i)->connected = false;
    *InputChannel(i)->slot = InputChannel(i)->Scratch();
  }
  for (int i = 0; i < NumOutputs(); ++i) {
    OutputChannel(i)->connected = false;
    *OutputChannel(i)->slot = OutputChannel(i)->Scratch();
  }
  const int nIn = NumInputs();
  const bool wide = nIn - mSideChain >= 25;
  // The total covers main channels only. A wide product spreads them over two buses, 24 + 2 = 26
  // for example, so the second is added when the bus count fits; the side chain is left out, which
  // LegalIO allows for.
  int totalIn = channels(inputs, numIns, 0);
  if (wide && ((mSideChain == 0 && numIns == 2) || (mSideChain > 0 && numIns == 3)))
    totalIn += channels(inputs, numIns, 1);
  const int totalOut = channels(outputs, numOuts, 0);
  if (!LegalIO(totalIn, totalOut)) return vst3::kResultFalse;
  if (!wide) {
    SetBusArrangement(audioInputs, 0, totalIn);
    SetBusArrangement(audioOutputs, 0, totalOut);
    if (mSideChain == 0) return numIns == 1 ? vst3::kResultOk : vst3::kResultFalse;
    if (numIns != 2) return vst3::kResultFalse;
    SetBusArrangement(audioInputs, 1, channels(inputs, numIns, 1));
    return vst3::kResultOk;
  }
  SetBusArrangement(audioInputs, 0, channels(inputs, numIns, 0));
  SetBusArrangement(audioInputs, 1, channels(inputs, numIns, 1));
  SetBusArrangement(audioOutputs, 0, totalOut);
  // A wide product needs both main buses, and a third one when it has a side chain.
  if (mSideChain == 0) return numIns == 2 ? vst3::kResultOk : vst3::kResultFalse;
  if (numIns != 3) return vst3::kResultFalse;
  SetBusArrangement(audioInputs, 2, channels(inputs, numIns, 2));
  return vst3::kResultOk;
}

vst3::Result IFxVST3::canProcessSampleSize(int32_t size) {
  return size == vst3::kSample32 || size == vst3::kSample64 ? vst3::kResultOk : vst3::kResultFalse;
}

// A negative latency is raised to 0, as the unsigned result would otherwise turn -1 into more than
// four billion samples.
uint32_t IFxVST3::getLatencySamples() {
  // No lock: hosts ask on their audio thread too (Ardour once told of a change).
  return static_cast<uint32_t>(std::max(latency.load(std::memory_order_relaxed), 0));
}

vst3::Result IFxVST3::setupProcessing(vst3::ProcessSetup* setup) {
  if (!setup || (setup->symbolicSampleSize != vst3::kSample32 && setup->symbolicSampleSize != vst3::kSample64))
    return vst3::kResultFalse;
  {
    // Rate, block size and reset change under one lock, so other holders of it see either the old
    // set-up or the new one.
    IScopedLock lock(&instanceLock);
    StoreSampleRate(setup->sampleRate);
    ChangeBlockSize(setup->maxSamplesPerBlock);
    processSetup = *setup;
    ResetProcessing();
  }
  // Done after the lock is released, because a restart notice calls the host, which may call back
  // into the plug-in.
  FinishDeferredBuilds();
  FlushPendingRestarts();
  return vst3::kResultOk;
}

// ---- State streams

bool IFxVST3::ReadStream(vst3::IBStream* stream, IStateBuffer* into) {
  if (!stream) return false;
  uint8_t chunk[4096];
  // Short reads are fine; only a successful read of zero bytes ends the stream. A state of 10000
  // bytes can arrive as 4096, 4096, 1808 and 0.
  for (;;) {
    int32_t got = 0;
    if (stream->read(chunk, sizeof chunk, &got) != vst3::kResultOk) return false;
    // A count larger than the buffer would make the append read past the end of chunk.
    if (got < 0 || got > static_cast<int32_t>(sizeof chunk)) return false;
    if (got == 0) return true;
    if (into->AppendBytes(chunk, got) < 0) return false;
  }
}

bool IFxVST3::WriteStream(vst3::IBStream* stream, const IStateBuffer& from) {
  if (!stream) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(from.Data());
  int32_t left = from.Size();
  while (left > 0) {
    int32_t written = 0;
    if (stream->write(const_cast<uint8_t*>(bytes), left, &written) != vst3::kResultOk) return false;
    // Partial writes go on from where they stopped. A successful write of nothing would loop
    // forever, and a count above what was left would move past the data.
    if (written <= 0 || written > left) return false;
    bytes += written;
    left -= written;
  }
  return true;
}

vst3::Result IFxVST3::getState(vst3::IBStream* stream) {
  // Not under the instance lock: the state writer takes it only for its snapshot, and the host's
  // stream may take its time.
  IStateBuffer state;
  if (!WriteState(&state)) return vst3::kResultFalse;
  return WriteStream(stream, state) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::Result IFxVST3::setState(vst3::IBStream* stream) {
  return LoadWholeState([&]() -> vst3::Result {
    IStateBuffer state;
    // What cannot be read whole, or not understood, leaves the plug-in as it was.
    if (!ReadStream(stream, &state) || state.Size() == 0) return vst3::kResultFalse;
    if (ReadState(&state, 0) < 0) return vst3::kResultFalse;
    // Reached only after a successful read, so an open editor is not refreshed for a rejected
    // state.
    PushParametersToGui();
    return vst3::kResultOk;
  });
}

// Component and controller are one object here, so the component's state is read in the same way
// on both sides.
vst3::Result IFxVST3::setComponentState(vst3::IBStream* stream) { return setState(stream); }

vst3::Result IFxVST3::getControllerState(vst3::IBStream* stream) {
  IStateBuffer state;
  // The controller state is the plug-in state followed by four bytes for bypass, which getState
  // does not write.
  if (!WriteState(&state) || !state.AppendInt32(bypassed ? 1 : 0)) return vst3::kResultFalse;
  return WriteStream(stream, state) ? vst3::kResultOk : vst3::kResultFalse;
}

vst3::Result IFxVST3::setControllerState(vst3::IBStream* stream) {
  return LoadWholeState([&]() -> vst3::Result {
    IStateBuffer state;
    if (!ReadStream(stream, &state) || state.Size() < 4) return vst3::kResultFalse;
    int32_t bypass = 0;
    // The flag is found from the end because the state before it has no fixed length: in 104 bytes
    // it starts at 100. It is read first but stored only after ReadState succeeds, so a rejected
    // state leaves bypass alone.
    if (state.ReadInt32(state.Size() - 4, &bypass) < 0) return vst3::kResultFalse;
    if (ReadState(&state, 0) < 0) return vst3::kResultFalse;
    bypassed = bypass != 0;
    PushParametersToGui();
    return vst3::kResultOk;
  });
}

// Only the "editor" view exists; another name, a null name or a failed allocation gives null. The
// new view is listed in mViews until it reports its end through ViewDestroyed.
vst3::IPlugView* IFxVST3::createView(const char* name) {
  FlushPendingRestarts();
  if (!name || std::strcmp(name, "editor") != 0) return nullptr;
  auto* view = new (std::nothrow) IFxVST3View(this);
  if (!view) return nullptr;
  mViews.push_back(view);
  return view;
}

void IFxVST3::ViewDestroyed(IFxVST3View* view) {
  const auto found = std::find(mViews.begin(), mViews.end(), view);
  // The view may be gone from the list already, as terminate() clears it while a view can still
  // exist.
  if (found != mViews.end()) mViews.erase(found);
}
