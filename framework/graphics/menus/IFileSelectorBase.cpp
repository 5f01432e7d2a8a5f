/*
 * Runs the press of a file selector button: a code to the plug-in, the file dialog, then a second
 * code. The state and needsRedraw are set on both sides of the dialog, so a derived Paint can show
 * the button as open meanwhile.
 */
#include "framework/graphics/menus/IFileSelectorBase.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"

IFileSelectorBase::IFileSelectorBase(IFxBase* plug, const IResizeLayout& layout, int32_t notifyAfter,
                                     int32_t notifyBefore, int32_t dialogMode, const char* folderText,
                                     const char* extensionText)
    : IControl(plug, layout, -1, IBlendSpec(0, 1.0f)),
      folder(folderText),
      extension(extensionText),
      dialogMode(dialogMode),
      notifyAfter(notifyAfter),
      notifyBefore(notifyBefore) {}

void IFileSelectorBase::HandlePress(int, int, const IMouseKeys&) {
  IFxBase* const fx = plug;
  IGraphics* graphics = fx ? fx->editor : nullptr;
  if (!graphics) return;
  state = kDialogOpen;
  needsRedraw = true;
  // Sent before the dialog reads selectedFile and folder, so a change the plug-in makes to them
  // here still counts.
  if (notifyBefore != kNoNotification) fx->ApplyParameterChange(notifyBefore);
  graphics->ShowFileDialog(&selectedFile, dialogMode, &folder, extension.Get());
  state = kDialogClosed;
  needsRedraw = true;
  fx->ApplyParameterChange(notifyAfter);
}
