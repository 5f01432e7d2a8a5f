#pragma once
// What a vector-drawn control asks of the picture it shows, whichever vector model made it
// (VectorShape here, a product's own): its number of states, a state drawn, a value drawn as
// an animation, and the label's text and style.
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"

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

 protected:
  ~VectorArt() = default;  // the owner deletes the model itself
};
