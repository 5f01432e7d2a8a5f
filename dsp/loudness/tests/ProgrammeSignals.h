#pragma once
// Programme-like test signals for the loudness meters, interleaved frames of any channel count,
// the same for the same arguments: noise bursts, and a mixture that moves as music does.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

// Bursts of noise 5 to 9 s long, two at each of -32, -26, -20 and -14 dBFS in a shuffled order
// (then again), each followed by 0.2 to 0.6 s of silence or of noise 30 dB down; every channel has
// its own noise, a few dB apart from the others. Each level holds over more than one short-term
// window (3 s) and takes a fair share of the time, so that the range's percentiles fall on held
// levels: libebur128 reads the range from the short-term loudness once a second, 57 values in a
// minute, and where a percentile falls between levels, where those seconds lie moves its range
// by up to a few LU. The arrangement is the same at every rate.
inline std::vector<double> NoiseBursts(double rate, int channels, double seconds, uint32_t seed = 1) {
  std::mt19937 arrangement(seed), random(seed + 1);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const long frames = std::lround(seconds * rate);
  std::vector<double> x(static_cast<size_t>(frames) * channels, 0.0);
  std::vector<double> offset(channels);
  for (int k = 0; k < channels; ++k) offset[k] = -3.0 * uniform(arrangement);
  std::vector<double> levels;
  for (long t = 0; t < frames;) {
    if (levels.empty()) {
      levels = {-32.0, -26.0, -20.0, -14.0, -32.0, -26.0, -20.0, -14.0};
      std::shuffle(levels.begin(), levels.end(), arrangement);
    }
    const double level = levels.back();
    levels.pop_back();
    const long burst = std::lround((5.0 + 4.0 * uniform(arrangement)) * rate);
    const long gap = std::lround((0.2 + 0.4 * uniform(arrangement)) * rate);
    const double gapLevel = uniform(arrangement) < 0.5 ? -INFINITY : level - 30.0;
    std::vector<double> amplitude(static_cast<size_t>(channels) * 2);
    for (int k = 0; k < channels; ++k) {
      // Uniform noise of this RMS level.
      amplitude[2 * k] = std::sqrt(3.0) * std::pow(10.0, (level + offset[k]) / 20.0);
      amplitude[2 * k + 1] =
          std::isfinite(gapLevel) ? std::sqrt(3.0) * std::pow(10.0, (gapLevel + offset[k]) / 20.0) : 0.0;
    }
    for (long i = 0; i < burst + gap && t < frames; ++i, ++t) {
      const int inGap = i < burst ? 0 : 1;
      for (int k = 0; k < channels; ++k)
        x[static_cast<size_t>(t) * channels + k] = amplitude[2 * k + inGap] * (2.0 * uniform(random) - 1.0);
    }
  }
  return x;
}

// Sections 8.5 to 11.5 s long of a bass line, chords of decaying harmonic notes struck every 1.5 s,
// a kick and noise hats at 120 beats a minute, two sections at each of -12, -6 and 0 dB in a
// shuffled order (then again), each level on a root of its own, gliding into the next over 1 s;
// each channel has its own mix of the parts. What repeats within a section repeats a whole
// number of times in a 3 s short-term window, so the short-term loudness holds within a section
// (see NoiseBursts for why). The arrangement is the same at every rate.
inline std::vector<double> MusicLike(double rate, int channels, double seconds, uint32_t seed = 2) {
  std::mt19937 arrangement(seed), random(seed + 1);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const long frames = std::lround(seconds * rate);
  std::vector<double> x(static_cast<size_t>(frames) * channels, 0.0);
  const long beat = std::lround(0.5 * rate), strike = std::lround(1.5 * rate), tick = std::lround(0.125 * rate);
  std::vector<double> mix(static_cast<size_t>(channels) * 4);
  for (double& m : mix) m = 0.4 + 0.6 * uniform(arrangement);
  // Tones as rotating phasors (re-anchored at each section), envelopes as per-sample factors.
  struct Tone {
    double re, im, c, s, amplitude;
    double Next() {
      const double v = im * amplitude;
      const double r = re * c - im * s;
      im = re * s + im * c;
      re = r;
      return v;
    }
  };
  auto tone = [rate](double hz, double amplitude) {
    const double w = 2.0 * std::numbers::pi * hz / rate;
    return Tone{1.0, 0.0, std::cos(w), std::sin(w), amplitude};
  };
  const double bassFall = std::exp(-3.0 / rate), chordFall = std::exp(-0.7 / rate), kickFall = std::exp(-12.0 / rate),
               hatFall = std::exp(-60.0 / rate);
  std::vector<double> levels;
  double gain = 0.0, bassEnv = 0.0, chordEnv = 0.0, kickEnv = 0.0, hatEnv = 0.0, kickPhase = 0.0;
  for (long t = 0; t < frames;) {
    if (levels.empty()) {
      levels = {-12.0, -6.0, 0.0, -12.0, -6.0, 0.0};
      std::shuffle(levels.begin(), levels.end(), arrangement);
    }
    const double from = gain, to = std::pow(10.0, levels.back() / 20.0);
    const double root = 120.0 + 3.0 * levels.back();
    levels.pop_back();
    const long section = std::lround((8.5 + 3.0 * uniform(arrangement)) * rate), glide = std::lround(rate);
    Tone bass = tone(root * 0.5, 0.3);
    std::vector<Tone> chord;
    for (double ratio : {1.0, 1.25, 1.5})
      for (int h = 1; h <= 4; ++h) chord.push_back(tone(root * 2.0 * ratio * h, 0.05 / h));
    for (long i = 0; i < section && t < frames; ++i, ++t) {
      gain = i < glide ? from + (to - from) * i / glide : to;
      if (t % beat == 0) bassEnv = 1.0, kickPhase = 0.0, kickEnv = (t / beat) % 2 == 0 ? 0.5 : 0.0;
      if (t % strike == 0) chordEnv = 1.0;
      if (t % tick == 0) hatEnv = 0.08;
      const double inBeat = static_cast<double>(t % beat) / rate;
      double chordSum = 0.0;
      for (Tone& c : chord) chordSum += c.Next();
      kickPhase += 2.0 * std::numbers::pi * (50.0 + 80.0 * std::exp(-30.0 * inBeat)) / rate;
      const double parts[4] = {bass.Next() * bassEnv, chordSum * chordEnv, kickEnv * std::sin(kickPhase),
                               hatEnv * (2.0 * uniform(random) - 1.0)};
      bassEnv *= bassFall, chordEnv *= chordFall, kickEnv *= kickFall, hatEnv *= hatFall;
      for (int k = 0; k < channels; ++k) {
        const double* m = &mix[static_cast<size_t>(k) * 4];
        x[static_cast<size_t>(t) * channels + k] =
            gain * (m[0] * parts[0] + m[1] * parts[1] + m[2] * parts[2] + m[3] * parts[3]);
      }
    }
  }
  return x;
}
