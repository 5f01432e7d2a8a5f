// The threads a host and the editor bring beside the audio: while blocks run, a host thread
// automates every parameter and the editor's thread matches, resets and fetches the read-outs.
// Everything they share goes through the instance lock, the parameters' atomics and the
// read-outs' hand-over: the output stays finite and every read-out whole.
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "platform/os/testing/RunLength.h"
#include "products/Gantrel/tests/GantrelTesting.h"

namespace {

using namespace gantrel;

class GantrelThreads : public GantrelTest {};

TEST_F(GantrelThreads, AutomationMatchesAndReadoutsBesideTheAudio) {
  GantrelPtr plugin = MakeAt(48000, 256);
  constexpr int kBlocks = platform::RunLength(2000, 300);
  std::atomic<bool> done{false};
  std::thread host([&] {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    while (!done.load()) {
      for (int i = 0; i < kNumParams; ++i)
        if (i != kMatchGain) plugin->SetParameterFromHost(i, unit(random));
      std::this_thread::yield();
    }
  });
  std::thread editor([&] {
    int fetched = 0;
    while (!done.load()) {
      plugin->GuiRefreshTick(nullptr);
      const GantrelReadouts& r = plugin->readoutHandover.Current();
      // A whole set: each text ends within its room and the values are numbers.
      EXPECT_LT(std::strlen(r.loudnessText), size_t(GantrelReadouts::kTextSize));
      EXPECT_TRUE(std::isfinite(r.loudness) && std::isfinite(r.truePeak));
      if (++fetched % 16 == 0) plugin->Match();
      if (fetched % 64 == 0) {
        IScopedLock lock(&plugin->instanceLock);
        plugin->ResetAllMeters();
      }
      std::this_thread::yield();
    }
  });
  std::mt19937 random(9);
  std::uniform_real_distribution<double> noise(-0.5, 0.5);
  std::vector<double> l(256), r(256), outL(256), outR(256);
  double* in[2] = {l.data(), r.data()};
  double* out[2] = {outL.data(), outR.data()};
  bool finite = true;
  for (int b = 0; b < kBlocks; ++b) {
    for (int i = 0; i < 256; ++i) l[size_t(i)] = noise(random), r[size_t(i)] = noise(random);
    plugin->ProcessDoubleBlock(in, 2, out, 2, 256);
    for (int i = 0; i < 256; ++i) finite = finite && std::isfinite(outL[size_t(i)]) && std::isfinite(outR[size_t(i)]);
  }
  done.store(true);
  host.join();
  editor.join();
  EXPECT_TRUE(finite);
}

}  // namespace
