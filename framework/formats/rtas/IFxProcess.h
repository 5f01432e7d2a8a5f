#pragma once
// One RTAS instance as the library sees it: it creates and owns the product, publishes its
// parameters as controls after "Master Bypass", carries values between controls and parameters
// both ways, exchanges the state chunk and answers the host's view questions.
#include "framework/core/SizedStateSave.h"
#include "framework/formats/rtas/ProcessInterface.h"
#include "platform/rtas/Dae.h"
#include "platform/rtas/EffectProcess.h"

class IFxRTAS;
class IFxCustomUI;
class IFxDigiView;

class IFxProcess : public ProcessInterface, public virtual rtas::CEffectProcess {
 public:
  explicit IFxProcess(rtas::OSType productId);
  ~IFxProcess() override;

  // ---- ProcessInterface
  int SetControlValue(int controlIndex, int32_t value) override;
  int GetControlValue(int controlIndex, int32_t* value) override;
  int GetControlDefault(int controlIndex, int32_t* value) override;
  void SetEditor(IFxCustomUI* editor) override { mEditor = editor; }
  int TouchControl(int controlIndex) override;
  int ReleaseControl(int controlIndex) override;
  void RunIdle() override;
  platform::ModuleHandle ModuleHandle() override { return mModule; }
  int16_t UseResourceFile() override { return CEffectProcess::UseResourceFile(); }
  void RestoreResourceFile(int16_t previous) override { CEffectProcess::RestoreResourceFile(previous); }
  IFxBase* Plug() override;
  IGraphics* Graphics() override;
  void CountStateChange() override { CountChange(); }
  int HostVersion() override;
  void ResizeEditor(int width, int height, int scaleIndex) override;
  bool ControlToPlain(int controlIndex, double* plain) override;
  bool PlainToControl(int controlIndex, double plain, int32_t* value) override;

  // ---- The library's operations
  void EffectInit() override { SetUpControls(); }
  void SetUpControls();
  void ControlValueChanged(int controlIndex) override;
  rtas::ComponentResult AutomationClickControl(int32_t* controlIndex) override;
  void Idle() override;
  rtas::ComponentResult ChunkCount(int32_t* count) override;
  rtas::ComponentResult ChunkIdAt(int32_t index, rtas::OSType* id) override;
  rtas::ComponentResult GetChunkSize(rtas::OSType id, int32_t* size) override;
  rtas::ComponentResult GetChunk(rtas::OSType id, rtas::SFicPlugInChunk* chunk) override;
  rtas::ComponentResult SetChunk(rtas::OSType id, rtas::SFicPlugInChunk* chunk) override;
  rtas::ComponentResult CompareChunk(rtas::SFicPlugInChunk* chunk, bool* equal) override;
  void GetViewRect(rtas::Rect16* rect) override;
  void SetViewPort(void* port) override;
  rtas::CPlugInView* CreateCustomView() override;
  void SideChainConnected() override;
  void SideChainDisconnected() override;
  rtas::ComponentResult LatencySamples(int32_t* samples) override;

  IFxRTAS* Product() const noexcept { return mProduct; }
  // Stops the product's background tick, which calls into this object (a read-out sent to the
  // host as a control value): the most derived process calls it first in its destructor, before
  // its own part is taken apart under a running tick.
  void StopProductTick() noexcept;
  IFxCustomUI* Editor() const noexcept { return mEditor; }
  rtas::DirectMidiClient* MidiClient() const noexcept { return mMidiClient; }

 protected:
  // Real-time processes register the MIDI client; offline ones have none.
  virtual bool TakesMidiInput() const noexcept { return false; }
  void RegisterMidiClient();

  rtas::DirectMidiClient* mMidiClient = nullptr;

 private:
  bool EnsureEditor();
  // The product's state after the chunk header; false when the writer refused.
  bool WriteProductState(class IStateBuffer* state);
  void SendParametersToControls();

  IFxCustomUI* mEditor = nullptr;  // owned
  rtas::Rect16 mViewRect;
  IFxDigiView* mCustomView = nullptr;  // the library's
  IFxRTAS* mProduct = nullptr;         // owned
  platform::ModuleHandle mModule;
  rtas::OSType mProductId;
  SizedStateSave mChunkSave;  // the state GetChunkSize wrote, for GetChunk
};
