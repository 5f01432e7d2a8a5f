#include "app/render/DemoSignal.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace render {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A fixed noise source, so the drums are the same on every run.
struct Noise {
  uint32_t state = 0x2545F491u;
  double Next() noexcept {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 2147483648.0 - 1.0;
  }
};

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

}  // namespace

SoundFile MakeDemoSignal(double sampleRate, double seconds) {
  SoundFile file;
  file.sampleRate = sampleRate;
  file.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  const long frames = std::lround(seconds * sampleRate);
  file.channels.assign(2, std::vector<double>(static_cast<size_t>(frames)));
  const double beat = 0.5;  // seconds
  // One chord a bar: A minor, F major, C major, G major; the bass plays the roots.
  const int roots[4] = {45, 41, 48, 43};
  const int chords[4][3] = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
  Noise noise;
  double hatState = 0.0, bassPhase = 0.0, bassLow = 0.0;
  double tonePhases[3] = {};
  for (long i = 0; i < frames; ++i) {
    const double t = i / sampleRate;
    const int bar = static_cast<int>(t / (4 * beat)) % 4;
    const double inBeat = std::fmod(t, beat), inEighth = std::fmod(t, beat / 2);
    const int beatOfBar = static_cast<int>(t / beat) % 4;

    // Kick on every beat: a falling sine with a quick decay.
    const double kick =
        0.9 * std::sin(kTwoPi * (45.0 * inBeat + 3.0 * (1.0 - std::exp(-inBeat * 30.0)))) * std::exp(-inBeat * 8.0);
    // Snare on two and four: noise and a body tone.
    const double n = noise.Next();
    const double snare =
        (beatOfBar % 2 == 1) ? (0.5 * n + 0.3 * std::sin(kTwoPi * 190.0 * inBeat)) * std::exp(-inBeat * 18.0) : 0.0;
    // Hi-hat on the eighths: the noise with its low part taken off.
    hatState += 0.2 * (n - hatState);
    const double hat = (n - hatState) * 0.25 * std::exp(-inEighth * 60.0);
    // Bass: a soft saw on the bar's root, a note per eighth.
    bassPhase += Midi(roots[bar]) / sampleRate;
    bassPhase -= std::floor(bassPhase);
    bassLow += 0.08 * ((2.0 * bassPhase - 1.0) - bassLow);
    const double bass = 0.45 * bassLow * (0.6 + 0.4 * std::exp(-inEighth * 10.0));
    // The tone: the bar's chord, fading in and out over the bar.
    double tone = 0.0;
    for (int k = 0; k < 3; ++k) {
      tonePhases[k] += Midi(chords[bar][k]) / sampleRate;
      tonePhases[k] -= std::floor(tonePhases[k]);
      tone += std::sin(kTwoPi * tonePhases[k]);
    }
    tone *= 0.06 * std::sin(std::numbers::pi * std::fmod(t, 4 * beat) / (4 * beat));

    // About -18 LUFS with its peaks below -3 dBTP, so a plug-in has headroom to work in.
    const double centre = 0.5 * (kick + bass), fade = 0.6 * std::min(1.0, std::min(t, seconds - t) * 20.0);
    file.channels[0][static_cast<size_t>(i)] = fade * (centre + 0.45 * snare + 0.6 * hat + 0.9 * tone);
    file.channels[1][static_cast<size_t>(i)] = fade * (centre + 0.45 * snare + 0.3 * hat + 1.1 * tone);
  }
  return file;
}

}  // namespace render
