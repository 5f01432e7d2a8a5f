#pragma once
// A settings menu the product fills with toggles of two-state parameters, submenus that set an
// enumerated parameter and commands that report a code to the plug-in, optionally after an open
// or save file dialog. Each main-menu item has one entry record, in the same order; the Add
// operations keep the two in step. The image shows frame 2 while the menu is open.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/core/PointerList.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/menus/IMenuList.h"

struct IAnalyzerMenuEntry {
  enum Kind { kOpenThenReport = 0, kSaveThenReport = 1, kReport = 2, kNoCommand = -1 };

  HeapString text;
  int32_t index = -1;  // the parameter of a toggle or submenu, the code of a command, -1 for a separator
  uint8_t submenu = 0;
  uint8_t command = 0;
  int32_t kind = kNoCommand;
};

class IAnalyzerMenu : public IBitmapControlExt {
 public:
  static constexpr int kSubmenuCount = 4;

  IAnalyzerMenu(IFxBase* plug, int x, int y, const ISkinImage& image);
  ~IAnalyzerMenu() override;

  // Each returns false (nothing added) when the menu cannot grow.
  bool AddToggle(const char* text, int paramIndex);
  bool AddSeparator();
  // Submenu slot 0..3 lists the parameter's value texts and sets the parameter.
  bool AddSubmenu(const char* text, int slot, int paramIndex);
  bool AddCommand(const char* text, int commandCode, int kind);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  void GetLoadFileName(HeapString* out) const noexcept { out->Set(loadFileName.Get()); }
  void GetSaveFileName(HeapString* out) const noexcept { out->Set(saveFileName.Get()); }

  IMenuList mainMenu;
  IMenuList submenus[kSubmenuCount];
  int32_t submenuParams[kSubmenuCount] = {-1, -1, -1, -1};
  PointerList entries;  // IAnalyzerMenuEntry, owned
  int32_t menuOpen = 0;
  HeapString loadFolder, loadFileName, loadExtensions;
  HeapString saveFolder, saveFileName, saveExtensions;

 private:
  bool AddEntry(const char* text, int index, bool submenu, bool command, int kind, IMenuList* opens);
  int ParameterValue(int paramIndex) const noexcept;
  void MarkCurrentValues();
  void Carry(IGraphics* graphics, IMenuList* chosen);
};
