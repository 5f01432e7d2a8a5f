#pragma once
// A dialog as its procedure sees it, in the terms of a Windows dialog template: a caption, a size
// and controls in template order, placed in dialog units (DialogWindow.h turns them into pixels),
// with the list and button operations of the Windows dialog manager. The procedure edits the
// model; a DialogWindow shows it and reports what the user does, and tests drive it alike.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Rect.h"

namespace platform {

// What a control tells its dialog: a new selection in a drop-down list, a click on a button or a
// check box (whose check mark has already changed).
enum class DialogNotify { SelectionChange, Clicked };

// The ids a dialog ends with: Enter and the default button give the default button's id, Escape
// and the close box kDialogCancel.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;
inline constexpr int kStaticControl = -1;  // labels and group boxes

struct DialogControl {
  enum class Kind { Label, GroupBox, Button, DefaultButton, DropDownList, CheckBox };
  int id = kStaticControl;
  Kind kind = Kind::Label;
  std::string text;
  Rect rect;  // dialog units; a drop-down list's height is that of its open list, as in a template
  std::vector<std::string> entries;
  int selection = -1;  // -1: no selection
  bool enabled = true;
  bool checked = false;
};

class DialogModel {
 public:
  DialogModel(std::string caption, int width, int height) : mCaption(std::move(caption)), mWidth(width), mHeight(height) {}

  const std::string& Caption() const noexcept { return mCaption; }
  int Width() const noexcept { return mWidth; }  // dialog units
  int Height() const noexcept { return mHeight; }

  // Controls keep the order they are added in: the order they are drawn and met by the keyboard.
  void Add(int id, DialogControl::Kind kind, std::string text, Rect rect);
  const std::vector<DialogControl>& Controls() const noexcept { return mControls; }
  // The control of an id; a control the template lacks reads as an empty one.
  const DialogControl& Control(int id) const;

  void ResetContent(int id);
  void AddEntry(int id, std::string text);
  // Out-of-range indices clear the selection.
  void Select(int id, int index);
  int Selection(int id) const { return Control(id).selection; }
  // The selected entry's text, or none.
  std::optional<std::string> SelectedText(int id) const;
  // The first entry equal to the text without regard to case, or -1.
  int FindExact(int id, const std::string& text) const;
  void Enable(int id, bool enabled);
  void Check(int id, bool checked);

  void End(int code);
  std::optional<int> EndCode() const noexcept { return mEndCode; }

  // Counts the changes, so that a view knows when to draw the model again.
  uint64_t Revision() const noexcept { return mRevision; }

 private:
  DialogControl* Find(int id);

  std::string mCaption;
  int mWidth, mHeight;
  std::vector<DialogControl> mControls;
  std::optional<int> mEndCode;
  uint64_t mRevision = 0;
};

}  // namespace platform
