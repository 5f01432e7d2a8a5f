/*
 * Turns a press on an invisible area into an open or save dialog and a command to the plug-in.
 * HandlePress works on local strings and copies them to the members after the dialog, before the
 * command goes out, so the plug-in finds the new choice.
 */
#include "framework/graphics/menus/IFileSelectorControl_Hidden.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"

IFileSelectorControl_Hidden::IFileSelectorControl_Hidden(IFxBase* plug, const IBounds& bounds, int32_t commandCode,
                                                         int32_t action, const char* folder, const char* extensionList)
    : IControl(plug, IResizeLayout::FromBounds(bounds), -1, IBlendSpec(0, 1.0f)),
      initialFolder(folder),
      extensions(extensionList),
      action(action),
      commandCode(commandCode) {}

void IFileSelectorControl_Hidden::HandlePress(int, int, const IMouseKeys&) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  state = kSelecting;
  pendingChange = true;
  if (action == kOpen || action == kSave) {
    HeapString fileName(initialFolder.Get());
    HeapString folder;
    if (action == kOpen) {
      // The folder itself as the file name makes the dialog start there.
      chosenFile.Set("");
      // With the initial folder "/refs/" the dialog gets "/refs/." here, and "/refs/new" when
      // saving.
      fileName.Append(".");
    } else {
      chosenFile.Set("new");
      fileName.Append(chosenFile.Get());
      folder.Set(initialFolder.Get());
    }
    graphics->ShowFileDialog(&fileName, action, &folder, extensions.Get());
    chosenFile.Set(fileName.Get());
    chosenFolder.Set(folder.Get());
  }
  // Another action value shows no dialog, yet still ends here and reports.
  state = kDone;
  pendingChange = true;
  // A negative code means that nobody is notified.
  if (commandCode >= 0) plug->ApplyParameterChange(commandCode);
}

bool IFileSelectorControl_Hidden::Paint(IGraphics*) { return true; }
