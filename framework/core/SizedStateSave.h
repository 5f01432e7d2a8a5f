#pragma once
// A state save for a host that asks for the size first and for the bytes after it (the AAX and
// RTAS chunk calls): the size query writes the state, and the data query hands out those very
// bytes, so that what the host allocated fits however the state grew in between (a product that
// records while the audio runs). Without a size query first, the data query writes the state
// itself. The host's threads may call in any order; the bytes are kept under a lock of their own.
#include <functional>
#include <mutex>

#include "framework/core/IStateBuffer.h"

class SizedStateSave {
public:
  using Writer = std::function<bool(IStateBuffer* state)>;
  using Reader = std::function<bool(const IStateBuffer& state)>;

  // Writes the state afresh and keeps it for the data query; its size, or -1 when it could not
  // be written (nothing is kept then).
  int Prepare(const Writer& write);
  // Hands the kept bytes (or, with none kept, a fresh state) to take and forgets them; the result
  // of take, false when no state could be written.
  bool Deliver(const Writer& write, const Reader& take);
  // The kept bytes no longer stand for the state (it was loaded meanwhile).
  void Forget();

private:
  std::mutex mLock;
  IStateBuffer mBytes;
  bool mKept = false;
};
