#pragma once
// Signals and a block driver for a product's processing tests: the instance runs through the
// recording wrapper as a host drives it, with any number of connected inputs and outputs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "framework/core/testing/RecordingWrapper.h"
#include "platform/hosting/testing/ImpulseCheck.h"

namespace product_signals {

using Channels = std::vector<std::vector<double>>;

inline std::vector<double> Noise(size_t n, unsigned seed, double amplitude = 0.25) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
  std::vector<double> x(n);
  for (double& v : x) v = uniform(random);
  return x;
}

inline std::vector<double> Tone(size_t n, double frequency, double amplitude, double rate = 48000.0) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / rate);
  return x;
}

inline std::vector<double> Impulse(size_t n, size_t at, double amplitude = 0.5) {
  std::vector<double> x(n, 0.0);
  x[at] = amplitude;
  return x;
}

inline std::vector<double> Sum(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> x(a.size());
  for (size_t i = 0; i < a.size(); ++i) x[i] = a[i] + b[i];
  return x;
}

// Runs frames of the inputs (none: no input connected) through the plug-in in blocks of `block`
// frames into `outputs` channels, whose buffers hold `before` until the plug-in writes them: what
// a host's buffers held before the block.
inline Channels RunBlocksOver(RecordingWrapper& plugin, const Channels& inputs, int outputs, int block, size_t frames,
                              double before) {
  Channels out(size_t(outputs), std::vector<double>(frames, before));
  std::vector<double*> in(inputs.size()), o(static_cast<size_t>(outputs));
  for (size_t t = 0; t < frames; t += size_t(block)) {
    const int n = int(std::min(size_t(block), frames - t));
    for (size_t c = 0; c < inputs.size(); ++c) in[c] = const_cast<double*>(inputs[c].data()) + t;
    for (size_t c = 0; c < o.size(); ++c) o[c] = out[c].data() + t;
    plugin.ProcessDoubleBlock(in.data(), int(in.size()), o.data(), outputs, n);
  }
  return out;
}

// Runs the inputs through the plug-in in blocks of `block` frames into `outputs` channels.
inline Channels RunBlocks(RecordingWrapper& plugin, const Channels& inputs, int outputs, int block) {
  return RunBlocksOver(plugin, inputs, outputs, block, inputs[0].size(), 0.0);
}

// Amplitude of the frequency component in x[from, x.size()) (a whole number of cycles or many).
inline double Amplitude(const std::vector<double>& x, size_t from, double frequency, double rate = 48000.0) {
  double re = 0, im = 0;
  for (size_t i = from; i < x.size(); ++i) {
    const double phase = 2 * std::numbers::pi * frequency * double(i) / rate;
    re += x[i] * std::cos(phase);
    im += x[i] * std::sin(phase);
  }
  return 2 * std::hypot(re, im) / double(x.size() - from);
}

// The magnitude in dB at frequency of the response x[from, from + length) (from its start to where
// it has died away).
inline double ResponseDb(const std::vector<double>& x, size_t from, size_t length, double frequency, double rate) {
  double re = 0, im = 0;
  for (size_t i = 0; i < length && from + i < x.size(); ++i) {
    const double phase = 2 * std::numbers::pi * frequency * double(i) / rate;
    re += x[from + i] * std::cos(phase);
    im -= x[from + i] * std::sin(phase);
  }
  return 20 * std::log10(std::hypot(re, im));
}

inline size_t PeakIndex(const std::vector<double>& x) {
  size_t best = 0;
  for (size_t i = 1; i < x.size(); ++i)
    if (std::fabs(x[i]) > std::fabs(x[best])) best = i;
  return best;
}

using hosting::testing::ImpulseAt;

inline double MaxAbs(const std::vector<double>& x, size_t from = 0) {
  double m = 0;
  for (size_t i = from; i < x.size(); ++i) m = std::max(m, std::fabs(x[i]));
  return m;
}

// Sets a parameter to a plain value as a host does.
inline void Set(RecordingWrapper& plugin, int index, double plain) {
  plugin.SetParameterFromHost(index, plugin.ParameterAt(index)->PlainToNormalized(plain));
}

// What the instance plays of probe (blocks of 512) after "OS Mode" changes (osParameter) between
// blocks of noise: to osMode, off, back and off again, with the background tick after each block
// or not, then to osMode; it is left off. A test compares it with a fresh instance at osMode. A
// product that builds a factor's parts on its background tick gets settle(plugin) after each
// change: the tick's work, until what the change asked for is there to be taken up.
inline Channels PlayAfterFactorChanges(RecordingWrapper& plugin, int osParameter, int osMode, bool tick,
                                       const Channels& noise, const Channels& probe,
                                       const std::function<void(RecordingWrapper&)>& settle = nullptr) {
  for (int step : {osMode, 0, osMode, 0}) {
    Set(plugin, osParameter, step);
    if (settle) settle(plugin);
    RunBlocks(plugin, noise, 2, 512);
    if (tick) plugin.HelperThreadTick();
  }
  Set(plugin, osParameter, osMode);
  if (settle) settle(plugin);
  const Channels played = RunBlocks(plugin, probe, 2, 512);
  Set(plugin, osParameter, 0);
  return played;
}

// Both instances restarted from silence and given the same two-channel probe in blocks of block:
// the largest difference between what they play, over both outputs.
inline double LargestDifferenceFromSilence(RecordingWrapper& a, RecordingWrapper& b, const Channels& probe, int block) {
  a.StartFromSilence();
  b.StartFromSilence();
  const Channels heard = RunBlocks(a, probe, 2, block), expected = RunBlocks(b, probe, 2, block);
  double difference = 0.0;
  for (size_t c = 0; c < heard.size(); ++c)
    for (size_t i = 0; i < heard[c].size(); ++i) difference = std::max(difference, std::abs(heard[c][i] - expected[c][i]));
  return difference;
}

// The calls a host makes outside real time, each by its name: a set-up at rate in blocks of
// block, an activation, a deactivation, one block rendered offline.
struct OutsideRealTimeCall {
  const char* name;
  std::function<void(RecordingWrapper&)> make;
};
inline std::vector<OutsideRealTimeCall> CallsOutsideRealTime(double rate, int block) {
  return {
      {"set-up", [rate, block](RecordingWrapper& p) { p.Setup(rate, block); }},
      {"activation", [](RecordingWrapper& p) { p.SetActive(true); }},
      {"deactivation", [](RecordingWrapper& p) { p.SetActive(false); }},
      {"offline block",
       [block](RecordingWrapper& p) {
         p.hostOffline = true;
         RunBlocks(p, Channels(2, std::vector<double>(size_t(block))), 2, block);
         p.hostOffline = false;
       }},
  };
}

}  // namespace product_signals
