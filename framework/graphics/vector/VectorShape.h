#pragma once
// The face of a vector-drawn control: a stack of layers painted in the order they were added
// (later ones on top), each showing its element for the control's state. The shape owns its
// layers; controls only point at it.
#include <cstdint>

#include "framework/core/PointerList.h"
#include "framework/graphics/vector/VectorArt.h"
#include "framework/graphics/vector/VectorShapeList.h"

class VectorShape final : public VectorArt {
 public:
  VectorShape() noexcept = default;
  ~VectorShape() { FreeLayers(); }
  VectorShape(const VectorShape&) = delete;
  VectorShape& operator=(const VectorShape&) = delete;

  // Takes the layer; the state count grows to its element count. False (the layer deleted)
  // when the list cannot grow.
  bool AddLayer(VectorShapeList* layer) noexcept;
  // Each drawn layer shows its element for the state, clamped to the layer. The result is that
  // of the last layer not skipped: false when it is empty, true otherwise.
  bool Paint(IGraphics* graphics, const IBounds& target, int state) const;
  void SetScale(double sx, double sy) noexcept;
  void FreeLayers() noexcept { mLayers.DeleteAll<VectorShapeList>(); }

  // Colour-scheme changes. The first two change element 0 of the last layer, the third element
  // 1 of the first layer; each does nothing where that element is missing.
  void SetTextColour(const IArgbColour& colour) noexcept;
  void SetFillColour(const IArgbColour& colour) noexcept;
  void SetSecondStateTextColour(const IArgbColour& colour) noexcept;

  // The control interface. The shape draws at full weight whatever the blend, and a value as
  // the nearest state; the label is the reference element.
  int StateCount() const noexcept override { return stateCount; }
  bool Draw(IGraphics* graphics, const IBounds& bounds, int state, const IBlendSpec*) override {
    return Paint(graphics, bounds, state);
  }
  bool DrawAnimated(IGraphics* graphics, const IBounds& bounds, double t, const IBlendSpec*) override {
    return Paint(graphics, bounds, StateForValue(t));
  }
  void SetText(const char* text) noexcept override {
    if (VectorShapeStyle* e = ReferenceElement()) e->text.Set(text);
  }
  const IFontStyle* TextStyle() const noexcept override {
    const VectorShapeStyle* e = ReferenceElement();
    return e ? &e->textStyle : nullptr;
  }
  IBounds TextBox(const IBounds& bounds) const noexcept override {
    const VectorShapeStyle* e = ReferenceElement();
    return e ? e->TextBox(bounds) : bounds;
  }
  // The text alone, in the reference element's style and place.
  bool DrawLabel(IGraphics* graphics, IControl& control, const char* text) override;
  bool LabelCarriesPicture() const noexcept override { return false; }

  int LayerCount() const noexcept { return mLayers.Count(); }
  VectorShapeList* Layer(int index) const noexcept { return mLayers.At<VectorShapeList>(index); }
  // Element 0 of the last layer: the element whose text style and placement the controls use
  // for their texts. Null for a shape without one.
  VectorShapeStyle* ReferenceElement() const noexcept;
  // The control state for a normalised value: the nearest of the state count's steps.
  int StateForValue(double value) const noexcept;

  bool enabled = true;
  bool scalable = true;
  int32_t stateCount = 0;

 private:
  PointerList mLayers;
};
