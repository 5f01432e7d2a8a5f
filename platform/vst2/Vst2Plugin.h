#pragma once
// One VST2 effect driven by our host side: the calls of a host in the order hosts make them
// (entry, open, rate and block size, mains, process calls, mains off, close), the editor in a
// headless parent window of the host side's own, and the raw dispatcher for format checks.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"
#include "platform/vst2/Vst2Abi.h"
#include "platform/vst2/Vst2HostState.h"

namespace platform {
class Window;
}

namespace vst2 {

// What a host answers from the start: the plug-in identifies its host while it is constructed.
struct HostSettings {
  std::string productString = "Quenfield Host";
  intptr_t vendorVersion = 10000;
  bool open = true;  // the open opcode right after the entry, as hosts do; else Open() later
};

class Vst2Plugin : public hosting::HostedPlugin {
 public:
  // Takes an effect the entry point returned under host.
  Vst2Plugin(EffectRecord* effect, std::unique_ptr<HostState> host);
  void Open();  // the open opcode, once
  ~Vst2Plugin() override;  // mains off, editor closed, then the close opcode

  // ---- hosting::HostedPlugin.
  std::string Name() const override;
  std::string Vendor() const override;
  std::vector<hosting::BusInfo> InputBuses() const override;
  std::vector<hosting::BusInfo> OutputBuses() const override;
  bool Setup(double sampleRate, int maxBlockFrames, bool doublePrecision) override;
  bool SetActive(bool active) override;
  bool Process(const double* const* inputs, double* const* outputs, int frames) override;
  bool ProcessFloat(const float* const* inputs, float* const* outputs, int frames) override;
  void SetOffline(bool offline) override;
  std::vector<hosting::ParameterInfo> Parameters() const override;
  bool SetParameter(int index, double normalised, int sampleOffset = 0) override;  // before the next block
  double GetParameter(int index) const override;
  std::string ParameterText(int index, double normalised) const override;
  bool ParameterFromText(int index, const std::string& text, double* normalised) const override;
  int NumPrograms() const override;
  std::string ProgramName(int index) const override;
  bool SelectProgram(int index) override;
  bool SetBypass(bool bypassed) override;
  int LatencySamples() const override;
  int TailSamples() const override;
  bool SaveState(std::vector<uint8_t>* state) override;  // the bank chunk, as hosts keep projects
  bool LoadState(const std::vector<uint8_t>& state) override;
  bool OpenEditor() override;
  void CloseEditor() override;
  bool SaveEditorPng(const std::string& path) override;

  // ---- VST2 only.
  EffectRecord* Effect() const noexcept { return mEffect; }
  HostState& Host() noexcept { return *mHost; }
  intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                    float opt = 0.0f) const;
  std::string DispatchText(int32_t opcode, int32_t index = 0) const;  // a text the effect writes
  bool SaveChunk(bool program, std::vector<uint8_t>* chunk);
  bool LoadChunk(bool program, const std::vector<uint8_t>& chunk);
  // 32-bit blocks through the accumulating callback: the effect adds to what outputs hold.
  bool ProcessAccumulating(float* const* inputs, float* const* outputs, int frames);
  void EditorIdle();  // what a host's GUI thread does about 30 times a second

 private:
  EffectRecord* mEffect;
  std::unique_ptr<HostState> mHost;
  bool mOpened = false;
  bool mDouble = false;
  bool mActive = false;
  std::vector<double> mDefaults;  // the normalised values the effect opened with
  std::vector<std::vector<float>> mFloatIn, mFloatOut;
  std::vector<float*> mFloatInPointers, mFloatOutPointers;
  std::vector<double*> mDoubleIn;
  platform::Window* mParent = nullptr;
  bool mEditorOpen = false;
};

}  // namespace vst2
