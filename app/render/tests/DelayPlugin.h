#pragma once
// A plug-in of the tests' own behind the hosting interface: it delays its stereo input by the
// latency it reports, rings on for its tail (each input sample echoed once, tail frames later,
// at half level), and has a continuous "Gain" in dB and a stepped "Mode" with value texts.
// With modeLatency, each step of "Mode" delays by that much more; like a plug-in whose settings
// reach its processor in the next block, the mode is taken up there, and the latency it adds is
// delayed and reported from the next activation on.
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "framework/core/IParamValue.h"
#include "platform/hosting/HostedPlugin.h"

class DelayPlugin : public hosting::HostedPlugin {
 public:
  DelayPlugin(int latency, int tail) : mLatency(latency), mTail(tail) {
    mParameters[0].DefineDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    mParameters[1].DefineEnum("Mode", 0, 3);
    for (int k = 0; k < 3; ++k) mParameters[1].AddValueText(k, kModes[k]);
  }

  std::string Name() const override { return "Delay"; }
  std::string Vendor() const override { return "Tests"; }
  std::vector<hosting::BusInfo> InputBuses() const override { return {{"In", 2, false}}; }
  std::vector<hosting::BusInfo> OutputBuses() const override { return {{"Out", 2, false}}; }
  bool Setup(double, int maxBlockFrames, bool) override {
    maxBlock = maxBlockFrames;
    return true;
  }
  bool SetActive(bool active) override {
    if (active) {
      mActiveLatency = mLatency + modeLatency * mProcessorMode;
      for (auto& line : mLines) line.assign(static_cast<size_t>(mActiveLatency + mTail), 0.0);
    }
    return true;
  }
  bool Process(const double* const* inputs, double* const* outputs, int frames) override {
    return ProcessAs(inputs, outputs, frames);
  }
  bool ProcessFloat(const float* const* inputs, float* const* outputs, int frames) override {
    return ProcessAs(inputs, outputs, frames);
  }
  void SetOffline(bool) override {}
  std::vector<hosting::ParameterInfo> Parameters() const override {
    return {{"Gain", "dB", 0, 0.5}, {"Mode", "", 2, 0.0}};
  }
  bool SetParameter(int index, double normalised, int = 0) override {
    values[index] = normalised;
    return true;
  }
  double GetParameter(int index) const override { return values[index]; }
  std::string ParameterText(int index, double normalised) const override {
    if (index == 1) return kModes[std::lround(normalised * 2)];
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", -24.0 + 48.0 * normalised);
    return text;
  }
  // By the framework's rule, as our plug-ins read texts.
  bool ParameterFromText(int index, const std::string& text, double* normalised) const override {
    const IParamValue& parameter = mParameters[index];
    double plain = 0.0;
    if (!parameter.PlainFromText(text.c_str(), &plain)) return false;
    *normalised = parameter.PlainToNormalized(plain);
    return true;
  }
  int NumPrograms() const override { return 0; }
  std::string ProgramName(int) const override { return ""; }
  bool SelectProgram(int) override { return false; }
  bool SetBypass(bool) override { return false; }
  int LatencySamples() const override { return mActiveLatency; }
  int TailSamples() const override { return mTail; }
  bool SaveState(std::vector<uint8_t>*) override { return false; }
  bool LoadState(const std::vector<uint8_t>&) override { return false; }
  bool OpenEditor() override { return false; }
  void CloseEditor() override {}
  bool SaveEditorPng(const std::string&) override { return false; }

  int maxBlock = 0;
  int modeLatency = 0;
  double values[2] = {0.5, 0.0};

 private:
  template <typename Sample>
  bool ProcessAs(const Sample* const* inputs, Sample* const* outputs, int frames) {
    if (frames > maxBlock) return false;
    mProcessorMode = static_cast<int>(std::lround(values[1] * 2));
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < frames; ++i) {
        std::deque<double>& line = mLines[c];
        line.push_back(inputs[c][i]);
        // line holds the last latency + tail + 1 inputs: the front is the delayed one.
        const double delayed = line[static_cast<size_t>(mTail)];
        const double echo = mTail > 0 ? 0.5 * line.front() : 0.0;
        outputs[c][i] = static_cast<Sample>(delayed + echo);
        line.pop_front();
      }
    return true;
  }

  static constexpr const char* kModes[3] = {"Off", "Soft", "Hard"};
  IParamValue mParameters[2];
  int mLatency, mTail;
  int mProcessorMode = 0, mActiveLatency = mLatency;
  std::deque<double> mLines[2];
};
