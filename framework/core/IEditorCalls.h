#pragma once
// What the plug-in core does with its editor. The editor (IGraphics) lives in the layer above,
// so instead of the core linking it, the editor layer hands the core these calls once, before
// any editor is connected (SetEditorCalls; the same table every time).
class IGraphics;

struct IEditorCalls {
  void (*destroy)(IGraphics* editor);
  void (*createDrawBitmaps)(IGraphics* editor);
  void (*receiveParameterValue)(IGraphics* editor, int index, double value, bool isNormalized);
  // The editor's background thread calls into the plug-in object: it runs only while that
  // object is complete, from the end of its construction to the start of its teardown.
  void (*startBackgroundThread)(IGraphics* editor);
  void (*stopBackgroundThread)(IGraphics* editor);
  // Whether the caller runs inside the editor's own handling of the user's input, on its thread,
  // with the mouse button held or for a wheel step (IGraphics::GestureHeld).
  bool (*gestureHeld)(const IGraphics* editor);
};

void SetEditorCalls(const IEditorCalls* calls) noexcept;
const IEditorCalls* EditorCalls() noexcept;  // null until set
