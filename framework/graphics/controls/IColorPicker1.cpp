/*
 * Shows a parameter's value as a coloured field and lets the user change it by chooser, text entry
 * or inversion. FieldColour reads the parameter, for painting as well as for the starting colour
 * of an edit, and the edits end in EnterColour, which writes it. Layout derives the drawn radius
 * and text styles from the base ones, so it has to run after each change of scale or bounds.
 */
#include "framework/graphics/controls/IColorPicker1.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/vector/VectorControlText.h"

// Red 18, green 52 and blue 86 give 0x123456.
uint32_t ColourToRgbInt(const IArgbColour& c) noexcept {
  return (uint32_t(c.R) * 256 + uint32_t(c.G)) * 256 + uint32_t(c.B);
}

// Red is not masked, so the input must not exceed 0xFFFFFF; FieldColour clamps the value before it
// calls this.
void RgbIntToColour(IArgbColour* out, uint32_t rgb) noexcept {
  *out = IArgbColour(255, int32_t(rgb >> 16), int32_t((rgb >> 8) & 255), int32_t(rgb & 255));
}

namespace {

// Only a starting value for the two drawn styles: Layout replaces both before the constructor
// ends.
IFontStyle PlainStyle() noexcept {
  const IArgbColour black, white(255, 255, 255, 255);
  return IFontStyle(12, &black, "Verdana", 0, 0, 0, 0, &white, &black);
}

}  // namespace

IColorPicker1::IColorPicker1(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& entry,
                             const IFontStyle& labelText, const char* labelString)
    : IControl(plug, VectorControlLayout(bounds), paramIndex, IBlendSpec(0, 1.0f)),
      pickerParamIndex(paramIndex),
      label(labelString),
      labelStyle(PlainStyle()),
      entryStyle(PlainStyle()),
      baseLabelStyle(labelText),
      baseEntryStyle(entry) {
  // The stored bases keep no font pointer from the caller's styles.
  baseLabelStyle.font = baseEntryStyle.font = nullptr;
  Layout();
}

void IColorPicker1::Layout() noexcept {
  labelBounds = drawBounds;
  // Truncated: a base of 2 gives 3 at scale 1.5 but stays 2 at scale 1.25.
  radius = static_cast<int>(baseRadius * scaleX);
  labelStyle = RescaleFontStyle(baseLabelStyle, scaleY);
  entryStyle = RescaleFontStyle(baseEntryStyle, scaleY);
}

void IColorPicker1::SetScale(double sx, double sy) {
  IControl::SetScale(sx, sy);
  // Must come before Layout, which copies the drawing bounds for the label.
  SetBounds(ComputeScaledBounds());
  Layout();
}

namespace {
// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(const IArgbColour& c) noexcept {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
}
double Contrast(const IArgbColour& a, const IArgbColour& b) noexcept {
  const double la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps the divisor above zero: black on white gives 1.05 / 0.05 = 21, equal colours
  // give 1.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}  // namespace

IArgbColour IColorPicker1::LabelColourOn(const IArgbColour& field) noexcept {
  const IArgbColour inverted(255, 255 - field.R, 255 - field.G, 255 - field.B);
  // Mid-tones invert to mid-tones: below the contrast small text needs (4.5 to 1) the label is
  // black or white instead.
  if (Contrast(inverted, field) >= 4.5) return inverted;
  const IArgbColour black(255, 0, 0, 0), white(255, 255, 255, 255);
  // Grey 128 inverts to 127, a contrast of about 1; black then wins with about 5.3 against 3.9 for
  // white. A tie goes to black.
  return Contrast(black, field) >= Contrast(white, field) ? black : white;
}

IArgbColour IColorPicker1::FieldColour() const noexcept {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  IArgbColour colour;
  // Held in the colours so that a value outside them cannot wrap into one.
  RgbIntToColour(&colour, param ? static_cast<uint32_t>(std::clamp(param->value, 0.0, double(0xFFFFFF))) : 0u);
  return colour;
}

bool IColorPicker1::Paint(IGraphics* graphics) {
  const IArgbColour k = FieldColour();
  graphics->FillRoundedBounds(k, drawBounds, &blend, radius);
  if (outline) graphics->PaintRoundedBounds(IArgbColour(), drawBounds, &blend, radius);
  // Worked out at each paint, because the parameter may have changed and Layout overwrites the
  // whole style.
  labelStyle.colour = LabelColourOn(k);
  IBounds bounds = labelBounds;
  graphics->PaintText(&labelStyle, label.Get(), &bounds);
  return true;
}

void IColorPicker1::EnterColour(uint32_t rgb) {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return;
  EnterValue(param->PlainToNormalized(rgb));
  RefreshValue(false);
}

void IColorPicker1::HandlePress(int, int, const IMouseKeys& keys) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  IArgbColour k = FieldColour();
  // Tested first, so shift with the right button inverts too and opens no entry.
  if (keys.S) {
    EnterColour(ColourToRgbInt(IArgbColour(255, 255 - k.R, 255 - k.G, 255 - k.B)));
  } else if (keys.R) {
    // Seven characters and the terminator fill the buffer exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(k.R), unsigned(k.G), unsigned(k.B));
    graphics->OpenTextEntry(this, &entryStyle, labelBounds, text, nullptr);
  } else if (graphics->ShowColourChooser(&k, "Select Color")) {
    EnterColour(ColourToRgbInt(k));
  }
}

void IColorPicker1::AcceptTextEntry(const char* text) {
  if (!text || std::strlen(text) != 7 || text[0] != '#') return;
  EnterColour(ColourToRgbInt(ColourFromHexText(text, 255)));
}
