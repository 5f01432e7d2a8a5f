/*
 * Opens a small editor with five probe controls inside a headless host window before each test and
 * takes it down again afterwards. A test injects input through the fixture's mouse helpers, and
 * the probe it reaches writes a line to one shared log, which therefore also shows the order
 * across controls. A probe's drag goes on through RefreshValue to the plug-in, whose recorded host
 * calls Kinds reduces to their kinds. Derived fixtures replace the plug-in through MakePlug and
 * adjust the editor in Configure, and both run before the window opens.
 */
#pragma once
// A plug-in with a small editor on the headless window system, driven as a user and a host
// would: input is injected into the editor window, the window-system clock drives the redraw
// timer, and the recording wrapper keeps every call the plug-in made to its host.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

// Parameters of the test plug-in.
enum TestParam { kGain = 0, kMode = 1, kFreq = 2, kSwitch = 3, kNumTestParams };

class TestPlug : public RecordingWrapper {
 public:
  explicit TestPlug(int32_t formatId = kFormatVST3) : RecordingWrapper(kNumTestParams, "2-2", 0, formatId) {
    ParameterAt(kGain)->DefineDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
    // Value texts that are not consecutive: the value of an entry is no position.
    ParameterAt(kMode)->DefineEnum("Mode", 0, 10);
    ParameterAt(kMode)->AddValueText(0, "Low");
    ParameterAt(kMode)->AddValueText(5, "Mid");
    ParameterAt(kMode)->AddValueText(9, "High");
    ParameterAt(kFreq)->DefineDouble("Freq", 1000.0, 0.0, 20000.0, 1.0, "Hz");
    ParameterAt(kSwitch)->DefineBool("Switch", false);
  }
  void HelperThreadTick() override { helperTicks.fetch_add(1); }
  void GuiRefreshTick(IBounds*) override { ++refreshTicks; }
  void GuiReleased() override { ++guiReleased; }

  // Returns a new list on each call, so one taken before an action can be compared with one taken
  // after it.
  std::vector<HostCallKind> Kinds() const { return EditCallKinds(Calls()); }

  // Atomic so that a test can read the count while another thread is adding to it.
  std::atomic<int> helperTicks{0};
  int refreshTicks = 0;
  int guiReleased = 0;
};

// A control that records what reaches it. A vertical drag moves its value by 0.01 per pixel.
class ProbeControl : public IControl {
 public:
  // The log is borrowed and has to outlive the control; a null log switches recording off.
  ProbeControl(IFxBase* plug, const IBounds& bounds, int paramIndex, std::vector<std::string>* log, const char* name)
      : IControl(plug, bounds, paramIndex), mLog(log), mName(name) {}

  // The line is written before the base class acts, so it precedes whatever the press sets off.
  void HandlePress(int x, int y, const IMouseKeys& keys) override {
    Note("press");
    IControl::HandlePress(x, y, keys);
  }
  void HandleRelease(int, int, const IMouseKeys&) override { Note("release"); }
  // Downward movement is positive, hence the minus: a move from y 40 to y 30 gives dy -10 and
  // raises the value by 0.1.
  void HandleDrag(int, int, int, int dy, const IMouseKeys&) override {
    Note("drag");
    value -= dy * 0.01;
    RefreshValue(true);
  }
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override {
    Note("double");
    IControl::HandleDoubleClick(x, y, keys);
  }
  void HandleWheel(int, int, const IMouseKeys& keys, int delta) override {
    Note("wheel " + std::to_string(delta) + (keys.W ? " W" : ""));
  }
  // The key is logged before the answer is given, so a probe that declines keys still shows that
  // it was asked.
  bool HandleKey(int, int, int key) override {
    Note("key " + std::to_string(key));
    return takesKeys;
  }
  void HandleHover(int, int, const IMouseKeys&) override { Note("hover"); }
  void HandleFileDrop(const char* path) override { Note(std::string("drop ") + path); }
  void IdleTick() override { ++idleTicks; }
  void AcceptTextEntry(const char* text) override { Note(std::string("text ") + text); }
  bool Paint(IGraphics* graphics) override {
    ++paints;
    return graphics->FillBounds(colour, drawBounds, &blend);
  }

  bool takesKeys = true;
  int idleTicks = 0;
  int paints = 0;
  // Differs clearly from the background panel's 30, 30, 60, so a pixel tells which of the two was
  // drawn.
  IArgbColour colour{255, 200, 40, 40};

 private:
  void Note(const std::string& what) {
    if (mLog) mLog->push_back(mName + " " + what);
  }
  std::vector<std::string>* mLog;
  std::string mName;
};

// The editor: 200 x 100 with a background panel and probes; the host window sits on the
// screen at (100, 50).
class EditorFixture : public ::testing::Test {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 100;

  void SetUp() override {
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 400, 250}, nullptr, nullptr});
    ASSERT_NE(host, nullptr);
    plug = MakePlug();
    editor = new IGraphicsWin(plug, kWidth, kHeight, 25);
    editor->AddBackgroundPanel(IArgbColour(255, 30, 30, 60));
    knob = Add(new ProbeControl(plug, IBounds(10, 10, 50, 50), kGain, &log, "knob"));
    mode = Add(new ProbeControl(plug, IBounds(60, 10, 100, 50), kMode, &log, "mode"));
    freq = Add(new ProbeControl(plug, IBounds(110, 10, 150, 50), kFreq, &log, "freq"));
    // Index -1 is no parameter: pad is the probe whose input has no parameter to change.
    pad = Add(new ProbeControl(plug, IBounds(160, 10, 190, 50), -1, &log, "pad"));
    // Covers the upper left quarter of knob. The point (20, 20) lies in both, so a test meant for
    // knob alone has to press elsewhere, for example at (30, 40).
    greyed = Add(new ProbeControl(plug, IBounds(10, 10, 30, 30), kSwitch, &log, "greyed"));
    mode->valueEntryDisabled = false;
    freq->valueEntryDisabled = false;
    greyed->SetGreyed(true);
    // Runs after the probes are added, so a control added here is the last one; the gesture tests
    // find theirs at ControlCount() - 1.
    Configure();
    // TearDown deletes the plug-in but not the editor, which is left to the plug-in from here on.
    plug->ConnectGraphics(editor);
    window = editor->OpenWindow(host);
    ASSERT_NE(window, nullptr);
  }

  void TearDown() override {
    delete plug;
    platform::DestroyWindow(host);
    // Key state is injected without naming a window, so a modifier left down by one test could
    // otherwise still be held in the next.
    for (int key : {platform::kKeyShift, platform::kKeyControl, platform::kKeyAlt}) platform::InjectKey(key, false);
    platform::SetWindowBackend(nullptr);
  }

  // Called from SetUp and not from a constructor, so the overrides of a derived fixture take
  // effect. Overriding this one alone changes the format and keeps the standard plug-in.
  virtual int32_t FormatId() const { return kFormatVST3; }
  virtual TestPlug* MakePlug() const { return new TestPlug(FormatId()); }
  virtual void Configure() {}

 public:
  ProbeControl* Add(ProbeControl* control) {
    editor->AddControl(control);
    return control;
  }

  // Mouse input in editor pixels.
  void Down(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, true, x, y);
  }
  void Up(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, false, x, y);
  }
  void Move(int x, int y) { platform::InjectMouseMove(*window, x, y); }
  // The 40 belongs to the 25 given to the editor in SetUp: 1000 / 25 = 40 milliseconds a tick.
  // Change both together, or count no longer matches the ticks.
  void Ticks(int count) { platform::AdvanceClock(40 * count); }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }

  // Probes hold a pointer to this member, which outlives them because TearDown runs before the
  // fixture's members are destroyed.
  std::vector<std::string> log;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
  TestPlug* plug = nullptr;
  IGraphicsWin* editor = nullptr;
  ProbeControl* knob = nullptr;
  ProbeControl* mode = nullptr;
  ProbeControl* freq = nullptr;
  ProbeControl* pad = nullptr;
  ProbeControl* greyed = nullptr;
};
