#pragma once
// The share of a GUI rescale that every control carries: its anchored layout and the reference
// size and scale the layout resolves against. Only resizable controls follow a rescale.
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IResizeLayout.h"

class IResize {
 public:
  IResize() noexcept = default;
  virtual void SetScale(double scaleX, double scaleY);
  virtual ~IResize() = default;

  // The layout resolved against the reference size and scales.
  IBounds ComputeScaledBounds() const noexcept;

  int refWidth = 100;
  int refHeight = 100;
  double scaleX = 1.0;
  double scaleY = 1.0;
  IResizeLayout layout{};
  bool resizable = false;
};
