#pragma once
// What the file selector buttons share: a press opens the file dialog (or in kFolder mode the
// folder dialog, whose chosen folder becomes the selected file) on the selected file and
// notifies the plug-in before (unless the code is -1) and after it, also after a cancel, which
// leaves the selected file empty. The plug-in reads the chosen path from the control. The state
// goes from idle (0) to open (1) while the dialog runs and to closed (2) after it.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"

class IFileSelectorBase : public IControl {
 public:
  enum Mode { kOpen = 0, kSave = 1, kFolder = 2 };
  enum State { kIdle = 0, kDialogOpen = 1, kDialogClosed = 2 };
  static constexpr int32_t kNoNotification = -1;

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDrag(int, int, int, int, const IMouseKeys&) override {}
  void HandleWheel(int, int, const IMouseKeys&, int) override {}

  void GetSelectedFile(HeapString* out) const noexcept { out->Set(selectedFile.Get()); }
  void SetSelectedFileString(HeapString file) noexcept { selectedFile.Set(file.Get()); }
  void SetSelectedFile(const char* file) noexcept { selectedFile.Set(file); }

  HeapString folder;
  HeapString selectedFile;  // also the dialog's initial name
  HeapString extension;     // for example "csv"
  int32_t dialogMode;
  int32_t state = kIdle;
  int32_t notifyAfter;
  int32_t notifyBefore;

 protected:
  IFileSelectorBase(IFxBase* plug, const IResizeLayout& layout, int32_t notifyAfter, int32_t notifyBefore,
                    int32_t dialogMode, const char* folder, const char* extension);
};
