/*
 * Creates and destroys products through CreatePlugin and DestroyPlugin and checks that
 * constructors do not overlap, in which order product and editor events come, and which latency is
 * set at the start. The factory reaches FactoryProduct through MakeProductObject, defined here.
 * Products and editor calls write to one shared event list, which must be set before the product
 * is made and cleared only after it is gone. The remaining tests cover the module handle and time
 * stamps in several zones.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/IEditorCalls.h"
#include "framework/core/ProductFactory.h"
#include "framework/core/TimeStamp.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

// The constructors running at this moment, and the highest number seen at once.
std::atomic<int> gInside{0}, gMostInside{0};
// Null except in the test of the event order; it points at that test's local vector.
std::vector<std::string>* gEvents = nullptr;
int gEditorToken = 0;

class FactoryProduct : public RecordingWrapper {
 public:
  static constexpr int kLatency = 96;
  explicit FactoryProduct(void* context) : RecordingWrapper(2, "2-2"), hostContext(context) {
    requestedLatency = kLatency;
    const int inside = ++gInside;
    // Raises the maximum without a lock. A failed exchange reloads most, so the loop tries again
    // or stops once another thread has stored a value at least as high.
    for (int most = gMostInside; inside > most && !gMostInside.compare_exchange_weak(most, inside);) {
    }
    // Holds the constructor open long enough for threads that do overlap to meet in the counter.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (gEvents) {
      // Only the address serves as an editor; the calls in kCalls ignore the pointer, so it is
      // never used as a real one there.
      ConnectGraphics(reinterpret_cast<IGraphics*>(&gEditorToken));
      gEvents->push_back("constructed");
    }
    --gInside;
  }
  ~FactoryProduct() override {
    if (gEvents) gEvents->push_back("product teardown");
  }
  void* hostContext;
};

// The recording entries use gEvents unchecked, so this table may be installed only while gEvents
// is set.
const IEditorCalls kCalls = {
    [](IGraphics*) { gEvents->push_back("editor deleted"); },
    [](IGraphics*) {},
    [](IGraphics*, int, double, bool) {},
    [](IGraphics*) { gEvents->push_back("thread started"); },
    [](IGraphics*) { gEvents->push_back("thread stopped"); },
    nullptr,
};

}  // namespace

// Outside the unnamed namespace so that the factory can link to it. A failed allocation gives null
// instead of an exception.
IFxBase* MakeProductObject(void* hostContext) { return new (std::nothrow) FactoryProduct(hostContext); }

namespace {

TEST(CreatePlugin, MakesInstancesOneAtATime) {
  int context = 7;
  std::vector<IFxBase*> made(8, nullptr);
  std::vector<std::thread> hosts;
  // The index is captured by value because the loop moves on while the thread runs; each thread
  // writes only its own slot.
  for (int i = 0; i < 8; ++i) hosts.emplace_back([&, i] { made[i] = CreatePlugin(&context); });
  for (auto& host : hosts) host.join();
  EXPECT_EQ(gMostInside, 1) << "product constructors never overlap";
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(made[i], nullptr);
    EXPECT_EQ(static_cast<FactoryProduct*>(made[i])->hostContext, &context) << "the context is passed on";
    for (int j = 0; j < i; ++j) EXPECT_NE(made[i], made[j]);
  }
  for (IFxBase* plugin : made) DestroyPlugin(plugin);
}

TEST(CreatePlugin, BackgroundThreadRunsOnlyWhileTheObjectIsComplete) {
  std::vector<std::string> events;
  gEvents = &events;
  SetEditorCalls(&kCalls);
  IFxBase* plugin = CreatePlugin(nullptr);
  DestroyPlugin(plugin);
  // Taken out after the product is destroyed, since teardown still calls the editor, and before
  // gEvents is cleared.
  SetEditorCalls(nullptr);
  gEvents = nullptr;
  EXPECT_EQ(events, (std::vector<std::string>{"constructed", "thread started", "thread stopped", "product teardown",
                                              "editor deleted"}));
}

// What the host reads first: no block, tick or notice is to make it so later.
TEST(CreatePlugin, TheLatencyTheConstructorAsksForIsTheLatencyUntold) {
  auto* plugin = static_cast<FactoryProduct*>(CreatePlugin(nullptr));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->latency, FactoryProduct::kLatency);
  EXPECT_TRUE(plugin->CallsOf(HostCallKind::ChangeLatency).empty());
  DestroyPlugin(plugin);
}

TEST(DllMain, KeepsTheModuleHandle) {
  EXPECT_NE(PluginModule(), nullptr);
  // Only its address is used, as a handle that differs from the one before.
  static const char anchor = 0;
  EXPECT_TRUE(DllMain(&anchor, 1, nullptr));
  EXPECT_EQ(PluginModule(), &anchor);
}

// Sets the process-wide time zone for one scope, so it must not be used while other threads read
// local time.
class LocalZone {
 public:
  explicit LocalZone(const char* zone) {
    const char* old = std::getenv("TZ");
    // Copied at once, as the setenv below may invalidate the pointer; mHad tells an unset variable
    // from an empty one.
    if (old) mOld = old;
    mHad = old != nullptr;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~LocalZone() {
    if (mHad)
      setenv("TZ", mOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string mOld;
  bool mHad = false;
};

TEST(TimeStamp, LocalTimeWithItsOffset) {
  struct Case {
    const char* zone;
    std::time_t when;
    const char* text;
  } cases[] = {
      {"<+02>-2", 1718452800, "20240615 14:00 +0200"}, {"<-0530>5:30", 1718452800, "20240615 06:30 -0530"},
      {"<+02>-2", 1718492400, "20240616 01:00 +0200"},  // local day ahead of UTC
      {"<-05>5", 1735704000, "20241231 23:00 -0500"},   // UTC already in the new year
      {"<+02>-2", 1735684200, "20250101 00:30 +0200"},  // local already in the new year
      {"UTC0", 1735689600, "20250101 00:00 +0000"},
  };
  for (const Case& c : cases) {
    LocalZone zone(c.zone);
    char text[kTimeStampSize];
    ASSERT_TRUE(FormatTimeStampText(c.when, text));
    EXPECT_STREQ(text, c.text) << c.zone;
  }
  EXPECT_EQ(std::string(MakeTimeStampText()).size(), 20u);
}

}  // namespace
