// Parameter changes from the editor and the bulk updates after a state or preset load.
// Whatever changes a value takes the instance lock, so no audio block sees half a change.
#include <algorithm>

#include "framework/core/IEditorCalls.h"
#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"

void IFxBase::SetParameterFromGUI(int index, double normalized) {
  Trace("IFxBase::SetParameterFromGUI", 627, "%d:%f", index, normalized);
  IScopedLock lock(&instanceLock);
  IParamValue* parameter = ParameterAt(index);
  if (!parameter) return;
  parameter->SetFromNormalized(normalized);
  // A gesture for the product's reaction only; what it sets of other parameters through the
  // editor meanwhile is part of the gesture, what a host sets is not. It starts before the host
  // hears of the value: a host that sets it straight back, on this thread, applies the change
  // first, and the reaction must be the gesture's (ours would find nothing left to change).
  const int32_t outer = gestureIndex;
  const IEditorCalls* calls = EditorCalls();
  const bool held = editor && calls && calls->gestureHeld && calls->gestureHeld(editor);
  gestureIndex = held ? index : -1;
  // The host gets the value as the control gave it, not re-derived from the snapped one, but
  // never outside the 0..1 its interface allows.
  SendParameterValueToHost(index, std::clamp(normalized, 0.0, 1.0));
  ApplyParameterChange(index);
  gestureIndex = outer;
}

void IFxBase::SetParameterFromGUI1(int index, double value, bool isNormalized) {
  IParamValue* parameter = ParameterAt(index);
  if (!parameter) return;
  IScopedLock lock(&instanceLock);
  if (!isNormalized) value = parameter->PlainToNormalized(value);
  Trace("IFxBase::SetParameterFromGUI1", 643, "%d:%f", index, value);
  parameter->SetFromNormalized(value);
  SendParameterValueToHost(index, std::clamp(value, 0.0, 1.0));
}

void IFxBase::SetParameterByRule(int index, double plain, bool gesture) {
  IScopedLock lock(&instanceLock);
  IParamValue* parameter = ParameterAt(index);
  if (!parameter || parameter->LoadValue() == plain) return;
  const double normalized = parameter->PlainToNormalized(plain);
  const IEditorCalls* calls = EditorCalls();
  if (gesture) {
    BeginParameterEdit(index);
    SetParameterFromGUI(index, normalized);
    if (editor && calls) calls->receiveParameterValue(editor, index, normalized, true);
    EndParameterEdit(index);
    return;
  }
  parameter->StoreValue(std::clamp(plain, parameter->minimum, parameter->maximum));
  if (editor && calls) calls->receiveParameterValue(editor, index, parameter->GetNormalized(), true);
  ReportValuesChangedToHost();
}

void IFxBase::ReportValuesChangedToHost() {}

void IFxBase::ConnectGraphics(IGraphics* graphics) {
  if (!graphics) return;
  const IEditorCalls* calls = EditorCalls();
  IGraphics* replaced = nullptr;
  {
    IScopedLock lock(&instanceLock);
    if (editor != graphics) replaced = editor;
    if (calls) {
      calls->createDrawBitmaps(graphics);
      for (int i = 0, n = NumParameters(); i < n; ++i)
        calls->receiveParameterValue(graphics, i, ParameterAt(i)->GetNormalized(), true);
    }
    editor = graphics;
  }
  // Destroying an editor joins its background thread, which may be waiting for the instance
  // lock in its tick: never with the lock held.
  if (replaced && calls) calls->destroy(replaced);
}

void IFxBase::PushParametersToGui() {
  const IEditorCalls* calls = EditorCalls();
  if (!editor || !calls) return;
  for (int i = 0, n = NumParameters(); i < n; ++i)
    calls->receiveParameterValue(editor, i, ParameterAt(i)->LoadValue(), false);
}

void IFxBase::ReportAllValuesToHost() {
  IScopedLock lock(&instanceLock);
  for (int i = 0, n = NumParameters(); i < n; ++i) SendParameterValueToHost(i, ParameterAt(i)->GetNormalized());
}

void IFxBase::ApplyAllParameterChanges() {
  const int32_t outer = gestureIndex;
  gestureIndex = kWholeStateApply;
  for (int i = 0, n = NumParameters(); i < n; ++i) ApplyParameterChange(i);
  gestureIndex = outer;
}
