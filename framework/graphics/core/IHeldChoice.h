#pragma once
// Products tell the user's edits from others by the editor's mouse-held flag. A choice made in a
// menu, or a wheel step, is the user's act, although no button is down once the menu is gone:
// while one of these lives, what the choice sets or commands is seen as held. The flag is back
// as it was afterwards, so a host's change that arrives later is not taken for the user's.
#include "framework/graphics/core/IGraphics.h"

class IHeldChoice {
 public:
  explicit IHeldChoice(IGraphics* graphics) noexcept : mGraphics(graphics), mWasDown(graphics && graphics->mouseDown) {
    if (mGraphics) mGraphics->mouseDown = true;
  }
  ~IHeldChoice() {
    if (mGraphics) mGraphics->mouseDown = mWasDown;
  }
  IHeldChoice(const IHeldChoice&) = delete;
  IHeldChoice& operator=(const IHeldChoice&) = delete;

 private:
  IGraphics* mGraphics;
  bool mWasDown;
};
