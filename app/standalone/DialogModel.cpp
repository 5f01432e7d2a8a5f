/*
 * Keeps dialog state as plain data in a map, so a procedure's effects can be read back without a
 * window. Changes go through Control, which creates a missing id, while the const queries go
 * through Find, which does not.
 */
#include "app/standalone/DialogModel.h"

#include <strings.h>

void DialogModel::Add(int id, DialogControl::Kind kind, std::string text) {
  DialogControl control;
  control.kind = kind;
  control.text = std::move(text);
  mControls[id] = std::move(control);
}

// An unknown id gains a default control here, a Button with no entries.
DialogControl& DialogModel::Control(int id) { return mControls[id]; }

const DialogControl* DialogModel::Find(int id) const {
  auto it = mControls.find(id);
  return it == mControls.end() ? nullptr : &it->second;
}

void DialogModel::Select(int id, int index) {
  DialogControl& control = Control(id);
  // With three entries, index 2 is kept, while 3 and -1 both store -1.
  control.selection = index >= 0 && index < int(control.entries.size()) ? index : -1;
}

int DialogModel::Selection(int id) const {
  const DialogControl* control = Find(id);
  return control ? control->selection : -1;
}

std::optional<std::string> DialogModel::SelectedText(int id) const {
  const DialogControl* control = Find(id);
  if (!control || control->selection < 0) return std::nullopt;
  return control->entries[size_t(control->selection)];
}

int DialogModel::FindExact(int id, const std::string& text) const {
  const DialogControl* control = Find(id);
  if (!control) return -1;
  for (size_t i = 0; i < control->entries.size(); ++i)
    if (strcasecmp(control->entries[i].c_str(), text.c_str()) == 0) return int(i);
  return -1;
}
