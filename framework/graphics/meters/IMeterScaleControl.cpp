/*
 * Holds a level range, colours and a label style and hands them to PaintLevelRuler on each paint,
 * so no line or label positions are kept between paints. The areas derive from drawBounds and the
 * font size from scaleY, so both must be current before BuildTextStyle runs. SetRange and
 * SetTextStyles end with a refresh.
 */
#include "framework/graphics/meters/IMeterScaleControl.h"

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/meters/MeterText.h"

IMeterScaleControl::IMeterScaleControl(IFxBase* plug, const IBounds& bounds)
    : IControl(plug, IResizeLayout::FromBounds(bounds), -1, IBlendSpec(0, 1.0f)) {
  scaleArea = drawBounds;
  BuildTextStyle();
  RefreshValue(true);
  SetRange(6.0, -60.0, 0.0, 0);
}

void IMeterScaleControl::SetRange(double top, double bottom, double offset, int labelTable) {
  levels.Set(top, bottom, offset, labelTable);
  RefreshValue(true);
}

void IMeterScaleControl::SetTextStyles(const IArgbColour& text, int size, const IArgbColour& accent,
                                       const IArgbColour& major, const IArgbColour& minor, const char* unitText) {
  textColour = text;
  fontSize = size;
  accentColour = accent;
  majorColour = major;
  minorColour = minor;
  unit.Set(unitText);
  BuildTextStyle();
  RefreshValue(true);
}

void IMeterScaleControl::BuildTextStyle() {
  fp = int(fontSize * scaleY);
  labelStyle = MeterTextStyle(fp, textColour, kMeterAlignRight);
  // The labels lie outside the control's bounds, so the area reaches three text sizes to the left:
  // with fp 10 the label column is 30 pixels wide.
  labelArea = IBounds(drawBounds.left - 3 * fp, drawBounds.top - 4 * fp, drawBounds.right, drawBounds.bottom + 2 * fp);
}

void IMeterScaleControl::SetScale(double sx, double sy) {
  IResize::SetScale(sx, sy);
  SetBounds(ComputeScaledBounds());
  // scaleArea is a copy, so it is taken again once the bounds have changed.
  scaleArea = drawBounds;
  BuildTextStyle();
}

bool IMeterScaleControl::Paint(IGraphics* graphics) {
  LevelRuler ruler;
  ruler.lines = scaleArea;
  ruler.labelLeft = labelArea.left - 2;
  ruler.labelRight = scaleArea.left - 2;
  ruler.fontSize = fp;
  ruler.style = &labelStyle;
  ruler.major = majorColour;
  ruler.minor = minorColour;
  ruler.accent = accentColour;
  ruler.unit = unit.Get();
  ruler.blend = &blend;
  PaintLevelRuler(graphics, levels, ruler);
  return true;
}
