// The audio and parameter callbacks checked against signals, and host-specific routing.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"

namespace {

using namespace vst2;

// Holds one block of test audio as separate channels. Input c at sample k is 0.01 * (c + 1) +
// 0.001 * (k % 50), so channels differ by 0.01 at each sample and swapped routing shows: input 1
// at sample 3 is 0.023. The pointer arrays refer into in and out, which must not be resized
// afterwards.
struct Signals {
  explicit Signals(int inputs, int outputs, int frames) : in(inputs), out(outputs) {
    for (int c = 0; c < inputs; ++c)
      for (int k = 0; k < frames; ++k) in[c].push_back(0.01 * (c + 1) + 0.001 * (k % 50));
    // A sample the effect leaves unwritten stays at 7.0, far from the expected results, and fails
    // the comparison.
    for (auto& channel : out) channel.assign(frames, 7.0);
    for (auto& channel : in) inPointers.push_back(channel.data());
    for (auto& channel : out) outPointers.push_back(channel.data());
  }
  std::vector<std::vector<double>> in, out;
  std::vector<const double*> inPointers;
  std::vector<double*> outPointers;
};

// Output c is the gain times main input c plus side-chain input c.
double Expected(const Signals& s, int c, int k, double gain) {
  // Side-chain input c sits two channels after main input c, as in the 4-2 layout; without such a
  // channel it counts as silence. At gain 1, output 0 starts with 0.01 + 0.03 = 0.04.
  const double side = c + 2 < static_cast<int>(s.in.size()) ? s.in[c + 2][k] : 0.0;
  return gain * (s.in[c][k] + side);
}

TEST(Vst2Process, FloatAndDoubleAtEveryBlockLength) {
  auto module = LoadTestModule(kTestFx);
  for (bool precision : {false, true}) {
    auto fx = module->CreateEffect();
    ASSERT_TRUE(fx->Setup(44100.0, 512, precision));
    ASSERT_TRUE(fx->SetActive(true));
    fx->SetParameter(kGain, 0.75);  // +12 dB
    // 0.75 of the range -24 to 24 is -24 + 48 * 0.75 = 12 dB, a factor of about 3.98.
    const double gain = std::pow(10.0, 12.0 / 20.0);
    // Up to a block over the declared maximum: the channel buffers grow before processing.
    for (int frames : {1, 64, 511, 512, 2048, 100}) {
      SCOPED_TRACE(frames);
      Signals s(4, 2, frames);
      ASSERT_TRUE(fx->Process(s.inPointers.data(), s.outPointers.data(), frames));
      // The single-precision run rounds samples to float, so it gets a wider tolerance than the
      // double one.
      const double tolerance = precision ? 1e-12 : 1e-5;
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < frames; k += 7) EXPECT_NEAR(s.out[c][k], Expected(s, c, k, gain), tolerance);
    }
  }
}

// A host may switch processing on and send blocks before it gives a rate or block size.
TEST(Vst2Process, ParameterValuesThatAreNoNumbersChangeNothing) {
  auto module = LoadTestModule(kTestFx);
  auto fx = module->CreateEffect();
  EffectRecord* effect = fx->Effect();
  // 0.25 is -12 dB and not the default of 0.5, so a reset to the default would show as well as a
  // changed value.
  effect->setParameter(effect, kGain, 0.25f);
  const float before = effect->getParameter(effect, kGain);
  // Infinities must be dropped like the NaN, not clamped: a clamped one would read back as 1 or 0
  // instead of 0.25.
  for (float x : {std::nanf(""), HUGE_VALF, -HUGE_VALF}) {
    effect->setParameter(effect, kGain, x);
    EXPECT_EQ(effect->getParameter(effect, kGain), before) << x;
  }
}

TEST(Vst2Process, BlocksBeforeAnySetup) {
  auto module = LoadTestModule(kTestFx);
  auto fx = module->CreateEffect();
  ASSERT_TRUE(fx->SetActive(true));
  // No Setup comes before this block, so the effect has to manage 1500 frames with the rate and
  // block size it was constructed with.
  Signals s(4, 2, 1500);
  ASSERT_TRUE(fx->Process(s.inPointers.data(), s.outPointers.data(), 1500));
  // The last sample shows that the whole block was processed: 0.059 from input 0 plus 0.079 from
  // input 2 gives 0.138 at the default gain of 0 dB.
  EXPECT_NEAR(s.out[0][1499], Expected(s, 0, 1499, 1.0), 1e-6);
}

TEST(Vst2ProcessInside, LongerBlockGrowsTheBuffersFirst) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect();
  IFxVST* object = ObjectOf(*fx);
  ASSERT_TRUE(fx->Setup(48000.0, 1024, false));
  ASSERT_TRUE(fx->SetActive(true));
  Signals s(4, 2, 2048);
  ASSERT_TRUE(fx->Process(s.inPointers.data(), s.outPointers.data(), 2048));
  // The 2048 frames are twice the declared 1024. Both the block size and the scratch memory of the
  // last input must have followed, since a channel with the old size would be overrun.
  EXPECT_EQ(object->blockSize, 2048);
  EXPECT_EQ(object->InputChannel(3)->ScratchFrames(), 2048);
  EXPECT_NEAR(s.out[1][2047], Expected(s, 1, 2047, 1.0), 1e-6);
}

// The accumulating callback adds to what the host's outputs held, ignores bypass, and grows its
// buffers for a block over the declared size like the others.
TEST(Vst2Process, AccumulatingAdds) {
  auto module = LoadTestModule(kTestFx);
  auto fx = module->CreateEffect();
  ASSERT_TRUE(fx->Setup(44100.0, 256, false));
  ASSERT_TRUE(fx->SetActive(true));
  ASSERT_TRUE(fx->SetBypass(true));
  for (int frames : {256, 4096}) {
    std::vector<std::vector<float>> in(4, std::vector<float>(frames, 0.125f)), out(2, std::vector<float>(frames, 1.0f));
    float* inPointers[] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    float* outPointers[] = {out[0].data(), out[1].data()};
    ASSERT_TRUE(fx->ProcessAccumulating(inPointers, outPointers, frames));
    for (int c = 0; c < 2; ++c) {
      // The 1.0 already there plus 0.125 from the main input and 0.125 from the side chain.
      // Replacing the output would give 0.25, and leaving out the side chain 1.125. These values
      // are exact in binary, and the first and last samples cover both ends of the block.
      EXPECT_FLOAT_EQ(out[c][0], 1.25f);
      EXPECT_FLOAT_EQ(out[c][frames - 1], 1.25f);
    }
  }
}

TEST(Vst2Process, BypassPassesTheMainInputs) {
  auto module = LoadTestModule(kTestFx);
  for (bool precision : {false, true}) {
    auto fx = module->CreateEffect();
    ASSERT_TRUE(fx->Setup(44100.0, 128, precision));
    ASSERT_TRUE(fx->SetActive(true));
    // Full gain is +24 dB, a factor of about 15.8, so processed audio cannot pass for bypassed
    // audio below.
    fx->SetParameter(kGain, 1.0);
    ASSERT_TRUE(fx->SetBypass(true));
    Signals s(4, 2, 128);
    ASSERT_TRUE(fx->Process(s.inPointers.data(), s.outPointers.data(), 128));
    for (int k = 0; k < 128; k += 5) EXPECT_NEAR(s.out[1][k], s.in[1][k], 1e-7);
    // Leaving bypass has to take effect with the very next block, without another Setup or
    // SetActive.
    ASSERT_TRUE(fx->SetBypass(false));
    ASSERT_TRUE(fx->Process(s.inPointers.data(), s.outPointers.data(), 128));
    EXPECT_NEAR(s.out[1][3], Expected(s, 1, 3, std::pow(10.0, 24.0 / 20.0)), 1e-4);
  }
}

// Hosts named "forte", "audition", "orion" or "sawstudio" feed only the first two inputs once
// they open the effect; the rest read silence whatever their arrays hold.
TEST(Vst2Process, SomeHostsFeedOnlyTheFirstTwoInputs) {
  auto module = LoadTestModule(kTestFx);
  for (const char* host : {"SAWStudio", "Adobe Audition", "Forte", "Orion Platinum", "Reaper"}) {
    SCOPED_TRACE(host);
    auto fx = module->CreateEffect({host, 10000});
    ASSERT_TRUE(fx->Setup(44100.0, 64, true));
    ASSERT_TRUE(fx->SetActive(true));
    Signals s(4, 2, 64);
    ASSERT_TRUE(fx->Process(s.inPointers.data(), s.outPointers.data(), 64));
    // The listed names differ from the matched ones in case or carry extra words, so the match
    // must allow for both. At sample 9 a restricted host gets input 0 alone, 0.019, while Reaper
    // also gets input 2, 0.019 + 0.039 = 0.058.
    const bool restricted = std::string(host) != "Reaper";
    EXPECT_DOUBLE_EQ(s.out[0][9], restricted ? s.in[0][9] : Expected(s, 0, 9, 1.0));
  }
}

TEST(Vst2ProcessInside, NuendoSeesTheSideChainOnlyOnceOpened) {
  auto module = LinkedTestModule();
  HostSettings settings{"Nuendo", 50203, false};
  auto fx = module->CreateEffect(settings);
  IFxVST* object = ObjectOf(*fx);
  // The effect is not opened yet, so this is the stereo layout the host sees right after the entry
  // point.
  EXPECT_EQ(object->inputArrangement.numChannels, 2);
  EXPECT_EQ(object->inputArrangement.type, kArrangementStereo);
  EXPECT_EQ(object->hostVersion, (5 << 16) | (2 << 8) | 3);  // vendor version 50203 is 5.2.3
  fx->Open();
  EXPECT_EQ(object->inputArrangement.numChannels, 4);
  EXPECT_EQ(object->inputArrangement.type, kArrangementUser);
  EXPECT_EQ(fx->Effect()->numInputs, 4);
}

TEST(Vst2ProcessInside, HostWithoutProductStringIsUnknown) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect({"", 50203});
  EXPECT_EQ(ObjectOf(*fx)->hostId, 0);
  EXPECT_EQ(ObjectOf(*fx)->hostVersion, 0);
  // The host offers a version, yet the effect must not even ask for it, which is why hostVersion
  // stays 0 above.
  EXPECT_EQ(fx->Host().Count(kHostGetVendorVersion), 0);
}

TEST(Vst2Process, ParametersSnapAndReadBackNormalised) {
  auto module = LoadTestModule(kTestFx);
  auto fx = module->CreateEffect();
  fx->SetParameter(kSteps, 0.49);  // 0.49 of 0..4 is 1.96: step 2
  EXPECT_FLOAT_EQ(fx->GetParameter(kSteps), 0.5f);
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kSteps), "2");
  fx->SetParameter(kGain, 1.7);  // beyond the range: the end of it
  EXPECT_FLOAT_EQ(fx->GetParameter(kGain), 1.0f);
  fx->SetParameter(kGain, std::nan(""));  // dropped
  EXPECT_FLOAT_EQ(fx->GetParameter(kGain), 1.0f);
  // The parameters are numbered 0 to 3, so 4 is the first index past the end. Reading it gives 0,
  // and writing outside the range is refused without touching a parameter.
  EXPECT_EQ(fx->GetParameter(4), 0.0);
  EXPECT_FALSE(fx->SetParameter(-1, 0.5));
  EXPECT_EQ(fx->Effect()->getParameter(fx->Effect(), 4), 0.0f);
  fx->Effect()->setParameter(fx->Effect(), 4, 0.5f);  // ignored
}

// Automation through setParameter every 32 samples: each value reaches the block after it.
TEST(Vst2Process, AutomationEvery32Samples) {
  auto module = LoadTestModule(kTestFx);
  auto fx = module->CreateEffect();
  ASSERT_TRUE(fx->Setup(48000.0, 32, false));
  ASSERT_TRUE(fx->SetActive(true));
  for (int step = 0; step < 40; ++step) {
    // Eighths of the range are 6 dB apart: the gain climbs from -24 to +24 dB in nine blocks, then
    // drops straight back. Step 3 is -24 + 18 = -6 dB, a factor of about 0.5.
    const double normalised = (step % 9) / 8.0;
    fx->SetParameter(kGain, normalised);
    Signals s(4, 2, 32);
    ASSERT_TRUE(fx->Process(s.inPointers.data(), s.outPointers.data(), 32));
    // The same 0.1 dB grid the gain parameter is defined with.
    const double plain = std::round((-24.0 + 48.0 * normalised) * 10.0) / 10.0;
    EXPECT_NEAR(s.out[0][31], Expected(s, 0, 31, std::pow(10.0, plain / 20.0)), 1e-4) << step;
  }
}

}  // namespace
