#pragma once
// An image that takes the editor's command keys: while enabled, a press of one of its letters
// is kept and sent to the plug-in's parameter-change operation as the control's command code,
// and the key counts as taken; every other key, and every key while disabled, goes on to the
// host. The plug-in reads the kept key in that operation. Tiverin's background, made the
// editor's keyboard focus (IGraphics::SetKeyFocus).
#include <atomic>

#include "framework/graphics/controls/IBitmapControl.h"

class IBitmapControlKeyCommand : public IBitmapControl {
 public:
  // The letters A, D, E, F, G, I, K, L, M, O, P, Q, R, S, T and W.
  static bool IsCommandKey(int key) noexcept;

  IBitmapControlKeyCommand(IFxBase* plug, int x, int y, const ISkinImage& image, int commandCode);

  bool HandleKey(int x, int y, int key) override;

  // From any thread: the plug-in follows its switch from whichever thread applies it.
  void SetEnabled(bool on) noexcept { enabled.store(on, std::memory_order_relaxed); }
  bool Enabled() const noexcept { return enabled.load(std::memory_order_relaxed); }

  int commandCode;
  int lastKey = -1;

 private:
  std::atomic<bool> enabled{true};
};
