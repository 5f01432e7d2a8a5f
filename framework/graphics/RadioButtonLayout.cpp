/*
 * Places a radio group's buttons in a row or column within its drawing bounds, each the size of
 * one frame of the first image, with the spare room shared out as gaps.
 */
#include "framework/graphics/RadioButtonLayout.h"

#include <algorithm>

#include "framework/graphics/IRadioButtonsControl_3.h"

void RadioButtonLayout(IRadioButtonsControl_3* group) {
  if (!group) return;
  // The smaller count keeps the writes below within the buffer.
  const int n = std::min<int>(group->buttonCount, group->buttons.Size() / sizeof(IBounds));
  if (n <= 0) return;
  const IBounds& b = group->drawBounds;
  const ISkinImage& image = group->images[0];
  const int w = image.width;
  const int fh = image.height / std::max(1, image.frames);
  const bool row = group->orientation == IRadioButtonsControl_3::kRow;
  const int spare = row ? b.Width() - n * w : b.Height() - n * fh;
  // Reversed, the gaps lie only between the buttons; a single button has none.
  const int gap = !group->reverse ? spare / n : n > 1 ? spare / (n - 1) : 0;
  // Three buttons of width 20 in 100 leave 40 spare: forward the gap is 13, reversed it is 20 and
  // the last button ends up exactly at the left edge.
  const int pitch = (row ? w : fh) + gap;
  for (int i = 0; i < n; ++i) {
    IBounds button;
    if (row) {
      const int left = group->reverse ? b.right - w - i * pitch : b.left + i * pitch;
      button = IBounds(left, b.top, left + w, b.top + fh);
    } else {
      const int top = group->reverse ? b.bottom - fh - i * pitch : b.top + i * pitch;
      button = IBounds(b.left, top, b.left + w, top + fh);
    }
    group->ButtonBounds()[i] = button;
  }
}
