// What the framework asks of its VST3 host: edit gestures, the project's changed flag, transport,
// latency and program-list changes, the context menu and the gain-reduction read-out.
#include <new>

#include "framework/core/IScopedLock.h"
#include "framework/formats/vst3/IFxVST3.h"
#include "framework/formats/vst3/IFxVST3View.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/Vst3Constants.h"

// Edit gestures go straight to the host with the parameter index as the host's id, while transport
// queries answer from mContext, the copy process keeps of the last context it was given. Latency,
// preset and value changes only raise flags in mPendingRestart. The flags leave through
// SendRestarts, reached from FlushPendingRestarts, which the run loop's timer calls, or from
// SendLateHostNotices while no run loop is held. AttachRunLoop and DetachRunLoop switch between
// these two paths through mHasRunLoop.
void IFxVST3::BeginParameterEdit(int index) { beginEdit(static_cast<vst3::ParamId>(index)); }

void IFxVST3::SendParameterValueToHost(int index, double normalized) {
  performEdit(static_cast<vst3::ParamId>(index), normalized);
}

void IFxVST3::EndParameterEdit(int index) { endEdit(static_cast<vst3::ParamId>(index)); }

void IFxVST3::RequestHostRefresh() { setDirty(true); }

void IFxVST3::ReportValuesChangedToHost() { QueueRestart(vst3::kParamValuesChanged); }

bool IFxVST3::RenderingOffline() { return processSetup.processMode == vst3::kOffline; }

// Keeps the low 32 bits only: sample 2147483648 comes out as -2147483648. HostTransport gives the
// position as a double, without this wrap.
int IFxVST3::HostSamplePosition() { return static_cast<int>(static_cast<uint32_t>(mContext.projectTimeSamples)); }

double IFxVST3::HostTempo() { return mContext.tempo; }

void IFxVST3::HostTimeSignature(int* numerator, int* denominator) {
  if (numerator) *numerator = mContext.timeSigNumerator;
  if (denominator) *denominator = mContext.timeSigDenominator;
}

void IFxVST3::HostTransport(ITransportInfo* info) {
  if (!info) return;
  info->tempo = mContext.tempo;
  info->samplePosition = static_cast<double>(mContext.projectTimeSamples);
  info->ppqPosition = mContext.projectTimeMusic;
  info->barStartPpq = mContext.barPositionMusic;
  info->cycleStartPpq = mContext.cycleStartMusic;
  info->cycleEndPpq = mContext.cycleEndMusic;
  info->numerator = mContext.timeSigNumerator;
  info->denominator = mContext.timeSigDenominator;
  info->playing = (mContext.state & vst3::kPlaying) != 0;
  info->cycleActive = (mContext.state & vst3::kCycleActive) != 0;
}

void IFxVST3::ChangeLatency(int samples) {
  // Any thread, the audio thread at a block's end among them: the delay line changes under the
  // instance lock; the host hears of it as the class comment says.
  IFxBase::ChangeLatency(samples);
  // Raised after the base call, so a flush on another thread cannot announce the latency before it
  // has changed.
  QueueRestart(vst3::kLatencyChanged);
}

void IFxVST3::PresetChanged() {
  IFxBase::PresetChanged();
  // A slot selected for the first time takes a new name: the host's program list is stale.
  QueueRestart(vst3::kParamTitlesChanged);
}

void IFxVST3::FlushPendingRestarts() { SendRestarts(mPendingRestart.Take()); }

void IFxVST3::SendLateHostNotices() {
  // A host with a run loop hears from it, on its UI thread.
  if (!mHasRunLoop.load()) SendRestarts(mPendingRestart.TakeIfLate());
}

vst3::IComponentHandler* IFxVST3::HoldHandler() {
  std::lock_guard<std::mutex> hold(mHandlerLock);
  vst3::IComponentHandler* handler = Handler();
  // The reference is taken while the lock is held; otherwise setComponentHandler could replace the
  // handler between the read and the addRef.
  if (handler) handler->addRef();
  return handler;
}

vst3::Result IFxVST3::setComponentHandler(vst3::IComponentHandler* handler) {
  std::lock_guard<std::mutex> hold(mHandlerLock);
  return SingleComponentEffect::setComponentHandler(handler);
}

void IFxVST3::SendRestarts(int32_t flags) {
  if (!flags) return;
  // mHandlerLock is already free again when the host is called, so a host that answers by setting
  // a new handler does not deadlock.
  vst3::IComponentHandler* handler = HoldHandler();
  if (!handler) return;
  // A host without a unit handler reads program names again with the parameter titles.
  int32_t values = flags & vst3::kParamValuesChanged;
  if ((flags & vst3::kParamTitlesChanged) &&
      NotifyProgramListChange(static_cast<int32_t>(kPresetParamId), currentPreset) != vst3::kResultOk) {
    // This restart already carries the values flag, so values is cleared: with titles and values
    // both pending and no unit handler, the host gets one restart, not two.
    handler->restartComponent(vst3::kParamTitlesChanged | vst3::kParamValuesChanged);
    values = 0;
  }
  if (values) handler->restartComponent(values);
  // Records the host's answer, not merely that the request was sent.
  if (flags & vst3::kLatencyChanged) latencyReported = handler->restartComponent(vst3::kLatencyChanged) == vst3::kResultOk;
  handler->release();
}

namespace {

// Calls its plug-in from the host's run loop until the plug-in lets it go.
class RestartTimer : public vst3::ITimerHandler, public vst3::FObject {
 public:
  explicit RestartTimer(IFxVST3* plugin) noexcept : mPlugin(plugin) {}
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override {
    if (!obj) return vst3::kInvalidArgument;
    if (vst3::SameTuid(iid, vst3::FUnknown::iid) || vst3::SameTuid(iid, vst3::ITimerHandler::iid)) {
      *obj = static_cast<vst3::ITimerHandler*>(this);
      AddReference();
      return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  void QF_VST3_CALL onTimer() override {
    // Null after Forget, so a tick from a host that still holds the timer does nothing.
    if (mPlugin) mPlugin->FlushPendingRestarts();
  }
  void Forget() noexcept { mPlugin = nullptr; }

 private:
  // Not a counted reference: the timer does not keep the plug-in alive, hence Forget.
  IFxVST3* mPlugin;
};

constexpr uint64_t kRestartTimerMs = 50;

}  // namespace

void IFxVST3::AttachRunLoop(vst3::FUnknown* source, bool fromView) {
  // The first run loop found stays until DetachRunLoop; a later source is ignored meanwhile.
  if (mRunLoop) return;
  vst3::IRunLoop* loop = vst3::QueryInterface<vst3::IRunLoop>(source);
  if (!loop) return;
  auto* timer = new (std::nothrow) RestartTimer(this);
  // On failure both references are dropped and no member is set, so a later call can try another
  // source.
  if (!timer || loop->registerTimer(timer, kRestartTimerMs) != vst3::kResultOk) {
    if (timer) timer->release();
    loop->release();
    return;
  }
  mRunLoop = loop;
  mRestartTimer = timer;
  mRunLoopFromView = fromView;
  // Set last, once loop and timer are stored: from here SendLateHostNotices leaves the flags to
  // the timer.
  mHasRunLoop.store(true);
}

void IFxVST3::DetachRunLoop(bool onlyFromView) {
  // A closing editor passes true and so leaves alone a loop that came from the host context.
  if (!mRunLoop || (onlyFromView && !mRunLoopFromView)) return;
  mHasRunLoop.store(false);
  mRunLoop->unregisterTimer(mRestartTimer);
  // Forget comes before the release, because the host may hold its own reference and keep the
  // timer alive after ours is gone.
  static_cast<RestartTimer*>(mRestartTimer)->Forget();
  mRestartTimer->release();
  mRunLoop->release();
  mRestartTimer = nullptr;
  mRunLoop = nullptr;
}

vst3::Result IFxVST3::NotifyProgramListChange(int32_t listId, int32_t programIndex) {
  vst3::IComponentHandler* handler = HoldHandler();
  // SendRestarts takes any result but kResultOk as the cue to send the titles restart instead.
  if (!handler) return vst3::kResultFalse;
  vst3::IUnitHandler* units = vst3::QueryInterface<vst3::IUnitHandler>(handler);
  // The unit handler has its own reference from the query, so this one can go before the call.
  handler->release();
  if (!units) return vst3::kResultFalse;
  const vst3::Result result = units->notifyProgramListChange(listId, programIndex);
  units->release();
  return result;
}

bool IFxVST3::SendMidiToHost(const IMidiEvent*) { return false; }

void IFxVST3::ShowHostContextMenu(int paramIndex, int x, int y) {
  vst3::IComponentHandler* handler = Handler();
  IFxVST3View* view = FirstView();
  if (!handler || !view) return;
  vst3::IComponentHandler3* menus = vst3::QueryInterface<vst3::IComponentHandler3>(handler);
  if (!menus) return;
  const vst3::ParamId id = static_cast<vst3::ParamId>(paramIndex);
  // The id is a local passed by address, and the view is the one the menu belongs to. A null menu
  // skips the popup, but menus is still released below.
  if (vst3::IContextMenu* menu = menus->createContextMenu(static_cast<vst3::IPlugView*>(view), &id)) {
    menu->popup(x, y);
    menu->release();
  }
  menus->release();
}

// While bypassed, process passes the audio through, so the read-out is 0 dB whatever
// GainReductionDb would give.
double IFxVST3::GainReductionQuery() { return bypassed ? 0.0 : GainReductionDb(); }
