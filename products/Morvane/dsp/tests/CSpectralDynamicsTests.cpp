#include "products/Morvane/dsp/CSpectralDynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/dsp/COversampler.h"
#include "framework/dsp/ProcessingLatency.h"
#include "products/Morvane/dsp/tests/SpectralTestSupport.h"

namespace {

using spectral::Amplitude;
using spectral::BinFrequency;
using spectral::Stereo;

struct ModeRate {
  int quality;
  double rate;
};

std::vector<ModeRate> EveryModeAndRate() {
  std::vector<ModeRate> cases;
  for (int quality = 0; quality <= 4; ++quality)
    for (double rate : {44100.0, 48000.0, 96000.0}) cases.push_back({quality, rate});
  return cases;
}

std::string Name(const ModeRate& c) {
  return "quality " + std::to_string(c.quality) + " at " + std::to_string(int(c.rate)) + " Hz";
}

TEST(CSpectralDynamics, SetupPicksTheFrameByQualityAndRateAndReportsOneAndAHalfFrames) {
  struct Case {
    double rate;
    int quality;
    double factor;
    bool link;
    int frame;
  };
  const Case cases[] = {
      {48000, 0, 1, false, 512},  {48000, 1, 1, false, 1024}, {44100, 2, 1, false, 2048}, {48000, 3, 1, false, 4096},
      {48000, 4, 1, false, 8192}, {48000, 7, 1, false, 512},  {96000, 1, 1, false, 1024}, {96000, 1, 1, true, 2048},
      {192000, 0, 1, true, 2048}, {96000, 0, 2, true, 1024},  {96000, 3, 1, true, 8192},  {176400, 3, 4, true, 8192},
      {384000, 0, 8, true, 512},  {88200, 9, 1, true, 4096},  {384000, 9, 1, true, 512},
  };
  for (const Case& c : cases) {
    CSpectralDynamics engine;
    EXPECT_EQ(engine.LatencySamples(), 0);
    ASSERT_TRUE(engine.Setup(c.rate, c.quality, c.factor, c.link)) << c.rate << " " << c.quality;
    EXPECT_EQ(engine.FrameSize(), c.frame) << c.rate << " " << c.quality << " link " << c.link;
    EXPECT_EQ(engine.LatencySamples(), c.frame + c.frame / 2);
    EXPECT_EQ(engine.Convolver().LatencySamples(), c.frame);
    // Nothing changed: nothing rebuilt. A new factor rebuilds.
    EXPECT_FALSE(engine.Setup(c.rate, c.quality, c.factor, c.link));
    EXPECT_TRUE(engine.Setup(c.rate, c.quality, c.factor * 2, c.link));
  }
  // The product's latency figure reads the same from the convolver and the frame size.
  {
    CSpectralDynamics engine;
    COversampler none;
    ASSERT_TRUE(none.Setup(1, 48000, 512, 4, 2, 2));
    for (int quality = 0; quality <= 4; ++quality) {
      engine.Setup(48000, quality, 1, false);
      EXPECT_EQ(ComputeProcessingLatency(none, engine.Convolver(), true, engine.FrameSize()), 768 << quality);
    }
  }
  // Level factor: "Normal" without oversampling reads a bin-centred full-scale sine at
  // 0.5 x 10^(0.3/20); each quality step adds 3 dB, each oversampling step takes 3 dB.
  CSpectralDynamics engine;
  engine.Setup(48000, 1, 1, false);
  EXPECT_NEAR(20 * std::log10(0.5 * engine.LevelFactor()), -5.72, 0.005);
  engine.Setup(48000, 3, 2, false);
  EXPECT_NEAR(20 * std::log10(engine.LevelFactor()), 6.3 - 3, 1e-9);
  engine.Setup(48000, 0, 4, false);
  EXPECT_NEAR(20 * std::log10(engine.LevelFactor()), -2.7 - 6, 1e-9);
}

// Unit gains (a silent detector, or any detector with the bypass flag) make the engine a pure
// delay of its reported latency; an impulse comes out exactly that late.
TEST(CSpectralDynamics, UnitGainsAreAPureDelayOfTheReportedLatency) {
  for (const ModeRate& c : EveryModeAndRate()) {
    for (bool bypass : {false, true}) {
      CSpectralDynamics engine;
      ASSERT_TRUE(engine.Setup(c.rate, c.quality, 1, false));
      engine.SetThreshold(-40);
      engine.selectivity = 0.3;
      const int latency = engine.LatencySamples();
      const size_t n = size_t(latency) + 3 * size_t(engine.FrameSize());
      Stereo main(n), detector(n);
      main.ch[0] = spectral::Noise(n, 1);
      main.ch[1] = spectral::Noise(n, 2);
      if (bypass) {
        engine.bypass = true;
        detector = main;  // far above the threshold
      }
      const Stereo out = spectral::Run(engine, main, detector);
      double error = 0;
      for (int ch = 0; ch < 2; ++ch) {
        for (size_t t = 0; t < size_t(latency); ++t) ASSERT_LT(std::fabs(out.ch[ch][t]), 1e-12) << t;
        for (size_t t = latency; t < n; ++t)
          error = std::max(error, std::fabs(out.ch[ch][t] - main.ch[ch][t - latency]));
      }
      EXPECT_LT(probe::ToDb(error + 1e-300), -120) << Name(c) << (bypass ? " bypass" : "");

      CSpectralDynamics fresh;
      fresh.Setup(c.rate, c.quality, 1, false);
      Stereo impulse(n), silent(n);
      impulse.ch[0][100] = 1;
      impulse.ch[1][101] = -0.5;
      const Stereo response = spectral::Run(fresh, impulse, silent);
      for (int ch = 0; ch < 2; ++ch) {
        size_t peak = 0;
        for (size_t t = 0; t < n; ++t)
          if (std::fabs(response.ch[ch][t]) > std::fabs(response.ch[ch][peak])) peak = t;
        EXPECT_EQ(peak, 100 + ch + size_t(latency)) << Name(c);
        EXPECT_NEAR(response.ch[ch][peak], ch == 0 ? 1.0 : -0.5, 1e-12);
      }
    }
  }
}

// A tone over the threshold is pulled down by the gain law: strength x its overshoot, mixed with
// unity and floored at the maximum reduction, following the attack and release times; a quiet
// tone far from it keeps its level.
TEST(CSpectralDynamics, ToneOverTheThresholdFollowsTheGainLawAndItsTimes) {
  struct Law {
    double strength, overshootDb, mix, maxReductionDb;
  };
  const Law laws[] = {{1, 12, 1, -90}, {0.5, 12, 1, -90}, {2, 4, 1, -90}, {1, 12, 0.5, -90}, {1, 12, 1, -6}};
  const double attackPercent = 30, releasePercent = 60;
  int row = 0;
  for (const ModeRate& c : EveryModeAndRate()) {
    const Law& law = laws[row++ % 5];
    CSpectralDynamics engine;
    ASSERT_TRUE(engine.Setup(c.rate, c.quality, 1, false));
    const int N = engine.FrameSize(), n = N / 2;
    // Times are set by the bin's place in the spectrum, so these tones sit at the same place in
    // every mode: an eighth and a half of the way up.
    const int loudBin = n / 8, quietBin = n / 2;
    const double fLoud = BinFrequency(loudBin, N, c.rate), fQuiet = BinFrequency(quietBin, N, c.rate);
    const double amplitude = 0.25;
    // The detector reads a bin-centred sine of amplitude A at A/2 times the level factor.
    const double level = amplitude / 2 * engine.LevelFactor();
    engine.SetThreshold(probe::ToDb(level) - law.overshootDb + 30);
    engine.SetStrength(law.strength);
    engine.SetMaxReduction(law.maxReductionDb);
    engine.SetTimes(attackPercent, releasePercent);
    engine.selectivity = 0.05;

    const double position = double(loudBin) / n;
    const double fast = std::pow(10.0, 1 - position);
    const double slow = 2000 * std::pow(650.0 / 2000, position);
    const double attackS = (fast + attackPercent / 100 * (slow - fast)) / 1000;
    const double releaseS = (fast + releasePercent / 100 * (slow - fast)) / 1000;

    const int latency = engine.LatencySamples();
    const size_t on = size_t(N) * 4, off = on + size_t(4 * attackS * c.rate) / N * N;
    const size_t n_total = off + size_t(4 * releaseS * c.rate) + 4 * size_t(N);
    Stereo main(n_total), detector(n_total);
    for (int ch = 0; ch < 2; ++ch) {
      spectral::AddTone(main.ch[ch], fLoud, amplitude, c.rate);
      spectral::AddTone(main.ch[ch], fQuiet, amplitude, c.rate);
      spectral::AddTone(detector.ch[ch], fLoud, amplitude, c.rate, on, off);
      spectral::AddTone(detector.ch[ch], fQuiet, amplitude * 0.1, c.rate);  // 20 dB under the level
    }
    // The law itself is checked against the settled output, not against the engine's workings.
    double expectedDb = -law.strength * law.overshootDb;
    expectedDb = probe::ToDb(std::pow(10.0, expectedDb / 20) * law.mix + (1 - law.mix));
    expectedDb = std::max(expectedDb, law.maxReductionDb);

    const Stereo out = spectral::Run(engine, main, detector, law.mix);
    // Per output frame: the input time of its centre and the loud tone's depth of reduction.
    std::vector<double> times, depths;
    double settledDb = 0, quietWorstDb = 0;
    for (size_t from = latency + N; from + N <= n_total; from += N) {
      const double time = (double(from) + N / 2.0 - latency) / c.rate;
      const double loudDb = probe::ToDb(Amplitude(out.ch[1], fLoud, c.rate, from, N) / amplitude);
      const double quietDb = probe::ToDb(Amplitude(out.ch[0], fQuiet, c.rate, from, N) / amplitude);
      quietWorstDb = std::max(quietWorstDb, std::fabs(quietDb));
      times.push_back(time);
      depths.push_back(1 - std::pow(10.0, loudDb / 20));
      if (time < off / c.rate) settledDb = loudDb;
    }
    EXPECT_NEAR(settledDb, expectedDb, 0.5) << Name(c) << " strength " << law.strength;
    EXPECT_LT(quietWorstDb, 0.1) << Name(c);
    if (law.maxReductionDb > -90) continue;  // the floor cuts the approach short
    // Nine tenths of the way in the attack time, and back within a tenth in the release time.
    const double settledDepth = 1 - std::pow(10.0, settledDb / 20);
    double attackAt = -1, releaseAt = -1;
    for (size_t j = 0; j < times.size(); ++j) {
      if (attackAt < 0 && depths[j] >= 0.9 * settledDepth) attackAt = times[j] - on / c.rate;
      if (times[j] > off / c.rate && releaseAt < 0 && depths[j] <= 0.1 * settledDepth)
        releaseAt = times[j] - off / c.rate;
    }
    const double frame = N / c.rate;
    EXPECT_NEAR(attackAt, attackS, 1.5 * frame) << Name(c);
    EXPECT_NEAR(releaseAt, releaseS, 1.5 * frame) << Name(c);
  }
}

// Without link each channel's gains follow its own detector; at full link ("Vrd Channel Link"
// 100 %, w = 0.5) both follow the mean of the two, so both channels are reduced alike. The
// read-out shows the deepest gain, and a mix of 0 leaves everything, read-out included, at unity.
TEST(CSpectralDynamics, ChannelLinkCouplesTheDetectorsAndTheReadoutShowsTheDeepestGain) {
  const double rate = 48000;
  for (double link : {0.0, 0.5}) {
    for (double mix : {1.0, 0.0}) {
      CSpectralDynamics engine;
      engine.Setup(rate, 1, 1, false);
      const int N = engine.FrameSize();
      const double f = BinFrequency(N / 16, N, rate);
      const double level = 0.25 / 2 * engine.LevelFactor();
      engine.SetThreshold(probe::ToDb(level) - 6 + 30);  // channel 0's detector 12 dB over at full link
      engine.SetTimes(0, 0);
      engine.selectivity = 0.05;
      engine.channelLink = link;
      const size_t n = size_t(rate);
      Stereo main(n), detector(n);
      for (int ch = 0; ch < 2; ++ch) spectral::AddTone(main.ch[ch], f, 0.25, rate);
      spectral::AddTone(detector.ch[0], f, 0.5, rate);
      const Stereo out = spectral::Run(engine, main, detector, mix);
      const size_t from = n - 2 * size_t(N);
      const double db0 = probe::ToDb(Amplitude(out.ch[0], f, rate, from, N) / 0.25);
      const double db1 = probe::ToDb(Amplitude(out.ch[1], f, rate, from, N) / 0.25);
      const double readoutDb = probe::ToDb(engine.GainReductionReadout());
      if (mix == 0) {
        EXPECT_NEAR(db0, 0, 1e-6);
        EXPECT_NEAR(db1, 0, 1e-6);
        EXPECT_EQ(engine.GainReductionReadout(), 1.0);
      } else if (link == 0) {
        EXPECT_NEAR(db0, -12, 0.5);
        EXPECT_NEAR(db1, 0, 1e-6);
        EXPECT_NEAR(readoutDb, -12, 0.5);
      } else {
        EXPECT_NEAR(db0, -6, 0.5);
        EXPECT_NEAR(db1, db0, 1e-9);
        EXPECT_NEAR(readoutDb, -6, 0.5);
      }
    }
  }
}

// The slope tilts the detector around 1 kHz: with +6 dB per octave a tone at 2 kHz reads 6 dB
// higher, and so is reduced 6 dB more at strength 1, while a tone at 1 kHz reads the same.
TEST(CSpectralDynamics, SlopeTiltsTheDetectorByOctavesFromOneKilohertz) {
  const double rate = 48000;
  for (double slope : {0.0, 6.0}) {
    CSpectralDynamics engine;
    engine.Setup(rate, 1, 1, false);
    const int N = engine.FrameSize();
    const int kiloBin = int(1000 / (rate / N));  // the bin the tilt turns on
    const double f1 = BinFrequency(kiloBin, N, rate), f2 = BinFrequency(2 * kiloBin, N, rate);
    const double level = 0.25 / 2 * engine.LevelFactor();
    engine.SetThreshold(probe::ToDb(level) - 6 + 30);  // both tones 6 dB over without tilt
    engine.SetTimes(0, 0);
    engine.selectivity = 0.05;
    engine.slope = slope;
    const size_t n = size_t(rate);
    Stereo main(n);
    for (int ch = 0; ch < 2; ++ch) spectral::AddTone(main.ch[ch], ch == 0 ? f1 : f2, 0.25, rate);
    const Stereo out = spectral::Run(engine, main, main);
    const size_t from = n - 2 * size_t(N);
    EXPECT_NEAR(probe::ToDb(Amplitude(out.ch[0], f1, rate, from, N) / 0.25), -6, 0.5) << slope;
    EXPECT_NEAR(probe::ToDb(Amplitude(out.ch[1], f2, rate, from, N) / 0.25), -6 - slope, 0.5) << slope;
  }
}

// White noise has a flat spectrum: its slope reads near 0 dB per octave once the read-out has
// settled; noise through a low pass below 1 kHz falls between 1 and 2 kHz; disabled reads 0.
TEST(CSpectralDynamics, SlopeReadoutMeasuresTheMainSpectrum) {
  const double rate = 48000;
  const size_t n = size_t(8 * rate);
  Stereo white(n), dark(n), silent(n);
  white.ch[0] = spectral::Noise(n, 3, 0.5);
  white.ch[1] = spectral::Noise(n, 4, 0.5);
  CBiquad lowPass[2];
  for (int ch = 0; ch < 2; ++ch) {
    lowPass[ch].Design(CBiquad::kLowPass, 500, 0, 0.707, rate);
    for (size_t t = 0; t < n; ++t) dark.ch[ch][t] = lowPass[ch].ProcessSample(white.ch[ch][t]);
  }
  double readouts[3];
  int i = 0;
  for (const Stereo* main : {&white, &dark, &white}) {
    CSpectralDynamics engine;
    engine.Setup(rate, 0, 1, false);
    engine.slopeReadoutEnabled = i < 2;
    spectral::Run(engine, *main, silent);
    readouts[i++] = engine.SlopeReadout();
  }
  EXPECT_NEAR(readouts[0], 0, 1.0);
  EXPECT_LT(readouts[1], -3);
  EXPECT_EQ(readouts[2], 0.0);
  // At 8 kHz the fit's upper frequencies lie past the frame's bins: they fold back into it.
  CSpectralDynamics low;
  low.Setup(8000, 0, 1, false);
  low.slopeReadoutEnabled = true;
  const size_t lowCount = 3 * 8000;
  Stereo lowWhite(lowCount), lowSilent(lowCount);
  lowWhite.ch[0] = spectral::Noise(lowCount, 5, 0.5);
  spectral::Run(low, lowWhite, lowSilent);
  EXPECT_TRUE(std::isfinite(low.SlopeReadout()));
}

}  // namespace
