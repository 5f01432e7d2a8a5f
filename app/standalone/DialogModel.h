#pragma once
// A dialog as its procedure sees it: controls keyed by id (drop-down lists with their entries and
// selection, buttons, check boxes), with the list operations of the Windows dialogs. The window
// system has no native dialogs, so tests and a display back end drive this model alike.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct DialogControl {
  enum class Kind { Button, DropDownList, CheckBox };
  Kind kind = Kind::Button;
  std::string text;
  std::vector<std::string> entries;
  int selection = -1;  // -1: no selection
  bool enabled = true;
  bool checked = false;
};

class DialogModel {
 public:
  void Add(int id, DialogControl::Kind kind, std::string text = {});
  DialogControl& Control(int id);
  const DialogControl* Find(int id) const;

  void ResetContent(int id) { Control(id).entries.clear(), Control(id).selection = -1; }
  void AddEntry(int id, std::string text) { Control(id).entries.push_back(std::move(text)); }
  // Out-of-range indices clear the selection.
  void Select(int id, int index);
  int Selection(int id) const;
  // The selected entry's text, or none.
  std::optional<std::string> SelectedText(int id) const;
  // The first entry equal to the text without regard to case, or -1.
  int FindExact(int id, const std::string& text) const;
  void Enable(int id, bool enabled) { Control(id).enabled = enabled; }
  void Check(int id, bool checked) { Control(id).checked = checked; }

  void End(int code) { mEndCode = code; }
  std::optional<int> EndCode() const noexcept { return mEndCode; }

 private:
  std::map<int, DialogControl> mControls;
  std::optional<int> mEndCode;
};
