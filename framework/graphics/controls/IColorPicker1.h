#pragma once
// A colour field bound to a parameter whose plain value is a colour 0xRRGGBB: the field in
// that colour with its label in the inverted colour (black or white where that would not read). A click opens the colour chooser, a right
// click an entry of the colour as "#RRGGBB", and a shift click inverts the colour.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IControl.h"

// (red x 256 + green) x 256 + blue; alpha is dropped.
uint32_t ColourToRgbInt(const IArgbColour& colour) noexcept;
// Opaque, red from the bits above 16, green and blue from the two bytes below.
void RgbIntToColour(IArgbColour* out, uint32_t rgb) noexcept;

class IColorPicker1 : public IControl {
 public:
  static constexpr int kBaseRadius = 2;

  IColorPicker1(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& entryStyle,
                const IFontStyle& labelStyle, const char* label);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDrag(int, int, int, int, const IMouseKeys&) override {}
  void HandleDoubleClick(int, int, const IMouseKeys&) override {}
  void HandleWheel(int, int, const IMouseKeys&, int) override {}
  bool Paint(IGraphics* graphics) override;
  // Takes "#RRGGBB" (either case); any other text changes nothing.
  void AcceptTextEntry(const char* text) override;

  // The colour of the parameter's current value.
  IArgbColour FieldColour() const noexcept;
  // The label's colour on a field: the inverted colour, unless it contrasts with the field less
  // than 4.5 to 1 (mid-tones), then black or white, whichever contrasts more.
  static IArgbColour LabelColourOn(const IArgbColour& field) noexcept;
  void Layout() noexcept;

  int32_t pickerParamIndex;
  int32_t radius = kBaseRadius;
  int32_t baseRadius = kBaseRadius;
  bool outline = true;
  HeapString label;
  IFontStyle labelStyle, entryStyle;
  IFontStyle baseLabelStyle, baseEntryStyle;
  IBounds labelBounds;

 private:
  // The colour as the parameter's value, entered as an edit from the editor.
  void EnterColour(uint32_t rgb);
};
