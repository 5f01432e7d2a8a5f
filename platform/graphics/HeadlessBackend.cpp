/*
 * Answers modal calls at once from queues, one for each kind of call. A call records its request
 * before it takes an answer, so a test must queue its answers beforehand and finds the request
 * even when the call cancelled. Menu answers are labels, turned into command ids by a search of
 * the menu shown.
 */
#include "platform/graphics/HeadlessBackend.h"

#include "platform/graphics/Tooltip.h"

namespace platform {
namespace {

const PopupMenuItem* FindLabel(const std::vector<PopupMenuItem>& items, const std::string& label) {
  for (const PopupMenuItem& item : items) {
    if (item.Choosable() && item.label == label) return &item;
    if (item.isSubmenu)
      if (const PopupMenuItem* found = FindLabel(item.submenu, label)) return found;
  }
  return nullptr;
}

// An empty queue and a queued nullopt both give none, but only the second uses up an entry.
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& answers) {
  if (answers.empty()) return std::nullopt;
  std::optional<T> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

std::optional<int> HeadlessBackend::TrackPopupMenu(Window&, const PopupMenu& menu, int screenX, int screenY) {
  mMenus.push_back({menu, screenX, screenY});
  const std::optional<std::string> label = Next(mMenuAnswers);
  if (!label) return std::nullopt;
  // The answer is spent even when no choosable item bears the label; the call then cancels.
  const PopupMenuItem* item = FindLabel(menu.items, *label);
  return item ? std::optional<int>(item->id) : std::nullopt;
}

std::optional<std::string> HeadlessBackend::ShowFileDialog(Window&, const FileDialogRequest& request) {
  mFileDialogs.push_back(request);
  return Next(mFileAnswers);
}

std::optional<uint32_t> HeadlessBackend::ShowColourDialog(Window&, const ColourDialogRequest& request) {
  mColourDialogs.push_back(request);
  return Next(mColourAnswers);
}

int HeadlessBackend::ShowMessageBox(Window*, const std::string& text, const std::string& caption, int type) {
  mBoxes.push_back({text, caption, type});
  if (mBoxAnswers.empty()) return kAnswerCancel;
  const int answer = mBoxAnswers.front();
  mBoxAnswers.pop_front();
  return answer;
}

bool HeadlessBackend::OpenWebAddress(const std::string& address) {
  mAddresses.push_back(address);
  return true;
}

void HeadlessBackend::TooltipChanged(Tooltip& tooltip) { mTooltip = tooltip.Text(); }

bool HeadlessBackend::GetClipboardText(std::string& text) {
  // An empty string that was set still counts as text and gives true.
  text = mClipboard.value_or(std::string());
  return mClipboard.has_value();
}

}  // namespace platform
