#pragma once
// One VST3 instance driven as a host drives it, in the order of a real host: create, initialise,
// find the controller, give it the component handler, sync it with the component state, read
// the buses, set up, activate, process with parameter queues and a process context; the editor
// on our headless platform type; teardown in reverse. Parameter changes, bypass and program
// selection reach the plug-in through the next block's queues, as automation does in a host.
#include <memory>
#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"
#include "platform/vst3/Vst3Interfaces.h"
#include "platform/vst3/host/ComponentHandler.h"
#include "platform/vst3/host/ProcessQueues.h"

namespace platform {
class Window;
}

namespace vst3host {

class Vst3Module;

class Vst3Plugin : public hosting::HostedPlugin {
 public:
  static std::unique_ptr<Vst3Plugin> Create(Vst3Module& module, const vst3::ClassInfo2& info);
  ~Vst3Plugin() override;

  std::string Name() const override;
  std::string Vendor() const override;
  std::vector<hosting::BusInfo> InputBuses() const override { return mInputBuses; }
  std::vector<hosting::BusInfo> OutputBuses() const override { return mOutputBuses; }
  bool Setup(double sampleRate, int maxBlockFrames, bool doublePrecision) override;
  bool SetActive(bool active) override;
  bool Process(const double* const* inputs, double* const* outputs, int frames) override;
  bool ProcessFloat(const float* const* inputs, float* const* outputs, int frames) override;
  void SetOffline(bool offline) override { mOffline = offline; }
  std::vector<hosting::ParameterInfo> Parameters() const override;
  bool SetParameter(int index, double normalised, int sampleOffset = 0) override;
  double GetParameter(int index) const override;
  std::string ParameterText(int index, double normalised) const override;
  bool ParameterFromText(int index, const std::string& text, double* normalised) const override;
  int NumPrograms() const override;
  std::string ProgramName(int index) const override;
  bool SelectProgram(int index) override;
  bool SetBypass(bool bypassed) override;
  int LatencySamples() const override;
  int TailSamples() const override;
  bool SaveState(std::vector<uint8_t>* state) override;
  bool LoadState(const std::vector<uint8_t>& state) override;
  bool OpenEditor() override;
  void CloseEditor() override;
  bool SaveEditorPng(const std::string& path) override;

  // ---- For format tests.
  // The speaker arrangements of the given channel counts on the one main input and output bus,
  // as a host asks for a narrower layout before it sets up; the buses are read again. False when
  // the plug-in refuses them (its buses stay as they were).
  bool SetMainBusChannels(int inputs, int outputs);
  vst3::IComponent* Component() const noexcept { return mComponent; }
  vst3::IAudioProcessor* Processor() const noexcept { return mProcessor; }
  vst3::IEditController* Controller() const noexcept { return mController; }
  vst3::IPlugView* View() const noexcept { return mView; }
  ComponentHandler& Handler() const noexcept { return *mHandler; }
  vst3::ProcessContext& Context() noexcept { return mContext; }
  // The host parameter id behind a plug-in parameter index (no bypass or program parameter).
  vst3::ParamId ParameterId(int index) const noexcept;
  // A change of any host parameter, delivered with the next block.
  void QueueChange(vst3::ParamId id, double normalised, int sampleOffset = 0);
  // The last process call's result.
  vst3::Result lastProcessResult = vst3::kResultOk;
  // What the plug-in reported in the output parameter queue of the last process call.
  ParameterChanges& OutputChanges() noexcept { return mOutputChanges; }

 private:
  Vst3Plugin() = default;
  bool Start(Vst3Module& module, const vst3::ClassInfo2& info);
  void ReadBuses();
  // The process call on the buffers the pointer arrays of the set-up's sample size point at.
  bool ProcessBuffers(int frames);
  void Teardown();

  std::string mName, mVendor;
  vst3::IComponent* mComponent = nullptr;
  vst3::IAudioProcessor* mProcessor = nullptr;
  vst3::IEditController* mController = nullptr;
  bool mControllerSeparate = false;
  vst3::IUnitInfo* mUnits = nullptr;
  vst3::IPlugView* mView = nullptr;
  platform::Window* mEditorParent = nullptr;  // the headless window the editor opens in
  ComponentHandler* mHandler = nullptr;
  vst3::IHostApplication* mHost = nullptr;
  std::vector<hosting::BusInfo> mInputBuses, mOutputBuses;
  std::vector<vst3::ParamId> mParameterIds;  // plug-in parameters in index order
  vst3::ParamId mBypassId = 0, mProgramId = 0;
  bool mHasBypass = false, mHasProgram = false;
  int mProgramSteps = 0;
  bool mDouble = false, mActive = false, mOffline = false;
  double mSampleRate = 44100.0;
  int mMaxBlock = 0;
  ParameterChanges mChanges;
  ParameterChanges mOutputChanges;
  EventList mEvents;
  vst3::ProcessContext mContext{};
  std::vector<std::vector<float>> mFloatIn, mFloatOut;
  std::vector<float*> mFloatInPointers, mFloatOutPointers;
  std::vector<double*> mDoubleInPointers, mDoubleOutPointers;
  std::vector<vst3::AudioBusBuffers> mInBuffers, mOutBuffers;
};

}  // namespace vst3host
