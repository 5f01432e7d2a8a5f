#pragma once
// The analyser's settings menu, which the product fills with AddMenuItem: toggles of two-state
// parameters, submenus that list an enumerated parameter's value texts, separators and commands
// that report a code to the plug-in, optionally after an open or save file dialog. Each main-menu
// item has one entry record, in the same order. The image shows frame 2 while the menu is open.
//
// A setting chosen here reaches the plug-in as an edit from the editor, so the host records it
// and every control bound to it shows it. A command is reported after its dialog whatever the
// dialog's outcome: a cancelled dialog leaves its path empty, and the plug-in reads the path.
// Whatever a choice sets or commands is carried out as held (IHeldChoice).
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/core/PointerList.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/menus/IMenuList.h"

struct AnalyzerMenuItem {
  enum DialogSlot : int32_t { kOpenDialog = 0, kSaveDialog = 1, kNoDialog = 2, kNotACommand = -1 };

  // A null text leaves the text empty.
  AnalyzerMenuItem(const char* text, int32_t code, uint8_t kind, uint8_t isCommand, int32_t dialogSlot);

  HeapString text;
  int32_t code;       // the parameter of a toggle or submenu, the code of a command, -1 for a separator
  uint8_t kind;       // 1 a submenu, else 0
  uint8_t isCommand;  // 1 for a command
  int32_t dialogSlot;
};

class IAnalyzerMenu : public IBitmapControlExt {
 public:
  static constexpr int kSubmenuCount = 4;
  // What AddMenuItem adds: a toggle (or, for a code below 0, a separator), a command, or a
  // submenu in the first to fourth slot.
  enum ItemKind { kToggle = 0, kFirstSubmenu = 1, kCommand = 2, kSecondSubmenu = 3, kThirdSubmenu = 4, kFourthSubmenu = 5 };

  IAnalyzerMenu(IFxBase* plug, int x, int y, const ISkinImage& image);
  ~IAnalyzerMenu() override;

  // False when nothing was added: an unknown kind, a submenu slot already bound, a command code
  // below 0, or no room.
  bool AddMenuItem(const char* text, int code, int kind, int dialogSlot = AnalyzerMenuItem::kNotACommand);
  // The reference file's dialogs start in the folder: the open dialog lists reference curves and
  // WAV and AIFF files, the save dialog reference curves.
  void SetLoadReferenceFolder(const char* folder);
  void SetSaveReferenceFolder(const char* folder);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  void GetLoadFileName(HeapString* out) const noexcept { out->Set(loadFileName.Get()); }
  void GetSaveFileName(HeapString* out) const noexcept { out->Set(saveFileName.Get()); }

  IMenuList mainMenu;
  IMenuList submenus[kSubmenuCount];
  int32_t submenuParams[kSubmenuCount] = {-1, -1, -1, -1};
  PointerList entries;  // AnalyzerMenuItem, owned
  int32_t menuOpen = 0;
  HeapString loadFolder, loadFileName, loadExtensions;
  HeapString saveFolder, saveFileName, saveExtensions;

 private:
  bool AddEntry(AnalyzerMenuItem* entry, IMenuList* opens);
  int ParameterValue(int paramIndex) const noexcept;
  void MarkCurrentValues();
  void Carry(IGraphics* graphics, IMenuList* chosen);
};
