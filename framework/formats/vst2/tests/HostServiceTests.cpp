// What the wrapper asks of its host: gestures, automation, refresh, time, latency, window size
// and MIDI output, each through its host opcode (the latency's from the host's idle calls).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/formats/vst2/tests/Vst2TestFiles.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/os/testing/WaitFor.h"

namespace {

using namespace vst2;

class Vst2HostServices : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LinkedTestModule();
    fx = module->CreateEffect();
    object = ObjectOf(*fx);
    fx->Host().Clear();
  }
  std::unique_ptr<Vst2Module> module;
  std::unique_ptr<Vst2Plugin> fx;
  IFxVST* object = nullptr;
};

TEST_F(Vst2HostServices, GesturesAndAutomation) {
  object->BeginParameterEdit(kGain);
  object->SetParameterFromGUI(kGain, 0.25);
  object->EndParameterEdit(kGain);
  object->RequestHostRefresh();
  const std::vector<HostEvent> events = fx->Host().Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], (HostEvent{kHostBeginEdit, kGain, 0.0f, 0, {}}));
  EXPECT_EQ(events[1], (HostEvent{kHostAutomate, kGain, 0.25f, 0, {}}));
  EXPECT_EQ(events[2], (HostEvent{kHostEndEdit, kGain, 0.0f, 0, {}}));
  EXPECT_EQ(fx->Host().Count(kHostUpdateDisplay), 1);
}

TEST_F(Vst2HostServices, ProcessLevelTellsOfflineRendering) {
  EXPECT_FALSE(object->RenderingOffline());
  fx->SetOffline(true);
  EXPECT_TRUE(object->RenderingOffline());
  EXPECT_TRUE(object->offline);
  // With offline tracking, the replacing callbacks reset the product when the level changes.
  object->offlineQuery = true;
  fx->SetOffline(false);
  ASSERT_TRUE(fx->Setup(44100.0, 16, true));
  ASSERT_TRUE(fx->SetActive(true));
  std::vector<double> buffer(16);
  const double* in[] = {buffer.data(), buffer.data(), buffer.data(), buffer.data()};
  double* out[] = {buffer.data(), buffer.data()};
  fx->Host().Clear();
  ASSERT_TRUE(fx->Process(in, out, 16));
  EXPECT_FALSE(object->offline);
  EXPECT_EQ(fx->Host().Count(kHostGetCurrentProcessLevel), 2);  // changed: asked again
  ASSERT_TRUE(fx->Process(in, out, 16));
  EXPECT_EQ(fx->Host().Count(kHostGetCurrentProcessLevel), 3);
}

TEST_F(Vst2HostServices, TimeQueries) {
  TimeInfo& time = fx->Host().time;
  time.samplePos = 1000.4;
  time.tempo = 128.0;
  time.timeSigNumerator = 7;
  time.timeSigDenominator = 8;
  time.flags = kTimeTempoValid;
  EXPECT_EQ(object->HostSamplePosition(), 1000);
  EXPECT_DOUBLE_EQ(object->HostTempo(), 128.0);
  int numerator = -1, denominator = -1;
  object->HostTimeSignature(&numerator, &denominator);  // no valid signature
  EXPECT_EQ(numerator, 0);
  EXPECT_EQ(denominator, 0);
  // A host that reports only a valid tempo: the rest of the record keeps what it held.
  time.flags = kTimeTempoValid | kTimePlaying;
  time.ppqPos = 3.0;
  ITransportInfo info{-1.0, -1.0, -5.0, -5.0, -5.0, -5.0, 3, 3, false, true};
  object->HostTransport(&info);
  EXPECT_DOUBLE_EQ(info.tempo, 128.0);
  EXPECT_DOUBLE_EQ(info.samplePosition, 1000.4);
  EXPECT_DOUBLE_EQ(info.ppqPosition, -5.0);
  EXPECT_EQ(info.numerator, 3);
  EXPECT_TRUE(info.playing);
  EXPECT_FALSE(info.cycleActive);
  time.flags |= kTimeSignatureValid | kTimePpqValid | kTimeCycleValid | kTimeCycleActive;
  time.cycleStartPos = 4.0;
  time.cycleEndPos = 8.0;
  object->HostTransport(&info);
  EXPECT_EQ(info.numerator, 7);
  EXPECT_EQ(info.denominator, 8);
  EXPECT_DOUBLE_EQ(info.ppqPosition, 3.0);
  EXPECT_DOUBLE_EQ(info.cycleEndPpq, 8.0);
  EXPECT_TRUE(info.cycleActive);
  object->HostTimeSignature(&numerator, &denominator);
  EXPECT_EQ(numerator, 7);
  // No record at all.
  fx->Host().hasTime = false;
  ITransportInfo untouched = info;
  untouched.tempo = -1.0;
  info = untouched;
  object->HostTransport(&info);
  EXPECT_DOUBLE_EQ(info.tempo, -1.0);
  EXPECT_EQ(object->HostSamplePosition(), 0);
  EXPECT_DOUBLE_EQ(object->HostTempo(), 0.0);
}

// A new latency changes the record at once, from whatever thread; a host that calls idle hears
// of it from that thread, once, and a host that refuses leaves the latency-accepted flag clear.
TEST_F(Vst2HostServices, LatencyChangeIsReportedFromTheIdleCalls) {
  object->editor->StopIdleThread();  // its late notice would race the idle calls
  const auto changeOnAnotherThread = [&](int samples) {
    std::thread other([&] {
      IScopedLock lock(&object->instanceLock);
      object->requestedLatency = samples;  // so the background tick keeps it
      object->ChangeLatency(samples);
    });
    other.join();
  };
  changeOnAnotherThread(512);
  EXPECT_EQ(fx->LatencySamples(), 512);
  EXPECT_EQ(object->bypassDelay->length, 512);
  EXPECT_EQ(fx->Host().Count(kHostIoChanged), 0);
  fx->Dispatch(kEffEditIdle);
  fx->Dispatch(kEffEditIdle);  // nothing new to tell
  EXPECT_EQ(fx->Host().IoChangedThreads(), std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_TRUE(object->latencyReported);
  // The host's idle call without an editor does it too.
  fx->Host().acceptsIoChanged = false;
  changeOnAnotherThread(64);
  EXPECT_EQ(fx->Effect()->initialDelay, 64);
  EXPECT_EQ(object->bypassDelay->length, 64);
  fx->Dispatch(kEffIdle);
  EXPECT_EQ(fx->Host().Count(kHostIoChanged), 2);
  EXPECT_FALSE(object->latencyReported);
}

// Blocks back to back on the audio thread, no idle calls: the product's new latency is in the
// record from the end of the block after the change; the host hears of it once, from the editor's
// background tick, neither from the audio thread nor from the host's own.
TEST_F(Vst2HostServices, LatencyChangeBetweenBackToBackBlocksReachesAHostThatSendsNoIdle) {
  ASSERT_TRUE(fx->Setup(44100.0, 64, true));
  ASSERT_TRUE(fx->SetActive(true));
  fx->Host().Clear();
  constexpr int kExpected = 2 * 32;
  std::atomic<bool> stop{false};
  std::atomic<int> delayAfterFirstBlock{-1};
  std::thread::id audioThread;
  std::thread audio([&] {
    std::vector<double> buffer(64, 0.25);
    const double* in[] = {buffer.data(), buffer.data(), buffer.data(), buffer.data()};
    std::vector<double> left(64), right(64);
    double* out[] = {left.data(), right.data()};
    fx->SetParameter(kSteps, 0.5);  // host automation on the audio thread: step 2
    fx->Process(in, out, 64);
    delayAfterFirstBlock.store(fx->Effect()->initialDelay);
    while (!stop.load()) fx->Process(in, out, 64);
  });
  audioThread = audio.get_id();
  EXPECT_TRUE(platform::WaitFor([&] { return fx->Host().Count(kHostIoChanged) != 0; }));
  stop.store(true);
  audio.join();
  EXPECT_EQ(delayAfterFirstBlock.load(), kExpected);
  const std::vector<std::thread::id> told = fx->Host().IoChangedThreads();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0], audioThread);
  EXPECT_NE(told[0], std::this_thread::get_id());
  EXPECT_EQ(fx->LatencySamples(), kExpected);
}

TEST_F(Vst2HostServices, EditorResize) {
  object->editor->width = 300;
  object->editor->height = 150;
  EXPECT_TRUE(object->ResizeEditorWindow(300, 150, 0));
  const std::vector<HostEvent> sizes = fx->Host().EventsOf(kHostSizeWindow);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].index, 300);
  EXPECT_EQ(sizes[0].extra, 150);
  EditorRect* rect = nullptr;
  EXPECT_EQ(fx->Dispatch(kEffEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right, 300);
  EXPECT_EQ(rect->bottom, 150);
  fx->Host().acceptsSizeWindow = false;
  EXPECT_FALSE(object->ResizeEditorWindow(300, 150, 0));
}

TEST_F(Vst2HostServices, MidiToAndFromTheHost) {
  const IMidiEvent note{12, 0x90, 60, 100};
  EXPECT_TRUE(object->SendMidiToHost(&note));
  const uint8_t dump[] = {0xF0, 0x7E, 0x01, 0xF7};
  const ISysExEvent sysex{3, 4, dump};
  EXPECT_TRUE(object->SendSysExToHost(&sysex));
  const std::vector<HostEvent> events = fx->Host().EventsOf(kHostProcessEvents);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].extra, kMidiEventType);
  EXPECT_EQ(events[0].value, 12.0f);
  EXPECT_EQ(events[0].bytes, (std::vector<uint8_t>{0x90, 60, 100}));
  EXPECT_EQ(events[1].extra, kSysExEventType);
  EXPECT_EQ(events[1].bytes, (std::vector<uint8_t>{0xF0, 0x7E, 0x01, 0xF7}));
  // Events from the host reach the product, which (by the core's default) hands MIDI back out.
  MidiEvent in{};
  in.type = kMidiEventType;
  in.byteSize = sizeof in;
  in.deltaFrames = 5;
  in.midiData[0] = static_cast<char>(0x80);
  in.midiData[1] = 61;
  EventList list{};
  list.count = 2;
  list.events[0] = reinterpret_cast<Event*>(&in);
  list.events[1] = nullptr;
  fx->Host().Clear();
  EXPECT_EQ(fx->Dispatch(kEffProcessEvents, 0, 0, &list), 1);
  const std::vector<HostEvent> echoed = fx->Host().EventsOf(kHostProcessEvents);
  ASSERT_EQ(echoed.size(), 1u);
  EXPECT_EQ(echoed[0].bytes, (std::vector<uint8_t>{0x80, 61, 0}));
  EXPECT_EQ(fx->Dispatch(kEffProcessEvents), 0);
}

// An editor linked into the host's program opens in the host's own window; in a file of its own
// it opens in a frame of its own (tested through the battery).
TEST_F(Vst2HostServices, EditorInTheHostWindow) {
  ASSERT_TRUE(fx->OpenEditor());
  EXPECT_TRUE(object->editor->IsWindowOpen());
  const std::string png = ::testing::TempDir() + "vst2-editor.png";
  EXPECT_TRUE(fx->SaveEditorPng(png));
  fx->EditorIdle();
  fx->CloseEditor();
  EXPECT_FALSE(object->editor->IsWindowOpen());
  EXPECT_EQ(fx->Dispatch(kEffEditClose), 1);
}

}  // namespace
