#pragma once
// Our RTAS host side: loads an RTAS build, gives it the DAE services, lists its effect types and
// drives instances as a host would (effect initialisation, controls both ways, rendering with the
// side-chain pointer appended, bypass, MIDI packet lists, chunks, the editor view), recording what
// the plug-in asks of the host. The DAE services are process-wide, as in a real host: one module
// at a time per process.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"
#include "platform/rtas/Dae.h"
#include "platform/rtas/EffectProcess.h"
#include "platform/rtas/ProcessGroup.h"

namespace platform {
class Window;
}

namespace rtas::host {

// What the host answers and what it saw, shared by every instance of the loaded module.
struct HostServices {
  int32_t quantumGestalt = 1024;  // 'vqta'; 0 makes a plug-in ask for the maximum quantum
  int32_t maximumQuantum = 1024;  // answered by the DAE's maximum-quantum function
  bool hasQuantumFunction = true;
  uint16_t daeVersion = 0x0A00;
  int32_t midiVersionsRefused = 0;  // client registrations refused from version 7 down
  std::vector<std::vector<uint8_t>> tokens;  // dispatched tokens, in order

  struct ControlNotice {
    enum Kind { Touch, Release, Automate } kind;
    int32_t processId, controlIndex, value;
  };
  std::vector<ControlNotice> notices;
  int32_t registeredMidiClients = 0;
  int32_t unregisterCalls = 0;
};
// The services of this process; lock Services().lock around reads while instances run.
struct LockedServices : HostServices {
  std::mutex lock;
};
LockedServices& Services();
// The DAE table this host hands to the modules it loads.
const DaeHost& DaeTable();

// The host's MIDI and transport object of one instance.
class HostMidiClient final : public DirectMidiClient {
 public:
  void SetNodeName(int32_t node, const char* name, int32_t kind, int32_t flags) override;
  const DirectMidiPacketList* PacketList() override;
  double Tempo() override { return tempo; }
  void TimeSignature(int32_t* numerator, int32_t* denominator) override;
  bool IsPlaying() override { return playing; }
  int64_t SamplePosition() override { return samplePosition; }
  int64_t StoppedSamplePosition() override { return stoppedPosition; }
  int64_t SampleToTicks(int64_t samplePosition) override;

  // The events of the next block, one buffer each call.
  void QueueBuffer(std::vector<DirectMidiEvent> events);
  void ClearQueue();

  std::string nodeName;
  double tempo = 120.0;
  int32_t numerator = 4, denominator = 4;
  bool playing = false;
  int64_t samplePosition = 0, stoppedPosition = 0;
  double sampleRate = 48000.0;

 private:
  std::vector<std::vector<DirectMidiEvent>> mEvents;
  std::vector<DirectMidiBuffer> mBuffers;
  std::vector<uint8_t> mList;
};

class RtasModule;

// One instance of a loaded module.
class RtasInstance : public hosting::HostedPlugin {
 public:
  // The drawing port of a host window.
  struct Port {
    platform::Window* window;
  };
  RtasInstance(RtasModule& module, int typeIndex);
  ~RtasInstance() override;

  bool Valid() const noexcept { return mProcess != nullptr; }
  CEffectProcess* Process() const noexcept { return mEffect; }
  const CEffectType& Type() const noexcept { return *mType; }
  int32_t ProcessId() const noexcept { return mProcessId; }
  HostMidiClient* MidiClient() const noexcept { return mMidi.get(); }
  // Effect initialisation at this rate; a later rate makes the instance anew with its state.
  bool Initialize(int32_t sampleRate);
  void ConnectSideChain(bool connected);
  // The library's render call with float buffers: main inputs, then the side chain when connected.
  void RenderFloat(float** inputs, float** outputs, int frames);
  // The offline pass through an AudioSuite instance, when the build made one.
  platform::Window* ParentWindow() const noexcept { return mParent; }
  CPlugInView* View() const noexcept { return mView.get(); }

  // ---- hosting::HostedPlugin
  std::string Name() const override;
  std::string Vendor() const override;
  std::vector<hosting::BusInfo> InputBuses() const override;
  std::vector<hosting::BusInfo> OutputBuses() const override;
  bool Setup(double sampleRate, int maxBlockFrames, bool doublePrecision) override;
  bool SetActive(bool active) override;
  bool Process(const double* const* inputs, double* const* outputs, int frames) override;
  bool ProcessFloat(const float* const* inputs, float* const* outputs, int frames) override;
  void SetOffline(bool) override {}
  std::vector<hosting::ParameterInfo> Parameters() const override;
  bool SetParameter(int index, double normalised, int sampleOffset) override;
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
  bool OpenEditor() override;  // in a host window as large as the view
  // In a host window of that size (at least the view's).
  bool OpenEditorIn(int parentWidth, int parentHeight);
  void CloseEditor() override;
  bool SaveEditorPng(const std::string& path) override;

 private:
  bool Create();
  void Destroy();
  int MainInputs() const noexcept;
  bool HasSideChain() const noexcept;

  RtasModule& mModule;
  const CEffectType* mType;
  CProcess* mProcess = nullptr;
  CEffectProcess* mEffect = nullptr;
  CEffectProcessRTAS* mRealTime = nullptr;
  int32_t mProcessId = 0;
  int32_t mSampleRate = 0;
  bool mSideChain = false;
  std::unique_ptr<HostMidiClient> mMidi;
  std::vector<std::vector<float>> mFloatIn, mFloatOut;
  std::vector<float*> mInPointers, mOutPointers;
  std::vector<float*> mConvertedIn, mConvertedOut;  // Process's own float buffers
  std::unique_ptr<CPlugInView> mView;
  platform::Window* mParent = nullptr;
  std::unique_ptr<Port> mPort;
};

// A loaded RTAS build and its group.
class RtasModule : public hosting::HostedModule {
 public:
  // Null with the reason in *error when the file does not load or has no entry.
  static std::unique_ptr<RtasModule> Load(const std::string& path, std::string* error = nullptr);
  ~RtasModule() override;

  CProcessGroupInterface* Group() const noexcept { return mGroup; }
  int NumEffectTypes() const noexcept;
  // The instance of the selected type, by default the one with the most channels.
  std::unique_ptr<hosting::HostedPlugin> CreateInstance() override;
  // The type CreateInstance makes; -1 for the one with the most channels.
  void SelectEffectType(int typeIndex) noexcept { mSelectedType = typeIndex; }
  // Load, with the type selected: a module of one channel layout (null when it does not load).
  static std::unique_ptr<hosting::HostedModule> LoadEffectType(const std::string& path, int typeIndex);
  std::unique_ptr<RtasInstance> CreateInstanceOfType(int typeIndex);

 private:
  RtasModule() = default;
  void* mHandle = nullptr;
  CProcessGroupInterface* mGroup = nullptr;
  int mSelectedType = -1;
};

}  // namespace rtas::host
