// The RTAS wrapper through our RTAS host side: a small product built as a real module, loaded,
// described, initialised, automated, rendered, saved and shown as a host would.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/graphics/Window.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

using rtas::FourCC;
using rtas::host::RtasInstance;
using rtas::host::RtasModule;
using rtas::host::Services;

// Control 1 is the master bypass, so the test product's parameters 0 to 4 sit at controls 2 to 6.
enum { kGain = 2, kSteps, kMode, kMute, kLatency };  // control indices

// Loads the test module for each test and holds one instance at a time. The helpers speak in plain
// values and whole blocks; the instance must be made with MakeStereo before they are used.
class RtasWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard<std::mutex> lock(Services().lock);
      // Resets the settings that an earlier test changed. Only the HostServices part is assigned:
      // the mutex lies outside it, since a mutex cannot be assigned, and stays locked during the
      // reset.
      static_cast<rtas::host::HostServices&>(Services()) = {};
    }
    std::string error;
    module = RtasModule::Load(QF_RTAS_TEST_MODULE, &error);
    ASSERT_TRUE(module) << error;
  }
  void TearDown() override {
    // The instance runs code from the module, so it goes first. The members are declared in the
    // order that gives the same result on destruction.
    instance.reset();
    module.reset();
  }

  RtasInstance& MakeStereo(int32_t rate = 48000) {
    // Type 1 is the second pair of "2-1 3-2": two main inputs and the side chain to two outputs.
    instance = module->CreateInstanceOfType(1);
    EXPECT_TRUE(instance);
    EXPECT_TRUE(instance->Setup(rate, 512, false));
    return *instance;
  }
  int32_t Control(int index) {
    int32_t value = -1;
    instance->Process()->GetControlValue(index, &value);
    return value;
  }
  void SetPlain(int index, double plain) {
    const rtas::CPluginControl* control = instance->Process()->ControlAt(index);
    instance->Process()->HostSetControlValue(index, control->PlainToControl(plain));
  }
  // Renders main and side-chain ramps through the instance; returns the two outputs.
  std::vector<std::vector<float>> Render(int frames) {
    std::vector<float> left(frames), right(frames), side(frames);
    // The channels differ in sign and slope and the side chain is constant, so an expected sample
    // tells which input it came from: at frame 10 they hold 0.010, -0.020 and 0.25.
    for (int i = 0; i < frames; ++i) left[i] = 0.001f * i, right[i] = -0.002f * i, side[i] = 0.25f;
    // Filled with 9 so that a sample the render did not write stands out.
    std::vector<std::vector<float>> out(2, std::vector<float>(frames, 9.0f));
    float* in[] = {left.data(), right.data(), side.data()};
    float* outs[] = {out[0].data(), out[1].data()};
    instance->RenderFloat(in, outs, frames);
    return out;
  }

  std::unique_ptr<RtasModule> module;
  std::unique_ptr<RtasInstance> instance;
};

// Blocks back to back with no idle call between them: the latency the host asks for is the new
// one from the end of the block after the change; the host is told the state changed on its idle
// call, not from the audio thread.
TEST_F(RtasWrapper, ALatencyChangeHoldsFromTheNextBlockAndIsToldOnTheIdleCall) {
  RtasInstance& fx = MakeStereo();
  Render(64);
  // Counted after a first block, so that only the change below can add to it.
  const int32_t changes = fx.Process()->ChangeCount();
  SetPlain(kLatency, 32);
  Render(64);
  EXPECT_EQ(fx.LatencySamples(), 32);
  Render(64);
  EXPECT_EQ(fx.Process()->ChangeCount(), changes);
  fx.Process()->RunLibraryIdle();
  EXPECT_EQ(fx.Process()->ChangeCount(), changes + 1);
  fx.Process()->RunLibraryIdle();
  EXPECT_EQ(fx.Process()->ChangeCount(), changes + 1);
}

TEST_F(RtasWrapper, GroupDescribesMakerProductAndOneTypePerLayoutPair) {
  rtas::CProcessGroupInterface* group = module->Group();
  EXPECT_EQ(group->ManufacturerName(), "Quenfield");
  EXPECT_EQ(group->ManufacturerId(), FourCC("QVXL"));
  EXPECT_EQ(group->ProductName(), "RtasTest");
  EXPECT_EQ(group->ProductVersion(), 1);
  EXPECT_EQ(group->Gestalts(), std::vector<int32_t>{14});
  ASSERT_EQ(group->NumEffectTypes(), 2);
  const int32_t stems[2] = {0, 1};  // "2-1 3-2" with the side chain taken off the inputs
  for (int i = 0; i < 2; ++i) {
    const rtas::CEffectType& type = *group->EffectTypeAt(i);
    EXPECT_EQ(type.TypeId(), i == 0 ? FourCC("EFN1") : FourCC("EFN2"));
    EXPECT_EQ(type.ProductId(), FourCC("QVt1"));
    EXPECT_EQ(type.Category(), 1);
    EXPECT_EQ(type.Name(), "RtasTest");
    EXPECT_EQ(type.Support(), 6);
    EXPECT_EQ(type.InputStem(), stems[i]);
    EXPECT_EQ(type.OutputStem(), stems[i]);
    // The 5 is there because of the side chain: the RtasGroup test expects it only where the
    // configuration declares one.
    EXPECT_EQ(type.Gestalts(), (std::vector<int32_t>{8, 48, 55, 5}));
    EXPECT_EQ(type.ProcessKind(), rtas::kProcessKindRealTime);
  }
}

TEST_F(RtasWrapper, ControlsFollowTheParametersAfterMasterBypass) {
  RtasInstance& plugin = MakeStereo();
  rtas::CEffectProcess& process = *plugin.Process();
  ASSERT_EQ(process.NumControls(), 6);
  const rtas::CPluginControl& bypass = *process.ControlAt(1);
  EXPECT_EQ(bypass.ID(), FourCC("bypa"));
  EXPECT_EQ(bypass.Names(), "Master Bypass\nMastrByp\nMByp\nByp");
  EXPECT_EQ(process.MasterBypassControlIndex(), 1);
  EXPECT_EQ(bypass.GetDefaultValue(), 0);
  const char* names[] = {"Gain", "Steps", "Mode", "Mute", "Latency"};
  for (int i = 0; i < 5; ++i) {
    // Ids count up from a fixed base by parameter index: Steps, parameter 1, has 0x206C6421.
    EXPECT_EQ(process.ControlAt(i + 2)->ID(), 0x206C6420u + uint32_t(i));
    EXPECT_EQ(process.ControlAt(i + 2)->FullName(), names[i]);
  }
  EXPECT_EQ(process.ControlAt(kGain)->NumSteps(), 0);
  // The default passes through an integer control value, so it may return slightly off 1.0.
  EXPECT_NEAR(process.ControlAt(kGain)->ControlToPlain(process.ControlAt(kGain)->GetDefaultValue()), 1.0, 1e-8);
  EXPECT_EQ(process.ControlAt(kSteps)->PlainMinimum(), -5);
  EXPECT_EQ(process.ControlAt(kSteps)->ControlToPlain(process.ControlAt(kSteps)->GetDefaultValue()), 3);
  EXPECT_EQ(process.ControlAt(kMode)->Texts(), (std::vector<std::string>{"Main", "Mix", "Side"}));
  EXPECT_EQ(process.ControlAt(kMute)->Texts(), (std::vector<std::string>{"off", "on"}));
  int16_t automatable = -1;
  process.IsControlAutomatable(1, &automatable);
  EXPECT_EQ(automatable, 1);
  // Latency is the parameter expected not to be automatable; the answer must overwrite the 1 left
  // from the bypass.
  process.IsControlAutomatable(kLatency, &automatable);
  EXPECT_EQ(automatable, 0);
  int32_t clicked = -1;
  EXPECT_EQ(process.AutomationClickControl(&clicked), rtas::kNoErr);
  // Controls are numbered from 1, so 0 stands for none.
  EXPECT_EQ(clicked, 0);
}

TEST_F(RtasWrapper, RenderFollowsHostControlsAndTheSideChain) {
  RtasInstance& plugin = MakeStereo();
  SetPlain(kMode, 0);
  SetPlain(kGain, 0.5);
  auto out = Render(64);
  EXPECT_FLOAT_EQ(out[0][10], 0.5f * 0.010f);
  EXPECT_FLOAT_EQ(out[1][10], 0.5f * -0.020f);
  SetPlain(kMode, 2);  // the side chain alone
  out = Render(64);
  // The gain is still 0.5, so the constant 0.25 gives 0.125 at any frame.
  EXPECT_FLOAT_EQ(out[0][3], 0.125f);
  plugin.ConnectSideChain(false);  // the third input then reads silence
  // Render still passes 0.25 in the third buffer, so a zero output shows that a disconnected input
  // is not read from it.
  out = Render(64);
  EXPECT_FLOAT_EQ(out[0][3], 0.0f);
  EXPECT_FLOAT_EQ(out[1][40], 0.0f);
}

TEST_F(RtasWrapper, BypassPassesThroughTheLatencyThatTheHostIsToldAbout) {
  RtasInstance& plugin = MakeStereo();
  SetPlain(kLatency, 8);
  const int32_t changes = plugin.Process()->ChangeCount();
  plugin.Process()->RunLibraryIdle();  // the pending latency is made on the host's idle call
  EXPECT_EQ(plugin.LatencySamples(), 8);
  EXPECT_GT(plugin.Process()->ChangeCount(), changes);
  ASSERT_TRUE(plugin.SetBypass(true));
  EXPECT_TRUE(plugin.Process()->IsBypassed());
  const auto out = Render(64);
  // The bypass path delays by the same 8 samples: frames 0 to 7 come from the empty delay, and
  // output frame 28 is input frame 20.
  EXPECT_FLOAT_EQ(out[0][7], 0.0f);
  EXPECT_FLOAT_EQ(out[0][8 + 20], 0.001f * 20);
  EXPECT_FLOAT_EQ(out[1][8 + 20], -0.002f * 20);
}

TEST_F(RtasWrapper, BlocksLongerThanTheQuantumAreProcessedWhole) {
  Services().quantumGestalt = 0;  // the plug-in falls back to 32 frames
  MakeStereo();
  SetPlain(kMode, 0);
  SetPlain(kGain, 2.0);
  // 4096 frames are 128 times the announced 32. Frame 31 is the last of the announced size and
  // frame 4095 the last of the block.
  const auto out = Render(4096);
  EXPECT_FLOAT_EQ(out[0][4095], 2.0f * 0.001f * 4095);
  EXPECT_FLOAT_EQ(out[1][31], 2.0f * -0.002f * 31);
}

TEST_F(RtasWrapper, MidiPacketsReachTheProductAtTheirOffsets) {
  Services().midiVersionsRefused = 1;  // version 7 refused, version 6 taken
  RtasInstance& plugin = MakeStereo();
  ASSERT_EQ(Services().registeredMidiClients, 1);
  EXPECT_EQ(plugin.MidiClient()->nodeName, "RtasTest Midi");
  // With the gain at 0 the audio is silent and the output shows only what the MIDI handler adds.
  SetPlain(kGain, 0.0);
  rtas::DirectMidiEvent note{}, controller{};
  note.sampleOffset = 5, note.status = 0x90, note.data1 = 60, note.data2 = 100;
  controller.sampleOffset = 17, controller.status = 0xB0, controller.data1 = 7, controller.data2 = 64;
  // Two buffers of one event each make the delivery walk the outer list as well as the events.
  plugin.MidiClient()->QueueBuffer({note});
  plugin.MidiClient()->QueueBuffer({controller});
  auto out = Render(32);
  // Each event marks the frame of its offset with 100 plus data1: 60 gives 160 and 7 gives 107.
  EXPECT_FLOAT_EQ(out[0][5], 160.0f);
  EXPECT_FLOAT_EQ(out[0][17], 107.0f);
  EXPECT_FLOAT_EQ(out[0][6], 0.0f);
  // Empties the queue of the two packets above, so that the bypassed block is tested with the new
  // note alone.
  plugin.MidiClient()->ClearQueue();
  ASSERT_TRUE(plugin.SetBypass(true));  // a bypassed block delivers none
  plugin.MidiClient()->QueueBuffer({note});
  out = Render(32);
  // The input ramp at frame 5, untouched by the zero gain and without the 160 that the note would
  // leave.
  EXPECT_FLOAT_EQ(out[0][5], 0.005f);
}

TEST_F(RtasWrapper, StateRoundTripsToIdenticalBytesAndForeignChunksAreRefused) {
  RtasInstance& plugin = MakeStereo();
  SetPlain(kGain, 1.37);
  SetPlain(kSteps, -4);
  SetPlain(kMode, 2);
  std::vector<uint8_t> saved, again;
  ASSERT_TRUE(plugin.SaveState(&saved));
  // Values are moved away from the saved ones, so that equal bytes afterwards come from the load.
  // Mute was not set before the save, which checks that its old value returns too.
  SetPlain(kGain, 0.1);
  SetPlain(kSteps, 9);
  SetPlain(kMute, 1);
  ASSERT_TRUE(plugin.LoadState(saved));
  ASSERT_TRUE(plugin.SaveState(&again));
  EXPECT_EQ(saved, again);
  // The host's control follows the loaded state, not only the parameter.
  EXPECT_EQ(instance->Process()->ControlAt(kSteps)->ControlToPlain(Control(kSteps)), -4);

  rtas::CEffectProcess& process = *plugin.Process();
  rtas::OSType id = 0;
  int32_t count = 0;
  EXPECT_EQ(process.ChunkCount(&count), rtas::kNoErr);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(process.ChunkIdAt(2, &id), rtas::kChunkRangeErr);
  int32_t size = 0;
  EXPECT_EQ(process.GetChunkSize(FourCC("Othr"), &size), rtas::kChunkRangeErr);

  // Sizes that point outside the record, or another plug-in's id, change nothing.
  std::vector<uint8_t> record(rtas::kChunkHeaderSize + saved.size() + 8, 0);
  auto* chunk = reinterpret_cast<rtas::SFicPlugInChunk*>(record.data());
  std::copy(saved.begin(), saved.end(), record.begin() + rtas::kChunkHeaderSize);
  chunk->fChunkID = int32_t(FourCC("QVt1"));
  // 0x7FFFFFF0 is 15 below the largest int32_t, so a size check that adds to it could overflow.
  for (int32_t bad : {-1, 0, 55, int32_t(0x7FFFFFF0)}) {
    chunk->fSize = bad;
    EXPECT_EQ(process.SetChunk(FourCC("QVt1"), chunk), rtas::kChunkRangeErr) << bad;
  }
  // The size is right now, so only the foreign id can cause the refusal.
  chunk->fSize = int32_t(rtas::kChunkHeaderSize + saved.size());
  EXPECT_EQ(process.SetChunk(FourCC("Othr"), chunk), rtas::kChunkRangeErr);
  std::vector<uint8_t> after;
  ASSERT_TRUE(plugin.SaveState(&after));
  EXPECT_EQ(after, saved);

  bool equal = false;
  EXPECT_EQ(process.CompareChunk(chunk, &equal), rtas::kNoErr);
  EXPECT_TRUE(equal);
  // A short record is a mismatch, not an error; the foreign id below is what returns one.
  chunk->fSize = rtas::kChunkHeaderSize + 8;  // too short to hold every value
  EXPECT_EQ(process.CompareChunk(chunk, &equal), rtas::kNoErr);
  EXPECT_FALSE(equal);
  chunk->fChunkID = int32_t(FourCC("Othr"));
  EXPECT_EQ(process.CompareChunk(chunk, &equal), rtas::kChunkRangeErr);

  // A record smaller than the state is not written past.
  std::vector<uint8_t> small(rtas::kChunkHeaderSize + 4, 0xEE);
  auto* tight = reinterpret_cast<rtas::SFicPlugInChunk*>(small.data());
  tight->fSize = int32_t(small.size());
  EXPECT_EQ(process.GetChunk(FourCC("QVt1"), tight), rtas::kChunkRangeErr);
}

TEST_F(RtasWrapper, EditorOpensAtTheBottomOfTheHostWindow) {
  RtasInstance& plugin = MakeStereo();
  ASSERT_TRUE(plugin.OpenEditorIn(300, 220));  // as wide as the editor, 20 pixels taller
  ASSERT_EQ(plugin.ParentWindow()->Children().size(), 1u);
  const platform::Rect child = plugin.ParentWindow()->Children()[0]->RectInParent();
  EXPECT_EQ(child.left, 0);
  EXPECT_EQ(child.top, 20);
  EXPECT_EQ(child.Width(), 300);
  plugin.CloseEditor();
  ASSERT_TRUE(plugin.OpenEditorIn(400, 200));  // 100 pixels wider: centred
  EXPECT_EQ(plugin.ParentWindow()->Children()[0]->RectInParent().left, 50);
  plugin.CloseEditor();
}

TEST_F(RtasWrapper, EditorShowsInTheHostWindow) {
  RtasInstance& plugin = MakeStereo();
  ASSERT_TRUE(plugin.OpenEditor());
  const std::string path = ::testing::TempDir() + "rtas_editor.png";
  ASSERT_TRUE(plugin.SaveEditorPng(path));
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(file);
  unsigned char header[24] = {};
  // A PNG starts with an 8-byte signature and the IHDR chunk's 4-byte length and type, so the
  // big-endian width is at byte 16 and the height at 20.
  ASSERT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
  std::fclose(file);
  const auto big = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(big(16), 300);  // the PNG's width and height: the editor's
  EXPECT_EQ(big(20), 200);
  plugin.CloseEditor();
  EXPECT_FALSE(plugin.SaveEditorPng(path));
}

// Checks that 20 open and close cycles run through while another thread renders; the audio itself
// is not examined.
TEST_F(RtasWrapper, EditorCyclesWhileRendering) {
  RtasInstance& plugin = MakeStereo();
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    std::vector<float> buffer(256, 0.1f);
    std::vector<float> outs[2] = {std::vector<float>(256), std::vector<float>(256)};
    float* in[] = {buffer.data(), buffer.data(), buffer.data()};
    float* out[] = {outs[0].data(), outs[1].data()};
    while (!stop) plugin.RenderFloat(in, out, 256);
  });
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(plugin.OpenEditor());
    platform::AdvanceClock(50);
    plugin.CloseEditor();
  }
  // The audio loop ends only on this flag, so it must be set before join.
  stop = true;
  audio.join();
}

}  // namespace
