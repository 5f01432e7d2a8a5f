#pragma once
// What every host side of this tree offers once it has loaded a plug-in file, whatever the format:
// the validation battery, the offline renderer and the format tests drive plug-ins only through
// these two classes, so each format is held to the same checks and one renderer serves them all.
// Every call comes from one thread at a time per instance unless it says otherwise; failures are
// return values. The editor calls may run on another thread while Process runs, as a host's UI
// and audio threads do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hosting {

struct ParameterInfo {
  std::string name;
  std::string unit;
  int stepCount = 0;  // 0: continuous; n: n + 1 values
  double defaultNormalised = 0.0;
};

struct BusInfo {
  std::string name;
  int channels = 0;
  bool sideChain = false;  // an input the host feeds besides the main one
};

// One plug-in instance as a host drives it.
class HostedPlugin {
 public:
  virtual ~HostedPlugin() = default;

  virtual std::string Name() const = 0;
  virtual std::string Vendor() const = 0;
  virtual std::vector<BusInfo> InputBuses() const = 0;
  virtual std::vector<BusInfo> OutputBuses() const = 0;
  int NumInputs() const;   // all input channels, main first, then side chain
  int NumOutputs() const;  // all output channels

  // Sample rate, largest block and sample size, before activation.
  virtual bool Setup(double sampleRate, int maxBlockFrames, bool doublePrecision) = 0;
  virtual bool SetActive(bool active) = 0;
  // One block of NumInputs() and NumOutputs() channels; single precision set-ups convert on the
  // way in and out. Offline rendering tells the plug-in that no real-time deadline applies.
  virtual bool Process(const double* const* inputs, double* const* outputs, int frames) = 0;
  // The same for a single precision set-up in its own sample size: the host's buffers go to the
  // plug-in as they are, without a conversion or a copy. False for a double precision set-up.
  virtual bool ProcessFloat(const float* const* inputs, float* const* outputs, int frames) = 0;
  virtual void SetOffline(bool offline) = 0;

  // Plug-in parameters in the product's order (no format-added bypass or program parameters).
  virtual std::vector<ParameterInfo> Parameters() const = 0;
  // A host change, taking effect at sampleOffset of the next block where the format can say so
  // and before the next block otherwise.
  virtual bool SetParameter(int index, double normalised, int sampleOffset = 0) = 0;
  virtual double GetParameter(int index) const = 0;
  virtual std::string ParameterText(int index, double normalised) const = 0;
  virtual bool ParameterFromText(int index, const std::string& text, double* normalised) const = 0;

  virtual int NumPrograms() const = 0;
  virtual std::string ProgramName(int index) const = 0;
  virtual bool SelectProgram(int index) = 0;

  virtual bool SetBypass(bool bypassed) = 0;
  virtual int LatencySamples() const = 0;
  virtual int TailSamples() const = 0;

  virtual bool SaveState(std::vector<uint8_t>* state) = 0;
  virtual bool LoadState(const std::vector<uint8_t>& state) = 0;

  // The editor in a headless parent window of the host side's own.
  virtual bool OpenEditor() = 0;
  virtual void CloseEditor() = 0;
  virtual bool SaveEditorPng(const std::string& path) = 0;
};

// A loaded plug-in file. Instances must be destroyed before the module.
class HostedModule {
 public:
  virtual ~HostedModule() = default;
  virtual std::unique_ptr<HostedPlugin> CreateInstance() = 0;
};

}  // namespace hosting
