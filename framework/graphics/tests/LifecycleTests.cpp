// The editor's life with its plug-in: the background thread runs only while the product object
// is complete, and the window can be opened, driven and closed again and again while another
// thread processes audio.
#include <chrono>
#include <thread>

#include "framework/core/ProductFactory.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/tests/EditorFixture.h"
#include "platform/os/testing/WaitFor.h"

namespace {

// A product that builds its editor in its constructor, as every product does, and checks that
// no helper tick reaches it while it is being made or taken apart.
class TickingProduct : public TestPlug {
 public:
  TickingProduct() {
    IGraphicsWin* graphics = new IGraphicsWin(this, 120, 80, 50);
    graphics->AddBackgroundPanel(IArgbColour(255, 10, 10, 10));
    graphics->AddControl(new ProbeControl(this, IBounds(10, 10, 60, 60), kGain, nullptr, "knob"));
    ConnectGraphics(graphics);
    // The rest of the constructor still runs: filling slots, setting up DSP.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ticksDuringConstruction = helperTicks.load();
    constructed.store(true);
  }
  ~TickingProduct() override { threadRunningAtTeardown = editor->IdleThreadRunning(); }

  void HelperThreadTick() override {
    if (!constructed.load()) ++ticksBeforeComplete;
    TestPlug::HelperThreadTick();
  }

  std::atomic<bool> constructed{false};
  std::atomic<int> ticksBeforeComplete{0};
  int ticksDuringConstruction = -1;
  static inline bool threadRunningAtTeardown = true;
};

}  // namespace

IFxBase* MakeProductObject(void*) { return new (std::nothrow) TickingProduct(); }

namespace {

TEST(EditorLifecycle, BackgroundThreadRunsOnlyWhileTheProductIsComplete) {
  auto* product = static_cast<TickingProduct*>(CreatePlugin(nullptr));
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->ticksDuringConstruction, 0);
  EXPECT_TRUE(platform::WaitFor([&] { return product->helperTicks.load() >= 3; }));
  EXPECT_EQ(product->ticksBeforeComplete.load(), 0);
  EXPECT_TRUE(product->editor->IdleThreadRunning());
  DestroyPlugin(product);
  EXPECT_FALSE(TickingProduct::threadRunningAtTeardown);
}

TEST(EditorLifecycle, StartAndStopAreIdempotent) {
  TestPlug plug;
  IGraphicsWin* graphics = new IGraphicsWin(&plug, 50, 50, 25);
  plug.ConnectGraphics(graphics);
  EXPECT_TRUE(graphics->StartIdleThread());
  EXPECT_TRUE(graphics->StartIdleThread());
  EXPECT_TRUE(platform::WaitFor([&] { return plug.helperTicks.load() >= 1; }));
  graphics->StopIdleThread();
  graphics->StopIdleThread();
  const int ticks = plug.helperTicks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(plug.helperTicks.load(), ticks);
  EXPECT_TRUE(graphics->StartIdleThread());  // a stopped thread may start again
  EXPECT_TRUE(platform::WaitFor([&] { return plug.helperTicks.load() > ticks; }));
  graphics->StopIdleThread();  // as DestroyPlugin does, before the plug-in is taken apart
}

// Open, drive and close the editor many times while an audio thread runs blocks.
TEST(EditorLifecycle, RepeatedSessionsWhileAudioRuns) {
  platform::SetWindowBackend(nullptr);
  platform::Window* host = platform::CreateWindow({nullptr, false, "HostWindow", {0, 0, 300, 200}, nullptr, nullptr});
  ASSERT_NE(host, nullptr);
  TestPlug plug;
  plug.Setup(48000.0, 64);
  IGraphicsWin* graphics = new IGraphicsWin(&plug, 120, 80, 50);
  graphics->AddBackgroundPanel(IArgbColour(255, 10, 10, 10));
  auto* knob = new ProbeControl(&plug, IBounds(10, 10, 60, 60), kGain, nullptr, "knob");
  auto* meter = new ProbeControl(&plug, IBounds(70, 10, 80, 60), -1, nullptr, "meter");
  graphics->AddControl(knob);
  graphics->AddControl(meter);
  plug.ConnectGraphics(graphics);
  graphics->StartIdleThread();

  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<float> in(64, 0.25f), out(64);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out.data(), out.data()};
    while (!stop.load()) {
      plug.ProcessFloatBlock(inputs, 2, outputs, 2, 64);
      // A level meter fed from the audio thread, as products do.
      graphics->SetControlValue(2, 0.01 * (blocks.fetch_add(1) % 100));
    }
  });

  for (int session = 0; session < 20; ++session) {
    platform::Window* window = graphics->OpenWindow(host);
    ASSERT_NE(window, nullptr);
    platform::InjectButton(*window, platform::MouseButton::Left, true, 30, 40);
    for (int y = 38; y > 20; y -= 3) platform::InjectMouseMove(*window, 31, y);
    platform::InjectButton(*window, platform::MouseButton::Left, false, 31, 20);
    const int before = blocks.load();
    EXPECT_TRUE(platform::WaitFor([&] { return blocks.load() > before; }));  // audio runs during the session
    platform::AdvanceClock(60);
    plug.SetParameterFromHost(kGain, 0.5);
    plug.PushParametersToGui();
    graphics->CloseWindow();
  }
  stop.store(true);
  audio.join();
  graphics->StopIdleThread();
  EXPECT_GT(blocks.load(), 0);
  // What the audio thread sent last reaches the meter on the next tick of a window.
  graphics->SetControlValue(2, 0.0);
  std::thread([&] { graphics->SetControlValue(2, 0.77); }).join();
  EXPECT_DOUBLE_EQ(meter->value, 0.0);
  ASSERT_NE(graphics->OpenWindow(host), nullptr);
  platform::AdvanceClock(20);
  EXPECT_DOUBLE_EQ(meter->value, 0.77);
  graphics->CloseWindow();
  EXPECT_EQ(plug.CallsOf(HostCallKind::BeginEdit).size(), 20u);
  EXPECT_EQ(plug.CallsOf(HostCallKind::EndEdit).size(), 20u);
  platform::DestroyWindow(host);
}

// A meter fed every block while no window ticks keeps only its latest value waiting, so the
// value that arrives last is the one shown, however many blocks ran in between.
TEST(EditorLifecycle, MeterFedWhileClosedShowsItsLatestValue) {
  platform::SetWindowBackend(nullptr);
  platform::Window* host = platform::CreateWindow({nullptr, false, "HostWindow", {0, 0, 300, 200}, nullptr, nullptr});
  ASSERT_NE(host, nullptr);
  TestPlug plug;
  IGraphicsWin* graphics = new IGraphicsWin(&plug, 120, 80, 50);
  graphics->AddBackgroundPanel(IArgbColour(255, 10, 10, 10));
  auto* meter = new ProbeControl(&plug, IBounds(70, 10, 80, 60), -1, nullptr, "meter");
  auto* other = new ProbeControl(&plug, IBounds(10, 10, 60, 60), -1, nullptr, "other");
  graphics->AddControl(meter);
  graphics->AddControl(other);
  plug.ConnectGraphics(graphics);
  std::thread audio([&] {
    for (int block = 0; block < 5000; ++block) graphics->SetControlValue(1, 0.0001 * block);
    graphics->SetControlValue(2, 0.25);
    graphics->SetControlValue(1, 0.77);
  });
  audio.join();
  ASSERT_NE(graphics->OpenWindow(host), nullptr);
  platform::AdvanceClock(20);
  EXPECT_DOUBLE_EQ(meter->value, 0.77);
  EXPECT_DOUBLE_EQ(other->value, 0.25);
  graphics->CloseWindow();
  platform::DestroyWindow(host);
}

// A host's thread (the VST3 audio thread with its parameter queues, a VST2 host's automation)
// changes a parameter and the product greys or hides controls in reply: the controls are left
// alone until the editor's next tick, which shows the parameter's value as it is then, and an
// editor-thread change made meanwhile is not undone by the older one.
TEST(EditorLifecycle, ParameterControlsChangedFromAnotherThreadWaitForTheTick) {
  platform::SetWindowBackend(nullptr);
  platform::Window* host = platform::CreateWindow({nullptr, false, "HostWindow", {0, 0, 300, 200}, nullptr, nullptr});
  ASSERT_NE(host, nullptr);
  TestPlug plug;
  IGraphicsWin* graphics = new IGraphicsWin(&plug, 120, 80, 50);
  graphics->AddBackgroundPanel(IArgbColour(255, 10, 10, 10));
  auto* gain = new ProbeControl(&plug, IBounds(10, 10, 60, 60), kGain, nullptr, "gain");
  auto* freq = new ProbeControl(&plug, IBounds(70, 10, 110, 60), kFreq, nullptr, "freq");
  graphics->AddControl(gain);
  graphics->AddControl(freq);
  plug.ConnectGraphics(graphics);
  const double gainBefore = gain->value;
  std::thread([&] {
    plug.ParameterAt(kGain)->StoreValue(0.0);
    graphics->ReceiveParameterValue(kGain, 0.1, true);
    plug.ParameterAt(kGain)->StoreValue(6.0);  // a second change before any tick
    graphics->ReceiveParameterValue(kGain, 0.75, true);
    graphics->SetParameterControlsGreyed(kGain, true);
    graphics->SetParameterControlsHidden(kFreq, true);
    graphics->SetParameterControlsGreyed(kFreq, true);
  }).join();
  EXPECT_DOUBLE_EQ(gain->value, gainBefore);
  EXPECT_FALSE(gain->greyed);
  EXPECT_FALSE(freq->hidden);
  graphics->SetParameterControlsGreyed(kFreq, false);  // the editor's own, later change
  EXPECT_FALSE(freq->greyed);
  ASSERT_NE(graphics->OpenWindow(host), nullptr);
  platform::AdvanceClock(20);
  EXPECT_DOUBLE_EQ(gain->value, 0.75);
  EXPECT_TRUE(gain->greyed);
  EXPECT_TRUE(freq->hidden);
  EXPECT_FALSE(freq->greyed);
  graphics->CloseWindow();
  platform::DestroyWindow(host);
}

}  // namespace
