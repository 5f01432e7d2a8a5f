#pragma once
// One AAX instance as the host side drives it: made through procedure 0 for one component of
// the effect, initialised with the host's controller and automation, its render-context fields
// laid out as the component described them (private data filled by the instance). On top of
// the format-independent HostedPlugin it offers the AAX-specific driving: host edits and the
// answers to the instance's value requests, renders with side chain, MIDI and transport,
// chunks of any id, notifications and the editor through procedure 1 in a headless view.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/aax/AAX_IAutomationDelegate.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IEffectGUI.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "platform/aax/host/AaxDescriptionRecord.h"
#include "platform/aax/host/AaxHostNodes.h"
#include "platform/aax/host/AaxHostView.h"
#include "platform/hosting/HostedPlugin.h"

namespace platform {

// A call of the instance to the host's automation.
struct AaxGesture {
  enum Kind { Touch, Release, Post };
  Kind kind;
  std::string id;
  double value = 0.0;
  bool operator==(const AaxGesture&) const = default;
};

class AaxHostInstance : public hosting::HostedPlugin {
 public:
  // Null when the effect has no such component or procedure 0 made no instance.
  static std::unique_ptr<AaxHostInstance> Create(const AaxEffectRecord& effect, const AaxDescription& description,
                                                 int component, double sampleRate = 44100.0);
  ~AaxHostInstance() override;

  // ---- AAX specifics.
  AAX_IEffectParameters* Effect() const { return mEffect; }
  const AaxComponentRecord& Component() const { return mEffectRecord.components[static_cast<size_t>(mComponent)]; }
  AAX_Result InitializeResult() const { return mInitResult; }
  AaxHostTransport& Transport() { return mTransport; }
  AaxHostMidiNode& InputMidi() { return mInputMidi; }
  // Whether the transport node is in the context (a host may render before it has one).
  void SetTransportNodeConnected(bool connected) { mTransportConnected = connected; }

  // The host's own change of a parameter (automation playback, its controls).
  AAX_Result HostEdit(AAX_CParamID id, double normalized);
  // The instance's value requests are answered as the host's automation does, before the next
  // block and after a state load; this answers them now. The number answered.
  int DeliverPendingEdits();
  const std::vector<AaxGesture>& Gestures() const { return mAutomation.gestures; }
  void ClearGestures() {
    std::lock_guard<std::mutex> hold(mAutomation.lock);
    mAutomation.gestures.clear();
  }
  // The id of plug-in parameter index, in the order the instance added them, bypass excluded.
  std::string ParameterId(int index) const;
  // Every latency the instance reported, in order; it may report from any thread.
  std::vector<int32_t> LatencyReports() const;

  // One block: the main inputs of the input stem, the side chain (null: not connected) and
  // the outputs of the output stem. With a foreign context first, the procedure also gets a
  // context that names no instance, which it must skip.
  void Render(const float* const* inputs, const float* sideChain, float* const* outputs, int frames,
              bool withForeignContext = false);
  AAX_Result Notify(AAX_CTypeID type);

  // Chunks of any id: the data bytes (the host builds and reads the 56-byte record).
  AAX_CTypeID ChunkId() const;
  AAX_Result SaveChunk(AAX_CTypeID id, std::vector<uint8_t>* data);
  AAX_Result ApplyChunk(AAX_CTypeID id, const std::vector<uint8_t>& data);
  AAX_Result CompareChunk(AAX_CTypeID id, const std::vector<uint8_t>& data, bool* equal);

  // The editor object (made and initialised on first use), its view and size.
  AAX_IEffectGUI* Gui();
  AaxHostView* View() const { return mView.get(); }
  AAX_Point ViewSize();

  // ---- HostedPlugin.
  std::string Name() const override;
  std::string Vendor() const override;
  std::vector<hosting::BusInfo> InputBuses() const override;
  std::vector<hosting::BusInfo> OutputBuses() const override;
  // AAX renders 32-bit samples: a 64-bit set-up converts on the way in and out.
  bool Setup(double sampleRate, int maxBlockFrames, bool doublePrecision) override;
  bool SetActive(bool active) override;
  bool Process(const double* const* inputs, double* const* outputs, int frames) override;
  bool ProcessFloat(const float* const* inputs, float* const* outputs, int frames) override;
  void SetOffline(bool offline) override;
  std::vector<hosting::ParameterInfo> Parameters() const override;
  bool SetParameter(int index, double normalised, int sampleOffset = 0) override;
  double GetParameter(int index) const override;
  std::string ParameterText(int index, double normalised) const override;
  bool ParameterFromText(int index, const std::string& text, double* normalised) const override;
  int NumPrograms() const override { return 0; }
  std::string ProgramName(int) const override { return {}; }
  bool SelectProgram(int) override { return false; }
  bool SetBypass(bool bypassed) override;
  int LatencySamples() const override;
  int TailSamples() const override { return 0; }
  bool SaveState(std::vector<uint8_t>* state) override;
  bool LoadState(const std::vector<uint8_t>& state) override;
  bool OpenEditor() override;
  void CloseEditor() override;
  bool SaveEditorPng(const std::string& path) override;

 private:
  class Controller : public AAX_IController {
   public:
    AAX_Result GetSampleRate(float* rate) const override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* stem) const override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* stem) const override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    double sampleRate = 44100.0;
    AAX_EStemFormat inputStem = kAAX_StemNone, outputStem = kAAX_StemNone;
    mutable std::mutex latencyLock;
    std::vector<int32_t> latencies;
  };
  class Automation : public AAX_IAutomationDelegate {
   public:
    AAX_Result TouchParameter(AAX_CParamID id) override;
    AAX_Result ReleaseParameter(AAX_CParamID id) override;
    AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) override;
    // A plug-in's background tick may post while the host's thread renders and takes the
    // requests: both lists are changed under this lock.
    std::mutex lock;
    std::vector<AaxGesture> gestures;
    std::vector<std::pair<std::string, double>> pending;
  };

  AaxHostInstance(const AaxEffectRecord& effect, const AaxDescription& description, int component);
  bool MakeEffect();
  void DropEffect();
  const AAX_IParameter* PluginParameter(int index) const;

  AaxEffectRecord mEffectRecord;
  std::string mVendor;
  int mComponent;
  Controller mController;
  Automation mAutomation;
  AaxHostTransport mTransport;
  AaxHostMidiNode mInputMidi;
  AaxHostMidiNode mGlobalMidi;
  AaxHostMidiNode mTransportNode{&mTransport};
  bool mTransportConnected = true;
  AAX_IEffectParameters* mEffect = nullptr;
  AAX_Result mInitResult = kAAX_ErrorNotInitialized;
  AAX_RenderContext mContext;
  std::vector<std::unique_ptr<uint64_t[]>> mPrivateData;
  std::vector<float> mMeters;
  std::vector<std::string> mParameterIds;
  AAX_IEffectGUI* mGui = nullptr;
  std::unique_ptr<AaxHostView> mView;
  int32_t mFrames = 0;
  std::vector<std::vector<float>> mInFloat, mOutFloat;  // the side chain after the main inputs
};

}  // namespace platform
