#pragma once
// A block processor that passes audio on and offers its settings and results by number: the
// common face of the analysers a plug-in can run beside its own processing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

class CPluginProcessor {
public:
  CPluginProcessor() = default;
  CPluginProcessor(const CPluginProcessor&) = delete;
  CPluginProcessor& operator=(const CPluginProcessor&) = delete;
  virtual ~CPluginProcessor() = default;

  // in[c] and out[c], n samples each, for the channel counts set.
  virtual void ProcessBlock(const double* const* in, double* const* out, int n) noexcept = 0;
  virtual void SetInputChannels(int channels) noexcept { inputChannels = channels; }
  virtual void SetOutputChannels(int channels) noexcept { outputChannels = channels; }
  virtual void SetSampleRate(double rate) noexcept { sampleRate = rate; }
  virtual int GetParamCount() const noexcept { return 0; }
  virtual void SetParam(int, double) noexcept {}
  virtual double GetParam(int) const noexcept { return 0; }
  virtual double GetInfo(int) const noexcept { return 0; }
  // Null for an id the processor does not have. A pointer stays valid until the next setting
  // that reallocates.
  virtual const double* GetDataPointer(int) const noexcept { return nullptr; }
  // Copies the name and its terminator into buffer; false when capacity is too small for them.
  virtual bool GetName(char* buffer, int capacity) const noexcept = 0;

  int InputChannels() const noexcept { return inputChannels; }
  double SampleRate() const noexcept { return sampleRate; }

protected:
  // out[c] := in[c], n samples, for the channels both sides have (nothing where they coincide).
  void PassThrough(const double* const* in, double* const* out, int n) const noexcept {
    for (int c = 0; c < std::min(inputChannels, outputChannels); ++c)
      if (in[c] != out[c]) std::memmove(out[c], in[c], sizeof(double) * size_t(n));
  }
  // GetName's copy of name with its terminator.
  static bool CopyName(const char* name, char* buffer, int capacity) noexcept {
    const size_t size = std::strlen(name) + 1;
    if (!buffer || capacity < 0 || size_t(capacity) < size) return false;
    std::memcpy(buffer, name, size);
    return true;
  }
  // A setting's value as an int: truncated, limited to the int range, 0 for one that is not a
  // number.
  static int SettingToInt(double v) noexcept {
    return std::isnan(v) ? 0 : int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
  }
  // count zeroed doubles; null for none or when the memory cannot be had.
  static std::unique_ptr<double[]> NewZeroed(int64_t count) noexcept {
    return std::unique_ptr<double[]>(count > 0 ? new (std::nothrow) double[size_t(count)]() : nullptr);
  }

  int inputChannels = 2;
  int outputChannels = 2;
  double sampleRate = 44100.0;
};
