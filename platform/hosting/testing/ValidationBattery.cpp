#include "platform/hosting/testing/ValidationBattery.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <thread>

#include "platform/hosting/testing/ImpulseCheck.h"
#include "platform/os/testing/RunLength.h"
#include "platform/os/testing/WaitFor.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace hosting::testing {

namespace {

constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
constexpr int kMaxBlock = 512;
// 4096 is over the maximum the set-up declares: a host may still hand it over.
constexpr int kBlocks[] = {1, 7, 64, 512, 4096, 0};

bool Prepare(HostedPlugin& plugin, double rate, bool doublePrecision) {
  return plugin.Setup(rate, kMaxBlock, doublePrecision) && plugin.SetActive(true);
}

}  // namespace

std::string TargetName(const ::testing::TestParamInfo<BatteryTarget>& info) { return info.param.name; }

void PrintTo(const BatteryTarget& target, std::ostream* out) { *out << target.name; }

std::vector<std::vector<double>> Noise(int channels, int frames, double level, uint32_t seed) {
  std::vector<std::vector<double>> out(static_cast<size_t>(channels), std::vector<double>(static_cast<size_t>(frames)));
  uint32_t state = seed * 2654435761u + 1u;
  for (auto& channel : out) {
    for (double& sample : channel) {
      state = state * 1664525u + 1013904223u;
      sample = level * (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
    }
  }
  return out;
}

::testing::AssertionResult CleanSignal(const std::vector<std::vector<double>>& channels, int frames) {
  for (size_t c = 0; c < channels.size(); ++c) {
    for (int i = 0; i < frames; ++i) {
      const double x = channels[c][static_cast<size_t>(i)];
      if (!std::isfinite(x) || std::fpclassify(x) == FP_SUBNORMAL)
        return ::testing::AssertionFailure() << "channel " << c << " frame " << i << " holds " << x;
    }
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::vector<double>> ProcessBlock(HostedPlugin& plugin, const std::vector<std::vector<double>>& inputs,
                                              int frames, bool* ok) {
  std::vector<std::vector<double>> outputs(static_cast<size_t>(plugin.NumOutputs()),
                                           std::vector<double>(static_cast<size_t>(std::max(frames, 1)), 7.0));
  std::vector<const double*> in;
  for (const auto& channel : inputs) in.push_back(channel.data());
  std::vector<double*> out;
  for (auto& channel : outputs) out.push_back(channel.data());
  const bool done = plugin.Process(in.data(), out.data(), frames);
  if (ok) *ok = done;
  return outputs;
}

ProgramChangeLatencies LatenciesAfterProgramChangeInBlock(HostedModule& module, const std::string& name, double rate,
                                                          int frames) {
  ProgramChangeLatencies latencies;
  for (bool afterABlock : {false, true}) {
    auto plugin = module.CreateInstance();
    if (!plugin || !plugin->Setup(rate, frames, false) || !plugin->SetActive(true)) return latencies;
    int program = -1;
    for (int i = 0; i < plugin->NumPrograms(); ++i)
      if (plugin->ProgramName(i) == name) program = i;
    bool ok = true;
    if (afterABlock) {
      const std::vector<std::vector<double>> silence(static_cast<size_t>(plugin->NumInputs()),
                                                     std::vector<double>(static_cast<size_t>(frames), 0.0));
      ProcessBlock(*plugin, silence, frames, &ok);
    }
    if (!ok || !plugin->SelectProgram(program)) return latencies;
    ProcessBlock(*plugin, Noise(plugin->NumInputs(), frames, 0.25, 3), frames, &ok);
    if (!ok) return latencies;
    (afterABlock ? latencies.running : latencies.first) = plugin->LatencySamples();
  }
  return latencies;
}

int ImpulseDelay(HostedPlugin& plugin, int blockFrames, int frames) {
  std::vector<std::vector<double>> inputs(static_cast<size_t>(plugin.NumInputs()),
                                          std::vector<double>(static_cast<size_t>(blockFrames), 0.0));
  std::vector<double> heard;
  int peakAt = -1;
  double peak = 0.0;
  for (int start = 0; start < frames; start += blockFrames) {
    for (auto& channel : inputs) channel[0] = start == 0 ? 0.5 : 0.0;
    bool ok = false;
    const auto outputs = ProcessBlock(plugin, inputs, blockFrames, &ok);
    if (!ok || outputs.empty()) return -1;
    for (int i = 0; i < blockFrames; ++i) {
      const double x = outputs[0][static_cast<size_t>(i)];
      heard.push_back(x);
      if (std::fabs(x) > peak) {
        peak = std::fabs(x);
        peakAt = start + i;
      }
    }
  }
  if (peakAt >= 0 && !ImpulseAt(heard, static_cast<size_t>(peakAt))) return -2;
  return peakAt;
}

void ValidationBattery::SetUp() {
  module = GetParam().load();
  ASSERT_NE(module, nullptr);
}

void ValidationBattery::TearDown() { module.reset(); }

std::unique_ptr<HostedPlugin> ValidationBattery::NewInstance() {
  std::unique_ptr<HostedPlugin> plugin = module->CreateInstance();
  EXPECT_NE(plugin, nullptr);
  return plugin;
}

TEST_P(ValidationBattery, EveryRateBlockAndSampleSizeGivesCleanOutput) {
  for (bool doublePrecision : {false, true}) {
    std::unique_ptr<HostedPlugin> plugin = NewInstance();
    ASSERT_NE(plugin, nullptr);
    for (double rate : kRates) {
      SCOPED_TRACE(::testing::Message() << rate << " Hz, " << (doublePrecision ? 64 : 32) << "-bit");
      ASSERT_TRUE(Prepare(*plugin, rate, doublePrecision));
      uint32_t seed = 1;
      for (int frames : kBlocks) {
        SCOPED_TRACE(::testing::Message() << frames << " frames");
        const auto inputs = Noise(plugin->NumInputs(), std::max(frames, 1), 0.5, seed++);
        bool ok = false;
        const auto outputs = ProcessBlock(*plugin, inputs, frames, &ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(CleanSignal(outputs, frames));
      }
      ASSERT_TRUE(plugin->SetActive(false));
    }
  }
}

// Hosts set the floating-point mode as they like. Every block runs with denormal numbers flushed,
// so subnormal input never comes out subnormal (a fade's tail costs what loud audio costs), and the
// host finds its own mode again after each call, whether it flushes itself or not.
TEST_P(ValidationBattery, BlocksRunWithDenormalsFlushedAndLeaveTheHostsMode) {
#if defined(__SSE__) || defined(__x86_64__)
  // The low six bits are the sticky exception flags that any arithmetic sets, not the mode.
  constexpr unsigned kDefaultMode = 0x1F80, kFlushing = 0x8040, kFlags = 0x3F;
  const unsigned original = _mm_getcsr();
  for (bool doublePrecision : {false, true}) {
    std::unique_ptr<HostedPlugin> plugin = NewInstance();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(Prepare(*plugin, 48000.0, doublePrecision));
    // Every input sample is subnormal in the sample size the plug-in receives.
    const double level = doublePrecision ? 1e-310 : 1e-40;
    const double smallestNormal = GetParam().rendersDouble && doublePrecision ? DBL_MIN : FLT_MIN;
    for (unsigned hostMode : {kDefaultMode, kDefaultMode | kFlushing}) {
      SCOPED_TRACE(::testing::Message() << (doublePrecision ? 64 : 32) << "-bit, host mode " << std::hex << hostMode);
      // Past any latency, so the product's own results come out.
      for (int block = 0; block < 12; ++block) {
        const auto inputs = Noise(plugin->NumInputs(), kMaxBlock, level, 40 + block);
        _mm_setcsr(hostMode);
        const auto outputs = ProcessBlock(*plugin, inputs, kMaxBlock);
        const unsigned after = _mm_getcsr();
        _mm_setcsr(original);
        ASSERT_EQ(after & ~kFlags, hostMode) << "block " << block;
        for (size_t c = 0; c < outputs.size(); ++c)
          for (int i = 0; i < kMaxBlock; ++i) {
            const double x = outputs[c][static_cast<size_t>(i)];
            ASSERT_TRUE(x == 0.0 || std::fabs(x) >= smallestNormal)
                << "block " << block << " channel " << c << " frame " << i << " holds " << x;
          }
      }
    }
  }
#else
  GTEST_SKIP() << "no SSE control register";
#endif
}

TEST_P(ValidationBattery, EveryParameterAutomatedEvery32Samples) {
  std::unique_ptr<HostedPlugin> plugin = NewInstance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(Prepare(*plugin, 48000.0, false));
  const int count = static_cast<int>(plugin->Parameters().size());
  uint32_t state = 12345;
  for (int block = 0; block < 6; ++block) {
    for (int offset = 0; offset < kMaxBlock; offset += 32) {
      for (int p = 0; p < count; ++p) {
        state = state * 1664525u + 1013904223u;
        ASSERT_TRUE(plugin->SetParameter(p, (state >> 8) / 16777216.0, offset));
      }
    }
    const auto outputs = ProcessBlock(*plugin, Noise(plugin->NumInputs(), kMaxBlock, 0.5, block + 1), kMaxBlock);
    ASSERT_TRUE(CleanSignal(outputs, kMaxBlock)) << "block " << block;
  }
}

TEST_P(ValidationBattery, StateSurvivesRandomisingEveryParameter) {
  if (!GetParam().stateRoundTrip) GTEST_SKIP() << "state round trip not expected yet";
  std::unique_ptr<HostedPlugin> plugin = NewInstance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(Prepare(*plugin, 44100.0, false));
  ProcessBlock(*plugin, Noise(plugin->NumInputs(), 64, 0.5, 3), 64);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plugin->SaveState(&saved));
  ASSERT_FALSE(saved.empty());
  uint32_t state = 777;
  for (int p = 0, n = static_cast<int>(plugin->Parameters().size()); p < n; ++p) {
    state = state * 1664525u + 1013904223u;
    plugin->SetParameter(p, (state >> 8) / 16777216.0);
  }
  ProcessBlock(*plugin, Noise(plugin->NumInputs(), 64, 0.5, 4), 64);
  ASSERT_TRUE(plugin->LoadState(saved));
  std::vector<uint8_t> again;
  ASSERT_TRUE(plugin->SaveState(&again));
  EXPECT_EQ(again, saved);
}

TEST_P(ValidationBattery, DamagedStateIsRefusedAndChangesNothing) {
  std::unique_ptr<HostedPlugin> plugin = NewInstance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(Prepare(*plugin, 44100.0, false));
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plugin->SaveState(&saved));
  const std::vector<std::vector<uint8_t>> damaged = {
      {}, {0x01}, {0x01, 0x02, 0x03}, std::vector<uint8_t>(saved.begin(), saved.begin() + saved.size() / 2)};
  for (const auto& bytes : damaged) {
    EXPECT_FALSE(plugin->LoadState(bytes)) << bytes.size() << " bytes";
    std::vector<uint8_t> after;
    ASSERT_TRUE(plugin->SaveState(&after));
    EXPECT_EQ(after, saved) << bytes.size() << " bytes";
  }
}

// A host or a user may type anything into a value field; the C library reads each of these as a
// number that no parameter has. Taken only as one of the parameter's own value texts (a gain's
// "-inf" at its lowest), never as a number.
TEST_P(ValidationBattery, TextsThatAreNoFiniteNumberSetNoValue) {
  std::unique_ptr<HostedPlugin> plugin = NewInstance();
  ASSERT_NE(plugin, nullptr);
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const auto parameters = plugin->Parameters();
  for (int p = 0; p < static_cast<int>(parameters.size()); ++p)
    for (const char* text : {"nan", "NaN", "-nan", "inf", "-inf", "+inf", "Infinity", "1e999", "-1e999", "nan dB"}) {
      double normalised = 0.25;
      if (!plugin->ParameterFromText(p, text, &normalised)) continue;
      ASSERT_TRUE(normalised >= 0.0 && normalised <= 1.0) << parameters[p].name << ": " << text;
      EXPECT_EQ(lower(plugin->ParameterText(p, normalised)), lower(text)) << parameters[p].name;
    }
}

TEST_P(ValidationBattery, EditorOpensAndClosesWhileAudioRuns) {
  if (!GetParam().hasEditor) GTEST_SKIP() << "no editor";
  std::unique_ptr<HostedPlugin> plugin = NewInstance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(Prepare(*plugin, 48000.0, false));
  std::atomic<bool> stop{false};
  std::atomic<bool> clean{true};
  std::thread audio([&] {
    const auto inputs = Noise(plugin->NumInputs(), 128, 0.5, 9);
    while (!stop.load()) {
      if (!CleanSignal(ProcessBlock(*plugin, inputs, 128), 128)) clean.store(false);
    }
  });
  const int cycles = platform::RunLength(100, 20);
  for (int cycle = 0; cycle < cycles; ++cycle) {
    if (!plugin->OpenEditor()) {
      ADD_FAILURE() << "the editor did not open in cycle " << cycle;
      break;
    }
    plugin->CloseEditor();
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(clean.load());
}

TEST_P(ValidationBattery, BypassPassesTheInputThroughAndReturns) {
  std::unique_ptr<HostedPlugin> plugin = NewInstance();
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(Prepare(*plugin, 44100.0, true));
  if (!plugin->SetBypass(true)) GTEST_SKIP() << "no bypass";
  const int latency = plugin->LatencySamples();
  const int frames = 256;
  std::vector<std::vector<double>> inputs;
  std::vector<std::vector<double>> outputs;
  // Long enough for the delayed input to arrive.
  std::vector<std::vector<double>> heard(static_cast<size_t>(plugin->NumOutputs()));
  std::vector<std::vector<double>> fed(static_cast<size_t>(plugin->NumInputs()));
  for (int block = 0; block * frames < latency + 2 * frames; ++block) {
    inputs = Noise(plugin->NumInputs(), frames, 0.5, 20 + block);
    outputs = ProcessBlock(*plugin, inputs, frames);
    for (size_t c = 0; c < fed.size(); ++c) fed[c].insert(fed[c].end(), inputs[c].begin(), inputs[c].end());
    for (size_t c = 0; c < heard.size(); ++c) heard[c].insert(heard[c].end(), outputs[c].begin(), outputs[c].end());
  }
  // The first block still ran the plug-in (the change arrives with it); compare from the second.
  const size_t start = static_cast<size_t>(frames + latency);
  const double tolerance = GetParam().rendersDouble ? 1e-12 : 1e-7;
  for (size_t c = 0; c < std::min(fed.size(), heard.size()); ++c)
    for (size_t i = start; i < heard[c].size(); ++i)
      ASSERT_NEAR(heard[c][i], fed[c][i - static_cast<size_t>(latency)], tolerance) << "channel " << c << " frame " << i;
  ASSERT_TRUE(plugin->SetBypass(false));
  outputs = ProcessBlock(*plugin, Noise(plugin->NumInputs(), frames, 0.5, 99), frames);
  EXPECT_TRUE(CleanSignal(outputs, frames));
}

// A change made while the host bypasses the plug-in (a quality or oversampling choice, say) is
// the latency the host reads from the next bypassed block on, before any block is processed
// again. What it must read is the latency an instance that processes makes of the same values:
// the delay its own bypass then gives the input.
TEST_P(ValidationBattery, ALatencyChangedWhileBypassedReachesTheHostBeforeTheNextProcessedBlock) {
  std::unique_ptr<HostedPlugin> bypassed = NewInstance();
  std::unique_ptr<HostedPlugin> processing = NewInstance();
  ASSERT_TRUE(bypassed && processing);
  ASSERT_TRUE(Prepare(*bypassed, 44100.0, true));
  ASSERT_TRUE(Prepare(*processing, 44100.0, true));
  if (bypassed->NumInputs() == 0 || !bypassed->SetBypass(true)) GTEST_SKIP() << "no bypass";
  const int frames = 256;
  ProcessBlock(*bypassed, Noise(bypassed->NumInputs(), frames, 0.5, 1), frames);
  uint32_t state = 31337;
  for (int p = 0, n = static_cast<int>(bypassed->Parameters().size()); p < n; ++p) {
    state = state * 1664525u + 1013904223u;
    const double value = (state >> 8) / 16777216.0;
    ASSERT_TRUE(bypassed->SetParameter(p, value));
    ASSERT_TRUE(processing->SetParameter(p, value));
  }
  ProcessBlock(*bypassed, Noise(bypassed->NumInputs(), frames, 0.5, 2), frames);

  // The processing instance runs two blocks with the values, then bypassed until its output is
  // its input, delayed: by as many samples as its latency.
  std::vector<double> fed, heard;
  int delay = -1;
  const double tolerance = GetParam().rendersDouble ? 1e-12 : 1e-7;
  for (int block = 0; delay < 0 && block < 1024; ++block) {
    if (block == 2) {
      ASSERT_TRUE(processing->SetBypass(true));
    }
    const auto inputs = Noise(processing->NumInputs(), frames, 0.5, 10 + block);
    const auto outputs = ProcessBlock(*processing, inputs, frames);
    fed.insert(fed.end(), inputs[0].begin(), inputs[0].end());
    heard.insert(heard.end(), outputs[0].begin(), outputs[0].end());
    if (block < 4) continue;  // the bypass holds from here in every format
    const size_t end = heard.size(), start = end - frames;
    for (size_t d = 0; d <= start && delay < 0; ++d) {
      size_t i = start;
      while (i < end && std::fabs(heard[i] - fed[i - d]) <= tolerance) ++i;
      if (i == end) delay = static_cast<int>(d);
    }
  }
  ASSERT_GE(delay, 0) << "the bypassed output never became the delayed input";
  // Formats that tell the host from a thread of the plug-in's take a moment.
  EXPECT_TRUE(platform::WaitFor([&] { return bypassed->LatencySamples() == delay; }))
      << "the host reads " << bypassed->LatencySamples() << ", the audio is delayed by " << delay;
}

// A host that opens a session loads the state while processing is off and reads the latency as
// it switches processing on, before any block: it must be the latency an instance that
// processes makes of that state, read after a restart (which finishes what a change built away
// from the audio thread left pending).
TEST_P(ValidationBattery, AStateLoadedWhileInactiveIsTheLatencyReadOnActivation) {
  if (!GetParam().activates) GTEST_SKIP() << "no activation";
  std::unique_ptr<HostedPlugin> source = NewInstance();
  std::unique_ptr<HostedPlugin> loaded = NewInstance();
  ASSERT_TRUE(source && loaded);
  ASSERT_TRUE(Prepare(*source, 48000.0, true));
  ASSERT_TRUE(Prepare(*loaded, 48000.0, true));
  const int frames = 256;
  uint32_t state = 4242;
  for (int p = 0, n = static_cast<int>(source->Parameters().size()); p < n; ++p) {
    state = state * 1664525u + 1013904223u;
    ASSERT_TRUE(source->SetParameter(p, (state >> 8) / 16777216.0));
  }
  for (int block = 0; block < 2; ++block)
    ProcessBlock(*source, Noise(source->NumInputs(), frames, 0.5, 30 + block), frames);
  ASSERT_TRUE(source->SetActive(false) && source->SetActive(true));
  const int latency = source->LatencySamples();
  std::vector<uint8_t> saved;
  ASSERT_TRUE(source->SaveState(&saved));

  ProcessBlock(*loaded, Noise(loaded->NumInputs(), frames, 0.5, 40), frames);
  ASSERT_TRUE(loaded->SetActive(false));
  ASSERT_TRUE(loaded->LoadState(saved));
  ASSERT_TRUE(loaded->SetActive(true));
  EXPECT_EQ(loaded->LatencySamples(), latency);
}

// A host reads the latency as soon as it has the instance (VST2 hosts straight after the entry
// point, VST3 hosts after initialize), again after its set-up and activation, and compensates
// the first blocks with what it read: every one of these is the delay those blocks give an
// impulse. An instance assumes 44.1 kHz until the host sets a rate up.
TEST_P(ValidationBattery, TheLatencyReadBeforeTheFirstBlockIsTheImpulsesDelay) {
  for (double rate : {44100.0, 96000.0}) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz");
    std::unique_ptr<HostedPlugin> plugin = NewInstance();
    ASSERT_NE(plugin, nullptr);
    if (plugin->NumInputs() == 0) GTEST_SKIP() << "no input";
    const int created = plugin->LatencySamples();
    ASSERT_TRUE(plugin->Setup(rate, kMaxBlock, true));
    const int setUp = plugin->LatencySamples();
    ASSERT_TRUE(plugin->SetActive(true));
    const int active = plugin->LatencySamples();
    const int delay = ImpulseDelay(*plugin, kMaxBlock, std::max(active, 0) + 4 * kMaxBlock);
    if (rate == 44100.0) {
      EXPECT_EQ(created, delay) << "read once made";
    }
    EXPECT_EQ(setUp, delay) << "read once set up";
    EXPECT_EQ(active, delay) << "read once active";
  }
}

// A host that restarts processing (off and on, with or without a new set-up of the same rate
// between) hears nothing of the audio before it: an impulse fed after a restart that followed
// noise comes out as after one that followed silence, and at the latency the host reads (which
// the restart keeps) where the settings are the defaults. Random settings switch on what holds
// history: oversampling, look-ahead, filters, envelopes. One instance plays both, so that what a
// product draws at random for its settings (component tolerances) is the same in both.
TEST_P(ValidationBattery, ARestartStartsFromSilence) {
  if (!GetParam().activates) GTEST_SKIP() << "no activation";
  struct Restart {
    double rate;
    int block;  // also the largest block the set-up declares, as hosts do
    bool setUpBetween;
    uint32_t settings;  // 0 the defaults, else the seed of every parameter's random value
  };
  constexpr Restart kRestarts[] = {{48000.0, 64, false, 0},   {96000.0, 1, true, 0},     {44100.0, 512, true, 11},
                                   {96000.0, 4096, false, 12}, {192000.0, 4096, true, 13}, {22050.0, 64, false, 38}};
  for (const Restart& restart : kRestarts) {
    SCOPED_TRACE(::testing::Message() << restart.rate << " Hz, blocks of " << restart.block
                                      << (restart.setUpBetween ? ", set up again" : "") << ", settings "
                                      << restart.settings);
    std::unique_ptr<HostedPlugin> plugin = NewInstance();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->Setup(restart.rate, restart.block, true) && plugin->SetActive(true));
    uint32_t state = restart.settings;
    for (int p = 0, n = static_cast<int>(plugin->Parameters().size()); p < n && restart.settings; ++p) {
      state = state * 1664525u + 1013904223u;
      ASSERT_TRUE(plugin->SetParameter(p, (state >> 8) / 16777216.0));
    }
    // Blocks until frames are heard: noise at its level, the impulse in the first sample.
    auto run = [&](double noise, double impulse, int frames) {
      std::vector<std::vector<double>> heard(static_cast<size_t>(plugin->NumOutputs()));
      for (int done = 0; done < frames; done += restart.block) {
        auto inputs = Noise(plugin->NumInputs(), restart.block, noise, 60 + done);
        if (done == 0) {
          for (auto& channel : inputs) channel[0] += impulse;
        }
        const auto outputs = ProcessBlock(*plugin, inputs, restart.block);
        for (size_t c = 0; c < heard.size(); ++c) heard[c].insert(heard[c].end(), outputs[c].begin(), outputs[c].end());
      }
      return heard;
    };
    // Past what a product does once after it is made (a fade-in) and the glides that new
    // settings start (a sanitizer's run, five to twenty times slower, leaves those to the
    // restarts, which end them), and the latency of the settings in force (read after a restart,
    // which finishes what a change built away from the audio thread left pending).
    run(0.0, 0.0, static_cast<int>((restart.settings ? platform::RunLength(3.0, 0.5) : 0.5) * restart.rate));
    ASSERT_TRUE(plugin->SetActive(false) && plugin->SetActive(true));
    // The noise fills the latency, so that whatever a restart left in a line or a filter comes out
    // from the first frame after it. A sanitizer's run hears only the start of random settings'
    // long latencies (Corvith's look-ahead at 192 kHz times 8: 1.6 s): where the impulse arrives
    // is checked for the defaults alone.
    const int latency = plugin->LatencySamples(), filled = std::max(latency, 0) + 2048;
    const int frames = restart.settings ? platform::RunLength(filled, std::min(filled, 8192)) : filled;
    auto impulseAfterRestart = [&](double noise) {
      run(noise, 0.0, noise > 0.0 ? filled : frames);
      EXPECT_TRUE(plugin->SetActive(false));
      if (restart.setUpBetween) {
        EXPECT_TRUE(plugin->Setup(restart.rate, restart.block, true));
      }
      EXPECT_TRUE(plugin->SetActive(true));
      EXPECT_EQ(plugin->LatencySamples(), latency) << "the restart changed the latency";
      // Small: a saturation's random drift between the two runs changes the impulse's output by
      // up to about 3 % of it (Brivant), which must stay far below the tolerance.
      return run(0.0, 0.01, frames);
    };
    const auto expected = impulseAfterRestart(0.0);
    const auto heard = impulseAfterRestart(0.5);
    for (size_t c = 0; c < heard.size(); ++c) {
      size_t loudest = 0;
      for (size_t i = 0; i < heard[c].size(); ++i) {
        // Within the analogue noise some products add (about -90 dB), which runs on between runs.
        ASSERT_NEAR(heard[c][i], expected[c][i], 1e-3) << "channel " << c << " frame " << i << " after the restart";
        if (std::fabs(heard[c][i]) > std::fabs(heard[c][loudest])) loudest = i;
      }
      if (restart.settings == 0 && heard[c][loudest] != 0.0) {
        EXPECT_EQ(static_cast<int>(loudest), latency) << "channel " << c;
      }
    }
  }
}

// A restart forgets the audio and keeps every design: after processing was switched off and on
// (AAX: an offline render started and ended), the defaults, random settings and each factory
// program play as in a fresh instance given them (the state a host saved of them) before its
// first block, whatever the instance played before. One instance goes through every
// case in turn, so each case also starts from the last one's settings and history; its changes
// come while it processes, as a host's automation does.
TEST_P(ValidationBattery, AfterARestartEverySettingPlaysAsInAFreshInstance) {
  const BatteryTarget& target = GetParam();
  if (!target.activates && !target.restartsThroughOffline) GTEST_SKIP() << "no restart";
  constexpr double kRate = 48000.0;
  constexpr int kBlock = 512;
  std::unique_ptr<HostedPlugin> restarted = NewInstance();
  ASSERT_NE(restarted, nullptr);
  if (restarted->NumInputs() == 0) GTEST_SKIP() << "no input";
  ASSERT_TRUE(Prepare(*restarted, kRate, true));
  const std::vector<ParameterInfo> parameters = restarted->Parameters();
  // Program -1 with seed 0: the defaults; with another seed every parameter at random. A program
  // sets what its presets hold (what the user set outside them stays): it is selected over the
  // defaults.
  struct Case {
    int program;
    uint32_t seed;
  };
  std::vector<Case> cases{{-1, 0}, {-1, 21}, {-1, 22}};
  for (int p = 0, n = restarted->NumPrograms(); p < n; ++p) cases.push_back({p, 0});
  auto apply = [&parameters](HostedPlugin& plugin, const Case& c) {
    uint32_t state = c.seed;
    for (int p = 0, n = static_cast<int>(parameters.size()); p < n; ++p) {
      state = state * 1664525u + 1013904223u;
      const double value = c.seed ? (state >> 8) / 16777216.0 : parameters[static_cast<size_t>(p)].defaultNormalised;
      if (!plugin.SetParameter(p, value)) return false;
    }
    return c.program < 0 || plugin.SelectProgram(c.program);
  };
  auto play = [](HostedPlugin& plugin, double level, uint32_t seed, int frames) {
    std::vector<std::vector<double>> heard(static_cast<size_t>(plugin.NumOutputs()));
    for (int done = 0; done < frames; done += kBlock) {
      const auto outputs = ProcessBlock(plugin, Noise(plugin.NumInputs(), kBlock, level, seed + done), kBlock);
      for (size_t c = 0; c < heard.size(); ++c) heard[c].insert(heard[c].end(), outputs[c].begin(), outputs[c].end());
    }
    return heard;
  };
  auto restart = [&] {
    if (target.activates) return restarted->SetActive(false) && restarted->SetActive(true);
    restarted->SetOffline(true);
    restarted->SetOffline(false);
    return true;
  };
  // What a product does once after it is made is not compared.
  const size_t startup = static_cast<size_t>(target.startupSeconds * kRate);
  // A lost design shows within the first thousand samples past the latency; a sanitizer's run,
  // five to twenty times slower, plays the same cases shorter.
  const int settled = platform::RunLength(8192, 2048);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.program >= 0 ? "program " + restarted->ProgramName(c.program)
                                                          : "settings " + std::to_string(c.seed)));
    ASSERT_TRUE(apply(*restarted, c));
    play(*restarted, 0.5, 70, std::max(restarted->LatencySamples(), 0) + settled);
    // Both instances take the values as the state holds them (its numbers may be rounded).
    std::vector<uint8_t> saved;
    ASSERT_TRUE(restarted->SaveState(&saved));
    ASSERT_TRUE(restarted->LoadState(saved));
    play(*restarted, 0.5, 80, kBlock);
    ASSERT_TRUE(restart());
    const int latency = restarted->LatencySamples();
    // Past the latency, so that what the settings make of the probe comes out.
    const int frames = std::max(latency, 0) + settled + static_cast<int>(startup);
    const auto heard = play(*restarted, 0.25, 90, frames);

    // The settings reach the fresh instance once it processes, so that nothing its own start
    // clears can have touched them.
    std::unique_ptr<HostedPlugin> fresh = NewInstance();
    ASSERT_NE(fresh, nullptr);
    if (!target.stateHoldsProgram && c.program >= 0) {
      ASSERT_TRUE(fresh->SelectProgram(c.program));
    }
    ASSERT_TRUE(Prepare(*fresh, kRate, true));
    ASSERT_TRUE(fresh->LoadState(saved));
    const auto expected = play(*fresh, 0.25, 90, frames);
    // A format whose host hears of a latency from the background tick (AAX) tells it soon after.
    EXPECT_TRUE(platform::WaitFor([&] { return fresh->LatencySamples() == latency; }))
        << "latency " << fresh->LatencySamples() << " against " << latency << " after the restart";
    for (size_t ch = 0; ch < heard.size(); ++ch) {
      if (target.deterministic) {
        for (size_t i = startup; i < heard[ch].size(); ++i)
          ASSERT_EQ(heard[ch][i], expected[ch][i]) << "channel " << ch << " frame " << i;
        continue;
      }
      // What differs between two instances of a product that draws at random stays far below
      // what it plays (Brivant's drift: up to about -36 dB of it): a lost design (a silent band,
      // a missing stage) is of the signal's size.
      double difference = 0.0, signal = 0.0;
      for (size_t i = startup; i < heard[ch].size(); ++i) {
        difference += (heard[ch][i] - expected[ch][i]) * (heard[ch][i] - expected[ch][i]);
        signal += expected[ch][i] * expected[ch][i];
      }
      EXPECT_LE(difference, 3e-3 * signal) << "channel " << ch;
    }
  }
}

// A host that runs blocks back to back (an export it does not declare offline, a host faster than
// real time) while its automation changes a parameter before every block, then reloads the state
// from before the automation, restarts processing and sends an impulse: the impulse comes out at
// the latency it reads after the restart, whatever set-up the automation left to a builder.
TEST_P(ValidationBattery, AfterBackToBackAutomationTheImpulseComesOutAtTheLatencyRead) {
  const BatteryTarget& target = GetParam();
  if (!target.activates && !target.restartsThroughOffline) GTEST_SKIP() << "no restart";
  struct Run {
    double rate;
    int block;
    uint32_t seed;
  };
  constexpr Run kRuns[] = {{48000.0, 512, 1}, {96000.0, 64, 2}, {44100.0, 4096, 3}};
  for (const Run& run : kRuns) {
    SCOPED_TRACE(::testing::Message() << run.rate << " Hz, blocks of " << run.block << ", seed " << run.seed);
    std::unique_ptr<HostedPlugin> plugin = NewInstance();
    ASSERT_NE(plugin, nullptr);
    if (plugin->NumInputs() == 0) GTEST_SKIP() << "no input";
    ASSERT_TRUE(plugin->Setup(run.rate, run.block, true) && plugin->SetActive(true));
    std::vector<uint8_t> before;
    ASSERT_TRUE(plugin->SaveState(&before));
    const int count = static_cast<int>(plugin->Parameters().size());
    uint32_t state = run.seed;
    for (int done = 0; done < static_cast<int>(run.rate); done += run.block) {
      state = state * 1664525u + 1013904223u;
      const int index = static_cast<int>((state >> 8) % static_cast<uint32_t>(count));
      state = state * 1664525u + 1013904223u;
      ASSERT_TRUE(plugin->SetParameter(index, (state >> 8) / 16777216.0));
      ProcessBlock(*plugin, Noise(plugin->NumInputs(), run.block, 0.25, state), run.block);
    }
    ASSERT_TRUE(plugin->LoadState(before));
    if (target.activates) {
      ASSERT_TRUE(plugin->SetActive(false) && plugin->SetActive(true));
    } else {
      plugin->SetOffline(true);
      plugin->SetOffline(false);
    }
    const int latency = plugin->LatencySamples();
    EXPECT_EQ(ImpulseDelay(*plugin, run.block, std::max(latency, 0) + 4 * run.block), latency);
  }
}

TEST_P(ValidationBattery, ModuleLoadsUnloadsAndReloads) {
  module.reset();
  for (int round = 0; round < 3; ++round) {
    module = GetParam().load();
    ASSERT_NE(module, nullptr) << "round " << round;
    std::unique_ptr<HostedPlugin> plugin = NewInstance();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(Prepare(*plugin, 48000.0, false));
    EXPECT_TRUE(CleanSignal(ProcessBlock(*plugin, Noise(plugin->NumInputs(), 64, 0.5, 5), 64), 64));
    plugin.reset();
    module.reset();
  }
}

TEST_P(ValidationBattery, TwoInstancesProcessOnTwoThreads) {
  std::unique_ptr<HostedPlugin> first = NewInstance();
  std::unique_ptr<HostedPlugin> second = NewInstance();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(Prepare(*first, 48000.0, false));
  ASSERT_TRUE(Prepare(*second, 96000.0, true));
  std::atomic<bool> clean{true};
  auto run = [&clean](HostedPlugin* plugin, uint32_t seed) {
    for (int block = 0; block < 50; ++block) {
      const auto inputs = Noise(plugin->NumInputs(), 256, 0.5, seed + block);
      if (!CleanSignal(ProcessBlock(*plugin, inputs, 256), 256)) clean.store(false);
    }
  };
  std::thread a(run, first.get(), 100u), b(run, second.get(), 200u);
  a.join();
  b.join();
  EXPECT_TRUE(clean.load());
}

}  // namespace hosting::testing
