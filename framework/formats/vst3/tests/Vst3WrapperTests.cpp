// The wrapper as a host sees it: a real module loaded through our host side.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

#include "framework/formats/vst3/tests/TestGain.h"
#include "platform/hosting/testing/ValidationBattery.h"
#include "platform/os/testing/WaitFor.h"
#include "platform/vst3/ComponentBase.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/Vst3Constants.h"
#include "platform/vst3/host/HostApplication.h"
#include "platform/vst3/host/Vst3Module.h"
#include "platform/vst3/host/Vst3Plugin.h"

namespace {

using hosting::testing::BatteryTarget;
using hosting::testing::Noise;
using hosting::testing::ProcessBlock;
using hosting::testing::ValidationBattery;
using vst3host::HandlerCall;

std::unique_ptr<vst3host::Vst3Module> LoadModule(const std::string& host = "Quenfield Host") {
  std::string error;
  auto module = vst3host::Vst3Module::Load(QF_TEST_GAIN_VST3, host, &error);
  EXPECT_NE(module, nullptr) << error;
  return module;
}

INSTANTIATE_TEST_SUITE_P(Vst3, ValidationBattery,
                         ::testing::Values(BatteryTarget{"TestGain", [] { return LoadModule(); }}),
                         hosting::testing::TargetName);

class Vst3Wrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadModule();
    ASSERT_NE(module, nullptr);
    auto instance = module->CreateInstance();
    plugin.reset(static_cast<vst3host::Vst3Plugin*>(instance.release()));
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->Setup(48000.0, 256, false));
    ASSERT_TRUE(plugin->SetActive(true));
  }
  void TearDown() override {
    plugin.reset();
    module.reset();
  }
  vst3::ParameterInfo Info(vst3::ParamId id) {
    for (int32_t i = 0, n = plugin->Controller()->getParameterCount(); i < n; ++i) {
      vst3::ParameterInfo info{};
      plugin->Controller()->getParameterInfo(i, &info);
      if (info.id == id) return info;
    }
    ADD_FAILURE() << "no parameter " << id;
    return {};
  }
  void Block() { ProcessBlock(*plugin, Noise(plugin->NumInputs(), 64, 0.5, 1), 64); }

  std::unique_ptr<vst3host::Vst3Module> module;
  std::unique_ptr<vst3host::Vst3Plugin> plugin;
};

TEST_F(Vst3Wrapper, FactoryDescribesOneEffectClass) {
  EXPECT_STREQ(module->FactoryInformation().vendor, "Quenfield");
  ASSERT_EQ(module->Classes().size(), 1u);
  const vst3::ClassInfo2& info = module->Classes()[0];
  EXPECT_STREQ(info.name, "Vst3TestGain");
  EXPECT_STREQ(info.subCategories, "Fx");
  EXPECT_STREQ(info.version, "1.2.3");
  const uint8_t tail[8] = {'Q', 'V', 'X', 'L', 'Q', 'V', 't', 'g'};
  EXPECT_EQ(std::memcmp(info.cid.bytes + 8, tail, 8), 0);
  EXPECT_EQ(plugin->Vendor(), "Quenfield");
  // A second GetPluginFactory hands out the same factory with one more reference.
  auto get = reinterpret_cast<void* (*)()>(dlsym(module->Handle(), "GetPluginFactory"));
  ASSERT_NE(get, nullptr);
  auto* again = static_cast<vst3::IPluginFactory*>(get());
  EXPECT_EQ(again, module->Factory());
  again->release();
  vst3::ClassInfoW wide{};
  ASSERT_EQ(module->Factory3()->getClassInfoUnicode(0, &wide), vst3::kResultOk);
  EXPECT_EQ(wide.name[0], u'V');
}

TEST_F(Vst3Wrapper, BusesAreMainSideChainAndOutput) {
  const auto ins = plugin->InputBuses();
  ASSERT_EQ(ins.size(), 2u);
  EXPECT_EQ(ins[0].name, "Main Input");
  EXPECT_EQ(ins[0].channels, 2);
  EXPECT_FALSE(ins[0].sideChain);
  EXPECT_EQ(ins[1].name, "Aux Input");
  EXPECT_TRUE(ins[1].sideChain);
  ASSERT_EQ(plugin->OutputBuses().size(), 1u);
  EXPECT_EQ(plugin->OutputBuses()[0].name, "Output");
  vst3::BusInfo aux{};
  ASSERT_EQ(plugin->Component()->getBusInfo(vst3::kAudio, vst3::kInput, 1, &aux), vst3::kResultOk);
  EXPECT_EQ(aux.flags, 0u);
  EXPECT_EQ(aux.busType, vst3::kAux);
  vst3::SpeakerArrangement mono = vst3::speaker::kMono, stereo = vst3::speaker::kStereo;
  EXPECT_EQ(plugin->Processor()->setBusArrangements(&mono, 1, &stereo, 1), vst3::kResultFalse);
  EXPECT_EQ(plugin->Processor()->canProcessSampleSize(vst3::kSample64), vst3::kResultOk);
}

TEST_F(Vst3Wrapper, PresetStepsSelectEveryPresetUpToTheLast) {
  const vst3::ParameterInfo preset = Info(kPresetParamId);
  EXPECT_EQ(preset.stepCount, 2);  // three presets
  EXPECT_EQ(preset.flags, vst3::kIsProgramChange);
  EXPECT_EQ(plugin->NumPrograms(), 3);
  EXPECT_EQ(plugin->ProgramName(2), "Quiet");
  EXPECT_EQ(plugin->ProgramName(7), "");
  plugin->QueueChange(kPresetParamId, 1.0);
  Block();
  EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(kPresetParamId), 1.0);
  EXPECT_EQ(plugin->ParameterText(kGainDb, plugin->GetParameter(kGainDb)), "-6.00");
  plugin->Controller()->setParamNormalized(kPresetParamId, 0.5);
  EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(kPresetParamId), 0.5);
  EXPECT_DOUBLE_EQ(plugin->Controller()->plainParamToNormalized(kPresetParamId, 1.0), 0.5);
}

// The controller's preset value, set and read on the host's UI thread, is what the process
// call's program changes set on the audio thread: one of them at a time (the sanitizer build sees
// an access outside the lock).
TEST_F(Vst3Wrapper, PresetSetOnTheUiThreadWhileProgramChangesRun) {
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    for (int i = 0; !stop.load(); ++i) {
      plugin->QueueChange(kPresetParamId, i % 2 ? 1.0 : 0.0);
      Block();
      blocks.fetch_add(1);
    }
  });
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(plugin->Controller()->setParamNormalized(kPresetParamId, 0.5), vst3::kResultOk);
    const double shown = plugin->Controller()->getParamNormalized(kPresetParamId);
    EXPECT_TRUE(shown == 0.0 || shown == 0.5 || shown == 1.0) << shown;
  }
  EXPECT_TRUE(platform::WaitFor([&] { return blocks.load() > 10; }));
  stop.store(true);
  audio.join();
  plugin->Controller()->setParamNormalized(kPresetParamId, 0.5);
  EXPECT_DOUBLE_EQ(plugin->Controller()->getParamNormalized(kPresetParamId), 0.5);
}

TEST_F(Vst3Wrapper, HostProgramChangesLeaveUnstoredParametersAlone) {
  ASSERT_TRUE(plugin->SetParameter(kHold, 1.0));
  Block();
  ASSERT_TRUE(plugin->SelectProgram(1));
  Block();
  EXPECT_EQ(plugin->ParameterText(kGainDb, plugin->GetParameter(kGainDb)), "6.00");
  EXPECT_DOUBLE_EQ(plugin->GetParameter(kHold), 1.0);
}

TEST_F(Vst3Wrapper, TextsFollowTheValueProcessingUsesBothWays) {
  // 0.49 of a three-step enumeration is 0.98: processing rounds it to "hard", so does the text.
  EXPECT_EQ(plugin->ParameterText(kShape, 0.49), "hard");
  double value = -1.0;
  ASSERT_TRUE(plugin->ParameterFromText(kShape, "fold", &value));
  EXPECT_DOUBLE_EQ(value, 1.0);
  ASSERT_TRUE(plugin->ParameterFromText(kGainDb, "12", &value));
  EXPECT_DOUBLE_EQ(value, 0.75);
  ASSERT_TRUE(plugin->ParameterFromText(kGainDb, "-24 dB", &value));
  EXPECT_DOUBLE_EQ(value, 0.0);
  // Nothing outside the range, in another unit or not finite comes out as a value.
  value = -1.0;
  for (const char* refused : {"loud", "nan", "inf", "1e999", "99", "3 Hz"})
    EXPECT_FALSE(plugin->ParameterFromText(kGainDb, refused, &value)) << refused;
  for (const char* refused : {"3", "-1", "8x"})
    EXPECT_FALSE(plugin->ParameterFromText(kShape, refused, &value)) << refused;
  EXPECT_EQ(value, -1.0);
  EXPECT_EQ(plugin->ParameterText(kGainDb, 0.75), "12.00");
}

// A host automating the bypass sends any value between 0 and 1, to the processor and to the
// controller: both round it as the two-entry list does, off below half-way.
TEST_F(Vst3Wrapper, TheBypassRoundsAHostValueAlikeOnEitherPath) {
  for (double x : {0.0, 0.04, 0.49, 0.5, 0.96, 1.0}) {
    const bool on = x >= 0.5;
    plugin->QueueChange(kBypassParamId, 1.0 - double(on));
    Block();
    plugin->QueueChange(kBypassParamId, x);
    Block();
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kBypassParamId), on ? 1.0 : 0.0) << "process " << x;
    ASSERT_EQ(plugin->Controller()->setParamNormalized(kBypassParamId, 1.0 - double(on)), vst3::kResultOk);
    ASSERT_EQ(plugin->Controller()->setParamNormalized(kBypassParamId, x), vst3::kResultOk);
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kBypassParamId), on ? 1.0 : 0.0) << "controller " << x;
    vst3::String128 text{};
    ASSERT_EQ(plugin->Controller()->getParamStringByValue(kBypassParamId, x, text), vst3::kResultOk) << x;
    char narrow[8];
    vst3::NarrowText(text, 128, narrow, sizeof narrow);
    EXPECT_STREQ(narrow, on ? "on" : "off") << "text " << x;
  }
  double value = -1.0;
  vst3::String128 wide{};
  vst3::CopyField16(wide, 128, "on");
  ASSERT_EQ(plugin->Controller()->getParamValueByString(kBypassParamId, wide, &value), vst3::kResultOk);
  EXPECT_EQ(value, 1.0);
}

TEST_F(Vst3Wrapper, UnstoredParametersStayAutomatable) {
  EXPECT_EQ(Info(kHold).flags & vst3::kCanAutomate, vst3::kCanAutomate);
  EXPECT_EQ(Info(kBypassParamId).flags, vst3::kCanAutomate | vst3::kIsList | vst3::kIsBypass);
  EXPECT_EQ(Info(kHold).unitId, 2);
  EXPECT_EQ(Info(kGainDb).unitId, 1);
  EXPECT_EQ(Info(kLatency).unitId, 0);
}

TEST_F(Vst3Wrapper, LatencyReachesTheHostOnlyFromItsUiThread) {
  std::thread audio([&] {
    plugin->SetParameter(kLatency, 256.0 / 512.0);
    Block();
  });
  audio.join();
  // The block after the change made it the latency; the host has not heard of it yet.
  EXPECT_EQ(plugin->LatencySamples(), 256);
  EXPECT_TRUE(plugin->Handler().CallsOf(HandlerCall::kRestart).empty());
  // The host's UI-thread loop runs the plug-in's timer: the restart goes out from there.
  module->Host()->Loop().Tick();
  const auto restarts = plugin->Handler().CallsOf(HandlerCall::kRestart);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0].id, static_cast<vst3::ParamId>(vst3::kLatencyChanged));
  module->Host()->Loop().Tick();
  EXPECT_EQ(plugin->Handler().CallsOf(HandlerCall::kRestart).size(), 1u);
}

// A host without a run loop (a render host, an independent one) and blocks back to back: what it
// reads is the new latency from the end of the block after the change, and the restart reaches it
// once, from the editor's background tick, neither from the audio thread nor from the host's own.
TEST(Vst3Latency, BackToBackBlocksReachAHostWithoutARunLoop) {
  std::unique_ptr<vst3host::Vst3Module> module = LoadModule();
  ASSERT_NE(module, nullptr);
  module->Host()->OfferRunLoop(false);
  std::unique_ptr<vst3host::Vst3Plugin> plugin(static_cast<vst3host::Vst3Plugin*>(module->CreateInstance().release()));
  ASSERT_NE(plugin, nullptr);
  ASSERT_TRUE(plugin->Setup(48000.0, 64, false));
  ASSERT_TRUE(plugin->SetActive(true));
  std::atomic<bool> stop{false};
  std::atomic<int> latencyAfterTheBlock{-1};
  std::thread audio([&] {
    const auto inputs = Noise(plugin->NumInputs(), 64, 0.5, 1);
    plugin->SetParameter(kLatency, 256.0 / 512.0);
    ProcessBlock(*plugin, inputs, 64);
    latencyAfterTheBlock.store(plugin->LatencySamples());
    while (!stop.load()) ProcessBlock(*plugin, inputs, 64);
  });
  const std::thread::id audioThread = audio.get_id();
  for (int i = 0; i < 5000 && plugin->Handler().CallsOf(HandlerCall::kRestart).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop.store(true);
  audio.join();
  EXPECT_EQ(latencyAfterTheBlock.load(), 256);
  const auto restarts = plugin->Handler().CallsOf(HandlerCall::kRestart);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0].id, static_cast<vst3::ParamId>(vst3::kLatencyChanged));
  const std::vector<std::thread::id> threads = plugin->Handler().RestartThreads();
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_NE(threads[0], audioThread);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  plugin.reset();
}

// A value a rule sets for the host's own change is no edit: the host hears restartComponent with
// kParamValuesChanged, from its UI thread's loop, and reads the new value.
TEST_F(Vst3Wrapper, ARuleOfAHostsChangeTellsTheHostThatValuesChanged) {
  std::thread audio([&] {
    plugin->SetParameter(kShape, 1.0);  // "fold"
    Block();
  });
  audio.join();
  EXPECT_TRUE(plugin->Handler().CallsOf(HandlerCall::kRestart).empty());
  module->Host()->Loop().Tick();
  const auto restarts = plugin->Handler().CallsOf(HandlerCall::kRestart);
  ASSERT_EQ(restarts.size(), 1u);
  EXPECT_EQ(restarts[0].id, static_cast<vst3::ParamId>(vst3::kParamValuesChanged));
  for (auto kind : {HandlerCall::kBeginEdit, HandlerCall::kPerformEdit, HandlerCall::kEndEdit})
    EXPECT_TRUE(plugin->Handler().CallsOf(kind).empty());
  EXPECT_DOUBLE_EQ(plugin->GetParameter(kHold), 1.0);
}

TEST_F(Vst3Wrapper, HostValuesThatAreNoNumbersChangeNothing) {
  plugin->QueueChange(kGainDb, 0.75);
  Block();
  const double before = plugin->GetParameter(kGainDb);
  for (double x : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    plugin->QueueChange(kGainDb, x);
    plugin->QueueChange(kBypassParamId, x);
    Block();
    EXPECT_EQ(plugin->GetParameter(kGainDb), before) << x;
    EXPECT_EQ(plugin->Controller()->setParamNormalized(kGainDb, x), vst3::kInvalidArgument) << x;
    EXPECT_EQ(plugin->Controller()->setParamNormalized(kPresetParamId, x), vst3::kInvalidArgument) << x;
    EXPECT_EQ(plugin->GetParameter(kGainDb), before) << x;
    EXPECT_EQ(plugin->Controller()->getParamNormalized(kBypassParamId), 0.0) << x;
  }
}

// A host's UI thread reads every parameter and switches the bypass while its audio thread
// processes blocks with automation: no data race (the thread sanitizer's build checks) and no
// lock the audio thread would wait for.
TEST_F(Vst3Wrapper, AUiThreadAndAnAudioThreadShareParametersAndBypass) {
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    const auto inputs = Noise(plugin->NumInputs(), 64, 0.5, 1);
    for (int block = 0; !stop.load() || block < 200; ++block) {
      plugin->QueueChange(kGainDb, (block % 10) / 10.0);
      ProcessBlock(*plugin, inputs, 64);
    }
  });
  vst3::IEditController* controller = plugin->Controller();
  double sum = 0.0;
  for (int round = 0; round < 2000; ++round) {
    for (vst3::ParamId id : {vst3::ParamId{kGainDb}, vst3::ParamId{kShape}, kBypassParamId})
      sum += controller->getParamNormalized(id);
    controller->setParamNormalized(kBypassParamId, round % 2);
  }
  stop.store(true);
  audio.join();
  EXPECT_TRUE(std::isfinite(sum));
}

// The host's unit handler hears of it; a host without one is asked to read the titles, and with
// them the program names, again.
TEST_F(Vst3Wrapper, ANewUserPresetTellsTheHostTheProgramListChanged) {
  for (const bool unitHandler : {true, false}) {
    SCOPED_TRACE(unitHandler ? "unit handler" : "no unit handler");
    if (!unitHandler) {
      TearDown();
      SetUp();
    }
    plugin->Handler().offersMenusAndUnits = unitHandler;
    // Selecting a slot that is empty would name it; the three here are all filled, so the list is
    // told only when a preset is chosen.
    plugin->QueueChange(kPresetParamId, 0.5);
    Block();
    EXPECT_TRUE(plugin->Handler().CallsOf(HandlerCall::kRestart).empty());
    plugin->SetActive(false);
    const auto notices = plugin->Handler().CallsOf(HandlerCall::kProgramListChange);
    const auto restarts = plugin->Handler().CallsOf(HandlerCall::kRestart);
    if (unitHandler) {
      EXPECT_EQ(notices, (std::vector<HandlerCall>{{HandlerCall::kProgramListChange, kPresetParamId, 1.0}}));
      EXPECT_TRUE(restarts.empty());
    } else {
      EXPECT_TRUE(notices.empty());
      ASSERT_EQ(restarts.size(), 1u);
      EXPECT_EQ(restarts[0].id & vst3::kParamTitlesChanged, static_cast<vst3::ParamId>(vst3::kParamTitlesChanged));
    }
  }
}

// A product's program-list notice and context menu reach the host's unit handler and third
// component handler, for the first open view; without them, or without a view, nothing happens.
TEST_F(Vst3Wrapper, ContextMenuAndProgramListNoticeReachTheHost) {
  auto* product = static_cast<IFxVST3*>(plugin->Processor());
  product->ShowHostContextMenu(kGainDb, 10, 20);  // no view yet
  EXPECT_EQ(product->NotifyProgramListChange(static_cast<int32_t>(kPresetParamId), -1), vst3::kResultOk);
  ASSERT_TRUE(plugin->OpenEditor());
  product->ShowHostContextMenu(kShape, 30, 40);
  EXPECT_EQ(plugin->Handler().Calls(),
            (std::vector<HandlerCall>{{HandlerCall::kProgramListChange, kPresetParamId, -1.0},
                                      {HandlerCall::kContextMenu, kShape, 0.0, plugin->View()},
                                      {HandlerCall::kMenuPopup, 30, 40.0}}));
  EXPECT_EQ(plugin->Handler().MenusHeld(), 0);  // released after its popup
  plugin->Handler().offersMenusAndUnits = false;
  product->ShowHostContextMenu(kShape, 30, 40);
  EXPECT_EQ(product->NotifyProgramListChange(static_cast<int32_t>(kPresetParamId), -1), vst3::kResultFalse);
  EXPECT_EQ(plugin->Handler().Calls().size(), 3u);
  plugin->CloseEditor();
}

// A host stream that takes its time (a slow disk, a network share) while the state is saved:
// the audio thread's next block does not wait for it.
TEST_F(Vst3Wrapper, AStateSaveIntoASlowStreamLeavesTheAudioRunning) {
  struct SlowStream : vst3::MemoryStream {
    vst3::Result QF_VST3_CALL write(void* buffer, int32_t bytes, int32_t* written) override {
      entered.store(true);
      for (int i = 0; i < 60000 && !go.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return MemoryStream::write(buffer, bytes, written);
    }
    std::atomic<bool> entered{false}, go{false};
  };
  auto* stream = new SlowStream();
  auto saving = std::async(std::launch::async, [&] { return plugin->Component()->getState(stream); });
  for (int i = 0; i < 10000 && !stream->entered.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(stream->entered.load());
  auto block = std::async(std::launch::async, [&] { Block(); });
  const bool ran = block.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  stream->go.store(true);
  block.wait();
  EXPECT_TRUE(ran) << "the audio waited for the host's stream";
  EXPECT_EQ(saving.get(), vst3::kResultOk);
  stream->release();
}

TEST_F(Vst3Wrapper, StreamsThatFailOrComeInPiecesAreHandled) {
  std::vector<uint8_t> saved;
  ASSERT_TRUE(plugin->SaveState(&saved));
  auto* broken = new vst3::MemoryStream(saved);
  broken->failReads = true;
  EXPECT_EQ(plugin->Component()->setState(broken), vst3::kResultFalse);
  broken->release();
  auto* pieces = new vst3::MemoryStream();
  pieces->chunkLimit = 5;
  ASSERT_EQ(plugin->Component()->getState(pieces), vst3::kResultOk);
  EXPECT_EQ(pieces->Bytes(), saved);
  pieces->Rewind();
  EXPECT_EQ(plugin->Component()->setState(pieces), vst3::kResultOk);
  pieces->release();
  // The controller's state is the component's and the bypass flag.
  auto* controller = new vst3::MemoryStream();
  ASSERT_EQ(plugin->Controller()->getControllerState(controller), vst3::kResultOk);
  EXPECT_EQ(controller->Bytes().size(), saved.size() + 4);
  controller->release();
  auto* tiny = new vst3::MemoryStream(std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(plugin->Controller()->setControllerState(tiny), vst3::kResultFalse);
  tiny->release();
}

TEST_F(Vst3Wrapper, EditorViewsAnswerOnlyOurPlatformType) {
  vst3::IPlugView* view = plugin->Controller()->createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultFalse);
  EXPECT_EQ(view->isPlatformTypeSupported(vst3::kPlatformTypeHeadless), vst3::kResultOk);
  vst3::ViewRect rect{};
  ASSERT_EQ(view->getSize(&rect), vst3::kResultOk);
  EXPECT_EQ(rect.right, 120);
  EXPECT_EQ(rect.bottom, 80);
  EXPECT_EQ(plugin->Controller()->createView("other"), nullptr);
  view->release();
  ASSERT_TRUE(plugin->OpenEditor());
  const std::string png = ::testing::TempDir() + "vst3_editor.png";
  EXPECT_TRUE(plugin->SaveEditorPng(png));
  plugin->CloseEditor();
}

TEST_F(Vst3Wrapper, GainReductionIsZeroWhileBypassed) {
  auto* reduction = vst3::QueryInterface<vst3::IGainReductionInfo>(plugin->Component());
  ASSERT_NE(reduction, nullptr);
  EXPECT_DOUBLE_EQ(reduction->getGainReductionValueInDb(), -3.0);
  plugin->SetBypass(true);
  Block();
  EXPECT_DOUBLE_EQ(reduction->getGainReductionValueInDb(), 0.0);
  reduction->release();
}

// A hand-made block of 64-bit buses for the cases our host side does not produce.
struct HandBlock {
  explicit HandBlock(int mainChannels, int sideChannels) {
    for (auto& channel : channels) channel.assign(64, 0.5);
    for (auto& channel : outs) channel.assign(64, 9.0);
    for (int c = 0; c < 4; ++c) inPointers[c] = channels[c].data();
    for (int c = 0; c < 2; ++c) outPointers[c] = outs[c].data();
    buses[0].numChannels = mainChannels;
    buses[0].channelBuffers64 = inPointers;
    buses[1].numChannels = sideChannels;
    buses[1].channelBuffers64 = inPointers + 2;
    out.numChannels = 2;
    out.channelBuffers64 = outPointers;
    data.symbolicSampleSize = vst3::kSample64;
    data.numSamples = 64;
    data.numInputs = sideChannels > 0 ? 2 : 1;
    data.numOutputs = 1;
    data.inputs = buses;
    data.outputs = &out;
  }
  std::vector<double> channels[4], outs[2];
  double* inPointers[4];
  double* outPointers[2];
  vst3::AudioBusBuffers buses[2]{}, out{};
  vst3::ProcessData data{};
};

TEST_F(Vst3Wrapper, ChannelsNoBusFeedsReadSilence) {
  ASSERT_TRUE(plugin->Setup(48000.0, 64, true));
  ASSERT_TRUE(plugin->SetActive(true));
  HandBlock full(2, 2);
  ASSERT_EQ(plugin->Processor()->process(&full.data), vst3::kResultOk);
  EXPECT_DOUBLE_EQ(full.outs[1][10], 0.5 + 0.0005);  // gain 1 plus the side chain's share
  // An inactive side chain, and a main bus with one channel for the stereo input.
  plugin->Component()->activateBus(vst3::kAudio, vst3::kInput, 1, 0);
  HandBlock narrow(1, 2);
  ASSERT_EQ(plugin->Processor()->process(&narrow.data), vst3::kResultOk);
  EXPECT_DOUBLE_EQ(narrow.outs[0][10], 0.5);
  EXPECT_DOUBLE_EQ(narrow.outs[1][10], 0.0);
}

TEST_F(Vst3Wrapper, ABlockWithoutBusesTouchesNoEarlierBlocksBuffers) {
  ASSERT_TRUE(plugin->Setup(48000.0, 64, true));
  ASSERT_TRUE(plugin->SetActive(true));
  HandBlock earlier(2, 2);
  ASSERT_EQ(plugin->Processor()->process(&earlier.data), vst3::kResultOk);
  for (auto& channel : earlier.outs) channel.assign(64, 9.0);
  // The same frames without input or output buses, in both sample sizes: nothing the earlier
  // block's host arrays held is read or written again.
  for (int32_t size : {vst3::kSample64, vst3::kSample32}) {
    vst3::ProcessData bare{};
    bare.symbolicSampleSize = size;
    bare.numSamples = 64;
    ASSERT_EQ(plugin->Processor()->process(&bare), vst3::kResultOk);
    EXPECT_DOUBLE_EQ(earlier.outs[0][10], 9.0);
    EXPECT_DOUBLE_EQ(earlier.outs[1][10], 9.0);
  }
  // A host that feeds the buses again is heard as before.
  ASSERT_EQ(plugin->Processor()->process(&earlier.data), vst3::kResultOk);
  EXPECT_DOUBLE_EQ(earlier.outs[1][10], 0.5 + 0.0005);
}

TEST_F(Vst3Wrapper, NotesBecomeMidiMessagesBeforeTheAudio) {
  vst3::BusInfo bus{};
  ASSERT_EQ(plugin->Component()->getBusInfo(vst3::kEvent, vst3::kInput, 0, &bus), vst3::kResultOk);
  EXPECT_EQ(bus.channelCount, 1);
  IFxBase* product = static_cast<IFxVST3*>(plugin->Processor());
  auto last = [product] {
    char text[32] = {};
    product->MidiNoteName(0, text);
    return std::string(text);
  };
  vst3host::EventList events;
  vst3::Event on{};
  on.type = vst3::kNoteOnEvent;
  on.sampleOffset = 12;
  on.noteOn.channel = 3;
  on.noteOn.pitch = 60;
  on.noteOn.velocity = 0.5f;
  events.addEvent(&on);
  vst3::ProcessData data{};
  data.symbolicSampleSize = vst3::kSample32;
  data.inputEvents = &events;
  ASSERT_EQ(plugin->Processor()->process(&data), vst3::kResultOk);  // no audio: events still arrive
  EXPECT_EQ(last(), "147 60 63 12");  // 0x93: note on, channel 4
  vst3::Event off{};
  off.type = vst3::kNoteOffEvent;
  off.noteOff.pitch = 61;
  events.Clear();
  events.addEvent(&off);
  plugin->Processor()->process(&data);
  EXPECT_EQ(last(), "128 61 0 0");
}

TEST_F(Vst3Wrapper, TransportIsTheLastProcessContext) {
  plugin->Context().projectTimeSamples = (int64_t{1} << 32) + 5;
  plugin->Context().state = vst3::kPlaying | vst3::kCycleActive;
  plugin->Context().tempo = 93.5;
  plugin->Context().timeSigNumerator = 7;
  plugin->Context().timeSigDenominator = 8;
  IFxBase* product = static_cast<IFxVST3*>(plugin->Processor());
  Block();
  EXPECT_EQ(product->HostSamplePosition(), 5);
  EXPECT_DOUBLE_EQ(product->HostTempo(), 93.5);
  ITransportInfo transport{};
  product->HostTransport(&transport);
  EXPECT_TRUE(transport.playing);
  EXPECT_TRUE(transport.cycleActive);
  EXPECT_EQ(transport.numerator, 7);
  EXPECT_EQ(transport.denominator, 8);
  EXPECT_FALSE(product->RenderingOffline());
}

TEST_F(Vst3Wrapper, EditorResizeGoesToTheFirstOpenViewsFrame) {
  IFxBase* product = static_cast<IFxVST3*>(plugin->Processor());
  EXPECT_FALSE(product->ResizeEditorWindow(800, 600, 0));  // no view yet
  ASSERT_TRUE(plugin->OpenEditor());
  vst3::IPlugView* second = plugin->Controller()->createView("editor");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(product->ResizeEditorWindow(800, 600, 0));
  const auto resizes = plugin->Handler().CallsOf(HandlerCall::kResizeView);
  ASSERT_EQ(resizes.size(), 1u);
  EXPECT_EQ(resizes[0].id, 800u);
  EXPECT_EQ(resizes[0].value, 600.0);
  plugin->CloseEditor();  // the first view goes: the second one takes the requests
  second->setFrame(&plugin->Handler());
  EXPECT_TRUE(product->ResizeEditorWindow(640, 480, 0));
  EXPECT_EQ(plugin->Handler().CallsOf(HandlerCall::kResizeView).size(), 2u);
  second->setFrame(nullptr);
  second->release();
  EXPECT_FALSE(product->ResizeEditorWindow(640, 480, 0));
}

TEST(Vst3Host, TheFirstSizeQueryOfLiveIsRefused) {
  auto module = LoadModule("Ableton Live");
  ASSERT_NE(module, nullptr);
  auto instance = module->CreateInstance();
  auto* plugin = static_cast<vst3host::Vst3Plugin*>(instance.get());
  vst3::IPlugView* view = plugin->Controller()->createView("editor");
  vst3::ViewRect rect{};
  EXPECT_EQ(view->getSize(&rect), vst3::kResultFalse);
  EXPECT_EQ(view->getSize(&rect), vst3::kResultOk);
  view->release();
}

TEST(Vst3Host, TheRunLoopTimerGoesWithTerminate) {
  auto module = LoadModule();
  ASSERT_NE(module, nullptr);
  auto plugin = module->CreateInstance();
  EXPECT_EQ(module->Host()->Loop().TimerCount(), 1);
  plugin.reset();
  EXPECT_EQ(module->Host()->Loop().TimerCount(), 0);
}

TEST(Vst3Host, AMissingBundleIsAnError) {
  std::string error;
  EXPECT_EQ(vst3host::Vst3Module::Load("/nonexistent/Nothing.vst3", "Host", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
