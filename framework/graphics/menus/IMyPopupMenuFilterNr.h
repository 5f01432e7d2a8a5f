#pragma once
// A selector whose menu is rebuilt on every opening, marking with " (A)" each entry whose
// automatic flag (an array the product owns, one integer per entry) is 1. Entries beyond the
// flag array are shown unmarked.
#include <cstdint>

#include "framework/graphics/menus/IMyPopupMenu.h"

class IMyPopupMenuFilterNr : public IMyPopupMenu {
 public:
  IMyPopupMenuFilterNr(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                       const int32_t* automaticFlags, int32_t automaticFlagCount, bool showImage = true,
                       bool menuLook = false, bool leftButtonOnly = false);

  const int32_t* automaticFlags;  // not owned
  int32_t automaticFlagCount;

 protected:
  void RebuildMenu() override;
};
