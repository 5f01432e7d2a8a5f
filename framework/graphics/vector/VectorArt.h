#pragma once
// What a vector-drawn control asks of the picture it shows, whichever vector model made it
// (VectorShape here, a product's own): its number of states, a state drawn, a value drawn as
// an animation, and the label: its text, style, place and drawing.
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"

class IControl;
class IGraphics;

class VectorArt {
 public:
  virtual int StateCount() const noexcept = 0;
  // The picture in the state (clamped to what each layer has); false when nothing could be
  // drawn for want of elements.
  virtual bool Draw(IGraphics* graphics, const IBounds& bounds, int state, const IBlendSpec* blend) = 0;
  // The picture for a normalised value t; a model without animations shows the nearest state.
  virtual bool DrawAnimated(IGraphics* graphics, const IBounds& bounds, double t, const IBlendSpec* blend) = 0;
  // The label's text, and the style its value entry and measuring use; null without a label.
  virtual void SetText(const char* text) noexcept = 0;
  virtual const IFontStyle* TextStyle() const noexcept = 0;
  // The box of the label's line within bounds, the whole width: where its text and a value
  // entry over it go.
  virtual IBounds TextBox(const IBounds& bounds) const noexcept = 0;
  // A text shown as the model shows its label, in the control's drawing bounds; nothing for an
  // empty text. A model whose label is part of its picture (LabelCarriesPicture) draws the whole
  // picture in state 0 with the text; one whose label is a text of its own draws that text
  // alone, through the control's text style.
  virtual bool DrawLabel(IGraphics* graphics, IControl& control, const char* text) = 0;
  virtual bool LabelCarriesPicture() const noexcept = 0;
  // Whether the label is drawn at all (a value shown only while hovered); models whose label
  // always shows ignore it.
  virtual void ShowLabel(bool) noexcept {}

 protected:
  ~VectorArt() = default;  // the owner deletes the model itself
};
