#pragma once
// A product's editor controls against its layout table, for the product's layout tests: one row
// per control, in the order the editor attaches them.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <typeinfo>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IFaderControl_New.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IKnobMultiControlTextStepped.h"
#include "framework/graphics/controls/IKnobMultiControlText_Mod.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IRadioButtonsControl_4.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinImageTable.h"
#include "framework/graphics/menus/IFileSelectorControl_Hidden.h"
#include "framework/graphics/scope/IScope.h"

namespace editor_testing {

inline constexpr int kNoRowValue = -1;

// One control: its class, its rectangle at GUI scale 1 (image controls: left and top, the size
// follows from the image; right 0: the corner only), the bound parameter or the reported code
// (-1 for none), the image id (-1 for none; a vector-drawn editor's graphic index) and the
// tooltip (null: not checked). Vector-drawn editors also give the text a control starts with
// (null: not checked) and the groups that show it (bits of the product's groups, 0 for always
// shown; kNoRowValue: not checked).
struct ControlRow {
  const std::type_info& type;
  int left, top, right, bottom;
  int param, code, image;
  const char* tooltip;
  const char* text = nullptr;
  int groups = kNoRowValue;
};

// The command a clicking control reports, or the scope's event index.
inline int CodeOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IClickControl*>(c)) return p->commandCode;
  if (auto* p = dynamic_cast<const IBitmapControlClick1*>(c)) return p->commandCode;
  if (auto* p = dynamic_cast<const IBitmapControlSlider2*>(c)) return p->commandCode;
  if (auto* p = dynamic_cast<const ITextControlClick*>(c)) return p->commandCode;
  if (auto* p = dynamic_cast<const IScope*>(c)) return p->eventIndex;
  if (auto* p = dynamic_cast<const IInvisibleClickControl*>(c)) return p->commandCode;
  if (auto* p = dynamic_cast<const IFileSelectorControl_Hidden*>(c)) return p->commandCode;
  return kNoRowValue;
}

// The image a knob or a bitmap draws, as loaded (before a GUI scale): a radio row's first, a
// fader's handle; null for none.
inline const ISkinImage* SkinImageOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IKnobMultiControlTextStepped*>(c)) return &p->unscaledImage;
  if (auto* p = dynamic_cast<const IKnobMultiControlText_New*>(c)) return &p->unscaledImage;
  if (auto* p = dynamic_cast<const IKnobMultiControlText_Mod*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IKnobMultiControl*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IBitmapControlExt*>(c)) return &p->unscaledImage;
  if (auto* p = dynamic_cast<const IBitmapControl*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IRadioButtonsControl_4*>(c)) return &p->images[0];
  if (auto* p = dynamic_cast<const IFaderControl_New*>(c)) return &p->unscaledHandleImage;
  return nullptr;
}

// The resource id of the image a knob or a bitmap draws.
inline int ImageOf(const IControl* c) {
  const ISkinImage* image = SkinImageOf(c);
  return image ? image->resourceId : kNoRowValue;
}

// Where the image is drawn: the frame's rectangle of a knob that draws it apart from its mouse
// area, else the control's.
inline IBounds ImageBoundsOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IKnobMultiControlText_Mod*>(c)) return p->frameBounds;
  if (auto* p = dynamic_cast<const IKnobMultiControl*>(c)) return p->imageBounds;
  return c->drawBounds;
}

// Whether the control covers one frame of its image: knobs and bitmaps.
inline bool CoversOneFrame(const IControl* c) {
  return dynamic_cast<const IKnobMultiControlTextStepped*>(c) || dynamic_cast<const IKnobMultiControlText_New*>(c) ||
         dynamic_cast<const IKnobMultiControlText_Mod*>(c) || dynamic_cast<const IKnobMultiControl*>(c) ||
         dynamic_cast<const IBitmapControl*>(c);
}

// Controls first, first + 1, ... against the rows; images stored at `density` times their drawn
// size (twice by default), frames stacked or side by side as the image says.
inline void ExpectControlsAsRows(IGraphics& graphics, int first, std::span<const ControlRow> rows,
                                 std::span<const SkinImageEntry> images, int density = 2) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const ControlRow& row = rows[i];
    const int index = first + static_cast<int>(i);
    const IControl* c = graphics.GetControl(index);
    SCOPED_TRACE("control " + std::to_string(index) + " at " + std::to_string(row.left) + ", " +
                 std::to_string(row.top));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(typeid(*c), row.type);
    EXPECT_EQ(c->drawBounds.left, row.left);
    EXPECT_EQ(c->drawBounds.top, row.top);
    if (row.image != kNoRowValue) {
      const SkinImageEntry* image = FindSkinImage(images, row.image);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(ImageOf(c), row.image);
      // Drawn at the stored size over the density, one frame of it.
      if (CoversOneFrame(c)) {
        const bool sideBySide = SkinImageOf(c)->horizontal != 0;
        const IBounds drawn = ImageBoundsOf(c);
        EXPECT_EQ(drawn.Width(), image->width / density / (sideBySide ? image->frames : 1));
        EXPECT_EQ(drawn.Height(), image->height / density / (sideBySide ? 1 : image->frames));
      }
    }
    if (row.right != 0) {
      EXPECT_EQ(c->drawBounds.right, row.right);
      EXPECT_EQ(c->drawBounds.bottom, row.bottom);
    }
    EXPECT_EQ(c->paramIndex, row.param);
    EXPECT_EQ(CodeOf(c), row.code);
    if (row.tooltip) {
      EXPECT_STREQ(c->TooltipText(), row.tooltip);
    }
  }
}

}  // namespace editor_testing
