#pragma once
// A transparent click area that opens the open or save file dialog, keeps the chosen file and
// its folder and then reports its command code to the plug-in (also after a cancel, which
// leaves the chosen file empty). The plug-in reads the choice from the control.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"

class IFileSelectorControl_Hidden : public IControl {
 public:
  enum Action { kOpen = 0, kSave = 1 };
  enum State { kIdle = 0, kSelecting = 1, kDone = 2 };

  // The extension list holds extensions without dots separated by blanks ("ref wav aiff").
  IFileSelectorControl_Hidden(IFxBase* plug, const IBounds& bounds, int32_t commandCode, int32_t action,
                              const char* initialFolder, const char* extensions);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  void GetChosenFile(HeapString* out) const noexcept { out->Set(chosenFile.Get()); }
  void GetChosenFolder(HeapString* out) const noexcept { out->Set(chosenFolder.Get()); }
  int32_t GetState() const noexcept { return state; }
  // Where the next dialog starts, for example the folder chosen last; ends in a separator.
  void SetInitialFolder(const char* folder) noexcept { initialFolder.Set(folder); }

  HeapString initialFolder;
  HeapString chosenFile;
  HeapString extensions;
  HeapString chosenFolder;
  int32_t action;
  int32_t state = kIdle;
  int32_t commandCode;
};
