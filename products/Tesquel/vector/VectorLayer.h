#pragma once
// A layer of a vector graphic: the alternatives of one part of the picture (released and
// pressed, say), of which one is drawn at a time. The layer owns its elements.
#include "products/Tesquel/vector/VectorElement.h"

class VectorLayer {
 public:
  VectorLayer() noexcept = default;
  ~VectorLayer() { elements.DeleteAll<VectorElement>(); }
  VectorLayer(const VectorLayer&) = delete;
  VectorLayer& operator=(const VectorLayer&) = delete;

  // Each factory appends an element with the defaults and the given fields and returns it, or
  // null (nothing added) when the list cannot grow.
  VectorElement* AddElement(VectorElementKind kind) noexcept;
  VectorElement* AddRoundRect(double rectAspect, double cornerRadius) noexcept;
  VectorElement* AddHorizontalLines(double aspect, double width, double spacing, bool oneSided) noexcept;
  // A text drawn as cairo paths; face "Verdana" when null.
  VectorElement* AddTextPath(HeapString text, const char* face, int size, int bold, int slant, int hAlign,
                             int vAlign) noexcept;
  // A text drawn with the editor's fonts; the style's colour is opaque black until drawn.
  VectorElement* AddFontText(HeapString text, const char* face, int size, int style, int hAlign, int vAlign) noexcept;
  // Type 0 plain, 1 bold, 2 italic. Mode 0: a TextPath; mode 1: a Text three sizes larger; other
  // modes add nothing and give null.
  VectorElement* AddLabel(int mode, HeapString text, const char* face, int size, int type, int hAlign,
                          int vAlign) noexcept;
  // A rectangle of the colour, black as its animation's end.
  VectorElement* AddPanel(bool fixedSize, double cornerRadius, const IArgbColour& colour, bool filled, double lineWidth,
                          bool shadow, double shadowDx, double shadowDy, double shadowOpacity,
                          double shadowBlur) noexcept;

  void SetScale(double sx, double sy) noexcept;

  // State drawing: element min(state, count - 1), element 0 for a negative state, with every
  // animation at its start. True without drawing when the layer is hidden, or is a text layer
  // while texts are not shown; false for a layer without elements; otherwise true.
  bool Draw(IGraphics* graphics, const IBounds& bounds, int state, const IBlendSpec* blend);
  // Element 0 with every animation at t, the same checks.
  bool DrawAnimated(IGraphics* graphics, const IBounds& bounds, double t, const IBlendSpec* blend);

  int Count() const noexcept { return elements.Count(); }
  VectorElement* At(int index) const noexcept { return elements.At<VectorElement>(index); }

  PointerList elements;  // of VectorElement, owned
  bool visible = true;
  bool textShown = true;  // a layer whose first element is a text is skipped without it

 private:
  // Whether the checks leave the layer to be drawn; the result to give when not.
  bool Drawable(bool* result) const noexcept;
};
