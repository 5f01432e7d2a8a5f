/*
 * Builds the channel menu from the sender and receiver flags, opens it and turns the answer back
 * into a channel number. A left press rebuilds the lists from the current flags, shows them, maps
 * the chosen list and entry to a channel and sends the value; the wheel and value entry skip the
 * menu. Building and mapping back must split the channels between main list and submenus in the
 * same way.
 */
#include "products/Fennick/controls/IMyPopupMenuChannel.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/menus/SelectorMenu.h"

// The count is held to 1 to 281, the 21 main entries plus 13 submenus of 20.
IMyPopupMenuChannel::IMyPopupMenuChannel(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                         const IFontStyle& style, const std::atomic<bool>* hasSender,
                                         const std::atomic<bool>* hasReceiver, int count)
    : IMyPopupMenu(plug, x, y, paramIndex, image, false, false, false, EmptyMenu()),
      textBounds(ImageFrameBounds(x, y, image)),
      hasSender(hasSender),
      hasReceiver(hasReceiver),
      // Beyond what the submenus hold the menu could not offer a channel.
      channelCount(std::clamp(count, 1, kMainChannels + kSubmenuLists * kSubmenuChannels)) {
  textStyle = style;
  entryCount = channelCount;
  valueEntryDisabled = false;
}

void IMyPopupMenuChannel::BuildChannelMenu(int current) {
  menu.DeleteItems();
  // All submenus are emptied, used or not, so no entry of an earlier build stays.
  for (IMenuList& list : submenus) list.DeleteItems();
  // 257 channels need (257 - 21 + 19) / 20 = 12 submenus.
  const int subs = SubmenuCount();
  char text[32];
  for (int c = 0; c < channelCount; ++c) {
    int flags = 0;
    if (c == 0) {
      std::snprintf(text, sizeof text, "OFF");
    } else {
      const bool s = hasSender && hasSender[c].load(std::memory_order_relaxed);
      const bool r = hasReceiver && hasReceiver[c].load(std::memory_order_relaxed);
      std::snprintf(text, sizeof text, s && r ? "%d (S R)" : s ? "%d (S)" : r ? "%d (R)" : "%d", c);
      if (ownerRole == kSenderRole ? s : r) flags |= IMenuItem::kDisabled;
    }
    if (c == current) flags |= IMenuItem::kChecked;
    // Channel 21 opens the first submenu, channel 41 the second.
    IMenuList& list = c < kMainChannels ? menu : submenus[(c - kMainChannels) / kSubmenuChannels];
    list.AddItem(text, -1, flags);
  }
  // Added after the channels, so the submenu headings sit behind the main entries, at indexes
  // ChannelOfChoice refuses.
  for (int k = 0; k < subs; ++k) {
    const int first = kMainChannels + k * kSubmenuChannels;
    // The last range may be short: from 241, min(261, 257) - 1 gives 256.
    const int last = std::min(first + kSubmenuChannels, channelCount) - 1;
    std::snprintf(text, sizeof text, "%d-%d", first, last);
    IMenuItem* item = menu.AddSubmenuItem(text, &submenus[k]);
    if (item && current >= first && current <= last) item->SetChecked(true);
  }
}

int IMyPopupMenuChannel::ChannelOfChoice(const IMenuList* chosen) const noexcept {
  if (!chosen || chosen->GetChosenIndex() < 0) return -1;
  const int k = chosen->GetChosenIndex();
  if (chosen == &menu) return k < kMainChannels && k < channelCount ? k : -1;
  for (int s = 0; s < SubmenuCount(); ++s) {
    if (chosen != &submenus[s]) continue;
    // Entry 4 of the third submenu is 21 + 40 + 4 = 65.
    const int c = kMainChannels + s * kSubmenuChannels + k;
    return c < channelCount ? c : -1;
  }
  return -1;
}

void IMyPopupMenuChannel::ShowChannelMenu() {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  BuildChannelMenu(CurrentEntry());
  // Old choices are wiped so that closing the menu without choosing cannot read as one.
  menu.SetChosenIndex(-1);
  for (IMenuList& list : submenus) list.SetChosenIndex(-1);
  graphics->mouseDown = false;
  menuOpen = 1;
  const IMenuList* chosen = graphics->ShowPopupMenu(&menu, drawBounds);
  menuOpen = 0;
  // What follows counts as the user's choice, made with the button held.
  graphics->lastKeys.L = 1;
  graphics->mouseDown = true;
  const int channel = ChannelOfChoice(chosen);
  if (channel >= 0) value = SelectorEntryValue(channel, channelCount);
}

void IMyPopupMenuChannel::HandlePress(int, int, const IMouseKeys& keys) {
  if (keys.R) {
    PromptParameterEntryAt(textBounds);
    RefreshValue(true);
    if (plug && plug->editor) plug->editor->mouseDown = false;
    return;
  }
  // A dismissed menu leaves value as it was, and ChooseAndSend runs all the same.
  ShowChannelMenu();
  ChooseAndSend(false);
}

void IMyPopupMenuChannel::HandleWheel(int, int, const IMouseKeys&, int delta) {
  if (!Parameter()) return;
  pendingChange = true;
  value = SelectorWheelValue(CurrentEntry(), delta, channelCount);
  RefreshValue(true);
}

bool IMyPopupMenuChannel::Paint(IGraphics* graphics) {
  char text[kParamDisplaySize] = "OFF";
  const IParamValue* param = Parameter();
  // Channel 0 and a missing parameter keep the preset text.
  if (param && value > 0) param->FormatDisplay(value, true, text, true);
  IFontStyle drawn = GreyedFontStyle(textStyle, greyed);
  IBounds bounds = textBounds;
  return graphics->PaintText(&drawn, text, &bounds, false);
}
