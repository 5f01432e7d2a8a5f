// Mouse events and the band menu. Each event is hit-tested against the handles and the graph's
// strips, written into the event fields and handed to the owner, which moves the bands.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IHeldChoice.h"
#include "framework/graphics/scope/FrequencyToNoteText.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/scope/ScopeBandTypes.h"

namespace {

constexpr int kMenuTextLength = 40;

int Sign(int v) { return (v > 0) - (v < 0); }

// The band menu's frequency line: more decimals the lower the frequency, with the note.
const char* FrequencyLine(HeapString& text, double f) {
  char note[kNoteTextSize], cents[kNoteTextSize];
  FrequencyToNoteText(f, note, cents, nullptr);
  // The limits are strict and tested from the top: 440 fails the first two and prints as 440.00,
  // while exactly 99 falls through to the last format and prints as 99.000.
  const char* format = f > 9999  ? "Freq. : %.0lf Hz (%s %s)"
                       : f > 999 ? "Freq. : %.1lf Hz (%s %s)"
                       : f > 99  ? "Freq. : %.2lf Hz (%s %s)"
                                 : "Freq. : %.3lf Hz (%s %s)";
  return text.SetFormatted(kMenuTextLength, format, f, note, cents);
}

// A submenu of a parameter's value texts, the current one ticked, with the value each position
// stands for (-1: the separator). The values, not the positions, go to the owner: value texts
// need not be consecutive.
void FillValueMenu(IMenuList& menu, const IParamValue* p, int current, std::vector<int>& values, int separatorBefore) {
  const int count = p ? p->ValueTextCount() : 0;
  for (int i = 0; i < count; ++i) {
    // The separator takes up a menu position of its own, so the list needs an entry for it too.
    // With separatorBefore 9, positions 0 to 8 are texts 0 to 8, position 9 is the line and
    // position 10 is text 9.
    if (i == separatorBefore) {
      menu.AddSeparator();
      values.push_back(-1);
    }
    int value = 0;
    const char* t = p->ValueTextAt(i, &value);
    menu.AddItem(t, -1, value == current ? IMenuItem::kChecked : 0);
    values.push_back(value);
  }
}

// A position out of range gives the same -1 as a separator, so one test for a negative value lets
// callers reject both.
int ValueAt(const std::vector<int>& values, int position) {
  return position >= 0 && position < int(values.size()) ? values[position] : -1;
}

}  // namespace

// The handlers pass their event through member fields, so these must be set before this call and
// the one-shot ones cleared after it, or the next event would carry them too. A redraw is asked
// for even without an owner.
void IScope::Notify() {
  needsRedraw = true;
  if (plug) plug->ApplyParameterChange(eventIndex);
}

void IScope::HitTest(int x, int y) {
  hitBand = -1;
  // Active bands are tried in the first pass and the rest in the second, so an active handle wins
  // over an inactive one on the same spot. Within a pass the highest index wins, which matches the
  // painting order, where later handles cover earlier ones.
  for (int pass = 0; pass < 2 && hitBand < 0; ++pass)
    for (int i = bandCount - 1; i >= 0; --i) {
      const bool active = bandActive[i] != 0;
      if (active != (pass == 0)) continue;
      if (handleHit[i].Contains(x, y)) {
        hitBand = i;
        break;
      }
    }
}

void IScope::UpdateProximity(int x, int y) {
  const double reach = 4.0 * handleSize;
  for (int i = 0; i < bandCount; ++i) {
    if (handleHover[i].Contains(x, y)) {
      // Proximity is 1 at the handle's centre and falls in a straight line to 0 at reach. With
      // handleSize 8 reach is 32, so a mouse 8 pixels away gives 0.75. A reach of zero would
      // divide by zero, so it gives 0 instead.
      const double d = std::hypot(double(x - handleX[i]), double(y - handleY[i]));
      hoverFlag[i] = 1;
      proximity[i] = reach > 0 ? 1 - std::min(d, reach) / reach : 0;
    } else {
      hoverFlag[i] = 0;
      proximity[i] = 0;
    }
  }
}

void IScope::SetMouse(int x, int y) {
  mouseX = x;
  mouseY = y;
  mouseFrequency = FrequencyAtX(x);
  mouseDb = EqDbAtY(y);
}

// The strip flags name only the strip under the mouse: all three are set afresh.
void IScope::MarkStrip(int x, int y) {
  leftStripFlag = rightStripFlag = bottomStripFlag = 0;
  if (bottomStrip.Contains(x, y))
    bottomStripFlag = 1;
  else if (leftStrip.Contains(x, y))
    leftStripFlag = 1;
  else if (rightStrip.Contains(x, y))
    rightStripFlag = 1;
}

void IScope::HandlePress(int x, int y, const IMouseKeys& keys) {
  HitTest(x, y);
  editedBand = hitBand;
  bandDragHeld = 0;
  graphClick = 0;
  // The left button with S and C opens the menu just as the right button does. The button flags
  // stay set while the menu is up and its choice is sent, and are cleared at the end of the press.
  if (keys.R || (keys.L && keys.S && keys.C)) {
    rightButton = keys.R;
    leftButton = keys.L;
    if (hitBand >= 0) BuildBandPopupMenu();
  } else {
    leftButton = 1;
    if (hitBand >= 0) {
      Notify();
    } else if (InGraph(x, y)) {
      MarkStrip(x, y);
      graphClick = 1;
      Notify();
    }
  }
  leftButton = rightButton = 0;
}

void IScope::HandleRelease(int, int, const IMouseKeys&) {
  release = 1;
  Notify();
  release = 0;
  if (bandDragHeld) {
    bandDragHeld = 0;
    needsRedraw = true;
  }
}

// No hit test is made here: hitBand is kept from the earlier event, so a dragged band stays the
// target even when the mouse runs off its handle.
void IScope::HandleDrag(int x, int y, int dx, int dy, const IMouseKeys&) {
  SetMouse(x, y);
  dragging = 1;
  dragDx = dx;
  dragDy = dy;
  if (hitBand < 0) {
    MarkStrip(x, y);
    graphClick = 1;
    step = 0;
    // A strip follows one axis and puts its direction in step: along the bottom, dx 5 gives 1 and
    // dx -5 gives -1, with dy dropped; the side strips do the same with dy. Elsewhere the owner is
    // told of the drag with no movement at all.
    if (bottomStripFlag) {
      dragDy = 0;
      step = Sign(dx);
    } else if (leftStripFlag || rightStripFlag) {
      dragDx = 0;
      step = Sign(dy);
    } else {
      dragDx = dragDy = 0;
    }
    Notify();
    step = graphClick = 0;
    leftStripFlag = rightStripFlag = bottomStripFlag = 0;
  } else {
    bandDragHeld = 1;
    Notify();
  }
  dragDx = dragDy = 0;
  dragging = 0;
  // Measured after Notify, so the proximity is taken from wherever the handles stand once the
  // owner has dealt with the move.
  UpdateProximity(x, y);
}

void IScope::HandleDoubleClick(int x, int y, const IMouseKeys&) {
  doubleClick = 1;
  graphClick = 0;
  HitTest(x, y);
  if (hitBand >= 0 || InGraph(x, y)) {
    graphClick = hitBand < 0 ? 1 : 0;
    Notify();
  }
  doubleClick = 0;
}

void IScope::HandleWheel(int x, int y, const IMouseKeys&, int delta) {
  wheel = 1;
  step = -delta;
  graphClick = 0;
  HitTest(x, y);
  if (hitBand >= 0 || InGraph(x, y)) {
    if (hitBand < 0) {
      MarkStrip(x, y);
      graphClick = 1;
    }
    // A named object rather than a temporary, so that it lives to the end of this block and spans
    // the Notify below.
    const IHeldChoice held(plug ? plug->editor : nullptr);
    Notify();
  }
  step = 0;
  wheel = 0;
}

void IScope::HandleHover(int x, int y, const IMouseKeys&) {
  SetMouse(x, y);
  hover = 1;
  graphClick = 0;
  HitTest(x, y);
  UpdateProximity(x, y);
  Notify();
  hover = 0;
}

void IScope::HandleHoverEnd() {
  mouseX = mouseY = -1;
  mouseDb = 0;
  // 1.0 rather than 0 keeps a later logarithm of the frequency finite.
  mouseFrequency = 1.0;
  hitBand = -1;
  hover = 1;
  Notify();
  hover = 0;
}

void IScope::BuildBandPopupMenu() {
  if (DynamicBandForm()) {
    BuildDynamicBandMenu();
    return;
  }
  const int b = hitBand;
  IGraphics* graphics = ClearBandMenus();
  // This return also covers a missing plug, so plug needs no test of its own below.
  if (!graphics) return;

  const IParamValue* typeParameter = plug->ParameterAt(typeParam);
  const IParamValue* channelParameter = plug->ParameterAt(channelParam);
  const IParamValue* slopeParameter = plug->ParameterAt(slopeParam);
  auto valueText = [](const IParamValue* p, int value) { return p ? p->ValueTextFor(value) : ""; };
  const int code = bandType[b];
  // The band equalisers' "Type" values are the shape codes themselves.
  const bool bandEq = BandEqForm();
  const int typeValue = bandEq ? code : BandTypeToParamValue(code);
  const bool gainType = code == 16;
  const int infoFlags = bandEq ? IMenuItem::kDisabled : IMenuItem::kGreyed;

  HeapString text;
  auto info = [&](const char* line) { bandMenu.AddItem(line, -1, infoFlags); };
  bandMenu.AddItem(text.SetFormatted(kMenuTextLength, "Filter %d", b + 1), -1, bandActive[b] == 1 ? IMenuItem::kChecked : 0);
  bandMenu.AddSeparator();
  info(text.SetFormatted(kMenuTextLength, "Type : %s", valueText(typeParameter, typeValue)));
  info(text.SetFormatted(kMenuTextLength, "Channel : %s", valueText(channelParameter, bandChannel[b])));
  info(gainType ? "Slope : --" : text.SetFormatted(kMenuTextLength, "Slope : %s", valueText(slopeParameter, bandSlope[b])));
  info(FrequencyLine(text, bandFrequency[b]));
  info(text.SetFormatted(kMenuTextLength, bandEq ? "Gain : %.2lf dB" : "Sens. : %.2lf dB", bandGain[b]));
  info(gainType ? "Q : --" : text.SetFormatted(kMenuTextLength, "Q : %.3lf", bandQ[b]));
  bandMenu.AddSeparator();

  std::vector<int> typeValues, channelValues, slopeValues;
  FillValueMenu(typeMenu, typeParameter, typeValue, typeValues, 9);
  FillValueMenu(channelMenu, channelParameter, bandChannel[b], channelValues, -1);
  bandMenu.AddSubmenuItem("Type", &typeMenu);
  bandMenu.AddSubmenuItem("Channel", &channelMenu);
  const bool slopeless = code == 0 || (code >= 3 && code <= 6) || code == 16;
  // Slope keeps its place, position 11, as a plain dead entry when the type has none, so the
  // positions decoded below hold for every type. slopeValues then stays empty.
  if (slopeless) {
    bandMenu.AddItem("Slope", -1, infoFlags);
  } else {
    FillValueMenu(slopeMenu, slopeParameter, bandSlope[b], slopeValues, -1);
    bandMenu.AddSubmenuItem("Slope", &slopeMenu);
  }
  bandMenu.AddSeparator();
  bandMenu.AddItem("Solo", -1, bandSolo[b] == 1 ? IMenuItem::kChecked : 0);
  bandMenu.AddItem("Reset", -1, 0);
  if (bandEq) {
    // Cuts, band passes and the notch have no gain to invert.
    const bool noGain = code == 1 || code == 2 || code == 7 || code == 8 || code == 10 || code == 11 || code == 15;
    const int invertFlags = noGain ? IMenuItem::kDisabled : 0;
    bandMenu.AddSeparator();
    bandMenu.AddItem("Invert Gain", -1, invertFlags);
    bandMenu.AddItem("Invert Gain All", -1, invertFlags);
    bandMenu.AddSeparator();
    bandMenu.AddItem("Move Out", -1, 0);
  }

  IMenuList* chosen = ShowBandMenu(graphics, b);
  if (chosen) {
    const int p = chosen->GetChosenIndex();
    auto valueAt = [p](const std::vector<int>& values) { return ValueAt(values, p); };
    if (chosen == &bandMenu) {
      // Positions count the separators and the information lines: Solo is 13 and Reset 14. 16, 17
      // and 19 exist only in the band equalisers' menu. Any other position leaves menuAction at
      // -1, so nothing is sent.
      switch (p) {
        case 0: menuAction = 0; break;
        case 13: menuAction = 8; break;
        case 14: menuAction = 4; break;
        case 16: menuAction = bandEq ? 5 : -1; break;
        case 17: menuAction = bandEq ? 6 : -1; break;
        case 19: menuAction = bandEq ? 7 : -1; break;
        default: break;
      }
    } else if (chosen == &typeMenu && valueAt(typeValues) >= 0) {
      menuAction = 1, menuValue = valueAt(typeValues);
    } else if (chosen == &channelMenu && valueAt(channelValues) >= 0) {
      menuAction = 2, menuValue = valueAt(channelValues);
    } else if (chosen == &slopeMenu && valueAt(slopeValues) >= 0) {
      menuAction = 3, menuValue = valueAt(slopeValues);
    }
  }
  NotifyMenuChoice(graphics);
}

// Returns the editor's graphics as the go-ahead, or null when there is no valid band or no editor.
// Old items must go first, since the menus are members and would otherwise grow with each opening.
IGraphics* IScope::ClearBandMenus() {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (hitBand < 0 || hitBand >= bandCount || !graphics) return nullptr;
  bandMenu.DeleteItems();
  typeMenu.DeleteItems();
  channelMenu.DeleteItems();
  slopeMenu.DeleteItems();
  return graphics;
}

IMenuList* IScope::ShowBandMenu(IGraphics* graphics, int band) {
  menuAction = -1;
  menuValue = -1;
  IMenuList* chosen = graphics->ShowPopupMenu(&bandMenu, handleHit[band]);
  graphics->lastKeys.L = 1;
  // hitBand may have changed while the menu was up; setting it back makes the choice apply to the
  // band the menu was opened on.
  hitBand = band;
  return chosen;
}

void IScope::NotifyMenuChoice(IGraphics* graphics) {
  // A negative action means that no command was chosen, and the owner is not called. Resetting
  // both fields afterwards keeps a later event's Notify from repeating the command.
  if (menuAction >= 0) {
    const IHeldChoice held(graphics);
    Notify();
  }
  menuAction = -1;
  menuValue = -1;
}

// Works like BuildBandPopupMenu but without slope entries, so positions move up, and its command
// numbers are its own: Solo is 4 and Reset 5 here, against 8 and 4 there. The owner has to read
// menuAction by the form in use.
void IScope::BuildDynamicBandMenu() {
  const int b = hitBand;
  IGraphics* graphics = ClearBandMenus();
  if (!graphics) return;
  const IParamValue* typeParameter = plug->ParameterAt(typeParam);
  const IParamValue* channelParameter = plug->ParameterAt(channelParam);
  auto valueText = [](const IParamValue* p, int value) { return p ? p->ValueTextFor(value) : ""; };
  const bool on = bandActive[b] != 0;

  HeapString text;
  auto info = [&](const char* line) { bandMenu.AddItem(line, -1, IMenuItem::kDisabled); };
  bandMenu.AddItem(text.SetFormatted(kMenuTextLength, "Filter %d", b + 1), -1, on ? IMenuItem::kChecked : 0);
  bandMenu.AddSeparator();
  info(text.SetFormatted(kMenuTextLength, "Type : %s", valueText(typeParameter, bandType[b])));
  info(text.SetFormatted(kMenuTextLength, "Channel : %s", valueText(channelParameter, bandChannel[b])));
  info(FrequencyLine(text, bandFrequency[b]));
  info(text.SetFormatted(kMenuTextLength, "Gain : %.2lf dB", bandGain[b]));
  info(text.SetFormatted(kMenuTextLength, "Q : %.3lf", bandQ[b]));
  bandMenu.AddSeparator();
  std::vector<int> typeValues, channelValues;
  FillValueMenu(typeMenu, typeParameter, bandType[b], typeValues, -1);
  FillValueMenu(channelMenu, channelParameter, bandChannel[b], channelValues, -1);
  bandMenu.AddSubmenuItem("Type", &typeMenu);
  bandMenu.AddSubmenuItem("Channel", &channelMenu);
  bandMenu.AddSeparator();
  // Dynamic can be chosen only on a band that is on: state 2 is dynamic and ticks it, and any
  // other non-zero state leaves it unticked but open to choice.
  bandMenu.AddItem("Dynamic", -1, !on ? IMenuItem::kDisabled : bandActive[b] == 2 ? IMenuItem::kChecked : 0);
  bandMenu.AddItem("Solo", -1, bandSolo[b] == 1 ? IMenuItem::kChecked : 0);
  bandMenu.AddItem("Reset", -1, 0);
  bandMenu.AddSeparator();
  bandMenu.AddItem("Invert Gain", -1, 0);
  bandMenu.AddItem("Invert Gain All", -1, 0);
  bandMenu.AddSeparator();
  bandMenu.AddItem("Move Out", -1, 0);

  IMenuList* chosen = ShowBandMenu(graphics, b);
  if (chosen) {
    const int p = chosen->GetChosenIndex();
    if (chosen == &bandMenu) {
      // Positions of the entries above and the commands they stand for.
      static constexpr int kCommands[][2] = {{0, 0}, {11, 3}, {12, 4}, {13, 5}, {15, 6}, {16, 7}, {18, 8}};
      for (const auto& c : kCommands)
        if (c[0] == p) menuAction = c[1];
    } else if (chosen == &typeMenu && ValueAt(typeValues, p) >= 0) {
      menuAction = 1, menuValue = ValueAt(typeValues, p);
    } else if (chosen == &channelMenu && ValueAt(channelValues, p) >= 0) {
      menuAction = 2, menuValue = ValueAt(channelValues, p);
    }
  }
  NotifyMenuChoice(graphics);
}
