#pragma once
// Tesquel's look: the 63 vector graphics of its editor (panels, read-out boxes, buttons, label
// styles, meter bars and indicators), which the controls address by index. Built once with the
// plug-in object, before any editor; surface effects and shadow blur are switched off, so every
// shadow is hard-edged.
#include "framework/graphics/core/ColourFromHexTextAlpha.h"
#include "products/Tesquel/vector/VectorGraphicTable.h"

namespace tesquel {

inline constexpr int kGraphicCount = 63;

// Graphics the meters and the layout name; the table's other indices are in TesquelGraphics.cpp.
enum GraphicIndex : int {
  kGraphicResizeGrip = 1,
  kGraphicHeaderBar = 2,
  kGraphicMeterPanel = 40,
  kGraphicOverIndicator = 43,
  kGraphicMeterBar = 45,
  kGraphicPeakHoldText = 46,
  kGraphicDialogueMeterBar = 61,
  kGraphicDialogueOverIndicator = 62,
};

// Appends the 63 graphics to an empty table and fills them. False when memory ran out.
bool BuildGraphics(VectorGraphicTable& table);
// A bar drawn animated with its value: a dark cover that slides up by the value uncovers a
// gradient from the bottom, low colour to 75 % of the height, mid to 5/6, high above.
void BuildMeterBar(VectorGraphicTable& table, int index, const IArgbColour& low, const IArgbColour& mid,
                   const IArgbColour& high);
// A dark base, lit in the colour in state 1.
void BuildOverIndicator(VectorGraphicTable& table, int index, const IArgbColour& lit);
// The small centred texts of the held peaks.
void BuildPeakHoldText(VectorGraphicTable& table, int index);

}  // namespace tesquel
