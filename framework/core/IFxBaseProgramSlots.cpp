// Program slots: the preset fillers, and selecting, naming, copying and rewriting slots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/SectionedStateChunk.h"

namespace {

// A filler's pair leaves the parameter at its current value when it carries exactly this.
constexpr double kKeepCurrent = 9.999e-8;

// Cuts the name to the record's field and always terminates it; null becomes an empty name.
void SetName(PresetRecord* record, const char* name) {
  std::snprintf(record->name, sizeof record->name, "%s", name ? name : "");
}

// Types whose values the fillers truncate before storing. Other types keep their fraction.
bool TakesWholeNumbers(const IParamValue* parameter) {
  return parameter->type == kParamBool || parameter->type == kParamInt || parameter->type == kParamEnum;
}

// Fills the record under its name (cut to the field) with values; it is marked as holding a
// state only once the body is written.
bool FillWith(IFxBase& fx, PresetRecord* record, const char* name, const double* values, bool plainForm) {
  if (!record) return false;
  char cut[kPresetNameSize];
  std::snprintf(cut, sizeof cut, "%s", name ? name : "");
  if (!fx.AppendPresetBody(values, &record->chunk, cut, plainForm)) return false;
  record->initialised = true;
  SetName(record, cut);
  return true;
}

// Turns a sparse list of index and value pairs into a full set of values. Pairs with an unknown
// index are ignored, and when an index occurs twice the later pair wins.
bool FillFromPairs(IFxBase& fx, PresetRecord* record, const char* name, int count, const PresetParamValue* pairs) {
  if (!record) return false;
  const int n = fx.NumParameters();
  // The marker shows which parameters no pair has set; the loop after the pairs gives those their
  // current value. The result therefore depends on the live parameters at the time of the call.
  std::vector<double> values(static_cast<size_t>(n), kKeepCurrent);
  for (int i = 0; i < count; ++i) {
    const IParamValue* parameter = fx.ParameterAt(pairs[i].index);
    if (!parameter) continue;
    values[static_cast<size_t>(pairs[i].index)] = TakesWholeNumbers(parameter) ? std::trunc(pairs[i].value) : pairs[i].value;
  }
  for (int i = 0; i < n; ++i)
    if (values[static_cast<size_t>(i)] == kKeepCurrent) values[static_cast<size_t>(i)] = fx.ParameterAt(i)->value;
  return FillWith(fx, record, name, values.data(), false);
}

std::vector<double> DefaultValues(const IFxBase& fx) {
  std::vector<double> values;
  for (int i = 0, n = fx.NumParameters(); i < n; ++i) values.push_back(fx.ParameterAt(i)->defaultValue);
  return values;
}

}  // namespace

// Appends the parameter values to the chunk, as XML or as doubles, and wraps them in sections when
// the product has a sectioned version. values must hold NumParameters() doubles. plainForm skips
// the sections but not the choice of XML.
bool IFxBase::AppendPresetBody(const double* values, IStateBuffer* chunk, const char* name, bool plainForm) {
  const auto body = [&](IStateBuffer& target) {
    if (xmlState) return SerializePresetParam2XMLString(values, &target, name);
    const int size = target.Size();
    for (int i = 0, n = NumParameters(); i < n; ++i) target.AppendDouble(values[i]);
    // Compares sizes to detect a failed append: three parameters must add 24 bytes.
    return target.Size() == size + 8 * NumParameters();
  };
  if (plainForm || sectionedPresetVersion == 0) return body(*chunk);
  // The body is handed over as a function, so the section writer decides where in its layout the
  // values go.
  return SectionedStateChunk::WritePreset(chunk, sectionedPresetVersion, body);
}

// Works on a copy so that the caller's array stays unchanged; for a bool, int or enum parameter
// 2.9 becomes 2. With no free slot, FirstFreePreset gives null and FillWith returns false.
bool IFxBase::MakePresetFromValues(const char* name, const double* values) {
  std::vector<double> converted(values, values + NumParameters());
  for (int i = 0, n = NumParameters(); i < n; ++i)
    if (TakesWholeNumbers(ParameterAt(i))) converted[static_cast<size_t>(i)] = std::trunc(converted[static_cast<size_t>(i)]);
  return FillWith(*this, FirstFreePreset(), name, converted.data(), false);
}

bool IFxBase::MakePresetFromNamedParams(const char* name, int count, const PresetParamValue* pairs) {
  return FillFromPairs(*this, FirstFreePreset(), name, count, pairs);
}

// Stays in the plain form even where the product's slots are sectioned; both forms read back.
bool IFxBase::MakePresetFromDefaults(const char* name) {
  return FillWith(*this, FirstFreePreset(), name, DefaultValues(*this).data(), true);
}

bool IFxBase::SetPresetFromNamedParams(int index, const char* name, int count, const PresetParamValue* pairs) {
  return FillFromPairs(*this, presets.At<PresetRecord>(index), name, count, pairs);
}

bool IFxBase::FillPresetFromNamedParams(PresetRecord* record, const char* name, int count,
                                        const PresetParamValue* pairs) {
  return FillFromPairs(*this, record, name, count, pairs);
}

bool IFxBase::FillPresetFromDefaults(PresetRecord* record, const char* name) {
  return FillWith(*this, record, name, DefaultValues(*this).data(), false);
}

// Grows the list by one slot instead of using a free one. From a successful Append on, the list
// owns the record, so a fill that fails afterwards leaves an unfilled slot in the list.
bool IFxBase::AddPresetFromNamedParams(const char* name, int count, const PresetParamValue* pairs) {
  // The current count is the position the new record will take.
  auto* record = new (std::nothrow) PresetRecord(presets.Count());
  if (!record) return false;
  if (!presets.Append(record)) {
    delete record;
    return false;
  }
  return FillFromPairs(*this, record, name, count, pairs);
}

// Writes the current state into the free slots. Each pass marks the slot it filled, which moves
// FirstFreePreset on to the next one; the slot count bounds the passes.
void IFxBase::FillEmptyPresets() {
  for (int i = 0, n = presets.Count(); i < n; ++i) {
    PresetRecord* record = FirstFreePreset();
    if (!record) return;
    IStateBuffer state;
    // A state that cannot be written ends the work and leaves this slot and the later ones free.
    if (!WriteState(&state)) return;
    record->chunk.CopyFrom(state);
    record->initialised = true;
    SetName(record, "Empty");
  }
}

// Finds the lowest slot not yet marked as holding a state, which is why the fillers set that mark
// last. Returns null when there is none.
PresetRecord* IFxBase::FirstFreePreset() const noexcept {
  for (int i = 0, n = presets.Count(); i < n; ++i)
    if (!presets.At<PresetRecord>(i)->initialised) return presets.At<PresetRecord>(i);
  return nullptr;
}

// The GUI is updated after a successful selection, once the parameters hold the slot's values.
// SelectPresetQuietly is the same step without that update.
bool IFxBase::SelectPreset(int index, bool selective) {
  if (!SelectPresetQuietly(index, selective)) return false;
  PushParametersToGui();
  return true;
}

bool IFxBase::SelectPresetQuietly(int index, bool selective) {
  PresetRecord* record = presets.At<PresetRecord>(index);
  if (!record) return false;
  bool ok;
  if (record->initialised) {
    // The readers return the position after the block, or a negative number when the chunk is
    // refused.
    const int end = selective ? ReadStateSelective(&record->chunk, 0, true) : ReadState(&record->chunk, 0);
    ok = end >= 0;
  } else {
    // An empty slot takes the current state; it stays empty if that cannot be written.
    HeapString name;
    MakeUserPresetName(&name);
    IStateBuffer state;
    ok = WriteState(&state);
    if (ok) {
      record->chunk.CopyFrom(state);
      record->initialised = true;
      SetName(record, name.Get());
    }
  }
  if (ok) {
    // Set before PresetChanged so that the notification sees the new index. A failed selection
    // keeps the old index and sends none.
    currentPreset = index;
    PresetChanged();
  }
  return ok;
}

const char* IFxBase::PresetName(int index) const noexcept {
  const PresetRecord* record = presets.At<PresetRecord>(index);
  return record ? record->name : "";
}

void IFxBase::SetPresetName(int index, const char* name) noexcept {
  if (PresetRecord* record = presets.At<PresetRecord>(index)) SetName(record, name);
}

// Numbers the name by how many slots already contain the text: with "user preset 1" and "user
// preset 2" present, the next is "user preset 3".
void IFxBase::MakeUserPresetName(HeapString* out) const noexcept {
  int count = 0;
  for (int i = 0, n = presets.Count(); i < n; ++i)
    if (std::strstr(presets.At<PresetRecord>(i)->name, "user preset")) ++count;
  out->SetFormatted(kPresetNameSize - 1, "%s %d", "user preset", count + 1);
}

// Takes the first slot whose name matches exactly, case included. If that slot cannot be selected,
// later ones of the same name are not tried.
bool IFxBase::SelectPresetByName(const char* name) {
  if (!name || !*name) return false;
  for (int i = 0, n = presets.Count(); i < n; ++i)
    if (std::strcmp(presets.At<PresetRecord>(i)->name, name) == 0) return SelectPreset(i, false);
  return false;
}

bool IFxBase::ModifyPreset(int index, const char* name) {
  if (!presets.At<PresetRecord>(index)) return false;
  Trace("IFxBase::ModifyPreset", __LINE__, "%d %s", index, name ? name : "");
  // The state is written first, so that a caller without the lock holds it only for the
  // product's snapshot and the slot's exchange of buffers.
  IStateBuffer state;
  if (!WriteState(&state)) return false;
  IScopedLock lock(&instanceLock);
  // Looked up again because the list may have changed between the first check and taking the lock.
  PresetRecord* record = presets.At<PresetRecord>(index);
  if (!record) return false;
  record->chunk.Swap(state);
  // It holds a state now: left marked empty, the next selection would overwrite it.
  record->initialised = true;
  // A null or empty name keeps the slot's present one.
  if (name && *name) SetName(record, name);
  return true;
}

bool IFxBase::CopyPreset(int from, int to, bool withName) {
  return CopyPreset(presets.At<PresetRecord>(from), to, withName);
}

bool IFxBase::CopyPreset(const PresetRecord* from, int to, bool withName) {
  PresetRecord* target = presets.At<PresetRecord>(to);
  // An empty slot has no state to give: copying it would leave the target marked as holding a
  // state with an empty chunk.
  if (!from || !target || !from->initialised) return false;
  // Copying a slot onto itself has nothing to do and counts as success.
  if (from != target) {
    target->chunk.CopyFrom(from->chunk);
    if (withName && from->name[0]) SetName(target, from->name);
  }
  return true;
}

void IFxBase::RemoveUninitialisedPresets() noexcept {
  // Runs from the end so that a removal shifts only slots already visited. RemoveAt hands the
  // record back, and it is deleted here.
  for (int i = presets.Count() - 1; i >= 0; --i)
    if (!PresetAt(i)->initialised) delete static_cast<PresetRecord*>(presets.RemoveAt(i));
  // The index must stay inside the shortened list: with three slots left, 4 becomes 2. An empty
  // list gives 0.
  currentPreset = std::clamp(currentPreset, 0, std::max(presets.Count() - 1, 0));
}

// Replaces the list with configuredPresets fresh slots. When memory runs out the list stays
// shorter than configured, so callers should go by presets.Count().
void IFxBase::ClearPresets() {
  presets.DeleteAll<PresetRecord>();
  for (int i = 0; i < configuredPresets; ++i) {
    auto* record = new (std::nothrow) PresetRecord(i);
    if (!record || !presets.Append(record)) {
      // Covers both failures: a record the list did not take, and a null one, for which delete
      // does nothing.
      delete record;
      return;
    }
  }
}
