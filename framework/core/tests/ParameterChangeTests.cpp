#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/IEditorCalls.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

// Stands for the editor layer: records what the core asks of its editor.
struct EditorRecord {
  std::vector<std::string> events;
};

EditorRecord* AsRecord(IGraphics* editor) { return reinterpret_cast<EditorRecord*>(editor); }
IGraphics* AsEditor(EditorRecord* record) { return reinterpret_cast<IGraphics*>(record); }

const IEditorCalls kRecordingCalls = {
    [](IGraphics* e) { AsRecord(e)->events.push_back("destroy"); },
    [](IGraphics* e) { AsRecord(e)->events.push_back("bitmaps"); },
    [](IGraphics* e, int index, double value, bool isNormalized) {
      AsRecord(e)->events.push_back(std::to_string(index) + (isNormalized ? " n " : " p ") + std::to_string(value));
    },
    nullptr,
    nullptr,
    nullptr,
};

class Product : public RecordingWrapper {
 public:
  Product() : RecordingWrapper(5, "1-1") {
    for (int i = 0; i < 3; ++i) ParameterAt(i)->DefineDouble("Level", 0, 0, 10, 0.5);
    ParameterAt(3)->DefineEnum("Mode", 0, 3);
    ParameterAt(4)->DefineDouble("Gain", -6, -12, 12, 0.1);
  }
  void ApplyParameterChange(int index) override {
    IScopedLock lock(&instanceLock);
    applied.push_back(index);
    sendsBeforeApply = static_cast<int>(CallsOf(HostCallKind::SendValue).size());
  }
  std::vector<int> applied;
  int sendsBeforeApply = -1;
};

TEST(SetParameterFromGUI, StoresReportsThenApplies) {
  Product fx;
  fx.SetParameterFromGUI(3, 0.5);
  EXPECT_EQ(fx.ParameterAt(3)->value, 1.0);
  EXPECT_EQ(fx.Calls(), (std::vector<HostCall>{{HostCallKind::SendValue, 3, 0.5}}))
      << "the host gets the value as the control gave it";
  EXPECT_EQ(fx.applied, std::vector<int>{3});
  EXPECT_EQ(fx.sendsBeforeApply, 1) << "reported before the product reacts";
  fx.SetParameterFromGUI(3, 1.7);
  EXPECT_EQ(fx.ParameterAt(3)->value, 2.0);
  EXPECT_EQ(fx.Calls().back().value, 1.0) << "hosts take normalised values in 0..1 only";
  fx.ClearCalls();
  fx.SetParameterFromGUI(9, 0.5);
  fx.SetParameterFromGUI(-1, 0.5);
  EXPECT_TRUE(fx.Calls().empty());
  EXPECT_EQ(fx.applied.size(), 2u);
}

TEST(SetParameterFromGUI1, PlainValuesAreReportedNormalisedWithoutApplying) {
  Product fx;
  fx.SetParameterFromGUI1(3, 2.0, false);
  EXPECT_EQ(fx.ParameterAt(3)->value, 2.0);
  EXPECT_EQ(fx.Calls(), (std::vector<HostCall>{{HostCallKind::SendValue, 3, 1.0}}));
  fx.SetParameterFromGUI1(4, 0.75, true);
  EXPECT_NEAR(fx.ParameterAt(4)->value, 6.0, 1e-12);
  fx.SetParameterFromGUI1(4, -0.5, true);
  EXPECT_EQ(fx.ParameterAt(4)->value, -12.0);
  EXPECT_EQ(fx.Calls().back().value, 0.0);
  EXPECT_TRUE(fx.applied.empty());
}

// A value a product's rule sets: the user's gesture makes it one edit (begin, perform, end) that
// the product applies and the editor shows; anything else stores and shows it and tells the host
// that values changed, with no edit a host writing automation would record. A value the
// parameter holds, or an index outside, does nothing.
TEST(SetParameterByRule, AGesturesRuleIsAnEditAnyOtherIsAValuesChangedNotice) {
  SetEditorCalls(&kRecordingCalls);
  EditorRecord record;
  for (bool gesture : {true, false}) {
    SCOPED_TRACE(gesture);
    record.events.clear();
    {
      Product fx;
      fx.ConnectGraphics(AsEditor(&record));
      record.events.clear();
      fx.SetParameterByRule(3, 2, gesture);
      EXPECT_EQ(fx.ParameterAt(3)->value, 2.0);
      const std::vector<HostCall> expected =
          gesture ? std::vector<HostCall>{{HostCallKind::BeginEdit, 3}, {HostCallKind::SendValue, 3, 1.0}, {HostCallKind::EndEdit, 3}}
                  : std::vector<HostCall>{{HostCallKind::ValuesChanged}};
      EXPECT_EQ(fx.Calls(), expected);
      EXPECT_EQ(fx.applied, gesture ? std::vector<int>{3} : std::vector<int>{});
      EXPECT_EQ(record.events, std::vector<std::string>{"3 n 1.000000"});
      fx.ClearCalls();
      fx.SetParameterByRule(3, 2, gesture);
      fx.SetParameterByRule(9, 1, gesture);
      EXPECT_TRUE(fx.Calls().empty());
    }
  }
  SetEditorCalls(nullptr);
}

TEST(ConnectGraphics, PreparesTheEditorWithEveryNormalisedValue) {
  SetEditorCalls(&kRecordingCalls);
  EditorRecord record;
  {
    Product fx;
    fx.ConnectGraphics(nullptr);
    EXPECT_EQ(fx.editor, nullptr);
    fx.PushParametersToGui();  // no editor: nothing
    fx.ParameterAt(3)->value = 2;
    fx.ConnectGraphics(AsEditor(&record));
    EXPECT_EQ(fx.editor, AsEditor(&record));
    EXPECT_EQ(record.events.size(), 6u);
    EXPECT_EQ(record.events[0], "bitmaps");
    EXPECT_EQ(record.events[4], "3 n 1.000000");
    EXPECT_EQ(record.events[5], "4 n 0.250000");
    record.events.clear();
    fx.PushParametersToGui();
    EXPECT_EQ(record.events, (std::vector<std::string>{"0 p 0.000000", "1 p 0.000000", "2 p 0.000000", "3 p 2.000000",
                                                       "4 p -6.000000"}));
    record.events.clear();
  }
  EXPECT_EQ(record.events, std::vector<std::string>{"destroy"}) << "the instance owns its editor";
  SetEditorCalls(nullptr);
}

// An editor's destroy joins its background thread, whose tick may wait for the instance lock:
// the lock must be free while an editor is replaced.
IMutex* gReplacedLock = nullptr;
bool gLockFreeAtDestroy = false;

const IEditorCalls kLockProbeCalls = {
    [](IGraphics*) {
      std::thread tick([] {
        gLockFreeAtDestroy = gReplacedLock->TryEnter();
        if (gLockFreeAtDestroy) gReplacedLock->Leave();
      });
      tick.join();
    },
    [](IGraphics*) {},
    [](IGraphics*, int, double, bool) {},
    nullptr,
    nullptr,
    nullptr,
};

TEST(ConnectGraphics, ReplacesAnEditorWithoutHoldingTheInstanceLock) {
  SetEditorCalls(&kLockProbeCalls);
  EditorRecord first, second;
  {
    Product fx;
    gReplacedLock = &fx.instanceLock;
    fx.ConnectGraphics(AsEditor(&first));
    fx.ConnectGraphics(AsEditor(&second));
    EXPECT_TRUE(gLockFreeAtDestroy);
    EXPECT_EQ(fx.editor, AsEditor(&second));
  }
  SetEditorCalls(nullptr);
}

TEST(ReportAllValuesToHost, SendsEveryNormalisedValue) {
  Product fx;
  fx.ParameterAt(4)->value = 0;
  fx.ReportAllValuesToHost();
  const std::vector<HostCall> sent = fx.CallsOf(HostCallKind::SendValue);
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[4], (HostCall{HostCallKind::SendValue, 4, 0.5}));
  RecordingWrapper empty(0, "1-1");
  empty.ReportAllValuesToHost();
  EXPECT_TRUE(empty.Calls().empty());
  fx.ApplyAllParameterChanges();
  EXPECT_EQ(fx.applied, (std::vector<int>{0, 1, 2, 3, 4}));
}

// A product whose block must see its settings whole: ApplyParameterChange derives two fields
// from the value, and the block checks them at its start and end.
class Coupled : public RecordingWrapper {
 public:
  Coupled() : RecordingWrapper(1, "1-1") { ParameterAt(0)->DefineDouble("Drive", 0, 0, 100, 1); }
  void ApplyParameterChange(int) override {
    IScopedLock lock(&instanceLock);
    changing = true;
    drive = ParameterAt(0)->value;
    std::this_thread::yield();
    halfDrive = drive / 2;
    changing = false;
  }
  void ProcessAudioBlock(double**, double** outputs, int frames) override {
    const double before = ParameterAt(0)->value;
    if (changing || halfDrive * 2 != drive) ++torn;
    for (int k = 0; k < frames; ++k) outputs[0][k] = halfDrive;
    std::this_thread::yield();
    if (ParameterAt(0)->value != before || halfDrive * 2 != drive) ++torn;
    ++blocks;
  }
  bool changing = false;
  double drive = 0, halfDrive = 0;
  int torn = 0;
  int blocks = 0;
};

TEST(InstanceLock, KeepsEditorChangesAndBlocksApart) {
  Coupled fx;
  std::atomic<bool> stop{false};
  std::thread gui([&] {
    for (int i = 0; !stop; ++i) fx.SetParameterFromGUI(0, (i % 100) / 100.0);
  });
  std::thread host([&] {
    for (int i = 0; !stop; ++i) fx.SetParameterFromHost(0, (i % 7) / 7.0);
  });
  std::vector<float> in(64), out(64);
  float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  for (int block = 0; block < 2000; ++block) fx.ProcessFloatBlock(inputs, 1, outputs, 1, 64);
  stop = true;
  gui.join();
  host.join();
  EXPECT_EQ(fx.torn, 0);
  EXPECT_EQ(fx.blocks, 2000);
}

TEST(InstanceLock, ABlockWaitsForAChangeInProgress) {
  // The editor thread holds the lock through a slow change; a block asked for meanwhile starts
  // only after it.
  class Slow : public RecordingWrapper {
   public:
    Slow() : RecordingWrapper(1, "1-1") {}
    void ApplyParameterChange(int) override {
      IScopedLock lock(&instanceLock);
      entered = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      changeDone = true;
    }
    void ProcessAudioBlock(double**, double**, int) override { blockSawChangeDone = changeDone.load(); }
    std::atomic<bool> entered{false}, changeDone{false}, blockSawChangeDone{false};
  } fx;
  std::thread gui([&] { fx.SetParameterFromGUI(0, 1.0); });
  while (!fx.entered) std::this_thread::yield();
  std::vector<float> in(16), out(16);
  float* inputs[] = {in.data()};
  float* outputs[] = {out.data()};
  fx.ProcessFloatBlock(inputs, 1, outputs, 1, 16);
  gui.join();
  EXPECT_TRUE(fx.blockSawChangeDone);
}

TEST(HelperThreadTick, AppliesTheRequestedLatencyUnderTheLock) {
  struct Case {
    int32_t format;
    bool applies;
  } cases[] = {
      {kFormatVST2, true}, {kFormatVST3, true}, {kFormatApp, true}, {kFormatAAX, false}, {kFormatRTAS, false},
  };
  for (const Case& c : cases) {
    RecordingWrapper fx(0, "2-2", 0, c.format);
    fx.requestedLatency = 5;
    fx.HelperThreadTick();
    EXPECT_EQ(fx.latency, c.applies ? 5 : 0) << c.format;
    fx.HelperThreadTick();
    EXPECT_EQ(fx.CallsOf(HostCallKind::ChangeLatency).size(), c.applies ? 1u : 0u) << "only on a difference";
  }
  {
    // While another thread holds the lock (a block running) the tick does not wait for it: it
    // returns at once and a later tick, finding the lock free, applies the change.
    RecordingWrapper fx(0, "2-2", 0, kFormatVST3);
    std::atomic<bool> held{false}, release{false};
    std::thread block([&] {
      IScopedLock lock(&fx.instanceLock);
      held = true;
      while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    fx.requestedLatency = 7;
    fx.HelperThreadTick();
    EXPECT_EQ(fx.latency, 0) << "no change while the lock is held";
    release = true;
    block.join();
    fx.HelperThreadTick();
    EXPECT_EQ(fx.latency, 7);
  }
  // The tick runs on the editor's thread while blocks run through the delay line it resizes.
  RecordingWrapper fx(0, "2-2", 4, kFormatVST3);
  fx.bypassed = true;
  std::atomic<bool> stop{false};
  std::thread tick([&] {
    for (int i = 0; !stop; ++i) {
      {
        IScopedLock lock(&fx.instanceLock);
        fx.requestedLatency = 1 + i % 50;
      }
      fx.HelperThreadTick();
    }
  });
  std::vector<float> a(128, 1.0f), b(128, 1.0f), oa(128), ob(128);
  float* inputs[] = {a.data(), b.data()};
  float* outputs[] = {oa.data(), ob.data()};
  for (int block = 0; block < 3000; ++block) fx.ProcessFloatBlock(inputs, 2, outputs, 2, 128);
  stop = true;
  tick.join();
  EXPECT_EQ(oa[127], 1.0f) << "the delayed constant input comes through whatever the length";
}

}  // namespace

namespace {

bool gHeld = false;
const IEditorCalls kHeldCalls = {
    [](IGraphics*) {},
    [](IGraphics*) {},
    [](IGraphics*, int, double, bool) {},
    nullptr,
    nullptr,
    [](const IGraphics*) { return gHeld; },
};

// A change from the editor while it says the user is at work is a gesture for the product's
// reaction only; a bulk apply inside that reaction (a preset a parameter selects) is none.
TEST(IsEditorGesture, OnlyTheEditorsChangeWhileHeldAndNoBulkApplyInsideIt) {
  SetEditorCalls(&kHeldCalls);
  struct GestureProduct : Product {
    void ApplyParameterChange(int index) override {
      Product::ApplyParameterChange(index);
      seen.emplace_back(index, IsEditorGesture(index));
      if (index == 3 && !bulk) {
        bulk = true;
        ApplyAllParameterChanges();
        bulk = false;
      }
    }
    std::vector<std::pair<int, bool>> seen;
    bool bulk = false;
  } fx;
  EditorRecord record;
  fx.editor = AsEditor(&record);
  for (bool held : {false, true}) {
    gHeld = held;
    fx.seen.clear();
    fx.SetParameterFromGUI(1, 0.5);
    EXPECT_EQ(fx.seen, (std::vector<std::pair<int, bool>>{{1, held}}));
    fx.seen.clear();
    fx.SetParameterFromHost(1, 0.7);
    EXPECT_EQ(fx.seen, (std::vector<std::pair<int, bool>>{{1, false}}));
  }
  fx.seen.clear();
  fx.SetParameterFromGUI(3, 1.0);
  EXPECT_EQ(fx.seen,
            (std::vector<std::pair<int, bool>>{{3, true}, {0, false}, {1, false}, {2, false}, {3, false}, {4, false}}));
  EXPECT_FALSE(fx.IsEditorGesture(3));
  fx.editor = nullptr;
  gHeld = false;
  SetEditorCalls(nullptr);
}

// A state's or preset's whole apply tells each change it is one of the whole (so that links
// leave the values it has yet to apply); a single change, a chunk load over and after it, as before.
TEST(IsApplyingWholeState, OnlyDuringABulkApply) {
  struct WholeProduct : Product {
    void ApplyParameterChange(int index) override {
      Product::ApplyParameterChange(index);
      seen.emplace_back(index, IsApplyingWholeState());
    }
    std::vector<std::pair<int, bool>> seen;
  } fx;
  fx.SetParameterFromHost(2, 0.3);
  EXPECT_EQ(fx.seen, (std::vector<std::pair<int, bool>>{{2, false}}));
  fx.seen.clear();
  IStateBuffer chunk;
  ASSERT_TRUE(fx.SaveChunk(&chunk));
  ASSERT_GE(fx.LoadChunk(chunk), 0);
  ASSERT_EQ(fx.seen.size(), 5u);
  for (const auto& [index, whole] : fx.seen) EXPECT_TRUE(whole) << index;
  EXPECT_FALSE(fx.IsApplyingWholeState());
}

// A VST2 host may answer the value the editor sends by setting it straight back, on the editor's
// thread. That change comes first and is the one that finds the value new: it must be the gesture.
TEST(IsEditorGesture, AHostSettingTheValueBackAtOnceAppliesItAsTheGesture) {
  SetEditorCalls(&kHeldCalls);
  gHeld = true;
  struct EchoingHost : Product {
    void SendParameterValueToHost(int index, double normalized) override {
      Product::SendParameterValueToHost(index, normalized);
      SetParameterFromHost(index, normalized);
    }
    void ApplyParameterChange(int index) override {
      Product::ApplyParameterChange(index);
      const double value = ParameterAt(index)->value;
      if (value != applied) seen.emplace_back(index, IsEditorGesture(index));
      applied = value;
    }
    std::vector<std::pair<int, bool>> seen;  // the changes that found the value new
    double applied = 0;
  } fx;
  EditorRecord record;
  fx.editor = AsEditor(&record);
  fx.applied = fx.ParameterAt(2)->value;
  fx.SetParameterFromGUI(2, 1.0);
  EXPECT_EQ(fx.seen, (std::vector<std::pair<int, bool>>{{2, true}}));
  EXPECT_FALSE(fx.IsEditorGesture(2));
  fx.editor = nullptr;
  gHeld = false;
  SetEditorCalls(nullptr);
}

}  // namespace
