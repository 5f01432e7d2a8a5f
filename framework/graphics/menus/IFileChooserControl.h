#pragma once
// A press opens the file dialog (its image shows while the dialog is open); every completed
// dialog, a file chosen or not, toggles the value between 0 and 1 and sends it, so the plug-in
// learns to look at the chosen file (empty after a cancelled dialog).
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IFileChooserControl : public IControl {
 public:
  enum State { kIdle = 0, kDialogOpen = 1, kChosen = 2 };

  // The dialog mode goes to IGraphics::ShowFileDialog as it is (1 saves, any other opens).
  IFileChooserControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image, int dialogMode,
                      const char* folder, const char* extensions);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;
  // Also true once after a dialog closed, which brings the state back to idle.
  bool NeedsRedraw() const override;

  void GetChosenFile(HeapString& out) const noexcept { out.Set(chosenFile.Get()); }
  void SetChosenFile(const char* path) noexcept { chosenFile.Set(path); }

  ISkinImage image;
  HeapString folder;
  HeapString chosenFile;
  HeapString extensions;
  int dialogMode;
  mutable int state = kIdle;
};
