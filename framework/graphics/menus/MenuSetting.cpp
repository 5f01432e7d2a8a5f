/*
 * Converts a menu's plain value to a normalised one and passes it to the plug-in as one complete
 * edit, then to the editor.
 */
#include "framework/graphics/menus/MenuSetting.h"

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"

void EnterMenuSetting(IFxBase* plug, int paramIndex, double plain) {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return;
  const double normalized = param->PlainToNormalized(plain);
  plug->BeginParameterEdit(paramIndex);
  plug->SetParameterFromGUI(paramIndex, normalized);
  plug->EndParameterEdit(paramIndex);
  // The editor pointer is read after the edit because the plug-in's reaction may have replaced it.
  if (IGraphics* graphics = plug->editor) graphics->ReceiveParameterValue(paramIndex, normalized, true);
}
