#pragma once
// The checks every host side runs on the plug-in files it loads, written once. A format's test
// instantiates the suite with a way to load its module:
//
//   using hosting::testing::ValidationBattery;
//   INSTANTIATE_TEST_SUITE_P(MyFormat, ValidationBattery,
//                            ::testing::Values(hosting::testing::BatteryTarget{"Gain", LoadGainModule}),
//                            hosting::testing::TargetName);
//
// and links platform_hosting_testing (an object library, so the cases are always linked in).
// Each case loads its own module and instances, so cases run in any order and alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/hosting/HostedPlugin.h"

namespace hosting::testing {

struct BatteryTarget {
  std::string name;  // letters and digits only: it becomes part of the test name
  std::function<std::unique_ptr<HostedModule>()> load;
  bool hasEditor = true;       // an editor that opens headless through the host side
  bool stateRoundTrip = true;  // a saved state, restored, saves again to the same bytes
  bool rendersDouble = true;   // false: the format renders 32-bit samples whatever the host sets up
  bool activates = true;       // false: the format's hosts never switch processing off and on (AAX, RTAS)
  // Where activation is not the format's restart: its hosts restart processing with the offline
  // start and end notices instead (AAX).
  bool restartsThroughOffline = false;
  // false: two instances of the same settings never play bit for bit alike (a product that
  // draws at random, as an analogue model's drift does); they are compared within a tolerance.
  bool deterministic = true;
  // What a product does once after it is made, in seconds from its first block (Stalvik's
  // start-up fade): a fresh instance plays it and a restarted one does not.
  double startupSeconds = 0.0;
  // false: a saved state holds the program slots but not which one is current (a VST2 bank), so
  // a host selects the program before loading it.
  bool stateHoldsProgram = true;
};

std::string TargetName(const ::testing::TestParamInfo<BatteryTarget>& info);
void PrintTo(const BatteryTarget& target, std::ostream* out);

// ---- Helpers for format tests of their own.
// Deterministic noise of the given level on every channel.
std::vector<std::vector<double>> Noise(int channels, int frames, double level, uint32_t seed);
// Every sample finite and none subnormal; the first offending channel and frame in the message.
::testing::AssertionResult CleanSignal(const std::vector<std::vector<double>>& channels, int frames);
// Processes one block of the given inputs into fresh outputs (NumOutputs channels of frames).
std::vector<std::vector<double>> ProcessBlock(HostedPlugin& plugin, const std::vector<std::vector<double>>& inputs,
                                              int frames, bool* ok = nullptr);

// Where an impulse on every input at the first frame comes out loudest on the first output, in
// blocks of blockFrames over at least frames (-1: a block failed or nothing came out; -2: the
// loudest sample is less than twice a neighbour, a delay that falls between two samples).
int ImpulseDelay(HostedPlugin& plugin, int blockFrames, int frames);

// A program change in a block's own queue (VST3), on the host's audio thread: the latency a host
// reads after that block of noise when it is the first block after activation (first) and when
// the same change follows a block of silence (running, while blocks run), each in a fresh
// instance at rate with blocks of frames; the program by its name. A plug-in that builds nothing
// on the audio thread that its builder can build answers the same in both. -1 where a call failed
// or no program has the name.
struct ProgramChangeLatencies {
  int first = -1, running = -1;
};
ProgramChangeLatencies LatenciesAfterProgramChangeInBlock(HostedModule& module, const std::string& program,
                                                          double rate, int frames);

class ValidationBattery : public ::testing::TestWithParam<BatteryTarget> {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<HostedPlugin> NewInstance();

  std::unique_ptr<HostedModule> module;
};

}  // namespace hosting::testing
