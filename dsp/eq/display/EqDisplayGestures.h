#pragma once
// What a gesture on a band equaliser's EQ display does, for the products whose display reports
// its events under one code (IScope::eventIndex): the display's event fields and the editor's
// modifier keys (Shift, Control, Alt) of its last mouse event choose a band edit or a view change
// of the band editor. What differs between the products comes in as hooks.
//
// On a band: a left press selects it (its channel's curve shown), Shift + Control the band menu's
// choice; a right press the band menu's choice; a double click switches it (with Control: its
// values sent again); a drag moves gain or Q and frequency (Control: frequency only, Alt: gain
// or Q only; Shift finer); the wheel steps Q (Shift finer; Control the channel, Control + Shift
// the type, Alt the slope). On the background: a press shows all curves, Control listens while
// held, Alt resets the strip's axis; a drag scrolls both views (Shift: the strip's axis, Control:
// listens); the wheel steps the strip's axis. With "Link EQ" the two level axes move together.
#include "dsp/eq/display/EqBandEditor.h"

class IGraphics;
class IScope;

struct EqDisplayHooks {
  void* user = nullptr;
  // The band menu's solo: switched on for the band, every other one's off. What it leaves to
  // redo.
  EqBandEdit (*soloBand)(void* user, int band) = nullptr;
  // Listening to the region at the mouse while the button is held, and its end.
  void (*startListen)(void* user, double frequency, double gainDb) = nullptr;
  void (*stopListen)(void* user) = nullptr;
  // The band column frames that light while their band is hovered (bandCount entries), or null.
  const int* bandFrames = nullptr;
  bool linked = false;  // "Link EQ"
};

EqBandEdit DispatchEqDisplayGesture(IScope& scope, IGraphics& editor, EqBandEditor& edit, int bandCount,
                                    const EqDisplayHooks& hooks);
