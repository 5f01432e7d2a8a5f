#pragma once
// The class every product derives from in its RTAS build: IFxBase with the RTAS format, whose
// host operations go to the instance's process. The process creates the product and attaches
// itself right after; until then the host operations do nothing.
#include "framework/core/IFxBase.h"
#include "framework/core/IFxWrapperExtras.h"
#include "framework/core/IHostNotice.h"
#include "framework/formats/rtas/ProcessInterface.h"

class IFxRTAS : public IFxBase {
 public:
  IFxRTAS(void* hostContext, int numParameters, const char* channelLayouts, int numPresets, const char* effectName,
          const char* productName, const char* makerName, int32_t version, int32_t uniqueId, int32_t makerId,
          int latency, bool takesMidi, bool doesChunks, bool isInstrument, const IFxWrapperExtras& extras = {});

  void BeginParameterEdit(int index) override;
  void SendParameterValueToHost(int index, double normalized) override;
  void EndParameterEdit(int index) override;
  void RequestHostRefresh() override;
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  void HostTransport(ITransportInfo* info) override;
  int HostId() override;
  bool ResizeEditorWindow(int width, int height, int scaleIndex) override;
  bool SendMidiToHost(const IMidiEvent* message) override;
  void NotifyHostStateChanged() override;
  // Latency changes reach the host through its latency query, which answers the new latency
  // from the end of the block that made it; the host asks again when told the state changed,
  // which the host's idle call does (TellHostOfLatency), never the audio thread.
  void ChangeLatency(int samples) override;
  void TellHostOfLatency();
  // Values changed without an edit reach the controls on the host's idle call, without a touch,
  // as a state load sets them (TellHostOfValues).
  void ReportValuesChangedToHost() override;
  void TellHostOfValues();

  void AttachProcess(ProcessInterface* process);
  ProcessInterface* Process() const noexcept { return mProcess; }
  int ControlCount() const noexcept { return mControlCount; }
  // Connects the first inputs (and the side chain after them when it is connected) and outputs.
  void SetChannelConnections(int inputs, int outputs) noexcept;
  void SetSideChainConnected(bool connected) noexcept;
  bool SideChainConnected() const noexcept { return mSideChainConnected; }
  // One host block under the instance lock; false when the buffers could not hold it.
  bool ProcessBlockFloat(float** inputs, float** outputs, int frames);
  bool BypassBlockFloat(float** inputs, float** outputs, int frames);
  // The control's value into its parameter, under the lock, then the product's reaction.
  void ApplyControlValue(int controlIndex);

 private:
  bool RunBlock(float** inputs, float** outputs, int frames, bool bypass);

  bool mSideChainConnected = false;
  int mControlCount;
  ProcessInterface* mProcess = nullptr;
  IHostNotice mLatencyNotice;
  IHostNotice mValuesNotice;
};
