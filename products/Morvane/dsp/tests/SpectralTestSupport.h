#pragma once
// Signals and a block runner for the spectral dynamics tests.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "framework/dsp/tests/SignalProbe.h"
#include "products/Morvane/dsp/CSpectralDynamics.h"

namespace spectral {

struct Stereo {
  std::vector<double> ch[2];
  explicit Stereo(size_t n = 0) : ch{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)} {}
  size_t Size() const { return ch[0].size(); }
};

inline void AddTone(std::vector<double>& x, double f, double amplitude, double rate, size_t from = 0,
                    size_t to = SIZE_MAX) {
  to = std::min(to, x.size());
  const double w = 2 * std::numbers::pi * f / rate;
  for (size_t t = from; t < to; ++t) x[t] += amplitude * std::sin(w * double(t));
}

inline std::vector<double> Noise(size_t n, unsigned seed, double amplitude = 1.0) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-amplitude, amplitude);
  std::vector<double> x(n);
  for (auto& v : x) v = dist(rng);
  return x;
}

// Runs the whole signal through in blocks of `block` samples (not a divisor of the frame, so that
// frames end inside blocks).
inline Stereo Run(CSpectralDynamics& engine, const Stereo& main, const Stereo& detector, double mix = 1.0,
                  int block = 480) {
  Stereo out(main.Size());
  for (size_t t = 0; t < main.Size(); t += block) {
    const int n = int(std::min<size_t>(block, main.Size() - t));
    const double* m[2] = {main.ch[0].data() + t, main.ch[1].data() + t};
    const double* d[2] = {detector.ch[0].data() + t, detector.ch[1].data() + t};
    double* o[2] = {out.ch[0].data() + t, out.ch[1].data() + t};
    engine.ProcessBlock(m, d, o, n, 2, mix);
  }
  return out;
}

// Amplitude of the tone f in x[from, from + length).
inline double Amplitude(const std::vector<double>& x, double f, double rate, size_t from, size_t length) {
  const std::vector<double> part(x.begin() + long(from), x.begin() + long(from + length));
  return 2 * std::abs(probe::Dft(part, f, rate)) / double(length);
}

// The frequency of bin m of an N-point frame: whole periods per frame.
inline double BinFrequency(int m, int frameSize, double rate) { return m * rate / frameSize; }

}  // namespace spectral
