#pragma once
// For the benchmarks that time what a host's call costs the audio of a loaded plug-in file: an
// audio thread runs blocks of frames (0.1 on every input) through the host side, with a pause of
// 200 us between them (what a host's period leaves), until it is destroyed. Before each block it
// takes and leaves the plug-in object's instance lock, as the process call's first step does, and
// times that wait; while During() is set, the longest such wait and the longest block count
// apart from the longest blocks outside it (the baseline), all including whatever the machine's
// other work takes from the thread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "platform/hosting/HostedPlugin.h"

namespace bench {

class HostedAudioThread {
 public:
  // object may be null (a host side whose plug-in object the bench cannot reach): no lock wait.
  HostedAudioThread(hosting::HostedPlugin& plugin, IFxBase* object, int frames)
      : mIn(size_t(plugin.NumInputs()), std::vector<double>(size_t(frames), 0.1)),
        mOut(size_t(plugin.NumOutputs()), std::vector<double>(size_t(frames))) {
    for (auto& channel : mIn) mInPointers.push_back(channel.data());
    for (auto& channel : mOut) mOutPointers.push_back(channel.data());
    mThread = std::thread([this, &plugin, object, frames] {
      using Clock = std::chrono::steady_clock;
      auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
      while (!mStop.load()) {
        const bool during = mDuring.load();
        const auto t0 = Clock::now();
        if (object) IScopedLock lock(&object->instanceLock);
        if (during) mLongestWaitMs = std::max(mLongestWaitMs, ms(Clock::now() - t0));
        plugin.Process(mInPointers.data(), mOutPointers.data(), frames);
        double& longest = during ? mLongestBlockMs : mBaselineBlockMs;
        longest = std::max(longest, ms(Clock::now() - t0));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
  }
  ~HostedAudioThread() { Stop(); }
  HostedAudioThread(const HostedAudioThread&) = delete;
  HostedAudioThread& operator=(const HostedAudioThread&) = delete;

  void During(bool during) { mDuring.store(during); }
  // Ends the thread; the figures are final after it.
  void Stop() {
    mStop.store(true);
    if (mThread.joinable()) mThread.join();
  }
  double LongestWaitMs() const { return mLongestWaitMs; }
  double LongestBlockMs() const { return mLongestBlockMs; }
  double BaselineBlockMs() const { return mBaselineBlockMs; }

 private:
  std::vector<std::vector<double>> mIn, mOut;
  std::vector<const double*> mInPointers;
  std::vector<double*> mOutPointers;
  std::atomic<bool> mDuring{false}, mStop{false};
  double mLongestWaitMs = 0.0, mLongestBlockMs = 0.0, mBaselineBlockMs = 0.0;
  std::thread mThread;
};

}  // namespace bench
