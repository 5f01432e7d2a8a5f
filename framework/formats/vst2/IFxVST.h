#pragma once
// The VST2 format wrapper: an IFxBase that owns the VST 2.4 effect record a host drives it
// through and reaches the host through the callback the entry point was given. Every callback
// of the record takes the instance lock for its whole run (the dispatcher's close opcode leaves
// it before the object goes away, the idle opcodes before they tell the host of a new latency).
// The module's entry points are in IFxVSTEntry.cpp, which each VST2 file compiles itself
// (qf_fx_format_vst2).
//
// A new latency is in the record's initialDelay from the end of the block that made it (hosts
// such as Ardour read the field itself, and ignore the I/O-changed notice). The notice goes out
// from the host's idle calls, on its UI thread, or, when none comes in time (an editor closed, a
// host that sends none), from the editor's background tick; never from the audio thread and
// never under the instance lock.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "framework/core/IFxBase.h"
#include "framework/core/IFxWrapperExtras.h"
#include "framework/core/IHostNotice.h"
#include "platform/vst2/Vst2Abi.h"

namespace platform {
class Window;
}

class IFxVST : public IFxBase {
 public:
  // hostContext is the host callback the entry point was called with. VST2 reads none of the
  // extras: its host sees the product's own parameters and channels.
  IFxVST(void* hostContext, int numParameters, const char* channelLayouts, int numPresets, const char* effectName,
         const char* productName, const char* makerName, int32_t version, int32_t uniqueId, int32_t makerId,
         int latency, bool takesMidi, bool doesChunks, bool isInstrument, const IFxWrapperExtras& extras = {}) noexcept;
  ~IFxVST() override;

  vst2::EffectRecord* Effect() noexcept { return &effect; }
  // The packed version as VST2 reports it: major * 1000 + minor * 100 + patch.
  int32_t PackedVersion() const noexcept;

  // ---- The effect record's callbacks.
  static intptr_t Dispatcher(vst2::EffectRecord* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                             float opt);
  static void process(vst2::EffectRecord* effect, float** inputs, float** outputs, int32_t frames);
  static void processReplacing(vst2::EffectRecord* effect, float** inputs, float** outputs, int32_t frames);
  static void processDoubleReplacing(vst2::EffectRecord* effect, double** inputs, double** outputs, int32_t frames);
  static float getParameter(vst2::EffectRecord* effect, int32_t index);
  static void setParameter(vst2::EffectRecord* effect, int32_t index, float value);

  // ---- IFxBase operations this format provides.
  int HostId() override;
  void AfterHostIdentified() override;
  void ConnectGraphics(IGraphics* graphics) override;
  void BeginParameterEdit(int index) override;
  void SendParameterValueToHost(int index, double normalized) override;
  void EndParameterEdit(int index) override;
  void RequestHostRefresh() override;
  // Update-display, sent from the host's idle call (or the background tick when none comes).
  void ReportValuesChangedToHost() override;
  bool RenderingOffline() override;
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  void HostTransport(ITransportInfo* info) override;
  bool ResizeEditorWindow(int width, int height, int scaleIndex) override;
  void ChangeLatency(int samples) override;
  bool SendMidiToHost(const IMidiEvent* message) override;
  bool SendSysExToHost(const ISysExEvent* message) override;
  void SendLateHostNotices() override;

  // ---- Fields, in the order of the object.
  vst2::EditorRect editorRect{};
  vst2::HostCallback hostCallback;
  vst2::SpeakerArrangement inputArrangement{};
  vst2::SpeakerArrangement outputArrangement{};
  bool hostSetupDone = false;
  int32_t hostExtensions = 0;  // 1: Cockos extensions, 2: Cockos view-as-config
  std::mutex chunkLock;        // the two chunk buffers, taken before the instance lock
  IStateBuffer programChunk;   // the last program chunk handed to or received from the host
  IStateBuffer bankChunk;      // the last bank chunk
  int parameterCount;
  bool offline = false;  // the last process-level answer was offline
  vst2::EffectRecord effect{};

 private:
  static IFxVST* FromEffect(vst2::EffectRecord* effect) noexcept;
  intptr_t CallHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
  const vst2::TimeInfo* HostTime(int32_t filter);

  // Dispatcher opcodes with more than a line to them (IFxVSTDispatcher.cpp).
  intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t GetChunk(bool bank, void** data);
  intptr_t SetChunk(bool bank, const void* data, intptr_t size);
  intptr_t StringToParameter(int index, const char* text);
  intptr_t VendorSpecific(int32_t index, intptr_t value, void* ptr, float opt);
  intptr_t CanDo(const char* text);
  intptr_t PinProperties(bool input, int index, void* ptr);
  void SetSpeakerArrangement(const vst2::SpeakerArrangement* arrangement, bool input);
  intptr_t OpenEditor(void* parent);
  void CloseEditor();
  // The I/O-changed notice of a latency change, when one is pending (of those, with late, only
  // one that has waited IHostNotice::kLateMs).
  void ReportIoChanged(bool late = false);
  void ReportValuesChanged(bool late = false);

  // Block processing (IFxVSTProcess.cpp).
  void AttachFloatBuffers(float** inputs, float** outputs, int frames);
  void AttachDoubleBuffers(double** inputs, double** outputs);
  void ProcessChannelBuffersAdding(int frames);
  void TrackProcessLevel();
  // What a block does first: one at the offline process level finishes the deferred builds
  // (FinishDeferredBuilds).
  void StartBlock();
  void RestrictToFirstTwoInputs();

  platform::Window* ownParent = nullptr;  // a frame of ours when the host's parent is not a window we know
  IHostNotice ioChangedPending;  // a latency change the host has not heard of yet
  IHostNotice valuesChangedPending;  // values the host has not read since they changed
};

// The speaker-arrangement type for a channel count.
int32_t Vst2ArrangementType(int channels) noexcept;
