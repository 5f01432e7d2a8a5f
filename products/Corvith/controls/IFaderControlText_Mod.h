#pragma once
// A text fader whose read-out is always drawn, not only while the pointer is over it: the
// parameter's display text, a blank and its unit ("-20.0 dB"), or with the "-INF" option, at zero
// and below, "-INF" and the unit; drawn in the text strip under the track when the display text is
// not empty, the handle over it. Input as IFaderControlText.
#include "framework/graphics/controls/IFaderControlText.h"

class IFaderControlText_Mod : public IFaderControlText {
 public:
  using IFaderControlText::IFaderControlText;

  bool Paint(IGraphics* graphics) override;
};
