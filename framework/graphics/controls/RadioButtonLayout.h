#pragma once
// Places the buttons of a radio group in its bounds: each as wide as the first image and as
// high as one of its frames, in a row (orientation 1) or a column (any other), with the spare
// length split into one equal gap after each button. Reversed, the first button sits at the far
// end (right or bottom) and the spare length forms the gaps between the buttons.
#include <cstdint>

#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl_3;

void RadioButtonLayout(IRadioButtonsControl_3* group);
// The same for any group: n buttons sized by the first button's image (at the drawn scale) in
// bounds, into out.
void RadioButtonLayout(const IBounds& bounds, int n, const ISkinImage& first, int32_t orientation, bool reverse,
                       IBounds* out) noexcept;

// n buttons of w x h in the bounds, gap pixels apart, from the left or top edge, or reversed
// from the right or bottom one, into out.
void LayOutButtons(const IBounds& bounds, int n, int w, int h, bool row, bool reverse, int gap, IBounds* out) noexcept;
