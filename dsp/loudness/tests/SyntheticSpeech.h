#pragma once
// A crude talker: a glottal pulse train (gliding 90..130 Hz) through three formant resonators,
// voiced and fricative syllables at 4 Hz, and a pause of 0.4 s every 2 s. Enough syllabic energy
// modulation and spectral change for a speech detector, nothing like a tone, noise or a chord.
#include <cmath>
#include <cstdint>
#include <numbers>

class SyntheticSpeech {
public:
  explicit SyntheticSpeech(double sampleRate)
      : mRate(sampleRate),
        mVowel{{700, 80, sampleRate}, {1200, 90, sampleRate}, {2600, 120, sampleRate}},
        mConsonant{{300, 60, sampleRate}, {2200, 100, sampleRate}, {3000, 150, sampleRate}} {}

  double Next() {
    const double t = mN++ / mRate;
    const double syllable = std::fmod(t, 0.25) / 0.25;
    const double s = std::sin(std::numbers::pi * syllable);
    const double envelope = std::fmod(t, 2.0) < 1.6 ? s * s : 0.0;
    mPhase += (110.0 + 20.0 * std::sin(2.0 * std::numbers::pi * 0.7 * t)) / mRate;
    double pulse = 0.0;
    if (mPhase >= 1.0) mPhase -= 1.0, pulse = 1.0;
    mNoise = mNoise * 1664525u + 1013904223u;
    const double noise = static_cast<int32_t>(mNoise) / 2147483648.0;
    const double excitation = syllable < 0.2 ? 0.3 * noise : pulse;
    Resonator* f = (static_cast<long>(t / 0.25) % 2 == 0) ? mVowel : mConsonant;
    const double y = f[0].Process(excitation) + 0.6 * f[1].Process(excitation) + 0.3 * f[2].Process(excitation);
    return 0.3 * envelope * y;
  }

private:
  struct Resonator {
    Resonator(double hz, double bandwidth, double fs) {
      const double r = std::exp(-std::numbers::pi * bandwidth / fs);
      a1 = -2.0 * r * std::cos(2.0 * std::numbers::pi * hz / fs);
      a2 = r * r;
      b0 = 1.0 - r;
    }
    double Process(double x) {
      const double y = b0 * x - a1 * y1 - a2 * y2;
      y2 = y1, y1 = y;
      return y;
    }
    double a1, a2, b0, y1 = 0.0, y2 = 0.0;
  };

  double mRate;
  long mN = 0;
  double mPhase = 0.0;
  uint32_t mNoise = 5;
  Resonator mVowel[3];
  Resonator mConsonant[3];
};
