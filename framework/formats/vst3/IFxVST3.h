#pragma once
// The VST3 format wrapper. One object is the plug-in (IFxBase), the VST3 component, audio
// processor and edit controller (a single-component effect), the unit-info provider and the
// gain-reduction provider; a product derives from it. Host parameters are the product's
// parameters by index, plus "Preset" (when there are presets) and "Bypass" (unless an
// instrument). The instance is deleted through the framework's destroy path when the host
// releases its last reference.
//
// Thread rules: process runs on the audio thread under the instance lock; the state calls take
// the same lock; everything else comes from the host's UI thread. Restart requests (latency,
// program list) may arise on any thread, the audio thread among them, so they are queued and
// sent from the next UI-thread call and from the host's run loop while the host gave one; a host
// that gave none hears of them from the editor's background tick (IHostNotice), as Linux hosts
// take them from any thread (Ardour serialises a restart against its own processing). Never from
// the audio thread, never under the instance lock.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/IFxWrapperExtras.h"
#include "framework/core/IHostNotice.h"
#include "platform/vst3/SingleComponentEffect.h"

class IFxVST3View;

inline constexpr vst3::ParamId kPresetParamId = 0x70727374;  // "prst"
inline constexpr vst3::ParamId kBypassParamId = 0x62706173;  // "bpas"

class IFxVST3 : public IFxBase,
                public vst3::IUnitInfo,
                public vst3::SingleComponentEffect,
                public vst3::IGainReductionInfo {
 public:
  // The IFxBase values without the format id; the extras give the trailing input channels that
  // form the side chain and the number of parameters the host sees (0: all).
  IFxVST3(void* hostContext, int numParameters, const char* channelLayouts, int numPresets, const char* effectName,
          const char* productName, const char* makerName, int32_t version, int32_t uniqueId, int32_t makerId,
          int latency, bool takesMidi, bool doesChunks, bool isInstrument, const IFxWrapperExtras& extras = {}) noexcept;
  ~IFxVST3() override;

  const char* ClassName() const noexcept override { return "IFxVST3"; }
  bool IsA(const char* n) const noexcept override;

  // ---- Root interface, shared by every sub-object.
  vst3::Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }

  // ---- Plug-in base and component.
  vst3::Result QF_VST3_CALL initialize(vst3::FUnknown* context) override;
  vst3::Result QF_VST3_CALL terminate() override;
  vst3::Result QF_VST3_CALL setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::Result QF_VST3_CALL setActive(vst3::Bool8 state) override;
  vst3::Result QF_VST3_CALL setState(vst3::IBStream* state) override;
  vst3::Result QF_VST3_CALL getState(vst3::IBStream* state) override;

  // ---- Audio processor.
  vst3::Result QF_VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs, int32_t numIns,
                                               vst3::SpeakerArrangement* outputs, int32_t numOuts) override;
  vst3::Result QF_VST3_CALL canProcessSampleSize(int32_t symbolicSampleSize) override;
  uint32_t QF_VST3_CALL getLatencySamples() override;
  vst3::Result QF_VST3_CALL setupProcessing(vst3::ProcessSetup* setup) override;
  // Finishes the deferred builds (outside real time, as setActive and setupProcessing); the
  // processing state itself is the host's business: kNotImplemented, as before.
  vst3::Result QF_VST3_CALL setProcessing(vst3::Bool8 state) override;
  vst3::Result QF_VST3_CALL process(vst3::ProcessData* data) override;

  // ---- Edit controller.
  vst3::Result QF_VST3_CALL setComponentState(vst3::IBStream* state) override;
  vst3::Result QF_VST3_CALL setControllerState(vst3::IBStream* state) override;
  vst3::Result QF_VST3_CALL getControllerState(vst3::IBStream* state) override;
  double QF_VST3_CALL plainParamToNormalized(vst3::ParamId id, double plain) override;
  double QF_VST3_CALL getParamNormalized(vst3::ParamId id) override;
  vst3::Result QF_VST3_CALL setParamNormalized(vst3::ParamId id, double value) override;
  vst3::IPlugView* QF_VST3_CALL createView(const char* name) override;

  // ---- Unit information.
  int32_t QF_VST3_CALL getUnitCount() override;
  vst3::Result QF_VST3_CALL getUnitInfo(int32_t unitIndex, vst3::UnitInfo* info) override;
  int32_t QF_VST3_CALL getProgramListCount() override;
  vst3::Result QF_VST3_CALL getProgramListInfo(int32_t listIndex, vst3::ProgramListInfo* info) override;
  vst3::Result QF_VST3_CALL getProgramName(int32_t listId, int32_t programIndex, vst3::Char16* name) override;
  vst3::Result QF_VST3_CALL getProgramInfo(int32_t, int32_t, const char*, vst3::Char16*) override;
  vst3::Result QF_VST3_CALL hasProgramPitchNames(int32_t, int32_t) override { return vst3::kNotImplemented; }
  vst3::Result QF_VST3_CALL getProgramPitchName(int32_t, int32_t, int16_t, vst3::Char16*) override;
  int32_t QF_VST3_CALL getSelectedUnit() override { return 0; }
  vst3::Result QF_VST3_CALL selectUnit(int32_t) override { return vst3::kNotImplemented; }
  vst3::Result QF_VST3_CALL getUnitByBus(int32_t, int32_t, int32_t, int32_t, int32_t*) override;
  vst3::Result QF_VST3_CALL setUnitProgramData(int32_t, int32_t, vst3::IBStream*) override;

  // ---- Gain reduction.
  double QF_VST3_CALL getGainReductionValueInDb() override { return GainReductionQuery(); }
  double GainReductionQuery();

  // ---- Host services for the framework.
  void ShowHostContextMenu(int paramIndex, int x, int y) override;
  void BeginParameterEdit(int index) override;
  void SendParameterValueToHost(int index, double normalized) override;
  void EndParameterEdit(int index) override;
  void RequestHostRefresh() override;
  // restartComponent(kParamValuesChanged), queued as the other restarts are.
  void ReportValuesChangedToHost() override;
  bool RenderingOffline() override;
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  void HostTransport(ITransportInfo* info) override;
  bool ResizeEditorWindow(int width, int height, int scaleIndex) override;
  void ChangeLatency(int samples) override;
  bool SendMidiToHost(const IMidiEvent* message) override;
  void PresetChanged() override;
  void SendLateHostNotices() override;
  bool ReportsOutputParametersInProcess() const noexcept override { return true; }
  // Tells the host the program list changed; the host's answer, or kResultFalse without a
  // handler. Sent at once on the UI thread.
  virtual vst3::Result NotifyProgramListChange(int32_t listId, int32_t programIndex);

  // Sends the restart requests queued since the last UI-thread call. UI thread (or, for a host
  // without a run loop, the background tick).
  void FlushPendingRestarts();
  // The host's UI-thread run loop, found on the host context (for the whole session) or else on
  // an editor's plug frame (while that editor is attached), calls FlushPendingRestarts on a timer.
  void AttachRunLoop(vst3::FUnknown* source, bool fromView);
  void DetachRunLoop(bool onlyFromView);

  // ---- Views.
  void ViewDestroyed(IFxVST3View* view);
  IFxVST3View* FirstView() const noexcept { return mViews.empty() ? nullptr : mViews.front(); }
  bool sizeQueryAnswered = false;  // the size-query flag of the host whose first query is refused

  static uint64_t SpeakerArrangementForChannelCount(int channels) noexcept;

 protected:
  void Destroy() override;

 private:
  // The two-entry bypass list's own rounding: "on" from half-way.
  static bool BypassFromNormalized(double normalized) noexcept { return normalized >= 0.5; }
  void AddBuses();
  void AddParameters();
  bool LegalIO(int inputs, int outputs) const noexcept;
  void SetBusArrangement(vst3::BusList& list, int index, int channels) noexcept;
  void ApplyParameterQueues(vst3::IParameterChanges* changes);
  void DeliverNotes(vst3::IEventList* events);
  void WriteOutputParameters(vst3::IParameterChanges* changes, int32_t lastOffset);
  void ConnectInputs(const vst3::ProcessData& data, bool doublePrecision);
  void ConnectOutputs(const vst3::ProcessData& data, bool doublePrecision);
  bool ReadStream(vst3::IBStream* stream, IStateBuffer* into);
  bool WriteStream(vst3::IBStream* stream, const IStateBuffer& from);
  int PresetSteps() const noexcept { return NumPresets() > 1 ? NumPresets() - 1 : 0; }
  void QueueRestart(int32_t flags) noexcept { mPendingRestart.Raise(flags); }
  void SendRestarts(int32_t flags);
  // The component handler with a reference of the caller's (release it), or null: the background
  // tick may send while the UI thread replaces it.
  vst3::IComponentHandler* HoldHandler();

  int mSideChain;
  bool mOutputPairBuses;  // one stereo bus per output pair (instruments and products that ask)
  int mHostParameters;
  bool mSideChainActive = false;
  vst3::ProcessContext mContext{};
  std::vector<IFxVST3View*> mViews;
  std::vector<std::string> mGroups;
  std::string mInputNames[2];
  std::vector<std::string> mOutputNames;
  IHostNotice mPendingRestart;
  std::mutex mHandlerLock;  // the handler while it is stored, replaced or taken for a send
  std::atomic<bool> mHasRunLoop{false};
  vst3::IRunLoop* mRunLoop = nullptr;
  vst3::ITimerHandler* mRestartTimer = nullptr;
  bool mRunLoopFromView = false;
};
