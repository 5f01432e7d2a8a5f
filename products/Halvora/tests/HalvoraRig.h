#pragma once
// Drives a Halvora instance through the recording wrapper as a host would: parameters set from
// the host, blocks of 64-bit audio of up to ten channels.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "products/Halvora/Halvora.h"

struct Level {  // one stretch of a 1 kHz sine (or silence) per channel, dBFS peak
  double seconds;
  std::vector<double> db;
};

class HalvoraRig {
public:
  explicit HalvoraRig(int channels = 2, double rate = 48000.0, int capacity = 20000)
      : owned(Make(rate, capacity)), fx(owned.get()), channels(channels), rate(rate) {
    Allocate();
  }
  // Drives an instance made by Make() and owned elsewhere (an editor test's).
  explicit HalvoraRig(Halvora& driven, int channels = 2)
      : fx(&driven), channels(channels), rate(driven.sampleRate) {
    Allocate();
  }

  // An instance set up as the host side sets one up: the rate, blocks of kBlock at the most.
  static std::unique_ptr<Halvora> Make(double rate = 48000.0, int capacity = 20000) {
    auto made = std::make_unique<Halvora>(nullptr, capacity);
    made->RecordingWrapper::Setup(rate, kBlock);
    return made;
  }

  void Set(int index, double plain) {
    fx->SetParameterFromHost(index, fx->ParameterAt(index)->PlainToNormalized(plain));
  }
  // The usual loudness set-up: K weighting, G10 gating, 400 ms momentary window.
  void Ebu(int routing = 1, int config = 0) {
    Set(halvora::kWFilterMode, 1);
    Set(halvora::kGateMode, 2);
    Set(halvora::kMLIntWindow, 400);
    Set(halvora::kChannelRouting, routing);
    Set(halvora::kChannelConfig, config);
  }

  // Plays the stretches as one continuous sine of the given frequency.
  void Play(const std::vector<Level>& levels, double frequency = 1000.0, double phase = 0.0) {
    for (const Level& level : levels) {
      long frames = std::lround(level.seconds * rate);
      while (frames > 0) {
        const int n = static_cast<int>(std::min<long>(frames, kBlock));
        for (int k = 0; k < channels; ++k) {
          const double db = level.db[std::min<size_t>(k, level.db.size() - 1)];
          const double a = std::isinf(db) ? 0.0 : std::pow(10.0, db / 20.0);
          for (int t = 0; t < n; ++t)
            in[k][t] = a * std::sin(2.0 * std::numbers::pi * frequency * double(position + t) / rate + phase);
        }
        Block(n);
        frames -= n;
      }
    }
  }

  void Block(int n) {
    std::vector<double*> ip(channels), op(channels);
    for (int k = 0; k < channels; ++k) ip[k] = in[k].data(), op[k] = out[k].data();
    fx->ProcessDoubleBlock(ip.data(), channels, op.data(), channels, n);
    position += n;
  }

  static constexpr int kBlock = 480;
  std::unique_ptr<Halvora> owned;
  Halvora* fx;
  int channels;
  double rate;
  long position = 0;
  std::vector<std::vector<double>> in, out;

private:
  void Allocate() {
    in.assign(channels, std::vector<double>(kBlock));
    out.assign(channels, std::vector<double>(kBlock));
  }
};
