#pragma once
// The AAX format wrapper: every product derives from it in its AAX build, so one object is one
// instance. The IFxBase part holds the plug-in; the AAX_CIFxParameters part is what the host
// talks to: parameters behind a master bypass, the render callback under the instance lock,
// the state chunk, and the host's answers about transport, editor size and latency.
#include <mutex>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/IFxWrapperExtras.h"
#include "framework/core/IHostNotice.h"
#include "framework/core/SizedStateSave.h"
#include "framework/formats/aax/AAX_CIFxParameters.h"

namespace platform {
class AAX_ITransport;
}

class IFxAAX : public IFxBase, public AAX_CIFxParameters {
 public:
  // IFxBase's values without the format id; of the extras only the side-chain channel count is
  // read (framework/formats/FxWrapper.h). The host context is the factory's (AAX gives none).
  IFxAAX(void* hostContext, int numParameters, const char* channelLayouts, int numPresets, const char* effectName,
         const char* productName, const char* makerName, int32_t version, int32_t uniqueId, int32_t makerId,
         int latency, bool takesMidi, bool doesChunks, bool isInstrument, const IFxWrapperExtras& extras = {}) noexcept;
  ~IFxAAX() override;

  // ---- IFxBase: what the host does for the plug-in.
  void BeginParameterEdit(int index) override;
  void SendParameterValueToHost(int index, double normalized) override;
  void EndParameterEdit(int index) override;
  void RequestHostRefresh() override;
  // The host's parameters are set to the plug-in's values at once, without a touch, as a state
  // load sets them: the host answers the requests before its next block. Parameter changes come
  // on the host's thread here, never inside the render call.
  void ReportValuesChangedToHost() override;
  bool RenderingOffline() override;
  // Before the first block there is no transport: position 0, tempo 120, 4/4, and the
  // transport record left as the caller preset it.
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  void HostTransport(ITransportInfo* info) override;
  // False without an editor or while no host view is attached.
  bool ResizeEditorWindow(int width, int height, int scaleIndex) override;
  // A new latency is told to the host from the editor's background tick, off the audio thread
  // whose block end makes it, and without the instance lock.
  void ChangeLatency(int samples) override;
  bool SendMidiToHost(const IMidiEvent* message) override;
  void NotifyHostStateChanged() override;
  void SendLateHostNotices() override;

  // ---- AAX_CIFxParameters: what the host does to the plug-in.
  platform::AAX_Result SetParameterFromHost(platform::AAX_CParamID id, double value, int32_t source) override;
  platform::AAX_Result ChunkIdAt(int32_t index, platform::AAX_CTypeID* id) override;
  platform::AAX_Result ChunkSize(platform::AAX_CTypeID id, uint32_t* size) override;
  platform::AAX_Result FillChunk(platform::AAX_CTypeID id, platform::AAX_SPlugInChunk* chunk) override;
  platform::AAX_Result ApplyChunk(platform::AAX_CTypeID id, const platform::AAX_SPlugInChunk* chunk) override;
  platform::AAX_Result CompareChunk(const platform::AAX_SPlugInChunk* chunk, bool* equal) override;
  void RenderBlock(const platform::AAX_RenderContext& context) override;

  // The id text of parameter index ("" outside), and the index of an id text: its decimal
  // number minus one, -1 for any other text (the master bypass id among them).
  const char* ParameterId(int index) const noexcept;
  static int ParameterIndexOfId(platform::AAX_CParamID id) noexcept;

  // ---- Fields, in order.
  platform::AAX_ITransport* transport = nullptr;  // the last block's; not owned
  PointerList parameterIds;                       // HeapString, owned: entry i is parameter i's id
  bool sideChainConnected = false;
  int sideChainInputs;
  int parameterCount;
  bool renderingOffline = false;

 protected:
  platform::AAX_Result SetUpAaxParameters() override;

 private:
  platform::AAX_IParameter* MakeHostParameter(const IParamValue& parameter, const char* id);
  void DeliverMidi(const platform::AAX_RenderContext& context);

  // A position posted to the host for parameter index, remembered with the plain value it stands
  // for; the host's delivery of that position restores the plain value exactly, whatever the
  // host delivered before it (mapped back and forth it could drift by a rounding).
  void PostParameterValue(int index, double normalized);
  bool PostedPlainValue(int index, double normalized, double* plain);

  IHostNotice mLatencyNotice;
  SizedStateSave mChunkSave;  // the state ChunkSize wrote, for FillChunk
  struct PostedValue {
    double normalized = -1;
    double plain = 0;
  };
  std::vector<PostedValue> mPosted;  // one per parameter, sized with the host parameters
  std::mutex mPostedLock;
};
