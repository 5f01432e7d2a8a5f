#pragma once
// A text field that shows a parameter's value and edits it: drag up to raise it (ten times
// finer with shift, twice as coarse with control), a wheel notch adds 0.01 of the range (0.001
// with shift, 0.05 with control), alt-click or double click restores the default, a right click
// opens value entry over the entry bounds (so does a double click where doubleClickEntersValue is
// set), a plain click resends the value. It shows the
// parameter's display text; the Factor, Hz and Stepped kinds derive from it.
#include <cstdint>

#include "framework/graphics/controls/IKnobControlExt.h"

class IParamValue;

class IParameterButtonExt : public IKnobControlExt {
 public:
  static constexpr int kEntryLengthLimit = 8;

  IParameterButtonExt(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& style,
                      int32_t direction = 0, double gearing = 8.0);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  // The text drawn for the parameter's current value; empty draws nothing.
  virtual void ReadOutText(char* out, int size) const;

  IBounds textBounds;
  IBounds entryBounds;
  IBounds unscaledTextBounds;
  IBounds unscaledEntryBounds;
  IFontStyle unscaledStyle;
  int32_t buttonParamIndex;
  bool doubleClickEntersValue = false;

 protected:
  // The value moved by delta notches in normalised steps and sent.
  void StepNormalised(const IMouseKeys& keys, int delta);
  IParamValue* Parameter() const noexcept;
};
