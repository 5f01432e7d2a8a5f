#pragma once
// A vector graphic: a stack of layers drawn first to last, each showing one of its elements.
// The graphic owns its layers; the controls that show it only point at it.
#include "framework/graphics/vector/VectorArt.h"
#include "products/Tesquel/vector/VectorLayer.h"

class VectorGraphic final : public VectorArt {
 public:
  VectorGraphic() noexcept = default;
  ~VectorGraphic() { layers.DeleteAll<VectorLayer>(); }
  VectorGraphic(const VectorGraphic&) = delete;
  VectorGraphic& operator=(const VectorGraphic&) = delete;

  // Takes the layer; the state count grows to the elements it holds now (a layer filled after
  // it was added raises nothing). False, the layer deleted, when the list cannot grow.
  bool AddLayer(VectorLayer* layer) noexcept;

  // Only while scalable.
  void SetScale(double sx, double sy) noexcept;
  void SetEffectsEnabled(bool on) noexcept;
  void SetShadowBlurEnabled(bool on) noexcept;
  void SetSurfaceCaching(bool on) noexcept;

  // Every layer in order (nothing, and true, while invisible); the last layer's result, false
  // without layers.
  bool Draw(IGraphics* graphics, const IBounds& bounds, int state, const IBlendSpec* blend) override;
  bool DrawAnimated(IGraphics* graphics, const IBounds& bounds, double t, const IBlendSpec* blend) override;
  int StateCount() const noexcept override { return stateCount; }
  // The text of the first element of the last layer, the label by convention.
  void SetText(const char* text) noexcept override;
  const IFontStyle* TextStyle() const noexcept override;
  // The label's line: the whole width, as high as its font, placed as the label is (top,
  // centre, bottom); the bounds themselves without a label.
  IBounds TextBox(const IBounds& bounds) const noexcept override;
  // The label is part of the picture: the text goes into it and the whole graphic is drawn.
  bool DrawLabel(IGraphics* graphics, IControl& control, const char* text) override;
  bool LabelCarriesPicture() const noexcept override { return true; }
  // The last layer's textShown.
  void ShowLabel(bool shown) noexcept override;

  int LayerCount() const noexcept { return layers.Count(); }
  VectorLayer* Layer(int index) const noexcept { return layers.At<VectorLayer>(index); }

  PointerList layers;  // of VectorLayer, owned
  bool visible = true;
  bool scalable = true;
  int stateCount = 0;

 private:
  VectorElement* Label() const noexcept;
  template <class F>
  void ForEachElement(F f) noexcept;
};
