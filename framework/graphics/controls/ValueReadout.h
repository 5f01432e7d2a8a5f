#pragma once
// The value read-out of the knobs and faders: the bound parameter's display text, with the unit
// label when asked, drawn over a filled box.
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"

class IFxBase;
class IGraphics;

inline constexpr int kDisplayTextLength = 23;  // characters of a parameter's display text
inline constexpr int kReadoutTextLength = 39;  // characters of a composed read-out

// The display text of the parameter's current plain value, value texts used, cut to
// kDisplayTextLength characters into out (kDisplayTextLength + 1); "" for an unbound index.
void ParameterDisplayText(const IFxBase* plug, int paramIndex, char* out) noexcept;

// The parameter's unit label ("" while it shows a value text, or when unbound).
const char* ParameterUnitLabel(const IFxBase* plug, int paramIndex) noexcept;

// The display text, a blank and the unit label into out (kReadoutTextLength + 1); the display
// text alone without the label.
void ComposeReadout(const char* display, const char* label, bool withLabel, char* out) noexcept;

// A frequency with fewer decimals as it grows: "%.3lf" below 100, "%.2lf" below 1000, "%.1lf"
// below 10000, else "%.0lf"; into out of size characters with the terminator.
void FormatFrequencyText(double value, char* out, int size) noexcept;

// Fills the box with the background, as a rectangle with antialiased corners of radius 2 when
// rounded, then draws the text over it in the style.
bool PaintReadoutBox(IGraphics* graphics, IFontStyle* style, const char* text, const IBounds& box,
                     const IArgbColour& background, bool rounded, const IBlendSpec* blend);
