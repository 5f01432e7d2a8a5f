/*
 * Checks speech detection as a whole, then its resampler, transform and zero-crossing count, and
 * last the dialogue-gated loudness built on it. Signals at 32, 44.1 or 48 kHz go in as 100 ms
 * blocks, and each call returns -1 while undecided, then 0 or 1 for speech. The detector lives in
 * memory the caller sizes and owns, so the size queries have to come before Init. Synthetic speech
 * is the positive signal throughout, while silence, a tone, noise and chords are the negative
 * ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "dsp/loudness/DetectorFeatures.h"
#include "dsp/loudness/DetectorFft.h"
#include "dsp/loudness/DetectorResampler.h"
#include "dsp/loudness/DialogDetector.h"
#include "dsp/loudness/DialogueGatedIntegrator.h"
#include "dsp/loudness/LoudnessMeter.h"
#include "dsp/loudness/tests/SyntheticSpeech.h"

namespace {
struct Detector {
  explicit Detector(int rate, int block) : block(block) {
    int perBlock = 0;
    // The order is fixed: StateSize yields the history length and the samples per analysis block,
    // MemorySize needs both, and Init gets a buffer of that size. The buffer has to outlive every
    // use of the detector, which is not freed on its own.
    const int history = DialogDetector::StateSize(rate, &perBlock);
    memory.reset(new unsigned char[DialogDetector::MemorySize(history, perBlock, block)]);
    detector = DialogDetector::Init(memory.get(), rate, block);
  }
  // Feeds `blocks` blocks of the signal; returns the decisions.
  std::vector<int> Run(int blocks, const std::function<double()>& signal) {
    std::vector<int> decisions;
    std::vector<float> buffer(block);
    for (int b = 0; b < blocks; ++b) {
      for (float& v : buffer) v = static_cast<float>(signal());
      decisions.push_back(detector->Process(buffer.data(), block));
    }
    return decisions;
  }
  int block;
  std::unique_ptr<unsigned char[]> memory;
  DialogDetector* detector = nullptr;
};

// Counts the decisions equal to value, starting at index from, so that a test can leave out the
// detector's first seconds.
int Count(const std::vector<int>& v, int value, size_t from = 0) {
  int n = 0;
  for (size_t i = from; i < v.size(); ++i) n += v[i] == value;
  return n;
}
}  // namespace

TEST(DialogDetector, SupportedRates) {
  const struct { int rate, perBlock; } cases[] = {{32000, 2048}, {44100, 2823}, {48000, 3072}, {96000, 0}, {22050, 0}};
  for (const auto& c : cases) {
    // Starting at -1 shows that StateSize writes 0 for a refused rate. For a supported one the
    // value is the input for 1024 samples at 16 kHz, rounded up: 44100 * 1024 / 16000 = 2822.4
    // gives 2823.
    int perBlock = -1;
    const int bytes = DialogDetector::StateSize(c.rate, &perBlock);
    EXPECT_EQ(perBlock, c.perBlock) << c.rate;
    EXPECT_EQ(bytes > 0, c.perBlock > 0) << c.rate;
    if (!c.perBlock) {
      EXPECT_EQ(DialogDetector::Init(nullptr, c.rate, 100), nullptr);
    }
  }
}

// No decision before 32 analysis blocks (2.048 s at 16 kHz); silence is never speech.
TEST(DialogDetector, SilenceIsNeverSpeech) {
  for (int rate : {32000, 44100, 48000}) {
    Detector d(rate, rate / 10);
    // Each block is a tenth of a second, so 100 of them make 10 s. Index 19 is the answer after 20
    // blocks, or 2.0 s of input, still 48 ms short of the first decision.
    const std::vector<int> decisions = d.Run(100, [] { return 0.0; });
    EXPECT_EQ(decisions[0], -1) << rate;
    EXPECT_EQ(decisions[19], -1) << rate;  // 1.9 s
    EXPECT_EQ(Count(decisions, 1), 0) << rate;
    EXPECT_EQ(decisions.back(), 0) << rate;
  }
}

// A talker is taken as speech for much of the time once the detector has decided; a steady tone,
// noise and a chord sequence never are.
TEST(DialogDetector, TellsSpeechFromToneNoiseAndMusic) {
  for (int rate : {32000, 44100, 48000}) {
    const double fs = rate;
    SyntheticSpeech talker(fs);
    uint32_t seed = 1;
    // Sample counter shared by the tone and the chords, which capture it by reference. It has to
    // return to 0 before each case, or one signal would start where the last one stopped.
    long n = 0;
    const struct {
      const char* name;
      std::function<double()> signal;
      bool speech;
    } cases[] = {
        {"talker", [&] { return talker.Next(); }, true},
        {"tone", [&] { return 0.1 * std::sin(2.0 * std::numbers::pi * 1000.0 * n++ / fs); }, false},
        {"noise", [&] { return 0.1 * static_cast<int32_t>(seed = seed * 1664525u + 1013904223u) / 2147483648.0; }, false},
        {"chords",
         [&] {
           const double t = n++ / fs;
           // The chord changes every half second and repeats after four. Each bar raises the major
           // chord on 220 Hz by two semitones, so its top note in bar 1 is 220 * 2^(14/12), about
           // 494 Hz.
           const int bar = static_cast<int>(t / 0.5) % 4;
           double v = 0.0;
           for (int note : {0, 4, 7, 12}) v += 0.05 * std::sin(2.0 * std::numbers::pi * 220.0 * std::pow(2.0, (note + 2 * bar) / 12.0) * t);
           return v;
         },
         false},
    };
    for (const auto& c : cases) {
      if (!c.speech && rate != 48000) continue;  // the others once are enough
      // A new detector for each case keeps the history of one signal out of the decisions on the
      // next.
      Detector d(rate, rate / 10);
      n = 0;
      const std::vector<int> decisions = d.Run(100, c.signal);
      // Skipping 40 blocks drops the first 4 s, well past the first decision, and leaves 60 to
      // count. The talker therefore needs speech in more than a quarter of them, while the other
      // signals may not have a single one.
      const int speech = Count(decisions, 1, 40);
      if (c.speech) {
        EXPECT_GT(speech, 15) << c.name << " at " << rate;
      } else {
        EXPECT_EQ(speech, 0) << c.name << " at " << rate;
      }
    }
  }
}

// At 44.1 kHz 1024 outputs take 2822 or 2823 inputs; the surplus sample is carried into the next
// call, so the inputs taken follow 1024 * 441 / 160 per call exactly.
TEST(DetectorResampler, CarriesTheSurplusSample) {
  // The caller owns the history, so this vector has to outlive the resampler that was given its
  // pointer.
  std::vector<float> history(DetectorResampler::HistoryLength(44100));
  DetectorResampler r;
  ASSERT_TRUE(r.Init(44100, history.data()));
  std::vector<float> in(2823, 0.0f), out(DetectorResampler::kOutput);
  long given = 0;
  bool sawShort = false;
  for (int call = 1; call <= 40; ++call) {
    const int need = r.InputNeeded();
    ASSERT_TRUE(need == 2822 || need == 2823);
    // A resampler that asked for 2823 every time would gain 0.6 of a sample per call and be 1.2
    // off after the second, outside the tolerance below. The short request shows that a surplus
    // sample really was carried over.
    sawShort |= need == 2822;
    r.Process(in.data(), need, out.data());
    given += need;
    // Inputs consumed so far, less the one carried, stay within a sample of the exact ratio.
    EXPECT_NEAR(static_cast<double>(given - (r.InputNeeded() == 2822 ? 1 : 0)), call * 1024.0 * 441.0 / 160.0, 1.0);
  }
  EXPECT_TRUE(sawShort);
}

// The low-pass before 16 kHz: DC gain 0.99, flat to 6.75 kHz, at least 85 dB down from 8 kHz.
TEST(DetectorResampler, LowPassMeetsItsBand) {
  for (int rate : {32000, 44100, 48000}) {
    int up = 0, down = 0, taps = 0;
    ASSERT_TRUE(DetectorResampler::Ratio(rate, &up, &down, &taps));
    const float* h = DetectorResampler::Table(rate);
    // The taps run at the rate after upsampling, so frequencies are measured against rate * up.
    // Their sum carries a factor of up as well, which gainDb divides out together with the 0.99,
    // making 0 dB the nominal DC gain.
    const double fs = static_cast<double>(rate) * up;
    auto gainDb = [&](double f) {
      std::complex<double> sum = 0.0;
      for (int i = 0; i < taps; ++i) sum += static_cast<double>(h[i]) * std::polar(1.0, -2.0 * std::numbers::pi * f * i / fs);
      return 20.0 * std::log10(std::abs(sum) / (0.99 * up));
    };
    double dc = 0.0;
    for (int i = 0; i < taps; ++i) dc += h[i];
    EXPECT_NEAR(dc, 0.99 * up, 1e-3 * up) << rate;
    for (double f = 100.0; f <= 6750.0; f += 331.0) EXPECT_NEAR(gainDb(f), 0.0, 0.3) << rate << " at " << f;
    EXPECT_NEAR(gainDb(7000.0), -2.0, 1.5) << rate;
    // 8 kHz is half the output rate, and what passes above it would fold back into the band. The
    // sweep ends at half the input rate: 16000, 22050 or 24000 Hz.
    for (double f = 8000.0; f <= std::min(24000.0, rate / 2.0); f += 277.0) EXPECT_LT(gainDb(f), -85.0) << rate << " at " << f;
  }
}

TEST(DetectorFft, MatchesTheDirectTransform) {
  for (int n : {256, 512, 1024}) {
    std::vector<float> re(n), im(n);
    std::vector<std::complex<double>> x(n);
    for (int i = 0; i < n; ++i) {
      // The transform overwrites re and im, so x keeps the input in double precision for the
      // direct sum. With a complex input the spectrum has no mirror symmetry, and bins swapped
      // between k and n - k would show.
      x[i] = {std::sin(0.37 * i) + 0.25 * std::cos(1.9 * i), 0.5 * std::sin(0.11 * i * i)};
      re[i] = static_cast<float>(x[i].real());
      im[i] = static_cast<float>(x[i].imag());
    }
    ASSERT_EQ(DetectorFft(re.data(), im.data(), n), 0);
    // The step of 7 is odd, so both even and odd bins are checked without summing all of them
    // directly. The tolerance grows with n because the transform is not scaled: 0.256 at 256
    // points, 1.024 at 1024.
    for (int k = 0; k < n; k += 7) {
      std::complex<double> sum = 0.0;
      for (int i = 0; i < n; ++i) sum += x[i] * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
      EXPECT_NEAR(re[k], sum.real(), 1e-3 * n) << n << " bin " << k;
      EXPECT_NEAR(im[k], sum.imag(), 1e-3 * n) << n << " bin " << k;
    }
  }
  // A length of 128 is refused with -1, where the supported lengths return 0.
  float re[128] = {}, im[128] = {};
  EXPECT_EQ(DetectorFft(re, im, 128), -1);
}

TEST(ZeroCrossingCount, CarriesTheSignAcrossSubFrames) {
  float alternating[256];
  for (int i = 0; i < 256; ++i) alternating[i] = i % 2 ? -1.0f : 1.0f;
  ZeroCrossingCount z;
  z.Clear();  // positive state, as the first sample
  z.Add(alternating);
  // 256 alternating samples have 255 sign changes between them, and the positive first sample adds
  // none after a positive state.
  EXPECT_EQ(z.counts[0], 255.0f);
  // Set outright, so the second count does not rest on what the first Add left behind. The
  // positive first sample now counts as a crossing too, which makes 256.
  z.negative = 1;
  z.Add(alternating);
  EXPECT_EQ(z.counts[1], 256.0f);
}

// In the dialogue mode the meter integrates the talker's loudness and counts its blocks.
TEST(LoudnessMeter, DialogueGatingFollowsTheTalker) {
  const double fs = 48000.0;
  LoudnessMeter m;
  ASSERT_TRUE(m.Setup(fs, 3000.0, 400.0, LoudnessMeter::kDialogue));
  SyntheticSpeech talker(fs);
  ChannelActivity one;
  one.active[0] = 1;
  for (int i = 0; i < static_cast<int>(12 * fs); ++i) {
    double x[LoudnessMeter::kChannels] = {talker.Next()};
    m.ProcessPeaks(x, one, 0);
    m.ProcessLoudness(x, one, 0, 1, x[0]);
  }
  EXPECT_TRUE(m.HasIntegratedLoudness());
  EXPECT_GT(m.DialogueSpeechBlocks(), m.DialogueTotalBlocks() / 2);
  // The talker is nearly the whole programme, so gating on speech may move the loudness only a
  // little from the programme's own value.
  EXPECT_NEAR(m.GetIntegratedLoudness(), m.GetProgramIntegratedLoudness(), 3.0);
  EXPECT_TRUE(m.HasLoudnessRange());
}

// The dialogue loudness stays available once its ring of blocks has wrapped round.
TEST(DialogueGatedIntegrator, KeepsItsLoudnessWhenTheRingWraps) {
  const double fs = 48000.0;
  const int block = 4800;
  DialogueGatedIntegrator integrator;
  ASSERT_TRUE(integrator.Init(3, fs, block));
  SyntheticSpeech talker(fs);
  std::vector<float> samples(block);
  bool wrapped = false;
  // The blocks' mean square stays at 0.01 (-20.7 internal), above the gate; the talker decides.
  for (int b = 0; b < 200 && !wrapped; ++b) {
    for (float& v : samples) v = static_cast<float>(talker.Next());
    // The mean square is passed apart from the samples, so the expected loudness is known however
    // the talker's level varies: 10 * log10(0.01) = -20, less the scale's offset of about 0.7.
    integrator.AddBlock(0.01, samples.data());
    wrapped = integrator.SpeechBlocks() > 4;
  }
  // The loop gives up after 200 blocks, 20 s of signal. Stopping here keeps too few speech blocks
  // from looking like a wrong loudness.
  ASSERT_TRUE(wrapped) << integrator.SpeechBlocks() << " of " << integrator.TotalBlocks();
  EXPECT_TRUE(integrator.HasBlocks());
  EXPECT_NEAR(integrator.GetLoudness(1), -20.7, 0.05);
}

// A meter given new windows and gating in the middle of a measurement (no allocation) reads
// from then on exactly as one set up afresh with them: no sample, block, peak or detector state
// of before is left in it.
TEST(LoudnessMeter, ReconfiguredReadsAsSetUpAfresh) {
  const double fs = 48000.0;
  const struct { double shortTermMs, momentaryMs; int gating; } cases[] = {
      {3000.0, 400.0, LoudnessMeter::kDialogue}, {2000.0, 650.0, LoudnessMeter::kGate8},
      {60000.0, 10.0, LoudnessMeter::kUngated}, {3100.0, 400.0, LoudnessMeter::kDialogue}};
  ChannelActivity one;
  one.active[0] = 1;
  for (const auto& c : cases) {
    LoudnessMeter changed, fresh;
    ASSERT_TRUE(changed.Setup(fs, 3000.0, 400.0, LoudnessMeter::kGate10));
    ASSERT_TRUE(fresh.Setup(fs, 3000.0, 400.0, LoudnessMeter::kGate10));
    SyntheticSpeech talker(fs);
    std::vector<double> x(512);
    // Only channel 0 has a buffer, and the other pointers stay null. x must not be resized after
    // this, or the stored pointer would dangle.
    const double* in[LoudnessMeter::kChannels] = {x.data()};
    auto feed = [&](double seconds, bool both) {
      for (int b = 0; b < static_cast<int>(seconds * fs / 512); ++b) {
        for (double& v : x) v = 1.5 * talker.Next();
        // Both meters read the same buffer, so their results can be compared for exact equality.
        changed.ProcessBlock(in, in, x.data(), 512, one, 1, 1, 1);
        if (both) fresh.ProcessBlock(in, in, x.data(), 512, one, 1, 1, 1);
      }
    };
    // Whole blocks of 512 make this 309 blocks, or 158208 samples. That is no multiple of 4800, so
    // the change of settings falls 4608 samples into a 100 ms step, where leftover partial sums
    // would show.
    feed(3.3, false);
    ASSERT_TRUE(changed.Configure(c.shortTermMs, c.momentaryMs, c.gating));
    ASSERT_TRUE(fresh.Setup(fs, c.shortTermMs, c.momentaryMs, c.gating));
    feed(5.0, true);
    EXPECT_EQ(changed.GetMomentaryLoudness(), fresh.GetMomentaryLoudness()) << c.shortTermMs;
    EXPECT_EQ(changed.GetMaxMomentaryLoudness(), fresh.GetMaxMomentaryLoudness()) << c.shortTermMs;
    EXPECT_EQ(changed.GetShortTermLoudness(), fresh.GetShortTermLoudness()) << c.shortTermMs;
    EXPECT_EQ(changed.GetIntegratedLoudness(), fresh.GetIntegratedLoudness()) << c.shortTermMs;
    EXPECT_EQ(changed.GetLoudnessRange(), fresh.GetLoudnessRange()) << c.shortTermMs;
    EXPECT_EQ(changed.GetPeakToShortTermRatio(), fresh.GetPeakToShortTermRatio()) << c.shortTermMs;
    EXPECT_EQ(changed.GetMaxTruePeak(), fresh.GetMaxTruePeak()) << c.shortTermMs;
    EXPECT_EQ(changed.DialogueSpeechBlocks(), fresh.DialogueSpeechBlocks()) << c.shortTermMs;
    EXPECT_EQ(changed.DialogueTotalBlocks(), fresh.DialogueTotalBlocks()) << c.shortTermMs;
    // Without this, two meters that had both measured nothing would agree as well.
    EXPECT_TRUE(changed.HasIntegratedLoudness()) << c.shortTermMs;
  }
}
