// The shared process entry on a product of its own on the recording wrapper, in each format and
// host: when a changed latency reaches the plug-in core (before the block operation or at the
// block's end), that the host hears of it once, and the connected channels the block operation
// is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/testing/RecordingWrapper.h"
#include "products/Nyssar/process/ProductProcessEntry.h"

namespace {

class EntryProduct : public RecordingWrapper {
 public:
  EntryProduct(int32_t format, int constructorLatency) : RecordingWrapper(0, "2-2", constructorLatency, format) {}

  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override {
    product_process::ProcessProductBlock(*this, wanted, inputs, outputs, frames,
                                         [this](double**, double**, int, int ins, int outs) {
                                           latencyInBlock = latency.load();
                                           connected = {ins, outs};
                                         });
  }

  int wanted = 0;  // the product's latency member
  int latencyInBlock = -1;
  product_process::ConnectedChannels connected;
};

std::vector<int> LatencyReports(const RecordingWrapper& plugin) {
  std::vector<int> samples;
  for (const HostCall& call : plugin.CallsOf(HostCallKind::ChangeLatency)) samples.push_back(call.index);
  return samples;
}

void RunBlock(EntryProduct& plugin, int outputs = 2) {
  std::vector<double> in0(64), in1(64), out0(64), out1(64);
  double* ins[] = {in0.data(), in1.data()};
  double* outs[] = {out0.data(), out1.data()};
  plugin.ProcessDoubleBlock(ins, 2, outs, outputs, 64);
}

struct Case {
  int32_t format;
  const char* host;
  bool beforeTheBlock;
};

const Case kCases[] = {
    {kFormatAAX, "Pro Tools", true}, {kFormatRTAS, "ProTools", true}, {kFormatVST3, "Ableton Live", true},
    {kFormatVST2, "Live", true},     {kFormatVST3, "Cubase", false},  {kFormatVST2, "Reaper", false},
    {kFormatVST3, "", false},        {kFormatVST2, "Wavelab", false},
};

std::string Name(const Case& c) { return std::to_string(c.format) + " in \"" + c.host + "\""; }

// A latency the product wants is the latency from the block that runs with it on: before the
// block operation where the format or host takes it there, at the block's end elsewhere; either
// way the host hears of it once.
TEST(ProductProcessEntry, AChangedLatencyReachesTheCoreOnceBeforeOrAtTheEndOfTheBlock) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Name(c));
    EntryProduct plugin(c.format, 0);
    plugin.SetHost(c.host, 0x10000);
    plugin.Setup(48000, 64);
    RunBlock(plugin);
    EXPECT_EQ(plugin.latencyInBlock, 0);
    EXPECT_TRUE(LatencyReports(plugin).empty());

    plugin.wanted = 128;
    RunBlock(plugin);
    EXPECT_EQ(plugin.latencyInBlock, c.beforeTheBlock ? 128 : 0);
    EXPECT_EQ(plugin.latency.load(), 128);
    RunBlock(plugin);
    EXPECT_EQ(plugin.latencyInBlock, 128);
    EXPECT_EQ(LatencyReports(plugin), std::vector<int>{128});
  }
}

// A constructor's latency that the set-up replaces (69, where the set-up gives 0) is gone after
// the first block, and the second changes nothing.
TEST(ProductProcessEntry, TheFirstBlockReplacesAConstructorsLatencyAndTheSecondChangesNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Name(c));
    EntryProduct plugin(c.format, 69);
    plugin.SetHost(c.host, 0x10000);
    plugin.Setup(48000, 64);
    RunBlock(plugin);
    EXPECT_EQ(plugin.latencyInBlock, c.beforeTheBlock ? 0 : 69);
    RunBlock(plugin);
    EXPECT_EQ(plugin.latency.load(), 0);
    EXPECT_EQ(LatencyReports(plugin), std::vector<int>{0});
  }
}

TEST(ProductProcessEntry, TheBlockOperationIsToldTheConnectedChannels) {
  EntryProduct plugin(kFormatVST3, 0);
  plugin.Setup(48000, 64);
  for (int outputs : {2, 1}) {
    RunBlock(plugin, outputs);
    EXPECT_EQ(plugin.connected.inputs, 2);
    EXPECT_EQ(plugin.connected.outputs, outputs);
  }
}

}  // namespace
