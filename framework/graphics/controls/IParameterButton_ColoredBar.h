#pragma once
// A value button drawn over a background image, with an optional bar whose length shows the
// normalised value and the value text in the middle (as a ratio " : 1", "inf" at the maximum,
// when asked); greyed, the text and the bar are drawn at half alpha. It drags, steps under the
// wheel and restores its default as the parameter buttons do (its gearing is five times the one
// given); a plain press hides the mouse cursor for the drag and the release shows it again where
// it was.
#include <cstdint>

#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/ISkinImage.h"

class IParameterButton_ColoredBar : public IParameterButtonExt {
 public:
  static constexpr int kGreyedAlpha = 128;

  IParameterButton_ColoredBar(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& background,
                              const IFontStyle& style, const IArgbColour& barColour, bool showBar, bool compact,
                              bool ratioText, bool horizontal, double gearing);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;
  // The value text, with the ratio form when asked.
  void ReadOutText(char* out, int size) const override;

  ISkinImage background;
  ISkinImage unscaledBackground;
  IBounds barBounds;
  IBounds unscaledBarBounds;
  bool ratioText;
  bool showBar;
  IArgbColour barColour;

 protected:
  // Whether a greyed button draws only its background.
  virtual bool OnlyBackgroundWhenGreyed() const noexcept { return false; }
};
