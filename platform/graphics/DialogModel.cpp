/*
 * Holds a dialog's controls and applies edits to them by id. Each edit by id goes through Find: an
 * unknown id changes nothing, while a found one raises the revision even if the value stays the
 * same, which is what makes a polling view redraw.
 */
#include "platform/graphics/DialogModel.h"

#include <strings.h>

namespace platform {

void DialogModel::Add(int id, DialogControl::Kind kind, std::string text, Rect rect) {
  DialogControl control;
  control.id = id;
  control.kind = kind;
  control.text = std::move(text);
  control.rect = rect;
  mControls.push_back(std::move(control));
  ++mRevision;
}

// Static controls share one id and so cannot be looked up. The pointer leads into mControls and
// may dangle after an Add.
DialogControl* DialogModel::Find(int id) {
  if (id == kStaticControl) return nullptr;
  for (DialogControl& control : mControls)
    if (control.id == id) return &control;
  return nullptr;
}

const DialogControl& DialogModel::Control(int id) const {
  static const DialogControl kNone;
  const DialogControl* control = const_cast<DialogModel*>(this)->Find(id);
  return control ? *control : kNone;
}

void DialogModel::ResetContent(int id) {
  if (DialogControl* control = Find(id)) {
    control->entries.clear();
    // Must go with the entries: SelectedText indexes them with any selection that is not negative.
    control->selection = -1;
    ++mRevision;
  }
}

void DialogModel::AddEntry(int id, std::string text) {
  if (DialogControl* control = Find(id)) {
    control->entries.push_back(std::move(text));
    ++mRevision;
  }
}

void DialogModel::Select(int id, int index) {
  if (DialogControl* control = Find(id)) {
    // With three entries, 0 to 2 are kept and 3 or -5 become -1.
    control->selection = index >= 0 && index < int(control->entries.size()) ? index : -1;
    ++mRevision;
  }
}

std::optional<std::string> DialogModel::SelectedText(int id) const {
  const DialogControl& control = Control(id);
  if (control.selection < 0) return std::nullopt;
  return control.entries[size_t(control.selection)];
}

int DialogModel::FindExact(int id, const std::string& text) const {
  const DialogControl& control = Control(id);
  for (size_t i = 0; i < control.entries.size(); ++i)
    if (strcasecmp(control.entries[i].c_str(), text.c_str()) == 0) return int(i);
  return -1;
}

void DialogModel::Enable(int id, bool enabled) {
  if (DialogControl* control = Find(id)) {
    control->enabled = enabled;
    ++mRevision;
  }
}

void DialogModel::Check(int id, bool checked) {
  if (DialogControl* control = Find(id)) {
    control->checked = checked;
    ++mRevision;
  }
}

void DialogModel::End(int code) {
  mEndCode = code;
  ++mRevision;
}

}  // namespace platform
