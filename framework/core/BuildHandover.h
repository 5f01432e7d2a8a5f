#pragma once
// How work built away from the audio thread reaches it. Some set-ups take milliseconds (an engine
// for another processing mode, FIR kernels for new band settings). While blocks run, the host
// call that asks for one only posts a request, a plain record; a builder (the background tick)
// builds from it without any lock, and the next block takes the result up at its start. No block
// waits for a build and no build waits for a pause between blocks, so a change is heard one tick
// and one build after it was made, however the host runs its blocks. A host call made outside
// real time builds what is pending itself (IFxBase::FinishDeferredBuilds), so that what it leaves
// is what the next block runs.
//
// The roles, each taken by one thread at a time:
//   - the owner, whatever holds the instance lock (parameter changes, set-ups, the block): posts
//     requests, takes results at a block's start, and settles the hand-over after building the
//     newest request itself, so that a result still in flight is dropped when it comes;
//   - the builder, any thread but the audio one: Build() makes the newest request into the
//     result; a second builder while one runs returns at once, or, in a host call that must
//     return with it built (BuildNewest), waits for the first and then builds what it left.
// The result passes between the two through one atomic state: the builder's while it builds, the
// owner's once it is ready. Taking it leaves the parts it replaced in the result, for the builder
// to reuse or free, so that nothing is freed on the audio thread. Requests travel in a triple
// buffer (MeterHandover's): the owner never waits and never allocates.
//
//   // Owner, a change while blocks run (under the instance lock):
//   engineHandover.Post(setting);
//   // The builder (the background tick):
//   engineHandover.Build([](const Setting& s, Built& b) { return b.Make(s); },
//                        [](Built& b) { b.FreeWhatCameBack(); });
//   // Owner, at a block's start:
//   engineHandover.Take([this](Built& b) { Swap(running, b); return true; });
#include <atomic>
#include <cstdint>
#include <type_traits>

#include "framework/core/MeterHandover.h"

template <typename Request, typename Result>
class BuildHandover {
  static_assert(std::is_trivially_copyable_v<Request>, "a build request carries plain values only");

 public:
  BuildHandover() = default;
  BuildHandover(const BuildHandover&) = delete;
  BuildHandover& operator=(const BuildHandover&) = delete;

  // ---- Owner. Never waits, never allocates.
  // A new request: what was asked for before is outdated.
  void Post(const Request& request) noexcept {
    mNewest = request;
    mRequests.Publish({request, ++mPosted});
  }
  // Whether the newest request is not yet in force: neither taken up nor built by the owner.
  bool Pending() const noexcept { return mPosted > mInForce; }
  // The newest request, for the owner to build itself.
  const Request& Newest() const noexcept { return mNewest; }
  // The owner built the newest request itself (or has what it asks for): it is in force, and a
  // result in flight for it or for one before is dropped when it comes.
  void Settle() noexcept {
    mInForce = mPosted;
    mSettled.store(mInForce, std::memory_order_release);
  }
  // At a block's start: when the result for the newest request is ready, install(Result&) puts it
  // in force (exchanging its parts with those running, which the result then holds) and returns
  // true; false keeps what runs and has the request built again. A result that a later request
  // or the owner's own build outdated is dropped. True when a result was installed.
  template <typename Install>
  bool Take(Install&& install) noexcept {
    int32_t ready = kReady;
    if (!mSlot.compare_exchange_strong(ready, kOwner, std::memory_order_acquire)) return false;
    bool installed = false;
    const uint64_t built = mResultNumber.load(std::memory_order_relaxed);
    if (built == mPosted && built > mInForce) {
      installed = install(mResult);
      if (installed)
        Settle();
      else
        mResultNumber.store(0, std::memory_order_relaxed);  // built again from the newest request
    }
    mSlot.store(kBuilder, std::memory_order_release);
    return installed;
  }

  // ---- Builder: never the audio thread. make(const Request&, Result&) builds into the result
  // and returns whether it succeeded; tidy(Result&) runs when there is nothing to build, to free
  // what a take left there. False when another builder was running or nothing was built.
  template <typename Make, typename Tidy>
  bool Build(Make&& make, Tidy&& tidy) {
    if (mBuilding.exchange(true, std::memory_order_acquire)) return false;
    return BuildAsTheBuilder(make, tidy);
  }
  // The same, waiting for a builder that runs (the background tick may be building an older
  // request), for a host call that is to return with the newest request built: it is, unless the
  // owner was taking an older result up at that moment (a block run during the call).
  template <typename Make, typename Tidy>
  bool BuildNewest(Make&& make, Tidy&& tidy) {
    while (mBuilding.exchange(true, std::memory_order_acquire)) mBuilding.wait(true, std::memory_order_relaxed);
    return BuildAsTheBuilder(make, tidy);
  }
  // Whether a result waits for the owner to take it.
  bool Ready() const noexcept { return mSlot.load(std::memory_order_acquire) == kReady; }
  // Owner: whether the result of the newest request waits for the next Take.
  bool ReadyForNewest() const noexcept { return Ready() && mResultNumber.load(std::memory_order_relaxed) == mPosted; }

 private:
  template <typename Make, typename Tidy>
  bool BuildAsTheBuilder(Make& make, Tidy& tidy) {
    mRequests.Fetch();
    const Numbered& newest = mRequests.Current();
    // A result no block took before a newer request came is built again.
    int32_t ready = kReady;
    if (newest.number != mPublished) mSlot.compare_exchange_strong(ready, kBuilder, std::memory_order_acquire);
    bool built = false;
    if (mSlot.load(std::memory_order_acquire) == kBuilder) {
      // The slot is this thread's: what the owner wrote while it held it is seen.
      if (newest.number > mSettled.load(std::memory_order_acquire) &&
          newest.number != mResultNumber.load(std::memory_order_relaxed)) {
        built = make(newest.request, mResult);
        if (built) {
          mResultNumber.store(newest.number, std::memory_order_relaxed);
          mPublished = newest.number;
          mSlot.store(kReady, std::memory_order_release);
        }
      } else {
        tidy(mResult);
      }
    }
    mBuilding.store(false, std::memory_order_release);
    mBuilding.notify_all();
    return built;
  }

  struct Numbered {
    Request request{};
    uint64_t number = 0;
  };
  enum Slot : int32_t { kBuilder = 0, kReady = 1, kOwner = 2 };

  MeterHandover<Numbered> mRequests;
  // The owner's.
  Request mNewest{};
  uint64_t mPosted = 0, mInForce = 0;
  // mInForce as the builder may read it, so that it builds nothing the owner put in force.
  std::atomic<uint64_t> mSettled{0};
  // The slot's holder's: the builder's while mSlot is kBuilder, the owner's while it takes.
  Result mResult{};
  // The request the result was built for (0: none, or to be built again); written by the slot's
  // holder, read by the owner while the result is ready.
  std::atomic<uint64_t> mResultNumber{0};
  uint64_t mPublished = 0;     // the builder's own: the request of the result it made ready last
  std::atomic<int32_t> mSlot{kBuilder};
  std::atomic<bool> mBuilding{false};
};
