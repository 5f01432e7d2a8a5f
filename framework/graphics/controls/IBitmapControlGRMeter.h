#pragma once
// A gain-reduction meter: one of three background images (by its scale mode; any other mode
// draws none) and over it the lit bar between the 0 dB row and the value's row, taking the bar
// image's pixels from the same rows, so that a reduction grows down from 0 dB and a gain up. The
// value is the reading over bottom..top dB. A press reports the command when there is one.
#include <cstdint>

#include "framework/graphics/controls/IBitmapControlExt.h"

class IBitmapControlGRMeter : public IBitmapControlExt {
 public:
  static constexpr int kScaleModes = 3;

  IBitmapControlGRMeter(IFxBase* plug, int x, int y, int32_t pressCommand, const ISkinImage& bar,
                        const ISkinImage& background12, const ISkinImage& background6, const ISkinImage& background3,
                        double bottomDb, double topDb, int blendMode = 0);

  void SetScale(double scaleX, double scaleY) override;
  bool Paint(IGraphics* graphics) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;

  // The rows of the bar within the image height: where the value ends and where 0 dB lies.
  int ValueRow() const noexcept;
  int ZeroRow() const noexcept;

  int32_t pressCommand;  // -1: none
  ISkinImage background[kScaleModes];
  ISkinImage unscaledBackground[kScaleModes];
  double bottomDb, topDb;
  int32_t scaleMode = 0;
};
