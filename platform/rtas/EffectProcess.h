#pragma once
// The library's instances. CProcess is what the host holds; CEffectProcess keeps the library's
// state of one instance (controls, bypass and side-chain flags, stem channels, sample rate,
// change counter) and answers the host's calls, which a plug-in's process overrides.
// CEffectProcessRTAS renders in real time, CEffectProcessAS offline.
#include <memory>
#include <vector>

#include "platform/rtas/CUnknown.h"
#include "platform/rtas/PlugInView.h"
#include "platform/rtas/PluginControls.h"
#include "platform/rtas/RtasTypes.h"

namespace rtas {

class CEffectType;

// Channel counts of the stem-format codes; 0 for a code the library does not know.
int StemChannels(int32_t stemFormat) noexcept;

// What the host fixes for an instance before its effect initialisation.
struct ProcessSetup {
  int32_t processId = 0;
  int32_t sampleRate = 44100;
};

class CProcess : public DOA::CUnknown {
 public:
  // ---- The host's calls.
  // The library's initialisation of a new instance: its set-up, then EffectInit once.
  virtual ComponentResult Initialize(const ProcessSetup& setup) = 0;
  virtual int NumControls() const noexcept = 0;
  virtual CPluginControl* ControlAt(int index) const noexcept = 0;  // from 1
  // The host's automation moves a control: the value is stored, then reported to the process.
  virtual ComponentResult HostSetControlValue(int index, int32_t value) = 0;
  virtual ComponentResult GetControlValue(int index, int32_t* value) = 0;
  virtual ComponentResult GetControlDefault(int index, int32_t* value) = 0;
  virtual ComponentResult IsControlAutomatable(int index, int16_t* automatable) = 0;
  virtual ComponentResult AutomationClickControl(int32_t* controlIndex) = 0;
  virtual ComponentResult HighlightControl(int index, bool on, int32_t colour) = 0;
  virtual void RunLibraryIdle() = 0;
  virtual ComponentResult ChunkCount(int32_t* count) = 0;
  virtual ComponentResult ChunkIdAt(int32_t index, OSType* id) = 0;
  virtual ComponentResult GetChunkSize(OSType id, int32_t* size) = 0;
  // The host sets the record's size field to what it provides.
  virtual ComponentResult GetChunk(OSType id, SFicPlugInChunk* chunk) = 0;
  // The host sets the record's size field to what it holds.
  virtual ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk) = 0;
  virtual ComponentResult CompareChunk(SFicPlugInChunk* chunk, bool* equal) = 0;
  virtual void GetViewRect(Rect16* rect) = 0;
  virtual void SetViewPort(void* port) = 0;
  virtual CPlugInView* CreateCustomView() = 0;
  virtual void SideChainConnected() = 0;
  virtual void SideChainDisconnected() = 0;
  virtual ComponentResult LatencySamples(int32_t* samples) = 0;
  virtual int ProcessKind() const noexcept = 0;
  // The kinds a host drives, without a cast across the module boundary.
  virtual class CEffectProcess* EffectProcess() noexcept { return nullptr; }
  virtual class CEffectProcessRTAS* RealTimeProcess() noexcept { return nullptr; }
  virtual class CEffectProcessAS* OfflineProcess() noexcept { return nullptr; }
  int32_t ChangeCount() const noexcept { return mChangeCount; }

  // The type that made this instance; set by the type.
  void BindType(const CEffectType& type) noexcept { mType = &type; }
  const CEffectType* Type() const noexcept { return mType; }

 protected:
  int32_t mChangeCount = 0;

 private:
  const CEffectType* mType = nullptr;
};

class CEffectProcess : public CProcess {
 public:
  CEffectProcess* EffectProcess() noexcept override { return this; }
  ComponentResult Initialize(const ProcessSetup& setup) override;
  int NumControls() const noexcept override { return int(mControls.size()); }
  CPluginControl* ControlAt(int index) const noexcept override;
  ComponentResult HostSetControlValue(int index, int32_t value) override;
  ComponentResult GetControlValue(int index, int32_t* value) override;
  ComponentResult GetControlDefault(int index, int32_t* value) override;
  ComponentResult IsControlAutomatable(int index, int16_t* automatable) override;
  ComponentResult AutomationClickControl(int32_t* controlIndex) override;
  ComponentResult HighlightControl(int index, bool on, int32_t colour) override;
  void RunLibraryIdle() override { Idle(); }
  ComponentResult ChunkCount(int32_t* count) override;
  ComponentResult ChunkIdAt(int32_t index, OSType* id) override;
  ComponentResult GetChunkSize(OSType id, int32_t* size) override;
  ComponentResult GetChunk(OSType id, SFicPlugInChunk* chunk) override;
  ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk) override;
  ComponentResult CompareChunk(SFicPlugInChunk* chunk, bool* equal) override;
  void GetViewRect(Rect16* rect) override;
  void SetViewPort(void* port) override;
  CPlugInView* CreateCustomView() override { return nullptr; }
  void SideChainConnected() override { mSideChain = true; }
  void SideChainDisconnected() override { mSideChain = false; }
  ComponentResult LatencySamples(int32_t* samples) override;

  // ---- What the plug-in's process uses.
  // The process owns the control from here on.
  void AddControl(CPluginControl* control);
  void DefineMasterBypassControlIndex(int index) noexcept { mMasterBypassIndex = index; }
  int MasterBypassControlIndex() const noexcept { return mMasterBypassIndex; }
  // The plug-in sets a control: the host's automation learns it, the control takes it and
  // the change is reported back through ControlValueChanged.
  virtual ComponentResult SetControlValue(int index, int32_t value);
  virtual ComponentResult TouchControl(int index);
  virtual ComponentResult ReleaseControl(int index);
  virtual void ControlValueChanged(int index) { (void)index; }
  virtual void Idle() {}
  virtual void EffectInit() {}
  bool IsBypassed() const noexcept { return mBypassed; }
  bool IsSideChainConnected() const noexcept { return mSideChain; }
  int NumInputChannels() const noexcept;
  int NumOutputChannels() const noexcept;
  int32_t SampleRate() const noexcept { return mSampleRate; }
  int32_t ProcessId() const noexcept { return mProcessId; }
  void CountChange() noexcept { ++mChangeCount; }
  // The module's resource file is made current in nested pairs.
  int16_t UseResourceFile() noexcept { return mResourceDepth++; }
  void RestoreResourceFile(int16_t previous) noexcept { mResourceDepth = previous; }
  void* ViewPort() const noexcept { return mPort; }

 private:
  std::vector<std::unique_ptr<CPluginControl>> mControls;
  int mMasterBypassIndex = 0;
  bool mBypassed = false;
  bool mSideChain = false;
  int32_t mSampleRate = 44100;
  int32_t mProcessId = 0;
  int16_t mResourceDepth = 0;
  void* mPort = nullptr;
};

class CEffectProcessRTAS : public virtual CEffectProcess {
 public:
  int ProcessKind() const noexcept override { return kProcessKindRealTime; }
  CEffectProcessRTAS* RealTimeProcess() noexcept override { return this; }
  // One block: the main inputs, then the side-chain input when one is connected.
  virtual void RenderBuffers(float** inputs, float** outputs, int frames) = 0;
};

// One channel of an offline pass, as the host hands it over.
struct OfflineBuffer {
  float* samples = nullptr;
  int32_t sampleCount = 0;
};

class CEffectProcessAS : public virtual CEffectProcess {
 public:
  int ProcessKind() const noexcept override { return kProcessKindAudioSuite; }
  CEffectProcessAS* OfflineProcess() noexcept override { return this; }
  // The host's buffers of the next pass; the arrays are the host's and outlive the pass.
  void SetOfflineBuffers(OfflineBuffer* inputs, int numInputs, OfflineBuffer* outputs, int numOutputs) noexcept;
  OfflineBuffer* InputBuffer(int index) const noexcept;
  OfflineBuffer* OutputBuffer(int index) const noexcept;
  // Processes the pass and answers its length in frames.
  virtual int ProcessOfflineBuffer(bool bypass) = 0;

 private:
  OfflineBuffer* mInputs = nullptr;
  OfflineBuffer* mOutputs = nullptr;
  int mNumInputs = 0, mNumOutputs = 0;
};

}  // namespace rtas
