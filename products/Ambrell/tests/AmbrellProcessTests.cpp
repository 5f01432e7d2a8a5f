// The product's signal path as a host drives it: the gains it settles at in each layout, the
// channel assignment of every layout and side-chain mode, the look-ahead and the latency hosts
// read, the ride written as automation and played back, a chunk set before the written ride is
// told, blocks of any length, the start at unity and non-finite input.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "products/Ambrell/tests/AmbrellTesting.h"

namespace {

using namespace ambrell;
using namespace product_signals;

class AmbrellProcess : public AmbrellTest {
 public:
  // A quick ride without automatic release, over the whole gain range.
  static AmbrellPtr MakeRider(double rate = 48000, int block = 512) {
    AmbrellPtr plugin = MakeAt(rate, block);
    Set(*plugin, kAutoRel, 0);
    Set(*plugin, kAttack_ms, 20);
    Set(*plugin, kRelease_ms, 100);
    return plugin;
  }
};

// Target -18 dB, range +-6, in both layouts: a 1 kHz tone -3 dB under the target rides +3 dB, one
// 12 dB under stops at +6; in Follow (range +-12) the main signal takes the side chain's level,
// 6 dB over it, whatever the target.
TEST_F(AmbrellProcess, SettlesAtTheTargetWithinTheRangeInEachLayout) {
  struct Case {
    int inputs, sideChain;
    double toneDb, sideChainDb, targetDb, range, gainDb;
  } cases[] = {
      {2, kSideChainOff, -21, -99, -18, 6, 3},      {4, kSideChainOff, -21, -40, -18, 6, 3},
      {2, kSideChainOff, -30, -99, -18, 6, 6},      {4, kSideChainFollow, -20, -14, -18, 12, 6},
      {4, kSideChainFollow, -20, -14, -40, 12, 6},  {3, kSideChainFollow, -20, -14, -3, 12, 6},
  };
  const size_t n = 48000 * 2;
  for (const Case& k : cases) {
    AmbrellPtr plugin = MakeRider();
    Set(*plugin, kTargetLevel_db, k.targetDb);
    Set(*plugin, kMaxGain_db, k.range);
    Set(*plugin, kSideChainMode, k.sideChain);
    const std::vector<double> main = Tone(n, 1000, Linear(k.toneDb)), side = Tone(n, 1000, Linear(k.sideChainDb));
    Channels in{main, main};
    for (int c = 2; c < k.inputs; ++c) in.push_back(side);
    const Channels out = RunBlocks(*plugin, in, 2, 512);
    const double db = Db(Amplitude(out[1], n - 4800, 1000) / Amplitude(main, n - 4800, 1000));
    EXPECT_NEAR(db, k.gainDb, 0.1) << k.inputs << " " << k.sideChain << " " << k.targetDb;
  }
}

// Every row of the channel assignment: which inputs are the main pair (heard at the outputs) and
// which the detector (its level sets the gain: the target less the pair's mean level, in Fix as
// without a side chain). Input c carries a 1 kHz tone of amplitude a[c]; unconnected ones are
// silent.
TEST_F(AmbrellProcess, EveryLayoutAndSideChainModeTakesItsMainAndDetectorPairs) {
  const double a[] = {0.05, 0.1, 0.2, 0.02};
  struct Row {
    int sideChain, inputs, outputs;
    int mainL, mainR, detL, detR;  // -1: silence
  } rows[] = {
      {kSideChainOff, 2, 2, 0, 1, 0, 1},  {kSideChainOff, 3, 2, 0, 1, 0, 1},  {kSideChainOff, 4, 2, 0, 1, 0, 1},
      {kSideChainOff, 1, 1, 0, 0, 0, 0},  {kSideChainOff, 2, 1, 0, 0, 0, 0},  {kSideChainOff, 1, 2, 0, 0, 0, 0},
      {kSideChainFix, 1, 1, 0, 0, 0, 0},  {kSideChainFix, 2, 1, 0, 0, 1, 1},  {kSideChainFix, 2, 2, 0, 1, 0, 1},
      {kSideChainFix, 3, 2, 0, 1, 2, 2},  {kSideChainFix, 4, 2, 0, 1, 2, 3},  {kSideChainFix, 1, 2, 0, -1, 0, -1},
  };
  const size_t n = 48000;
  for (const Row& r : rows) {
    AmbrellPtr plugin = MakeRider();
    Set(*plugin, kMaxGain_db, 24);
    Set(*plugin, kSideChainMode, r.sideChain);
    Channels in;
    for (int c = 0; c < r.inputs; ++c) in.push_back(Tone(n, 1000, a[c]));
    const Channels out = RunBlocks(*plugin, in, r.outputs, 512);
    auto amplitude = [&](int c) { return c < 0 ? 0.0 : a[c]; };
    const double detector = (amplitude(r.detL) + amplitude(r.detR)) / 2;
    const double gain = Linear(std::clamp(-18 - Db(detector), -24.0, 24.0));
    // With one output both results go to it, the right one last.
    const double heard[2] = {amplitude(r.outputs == 1 ? r.mainR : r.mainL), amplitude(r.mainR)};
    for (int c = 0; c < r.outputs; ++c)
      EXPECT_NEAR(Amplitude(out[size_t(c)], n - 4800, 1000), heard[c] * gain, heard[c] * gain * 0.012 + 1e-9)
          << r.sideChain << " " << r.inputs << "-" << r.outputs << " output " << c;
  }
}

// With the pre-delay on the audio comes out 441 samples late at every rate (the look-ahead is
// sized once, at the first rate: about 4.6 ms at 96 kHz), and hosts read 441 from the next block;
// the hosts that must hear of it from the change itself read it at once.
TEST_F(AmbrellProcess, ThePreDelayIs441SamplesAtEveryRateAndHostsReadItAsTheLatency) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    for (const char* host : {"Cubase", "PreSonus Studio One"}) {
      SCOPED_TRACE(testing::Message() << rate << " " << host);
      AmbrellPtr plugin = MakeAt(rate);
      plugin->SetHost(host, 0);
      Set(*plugin, kPower, 0);
      Set(*plugin, kPreDelay, 1);
      EXPECT_EQ(plugin->latency.load(), std::string(host) == "Cubase" ? 0 : 441);
      const std::vector<double> impulse = Impulse(2048, 100);
      const Channels out = RunBlocks(*plugin, {impulse, impulse}, 2, 512);
      EXPECT_EQ(plugin->latency.load(), 441);
      EXPECT_EQ(PeakIndex(out[0]), 541u);
      EXPECT_NEAR(out[1][541], 0.5, 1e-12);
      Set(*plugin, kPreDelay, 0);
      RunBlocks(*plugin, {impulse, impulse}, 2, 512);
      EXPECT_EQ(plugin->latency.load(), 0);
    }
  }
}

// The ride written as automation (every 50 ms, as the host receives it) and played back in the
// read mode gives the same output within 0.1 dB: a tone whose level moves slowly by 6 dB.
TEST_F(AmbrellProcess, TheRideWrittenAsAutomationPlaysBackInTheReadMode) {
  constexpr int kBlock = 240;  // 5 ms: the host's automation points land on block starts
  const size_t n = 48000 * 4;
  std::vector<double> tone = Tone(n, 1000, 1.0);
  for (size_t i = 0; i < n; ++i) tone[i] *= Linear(-30 + 6 * double(i) / double(n));
  auto makeRider = [] {
    AmbrellPtr plugin = MakeAt(48000, kBlock);
    Set(*plugin, kAutoRel, 0);
    Set(*plugin, kAttack_ms, 10);
    Set(*plugin, kRelease_ms, 10);
    return plugin;
  };
  AmbrellPtr writer = makeRider();
  Set(*writer, kGainAutomationMode, kRideAutomationWrite);
  AmbrellPtr reader = makeRider();
  Set(*reader, kGainAutomationMode, kRideAutomationRead);
  std::vector<double> written(n), read(n);
  for (size_t t = 0; t < n; t += kBlock) {
    const double* in[] = {tone.data() + t, tone.data() + t};
    double* w[] = {written.data() + t, written.data() + t};
    writer->ProcessDoubleBlock(const_cast<double**>(in), 2, w, 2, kBlock);
    // The host records what it hears after the block and plays it back from the next one.
    writer->HelperThreadTick();
    const std::vector<double> sent = writer->SentValues(kOutGain);
    if (!sent.empty()) reader->SetParameterFromHost(kOutGain, sent.back());
    double* r[] = {read.data() + t, read.data() + t};
    reader->ProcessDoubleBlock(const_cast<double**>(in), 2, r, 2, kBlock);
  }
  EXPECT_GT(writer->SentValues(kOutGain).size(), size_t(70));
  // Windows of ten cycles each, after the first tenth of a second.
  auto rms = [](const std::vector<double>& x, size_t from) {
    double sum = 0;
    for (size_t i = from; i < from + 480; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / 480);
  };
  double worst = 0;
  for (size_t t = 4800; t + 480 <= n; t += 480) worst = std::max(worst, std::fabs(Db(rms(written, t) / rms(read, t))));
  EXPECT_LT(worst, 0.1);
}

// In the write mode the ride gain a block measured reaches the host from a later tick. A chunk the
// host sets before that tick (as it restores a state after automation) is what it reads back: the
// tick neither stores nor tells the gain measured before the set. The ride of a block after the
// set is a real change: stored, told and in the next chunk.
TEST_F(AmbrellProcess, AChunkSetBeforeTheTickThatTellsTheWrittenGainIsReadBackAsSet) {
  AmbrellPtr plugin = MakeRider();
  Set(*plugin, kGainAutomationMode, kRideAutomationWrite);
  const std::string set = Chunk(*plugin);  // "Out:Gain" at 0 dB
  const Channels quiet{Tone(9600, 1000, 0.02), Tone(9600, 1000, 0.02)};  // rides to the top of the range
  RunBlocks(*plugin, quiet, 2, 512);
  ASSERT_GT(plugin->ParameterAt(kOutGain)->value, 3.0) << "the block wrote a ride";
  plugin->ClearCalls();

  ASSERT_EQ(plugin->LoadChunk(Bytes(set)), int(set.size()));
  plugin->HelperThreadTick();
  EXPECT_EQ(Chunk(*plugin), set);
  EXPECT_EQ(plugin->ParameterAt(kOutGain)->value, 0.0);
  EXPECT_TRUE(plugin->SentValues(kOutGain).empty()) << "the host is not told a gain it replaced";

  RunBlocks(*plugin, quiet, 2, 512);
  plugin->HelperThreadTick();
  const double written = plugin->ParameterAt(kOutGain)->value;
  EXPECT_GT(written, 3.0);
  const std::vector<double> sent = plugin->SentValues(kOutGain);
  ASSERT_FALSE(sent.empty());
  EXPECT_DOUBLE_EQ(plugin->ParameterAt(kOutGain)->NormalizedToPlain(sent.back()), written);
  double saved;
  std::memcpy(&saved, Chunk(*plugin).data() + 8 * kOutGain, 8);
  EXPECT_EQ(saved, written);
}

// The engine runs frame by frame and the ticks count frames: blocks of any length give what one
// long block gives, with the look-ahead, Bass mode and a side chain.
TEST_F(AmbrellProcess, BlocksOfAnyLengthEqualOneLongBlock) {
  const size_t n = 48000;
  const Channels in{Noise(n, 1), Noise(n, 2, 0.05), Noise(n, 3, 0.5), Noise(n, 4)};
  auto run = [&](int block, int maxBlock) {
    AmbrellPtr plugin = MakeAt(48000, maxBlock);
    Set(*plugin, kPreDelay, 1);
    Set(*plugin, kPreFilter, kPreFilterBass);
    Set(*plugin, kSideChainMode, kSideChainFix);
    Set(*plugin, kGainAutomationMode, kRideAutomationWrite);
    return RunBlocks(*plugin, in, 2, block);
  };
  const Channels whole = run(int(n), int(n));
  for (int block : {1, 7, 64, 4096}) EXPECT_EQ(run(block, 4096), whole) << block;
}

// A new instance, and one whose processing starts again (an offline render from the start), is
// heard at unity from its first sample instead of fading in from silence.
TEST_F(AmbrellProcess, TheRideStartsAtUnity) {
  const std::vector<double> tone = Tone(4800, 1000, Linear(-30));
  AmbrellPtr plugin = MakeRider();
  const Channels first = RunBlocks(*plugin, {tone, tone}, 2, 512);
  EXPECT_NEAR(first[0][24], tone[24], 1e-6);
  RunBlocks(*plugin, {tone, tone}, 2, 512);
  EXPECT_GT(plugin->engine.RideGainDb(), 3);
  plugin->SetActive(false);
  plugin->SetActive(true);
  const Channels again = RunBlocks(*plugin, {tone, tone}, 2, 512);
  EXPECT_NEAR(again[0][24], tone[24], 1e-6);
}

// One sample that is not finite, on the main or the side-chain input, does not stick.
TEST_F(AmbrellProcess, ANonFiniteInputSampleDoesNotStick) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    for (int channel : {0, 2}) {
      AmbrellPtr plugin = MakeRider();
      Set(*plugin, kPreDelay, 1);
      Set(*plugin, kPreFilter, kPreFilterVocal);
      Set(*plugin, kSideChainMode, kSideChainFix);
      const std::vector<double> tone = Tone(24000, 1000, 0.1);
      Channels in{tone, tone, tone, tone};
      in[size_t(channel)][1000] = bad;
      const Channels out = RunBlocks(*plugin, in, 2, 512);
      for (const auto& c : out)
        for (double v : c) ASSERT_TRUE(std::isfinite(v)) << bad << " " << channel;
      EXPECT_NEAR(Amplitude(out[0], 12000, 1000), 0.1 * Linear(-18 - Db(0.1)), 0.01) << bad << " " << channel;
    }
  }
}

}  // namespace
