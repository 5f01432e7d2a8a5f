#pragma once
// How a text reaches an editor from another thread: a state reader on the host's thread that
// restores a label, say. Controls belong to the editor thread, so the writer leaves the text
// here and the editor's refresh tick takes it and sets it on its control; a paint never reads a
// text while it is being replaced.
//
// The text travels in a string of its own, swapped in and out with one atomic exchange: neither
// side waits for the other, and the newest text wins (one that was never taken is dropped).
// Leave allocates, so it is not for the audio thread, whose read-outs go through a MeterHandover
// as fixed characters. Any number of writers, one reader.
#include <atomic>
#include <memory>
#include <new>

#include "framework/core/HeapString.h"

class TextHandover {
 public:
  TextHandover() noexcept = default;
  ~TextHandover() { delete mPending.exchange(nullptr, std::memory_order_acquire); }
  TextHandover(const TextHandover&) = delete;
  TextHandover& operator=(const TextHandover&) = delete;

  // Writer: a copy of text (null is "") becomes the newest. False, nothing left, when no copy
  // could be made.
  bool Leave(const char* text) noexcept {
    auto* fresh = new (std::nothrow) HeapString(text);
    if (!fresh) return false;
    // Release hands the copy over complete; acquire takes back a stale one the reader never saw.
    delete mPending.exchange(fresh, std::memory_order_acq_rel);
    return true;
  }

  // Reader (the editor thread): the newest text left since the last take, into out; false when
  // none was.
  bool Take(HeapString* out) noexcept {
    const std::unique_ptr<HeapString> taken(mPending.exchange(nullptr, std::memory_order_acq_rel));
    if (!taken) return false;
    if (out) out->Set(taken->Get());
    return true;
  }

 private:
  std::atomic<HeapString*> mPending{nullptr};
};
