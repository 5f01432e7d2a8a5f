#pragma once
// An invisible area that opens a web address on a press, or its fallback address when the first
// one is empty or does not open; nothing is shown on failure. The addresses must be the
// product's own constants, never texts from state or presets: the shell opens whatever it is
// given.
#include "framework/graphics/core/IControl.h"

class IURLControl : public IControl {
 public:
  static constexpr int kAddressSize = 256;
  static constexpr int kCaptionSize = 1024;

  // Texts longer than their fields (255, 255 and 1023 characters) are cut.
  IURLControl(IFxBase* plug, const IBounds& bounds, const char* address, const char* fallbackAddress,
              const char* caption);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  char address[kAddressSize] = {};
  char fallbackAddress[kAddressSize] = {};
  char caption[kCaptionSize] = {};
};
