// The VST2 wrapper's construction, host identification, the open-time host set-up, the editor
// connection and the operations through which the framework reaches the host.
#include "framework/formats/vst2/IFxVST.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/WindowSystem.h"

namespace {

// Hosts with their own ways, by the host table's ids.
constexpr int kHostNuendo = 4;
constexpr int kHostForte = 15;
constexpr int kHostAudition = 17;
constexpr int kHostOrion = 18;
constexpr int kHostSawStudio = 20;

// Sets count and type together, since the type alone does not tell how many channels a user
// arrangement has.
void SetArrangement(vst2::SpeakerArrangement* arrangement, int channels) {
  arrangement->numChannels = channels;
  arrangement->type = Vst2ArrangementType(channels);
}

}  // namespace

int32_t Vst2ArrangementType(int channels) noexcept {
  switch (channels) {
    case 0: return vst2::kArrangementEmpty;
    case 1: return vst2::kArrangementMono;
    case 2: return vst2::kArrangementStereo;
    default: return vst2::kArrangementUser;
  }
}

// The host sees parameterCount parameters: a limit of zero or less exposes them all, and a larger
// limit is cut to the real number. With 10 parameters, a limit of 4 gives 4 and a limit of 20
// gives 10.
IFxVST::IFxVST(void* hostContext, int numParameters, const char* layouts, int numPresets, const char* effectName,
               const char* productName, const char* makerName, int32_t versionPacked, int32_t unique,
               int32_t maker4cc, int latencySamples, bool midi, bool chunks, bool instrument,
               const IFxWrapperExtras& extras) noexcept
    : IFxBase(numParameters, layouts, numPresets, effectName, productName, makerName, versionPacked, unique, maker4cc,
              latencySamples, midi, chunks, instrument, kFormatVST2),
      hostCallback(reinterpret_cast<vst2::HostCallback>(hostContext)),
      parameterCount(extras.hostParameterCount <= 0 ? NumParameters()
                                                    : std::min(extras.hostParameterCount, NumParameters())) {
  // The record is filled before HostId() is called further down, because that call already hands
  // its address to the host.
  effect.magic = vst2::kEffectMagic;
  effect.dispatcher = &IFxVST::Dispatcher;
  effect.process = &IFxVST::process;
  effect.setParameter = &IFxVST::setParameter;
  effect.getParameter = &IFxVST::getParameter;
  effect.numPrograms = NumPresets();
  effect.numParams = parameterCount;
  effect.numInputs = NumInputs();
  effect.numOutputs = NumOutputs();
  effect.flags = vst2::kFlagCanReplace | vst2::kFlagProgramChunks | vst2::kFlagCanDoubleReplace;
  if (LegalIO(1, -1)) effect.flags |= vst2::kFlagCanMono;
  effect.initialDelay = latency;
  effect.ioRatio = 1.0f;
  effect.object = this;
  effect.uniqueID = uniqueId;
  effect.version = PackedVersion();
  effect.processReplacing = &IFxVST::processReplacing;
  effect.processDoubleReplacing = &IFxVST::processDoubleReplacing;

  // This host reports its inputs without the side chain until it opens the effect.
  const int inputs = HostId() == kHostNuendo ? NumInputs() - 2 : NumInputs();
  // With 4 inputs that host first sees an arrangement of 2, though effect.numInputs already says
  // 4. AfterHostIdentified() later sets the arrangement to the full count.
  SetArrangement(&inputArrangement, inputs);
  SetArrangement(&outputArrangement, NumOutputs());
  SetInputChannelsConnected(0, NumInputs(), true);
  SetOutputChannelsConnected(0, NumOutputs(), true);
  ChangeBlockSize(1024);
  if (NumInputs() > 0) CreateBypassDelay();
}

IFxVST::~IFxVST() {
  // The editor goes with IFxBase; a frame of ours must not outlive the window inside it.
  if (ownParent) {
    // This body runs before the destructor of IFxBase, so the editor still exists here. Its window
    // closes first because it lies inside ownParent.
    if (editor) editor->CloseWindow();
    platform::DestroyWindow(ownParent);
    ownParent = nullptr;
  }
}

// Turns the packed hexadecimal version into decimal digits: 0x10203 becomes 1 * 1000 + 2 * 100 + 3
// = 1203. Versions stay distinct and in order only while the middle part is below 10 and the last
// below 100.
int32_t IFxVST::PackedVersion() const noexcept {
  return (version >> 16) * 1000 + ((version >> 8) & 0xFF) * 100 + (version & 0xFF);
}

// The host knows only the record, so the way back to the object is the pointer the constructor
// stored in it. A null record gives null.
IFxVST* IFxVST::FromEffect(vst2::EffectRecord* record) noexcept {
  return record ? static_cast<IFxVST*>(record->object) : nullptr;
}

// Without a callback the answer is 0, which the callers here read as no name, no time record or a
// refusal, so they need no check of their own.
intptr_t IFxVST::CallHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
  return hostCallback ? hostCallback(&effect, opcode, index, value, ptr, opt) : 0;
}

// Asks the host once and keeps the result: -1 means not asked yet. The constructor already comes
// through here, so the callback must work by then. A host that gives no name still goes to
// SetHost(), with an empty name and version 0.
int IFxVST::HostId() {
  if (hostId != -1) return hostId;
  // Hosts promise 64 bytes; the rest of ours stays zero, so whatever they write ends in one.
  char name[256] = {};
  CallHost(vst2::kHostGetProductString, 0, 0, name);
  name[sizeof name - 1] = '\0';
  int packed = 0;
  if (name[0]) {
    const intptr_t v = CallHost(vst2::kHostGetVendorVersion);
    // The host's version is decimal, with two digits each for the lower parts, and is repacked
    // into bytes: 50203 splits into 5, 2 and 3 and becomes 0x50203.
    packed = static_cast<int>((v / 10000) * 65536 + ((v % 10000) / 100) * 256 + v % 100);
  }
  SetHost(name, packed);
  return hostId;
}

// Runs its work once per object. The flag is set before anything else, so a call that comes back
// in during the set-up returns at once.
void IFxVST::AfterHostIdentified() {
  if (hostSetupDone) return;
  hostSetupDone = true;
  const int id = HostId();
  if (id == kHostForte || id == kHostAudition || id == kHostOrion || id == kHostSawStudio) RestrictToFirstTwoInputs();
  SetArrangement(&inputArrangement, NumInputs());
  SetArrangement(&outputArrangement, NumOutputs());
  effect.numInputs = NumInputs();
  effect.numOutputs = NumOutputs();
  // Comes last so that the hook finds the connections, arrangements and channel counts settled.
  ReservedHook();
}

// Channel indices start at 0, so 2 is the third channel: with 4 inputs, channels 2 and 3 are
// marked unconnected. Outputs from the third on are marked connected.
void IFxVST::RestrictToFirstTwoInputs() {
  SetInputChannelsConnected(2, NumInputs() - 2, false);
  if (NumOutputs() >= 3) SetOutputChannelsConnected(2, NumOutputs() - 2, true);
}

void IFxVST::ConnectGraphics(IGraphics* graphics) {
  if (!graphics) return;
  IFxBase::ConnectGraphics(graphics);
  // The flag is raised only for a real editor; a null argument has returned above and leaves the
  // record without one.
  effect.flags |= vst2::kFlagHasEditor;
  // Height stands before width: an editor 300 wide and 200 high gives {0, 0, 200, 300}. The fields
  // are 16 bits wide.
  editorRect = {0, 0, static_cast<int16_t>(graphics->height), static_cast<int16_t>(graphics->width)};
}

// ---- The host's services.

void IFxVST::BeginParameterEdit(int index) { CallHost(vst2::kHostBeginEdit, index); }

void IFxVST::SendParameterValueToHost(int index, double normalized) {
  CallHost(vst2::kHostAutomate, index, 0, nullptr, static_cast<float>(normalized));
}

void IFxVST::EndParameterEdit(int index) { CallHost(vst2::kHostEndEdit, index); }

void IFxVST::RequestHostRefresh() { CallHost(vst2::kHostUpdateDisplay); }

// Asks the host anew at each call, as its mode can change, and leaves the answer in offline as
// well.
bool IFxVST::RenderingOffline() {
  offline = CallHost(vst2::kHostGetCurrentProcessLevel) == vst2::kProcessLevelOffline;
  return offline;
}

// The filter names the fields the caller wants. The host may return null or fill in less, so
// callers check the pointer and then the flags of what they read.
const vst2::TimeInfo* IFxVST::HostTime(int32_t filter) {
  return reinterpret_cast<const vst2::TimeInfo*>(CallHost(vst2::kHostGetTime, 0, filter));
}

int IFxVST::HostSamplePosition() {
  const vst2::TimeInfo* time = HostTime(0);
  // The negated comparison also catches NaN, which fails every comparison. The upper bound keeps
  // the cast below within the range of int; in between, 1000.6 rounds to 1001.
  if (!time || !(time->samplePos >= 0.0) || time->samplePos > 2147483647.0) return 0;
  return static_cast<int>(time->samplePos + 0.5);
}

// Returns 0.0 when the tempo is unknown, so a caller must not divide by the result unchecked.
double IFxVST::HostTempo() {
  const vst2::TimeInfo* time = HostTime(vst2::kTimeTempoValid);
  return time && (time->flags & vst2::kTimeTempoValid) && time->tempo >= 0.0 ? time->tempo : 0.0;
}

void IFxVST::HostTimeSignature(int* numerator, int* denominator) {
  // Zeroed before the host is asked, so 0/0 means unknown on each early return. Either pointer may
  // be null.
  if (numerator) *numerator = 0;
  if (denominator) *denominator = 0;
  const vst2::TimeInfo* time = HostTime(vst2::kTimeSignatureValid);
  if (!time || !(time->flags & vst2::kTimeSignatureValid)) return;
  if (time->timeSigNumerator < 0 || time->timeSigDenominator < 0) return;
  if (numerator) *numerator = time->timeSigNumerator;
  if (denominator) *denominator = time->timeSigDenominator;
}

void IFxVST::HostTransport(ITransportInfo* info) {
  constexpr int32_t kWanted = vst2::kTimePpqValid | vst2::kTimeTempoValid | vst2::kTimeBarsValid |
                              vst2::kTimeCycleValid | vst2::kTimeSignatureValid;
  const vst2::TimeInfo* time = HostTime(kWanted);
  // If the host marks none of the wanted fields valid, info stays as it was, including the sample
  // position and the playing state.
  if (!info || !time || !(time->flags & kWanted)) return;
  const int32_t flags = time->flags;
  info->samplePosition = time->samplePos;
  // From here on a field that is not valid keeps the caller's value, so info should arrive with
  // usable defaults.
  if ((flags & vst2::kTimePpqValid) && time->ppqPos >= 0.0) info->ppqPosition = time->ppqPos;
  if ((flags & vst2::kTimeTempoValid) && time->tempo > 0.0) info->tempo = time->tempo;
  if ((flags & vst2::kTimeBarsValid) && time->barStartPos >= 0.0) info->barStartPpq = time->barStartPos;
  // Start and end are taken as a pair, so a new start is never combined with an old end.
  if ((flags & vst2::kTimeCycleValid) && time->cycleStartPos >= 0.0 && time->cycleEndPos >= 0.0) {
    info->cycleStartPpq = time->cycleStartPos;
    info->cycleEndPpq = time->cycleEndPos;
  }
  if ((flags & vst2::kTimeSignatureValid) && time->timeSigNumerator > 0 && time->timeSigDenominator > 0) {
    info->numerator = time->timeSigNumerator;
    info->denominator = time->timeSigDenominator;
  }
  info->playing = (flags & vst2::kTimePlaying) != 0;
  info->cycleActive = (flags & vst2::kTimeCycleActive) != 0;
}

bool IFxVST::ResizeEditorWindow(int, int, int scaleIndex) {
  if (!editor) return false;
  // The editor has taken its new size already.
  editorRect = {0, 0, static_cast<int16_t>(editor->height), static_cast<int16_t>(editor->width)};
  // The rectangle is updated before this call because the host may read it while it resizes the
  // window. The editor is rebuilt whatever the answer is; the caller only learns whether the host
  // agreed.
  const intptr_t answer = CallHost(vst2::kHostSizeWindow, editor->width, editor->height);
  RebuildGui(scaleIndex);
  return answer != 0;
}

void IFxVST::ChangeLatency(int samples) {
  {
    // The delay line changes under the lock: pass-through may be reading it on the audio thread.
    IScopedLock lock(&instanceLock);
    IFxBase::ChangeLatency(samples);
    // The host reads the record's delay on its own threads, while this may run on the
    // background tick's: one relaxed store of the plain field.
    std::atomic_ref<int32_t>(effect.initialDelay).store(samples, std::memory_order_relaxed);
  }
  // Any thread may get here, the audio thread too: the notice waits for a thread that may tell.
  ioChangedPending.Raise();
}

// Taking the notice clears the way for the next one and keeps it from being sent twice. With late
// set, only a notice that TakeIfLate() counts as overdue goes out. latencyReported changes only
// when the host was really called.
void IFxVST::ReportIoChanged(bool late) {
  if (!(late ? ioChangedPending.TakeIfLate() : ioChangedPending.Take())) return;
  latencyReported = CallHost(vst2::kHostIoChanged) != 0;
}

// Only raises the notice; the host hears of it when ReportValuesChanged() takes it.
void IFxVST::ReportValuesChangedToHost() { valuesChangedPending.Raise(); }

void IFxVST::ReportValuesChanged(bool late) {
  if (late ? valuesChangedPending.TakeIfLate() : valuesChangedPending.Take()) CallHost(vst2::kHostUpdateDisplay);
}

// Picks up notices that the ordinary calls, with late false, have not taken in time.
void IFxVST::SendLateHostNotices() {
  ReportIoChanged(true);
  ReportValuesChanged(true);
}

bool IFxVST::SendMidiToHost(const IMidiEvent* message) {
  if (!message) return false;
  vst2::MidiEvent event{};
  event.type = vst2::kMidiEventType;
  event.byteSize = sizeof(vst2::MidiEvent);
  event.deltaFrames = message->offset;
  event.midiData[0] = static_cast<char>(message->status);
  event.midiData[1] = static_cast<char>(message->data1);
  event.midiData[2] = static_cast<char>(message->data2);
  // List and event live on the stack, so the host has to copy what it needs before the call
  // returns.
  vst2::EventList list{};
  list.count = 1;
  list.events[0] = reinterpret_cast<vst2::Event*>(&event);
  // Only an answer of exactly 1 counts as accepted; without a callback the result is therefore
  // false.
  return CallHost(vst2::kHostProcessEvents, 0, 0, &list) == 1;
}

bool IFxVST::SendSysExToHost(const ISysExEvent* message) {
  if (!message) return false;
  vst2::SysExEvent event{};
  event.type = vst2::kSysExEventType;
  event.byteSize = sizeof(vst2::SysExEvent);
  event.deltaFrames = message->offset;
  event.dumpBytes = message->size;
  // The dump is passed by pointer, not copied, so the caller's data must stay valid during the
  // call. The cast is there only because the record's field is not const.
  event.dump = const_cast<char*>(reinterpret_cast<const char*>(message->data));
  vst2::EventList list{};
  list.count = 1;
  list.events[0] = reinterpret_cast<vst2::Event*>(&event);
  return CallHost(vst2::kHostProcessEvents, 0, 0, &list) == 1;
}
