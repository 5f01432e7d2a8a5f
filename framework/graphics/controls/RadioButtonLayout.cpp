/*
 * Places the buttons of a radio group: one function reads the group, the next works out the gap
 * from the spare length, and LayOutButtons sets the positions.
 */
#include "framework/graphics/controls/RadioButtonLayout.h"

#include <algorithm>

#include "framework/graphics/controls/IRadioButtonsControl_3.h"

void RadioButtonLayout(IRadioButtonsControl_3* group) {
  if (!group) return;
  // Limits the count to the records the buffer holds, since LayOutButtons writes n of them.
  const int n = std::min<int>(group->buttonCount, group->buttons.Size() / sizeof(IBounds));
  RadioButtonLayout(group->drawBounds, n, group->images[0], group->orientation, group->reverse, group->ButtonBounds());
}

void RadioButtonLayout(const IBounds& b, int n, const ISkinImage& image, int32_t orientation, bool reverse,
                       IBounds* out) noexcept {
  if (n <= 0) return;
  const int w = image.width;
  const int fh = image.height / std::max(1, image.frames);
  const bool row = orientation == IRadioButtonsControl_3::kRow;
  // Three 20-pixel buttons in a 100-pixel row leave 40: a gap of 13 forwards, or 20 reversed,
  // where the buttons start at 80, 40 and 0. When the buttons do not fit, this is negative and
  // they can overlap.
  const int spare = row ? b.Width() - n * w : b.Height() - n * fh;
  // Reversed, the gaps lie only between the buttons; a single button has none.
  const int gap = !reverse ? spare / n : n > 1 ? spare / (n - 1) : 0;
  LayOutButtons(b, n, w, fh, row, reverse, gap, out);
}

void LayOutButtons(const IBounds& b, int n, int w, int h, bool row, bool reverse, int gap, IBounds* out) noexcept {
  const int pitch = (row ? w : h) + gap;
  for (int i = 0; i < n; ++i) {
    if (row) {
      const int left = reverse ? b.right - w - i * pitch : b.left + i * pitch;
      out[i] = IBounds(left, b.top, left + w, b.top + h);
    } else {
      const int top = reverse ? b.bottom - h - i * pitch : b.top + i * pitch;
      out[i] = IBounds(b.left, top, b.left + w, top + h);
    }
  }
}
