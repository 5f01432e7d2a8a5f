#pragma once
// The help area of an editor: an unbound control that paints nothing (the skin shows the help
// icon) and whose press opens the help menu, built afresh each time: "Info" (a title), "About
// ..." (the about box), "Open Manual ..." and "Check Version ..." (the product's pages, opened
// when the computer is online), then the product's settings, each after a separator: toggles
// that switch a parameter between 0 and 1, commands and submenus of a parameter's value texts.
// A setting chosen here reaches the plug-in as an edit from the editor: the host sees it inside
// a begin and end of edit and every control bound to the parameter shows it.
//
// This class offers "Enable Tooltips" for a tooltip parameter (none for an index below 0).
// Where the product keeps its toggles from the host (togglesToHost false), a toggle sets the
// parameter and runs the plug-in's change for it, and the host hears nothing.
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/menus/AboutText.h"
#include "framework/graphics/menus/IMenuList.h"

class IMyHelpMenuExt : public IControl {
 public:
  // Fixed places of the main menu.
  enum { kInfoPosition = 0, kAboutPosition = 2, kManualPosition = 3, kVersionPosition = 4 };
  static constexpr int kMaxEntries = 8;
  static constexpr int kDefaultTooltipIndex = 2;  // the standalone programs' tooltip switch

  // The addresses are copied (empty for null).
  IMyHelpMenuExt(IFxBase* plug, const IBounds& bounds, const char* manualAddress, const char* versionAddress,
                 int tooltipIndex = kDefaultTooltipIndex);
  IMyHelpMenuExt(IFxBase* plug, const IResizeLayout& layout, const char* manualAddress, const char* versionAddress,
                 int tooltipIndex);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  void OpenHelpMenu();
  // The program-side build: the same menu, with the about text ending after the delay line.
  void OpenHelpMenuStandalone();

  // Where the product's settings stood in the last menu built (-2 before, or when left out).
  int EntryPosition(int entry) const noexcept;

  IMenuList menu;
  HeapString manualAddress;
  HeapString versionAddress;
  int tooltipIndex = -1;
  // The build date in the compiler's form ("May  4 2020"); products set their own.
  HeapString buildDate;
  IAboutTextForm aboutForm;
  bool togglesToHost = true;

 protected:
  enum EntryKind { kToggle, kCommand, kSubmenu };
  struct Entry {
    const char* text = nullptr;
    EntryKind kind = kToggle;
    int paramIndex = -1;
    bool always = false;  // offered also without a parameter
    int position = -2;
    IMenuList submenu;
  };

  // Entries follow the fixed items in the order they are added.
  void AddEntry(const char* text, EntryKind kind, int paramIndex, bool always = false) noexcept;

 private:
  void Setup(const char* manual, const char* version, int tooltip);
  void RunMenu(const IAboutTextForm& form);
  void Build();
  void FillSubmenu(Entry& entry) noexcept;
  void Choose(Entry& entry, int position);

  Entry mEntries[kMaxEntries];
  int mEntryCount = 0;
};
