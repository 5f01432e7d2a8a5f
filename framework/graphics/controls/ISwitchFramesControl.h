#pragma once
// A switch whose image frames each show one choice, with one click area per frame: side by side
// across the control or stacked down it, in equal parts. A press or double click in area i picks
// choice i (value i / (frames - 1)); any press re-sends the value.
#include "framework/core/HeapBuffer.h"
#include "framework/graphics/controls/ISwitchControl.h"

class ISwitchFramesControl : public ISwitchControl {
 public:
  ISwitchFramesControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, bool sideBySide,
                       int blendMode = 0);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;

  int AreaCount() const noexcept { return areas.Size() / static_cast<int>(sizeof(IBounds)); }
  const IBounds* Area(int i) const noexcept;

  HeapBuffer areas{4096};  // IBounds, one per frame
};
