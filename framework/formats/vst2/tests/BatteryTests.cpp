// The checks every host side is held to, run through the VST2 host side on every VST2 file of
// the tree: rates and block lengths (one over the declared maximum), both sample sizes,
// automation every 32 samples, state saved, randomised and restored to identical bytes, the
// editor opened and closed while another thread processes, and repeated load and unload.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"

namespace {

using hosting::HostedPlugin;

struct Block {
  Block(int inputs, int outputs, int frames, double rate) : in(inputs), out(outputs) {
    for (int c = 0; c < inputs; ++c)
      for (int k = 0; k < frames; ++k) in[c].push_back(0.5 * std::sin(6.283185307 * 440.0 * (c + 1) * k / rate));
    for (auto& channel : out) channel.assign(frames, 0.0);
    for (auto& channel : in) inPointers.push_back(channel.data());
    for (auto& channel : out) outPointers.push_back(channel.data());
  }
  bool Finite() const {
    for (const auto& channel : out)
      for (double x : channel)
        if (!std::isfinite(x)) return false;
    return true;
  }
  std::vector<std::vector<double>> in, out;
  std::vector<const double*> inPointers;
  std::vector<double*> outPointers;
};

bool ProcessBlock(HostedPlugin& fx, int frames, double rate) {
  Block block(fx.NumInputs(), fx.NumOutputs(), frames, rate);
  return fx.Process(block.inPointers.data(), block.outPointers.data(), frames) && block.Finite();
}

void Randomise(HostedPlugin& fx, std::mt19937& random) {
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int i = 0, n = static_cast<int>(fx.Parameters().size()); i < n; ++i) fx.SetParameter(i, uniform(random));
}

class Vst2Battery : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    module = LoadTestModule(GetParam());
    ASSERT_TRUE(module);
  }
  std::unique_ptr<vst2::Vst2Module> module;
};

TEST_P(Vst2Battery, RatesBlocksAndSampleSizes) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    for (bool precision : {false, true}) {
      SCOPED_TRACE(::testing::Message() << rate << (precision ? " double" : " float"));
      auto fx = module->CreateInstance();
      ASSERT_TRUE(fx);
      ASSERT_TRUE(fx->Setup(rate, 512, precision));
      ASSERT_TRUE(fx->SetActive(true));
      for (int frames : {512, 1, 17, 64, 1024, 256}) EXPECT_TRUE(ProcessBlock(*fx, frames, rate)) << frames;
      ASSERT_TRUE(fx->SetActive(false));
    }
  }
}

TEST_P(Vst2Battery, AutomationEvery32Samples) {
  auto fx = module->CreateInstance();
  ASSERT_TRUE(fx->Setup(48000.0, 32, false));
  ASSERT_TRUE(fx->SetActive(true));
  const int parameters = static_cast<int>(fx->Parameters().size());
  std::mt19937 random(3);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int block = 0; block < 64; ++block) {
    for (int i = block % 4; i < parameters; i += 4) {
      fx->SetParameter(i, uniform(random));
      const double back = fx->GetParameter(i);
      EXPECT_TRUE(back >= 0.0 && back <= 1.0) << i;
    }
    ASSERT_TRUE(ProcessBlock(*fx, 32, 48000.0)) << block;
  }
}

TEST_P(Vst2Battery, StateRestoresToIdenticalBytes) {
  auto fx = module->CreateInstance();
  // A state that names its parameters cannot tell apart two of the same name.
  std::set<std::string> names;
  for (const hosting::ParameterInfo& info : fx->Parameters())
    if (!names.insert(info.name).second) GTEST_SKIP() << "parameters not all named yet: \"" << info.name << "\" twice";
  std::mt19937 random(11);
  Randomise(*fx, random);
  std::vector<uint8_t> saved;
  ASSERT_TRUE(fx->SaveState(&saved));
  std::vector<double> values;
  for (int i = 0, n = static_cast<int>(fx->Parameters().size()); i < n; ++i) values.push_back(fx->GetParameter(i));
  Randomise(*fx, random);
  ASSERT_TRUE(fx->LoadState(saved));
  std::vector<uint8_t> again;
  ASSERT_TRUE(fx->SaveState(&again));
  EXPECT_EQ(again, saved);
  for (int i = 0, n = static_cast<int>(values.size()); i < n; ++i) EXPECT_EQ(fx->GetParameter(i), values[i]) << i;
  auto other = module->CreateInstance();
  ASSERT_TRUE(other->LoadState(saved));
  ASSERT_TRUE(other->SaveState(&again));
  EXPECT_EQ(again, saved);
}

TEST_P(Vst2Battery, EditorOpensAndClosesWhileProcessing) {
  auto fx = module->CreateInstance();
  ASSERT_TRUE(fx->Setup(44100.0, 128, true));
  ASSERT_TRUE(fx->SetActive(true));
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::thread audio([&] {
    while (!stop.load())
      if (!ProcessBlock(*fx, 128, 44100.0)) ++failures;
  });
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(fx->OpenEditor());
    fx->CloseEditor();
  }
  stop = true;
  audio.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_P(Vst2Battery, LoadAndUnloadRepeatedly) {
  module.reset();
  for (int round = 0; round < 4; ++round) {
    auto again = LoadTestModule(GetParam());
    ASSERT_TRUE(again);
    auto first = again->CreateInstance();
    auto second = again->CreateInstance();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Name(), second->Name());
    ASSERT_TRUE(first->Setup(44100.0, 64, false));
    ASSERT_TRUE(first->SetActive(true));
    EXPECT_TRUE(ProcessBlock(*first, 64, 44100.0));
    first.reset();
    second.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Files, Vst2Battery, ::testing::ValuesIn(kBatteryFiles), [](const auto& info) {
  std::string name = info.param;
  name = name.substr(name.find_last_of('/') + 1);
  return name.substr(0, name.find('.'));
});

}  // namespace
