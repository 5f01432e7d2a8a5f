#pragma once
// The back end without a display: windows exist only in the process, modal menus and dialogs
// take their answers from a script that a test sets (an empty script cancels), and every
// request and opened address is recorded. Addresses are never opened.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/WindowBackend.h"

namespace platform {

class HeadlessBackend : public WindowBackend {
public:
  // Script: each answer serves the next call of its kind; without one the call cancels.
  void AnswerMenu(std::string label) { mMenuAnswers.push_back(std::move(label)); }  // first choosable item so labelled, depth first
  void AnswerMenuCancel() { mMenuAnswers.push_back(std::nullopt); }
  void AnswerFileDialog(std::optional<std::string> path) { mFileAnswers.push_back(std::move(path)); }
  void AnswerColourDialog(std::optional<uint32_t> rgb) { mColourAnswers.push_back(rgb); }
  void AnswerMessageBox(int answer) { mBoxAnswers.push_back(answer); }
  void SetOnline(bool online) { mOnline = online; }

  struct MenuShown {
    PopupMenu menu;
    int screenX, screenY;
  };
  struct BoxShown {
    std::string text, caption;
    int type;
  };
  const std::vector<MenuShown>& MenusShown() const { return mMenus; }
  const std::vector<FileDialogRequest>& FileDialogsShown() const { return mFileDialogs; }
  const std::vector<ColourDialogRequest>& ColourDialogsShown() const { return mColourDialogs; }
  const std::vector<BoxShown>& MessageBoxesShown() const { return mBoxes; }
  const std::vector<std::string>& AddressesOpened() const { return mAddresses; }
  const std::string& TooltipText() const { return mTooltip; }
  CursorShape Cursor() const { return mCursor; }
  bool CursorVisible() const { return mCursorVisible; }

  std::optional<int> TrackPopupMenu(Window& owner, const PopupMenu& menu, int screenX, int screenY) override;
  std::optional<std::string> ShowFileDialog(Window& owner, const FileDialogRequest& request) override;
  std::optional<uint32_t> ShowColourDialog(Window& owner, const ColourDialogRequest& request) override;
  int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption, int type) override;
  bool IsOnline() override { return mOnline; }
  bool OpenWebAddress(const std::string& address) override;
  bool GetClipboardText(std::string& text) override;
  void SetClipboardText(const std::string& text) override { mClipboard = text; }
  void TooltipChanged(Tooltip& tooltip) override;
  void CursorChanged(CursorShape shape, bool visible) override {
    mCursor = shape;
    mCursorVisible = visible;
  }

private:
  std::deque<std::optional<std::string>> mMenuAnswers;
  std::deque<std::optional<std::string>> mFileAnswers;
  std::deque<std::optional<uint32_t>> mColourAnswers;
  std::deque<int> mBoxAnswers;
  std::vector<MenuShown> mMenus;
  std::vector<FileDialogRequest> mFileDialogs;
  std::vector<ColourDialogRequest> mColourDialogs;
  std::vector<BoxShown> mBoxes;
  std::vector<std::string> mAddresses;
  std::optional<std::string> mClipboard;
  std::string mTooltip;
  bool mOnline = true;
  CursorShape mCursor = CursorShape::Arrow;
  bool mCursorVisible = true;
};

// The installed back end when it is the headless one, else null.
HeadlessBackend* Headless();

}  // namespace platform
