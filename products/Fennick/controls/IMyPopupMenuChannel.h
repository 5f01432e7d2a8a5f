#pragma once
// The link-channel selector: the channel's number as text ("OFF" for channel 0) over a field of
// one image frame. A left press opens the channel menu, a right press value entry over the text;
// the wheel steps one channel. The menu marks each channel's instances, "(S)" for a sender and
// "(R)" for a receiver, and disables the channels that already have one of the owner's role;
// channels 0 to 20 lie in the main list, the rest in submenus of twenty ("21-40" .. "241-256").
// The flags are the plug-in's, written by its background tick: they are read, never written.
#include <atomic>
#include <cstdint>

#include "framework/graphics/menus/IMyPopupMenu.h"

class IMyPopupMenuChannel : public IMyPopupMenu {
 public:
  static constexpr int kMainChannels = 21;   // "OFF" and 1 to 20
  static constexpr int kSubmenuChannels = 20;
  static constexpr int kSubmenuLists = 13;   // room for one more range than 257 channels use
  enum Role { kSenderRole = 0, kReceiverRole = 1 };

  IMyPopupMenuChannel(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, const IFontStyle& style,
                      const std::atomic<bool>* hasSender, const std::atomic<bool>* hasReceiver, int count);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  // The menu for the current flags and channel, in the main list and the submenus it uses.
  void BuildChannelMenu(int current);
  // The channel an answer of the menu stands for: chosen, the list it was chosen in; -1 for none.
  int ChannelOfChoice(const IMenuList* chosen) const noexcept;
  // Opens the menu and takes the channel chosen into the control's value (unchanged for none).
  void ShowChannelMenu();
  int SubmenuCount() const noexcept { return (channelCount - kMainChannels + kSubmenuChannels - 1) / kSubmenuChannels; }

  IBounds textBounds;
  const std::atomic<bool>* hasSender;
  const std::atomic<bool>* hasReceiver;
  int channelCount;
  int ownerRole = kSenderRole;  // set by the plug-in from its role
  IMenuList submenus[kSubmenuLists];
};
