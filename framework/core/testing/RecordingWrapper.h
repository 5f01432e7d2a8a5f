#pragma once
// A format wrapper for tests: it implements every host operation of IFxBase by recording the
// call (answering from settable host fields), and drives the plug-in as a host would (blocks
// with the per-block sequence, parameter changes from the host), all under the instance lock.
// Derive a product from it exactly as from a real wrapper.
#include <atomic>
#include <mutex>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/IFxWrapperExtras.h"
#include "framework/core/testing/HostCall.h"

class RecordingWrapper : public IFxBase {
 public:
  RecordingWrapper(int numParameters, const char* channelLayouts, int numPresets, const char* effectName,
                   const char* productName, const char* makerName, int32_t version, int32_t uniqueId, int32_t makerId,
                   int latency, bool takesMidi, bool doesChunks, bool isInstrument,
                   int32_t formatId = kFormatVST3) noexcept;
  // The constructor every format wrapper has (framework/formats/FxWrapper.h), as a VST3 build;
  // it keeps the host context and the extras for the tests to look at.
  RecordingWrapper(void* hostContext, int numParameters, const char* channelLayouts, int numPresets,
                   const char* effectName, const char* productName, const char* makerName, int32_t version,
                   int32_t uniqueId, int32_t makerId, int latency, bool takesMidi, bool doesChunks, bool isInstrument,
                   const IFxWrapperExtras& extras = {}) noexcept;
  // A plain plug-in for framework tests: "Test" by "Quenfield", version 1.0.0.
  RecordingWrapper(int numParameters, const char* channelLayouts, int latency = 0,
                   int32_t formatId = kFormatVST3) noexcept;

  // ---- Host operations, recorded.
  void BeginParameterEdit(int index) override;
  void SendParameterValueToHost(int index, double normalized) override;
  void EndParameterEdit(int index) override;
  void RequestHostRefresh() override;
  void ReportValuesChangedToHost() override;
  bool RenderingOffline() override;
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  void HostTransport(ITransportInfo* info) override;
  bool ResizeEditorWindow(int width, int height, int scaleIndex) override;  // then RebuildGui when accepted
  bool SendMidiToHost(const IMidiEvent* message) override;
  bool SendSysExToHost(const ISysExEvent* message) override;
  void ChangeLatency(int samples) override;  // the base, then the report
  void ShowHostContextMenu(int paramIndex, int x, int y) override;
  void NotifyHostStateChanged() override;

  void* hostContext = nullptr;
  IFxWrapperExtras extras;

  // ---- What the host answers.
  // A test sets it while the background tick asks (RenderingOffline).
  std::atomic<bool> hostOffline = false;
  int hostSamplePosition = 0;
  double hostTempo = 120.0;
  int hostNumerator = 4, hostDenominator = 4;
  bool hostHasTransport = false;  // without, HostTransport leaves the caller's record alone
  ITransportInfo hostTransport{};
  bool hostAcceptsResize = true;
  bool hostAcceptsLatency = true;
  bool hostAcceptsMidi = true;

  // ---- Driving the plug-in as a host.
  // One block: grow the block size, connect the channels the host gives (the rest unconnected),
  // attach the arrays, then process or pass through as bypassed says; with hostOffline an offline
  // block, which first finishes the deferred builds. False (outputs silenced) when the block size
  // cannot grow.
  bool ProcessFloatBlock(float** inputs, int numInputs, float** outputs, int numOutputs, int frames);
  bool ProcessDoubleBlock(double** inputs, int numInputs, double** outputs, int numOutputs, int frames);
  // A host's parameter set: store, then the product's reaction.
  void SetParameterFromHost(int index, double normalized);
  // Sample rate and block size, then a reset; and the host switching processing on or off. Both
  // outside real time: each finishes the deferred builds.
  void Setup(double rate, int frames);
  void SetActive(bool active);
  // A host's chunk save and load: the state writer, or the reader from position 0 and then the
  // editor refreshed from every value, loaded as the format wrappers load one (LoadWholeState).
  // The load returns the reader's result.
  bool SaveChunk(IStateBuffer* chunk);
  int LoadChunk(const IStateBuffer& chunk);

  // ---- The record (safe to read while other threads call in).
  std::vector<HostCall> Calls() const;
  std::vector<HostCall> CallsOf(HostCallKind kind) const;
  // The normalised values the host received for one parameter, in order.
  std::vector<double> SentValues(int index) const;
  void ClearCalls();

 private:
  void Record(const HostCall& call);
  void Connect(int numInputs, int numOutputs);

  mutable std::mutex mRecordLock;
  std::vector<HostCall> mCalls;
};
