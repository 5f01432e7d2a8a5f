#pragma once
// A product's editor, made in the product's constructor: its skin comes from the plug-in file's
// own resources, and the plug-in is connected to it (the format wrappers open its window as the
// host asks). Inline: PluginModule is the product file's, defined with its factory.
#include "framework/core/IFxBase.h"
#include "framework/core/ProductFactory.h"
#include "framework/graphics/core/IGraphicsWin.h"

inline IGraphicsWin* MakeProductEditor(IFxBase* plug, int width, int height, int frameRate) {
  auto* editor = new IGraphicsWin(plug, width, height, frameRate);
  editor->moduleHandle = PluginModule();
  plug->ConnectGraphics(editor);
  return editor;
}
