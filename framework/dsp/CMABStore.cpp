/*
 * Keeps a second value for a list of the owner's parameters and trades it with the live one. Two
 * byte buffers run in parallel: element i of one names the parameter whose other value is element
 * i of the other, and the entry count comes from the size of the first. Registration has to come
 * first, since swapping, saving and loading walk the entries it made. Saved documents refer to
 * parameters by name, so loading does not depend on registration order.
 */
#include "framework/dsp/CMABStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/IStateBuffer.h"
#include "framework/core/PresetDocument.h"

namespace {
constexpr const char* kPresetName = "AB";
}

bool CMABStore::RegisterEntry(int parameterIndex) {
  const IParamValue* parameter = owner ? owner->ParameterAt(parameterIndex) : nullptr;
  if (!parameter) return false;
  const int count = EntryCount();
  mIndices.Resize((count + 1) * static_cast<int>(sizeof(int32_t)), false);
  mValues.Resize((count + 1) * static_cast<int>(sizeof(double)), false);
  // Both buffers must reach the new size or both go back, so that the count taken from the indices
  // also holds for the values. Going from 3 entries to 4 means 16 and 32 bytes.
  if (mIndices.Size() != (count + 1) * static_cast<int>(sizeof(int32_t)) ||
      mValues.Size() != (count + 1) * static_cast<int>(sizeof(double))) {
    mIndices.Resize(count * static_cast<int>(sizeof(int32_t)), false);
    mValues.Resize(count * static_cast<int>(sizeof(double)), false);
    return false;
  }
  EntryIndices()[count] = parameterIndex;
  EntryValues()[count] = parameter->value;
  return true;
}

void CMABStore::SwapWithCurrent() {
  if (mBusy || !owner) return;
  mBusy = true;
  {
    IScopedLock lock(&owner->instanceLock);
    const int count = EntryCount();
    // Every parameter is set first, so the product reacts to a complete setting.
    for (int i = 0; i < count; ++i) {
      IParamValue* parameter = owner->ParameterAt(EntryIndices()[i]);
      if (!parameter) continue;
      const double live = parameter->value;
      // Only the value going live is clamped: with a range of 0 to 10, a stored 12 and a live 3
      // become a live 10 and a stored 3. A stored NaN ends at the minimum, as fmax returns its
      // other argument.
      parameter->StoreValue(std::fmin(std::fmax(EntryValues()[i], parameter->minimum), parameter->maximum));
      EntryValues()[i] = live;
    }
    for (int i = 0; i < count; ++i) {
      const int index = EntryIndices()[i];
      if (const IParamValue* parameter = owner->ParameterAt(index)) {
        owner->SendParameterValueToHost(index, parameter->GetNormalized());
        owner->ApplyParameterChange(index);
      }
    }
  }
  owner->PushParametersToGui();
  mBusy = false;
}

void CMABStore::CaptureCurrent() {
  if (!owner) return;
  for (int i = 0, n = EntryCount(); i < n; ++i)
    if (const IParamValue* parameter = owner->ParameterAt(EntryIndices()[i])) EntryValues()[i] = parameter->value;
}

int CMABStore::FindEntryByName(const char* name) const {
  if (!owner || !name) return -1;
  for (int i = 0, n = EntryCount(); i < n; ++i) {
    const IParamValue* parameter = owner->ParameterAt(EntryIndices()[i]);
    if (parameter && std::strcmp(parameter->Name(), name) == 0) return i;
  }
  return -1;
}

bool CMABStore::CMABStore_Serialize(IStateBuffer* buffer) { return CMABStore_Serialize(buffer, StoredValues()); }

std::vector<double> CMABStore::StoredValues() const {
  return std::vector<double>(EntryValues(), EntryValues() + EntryCount());
}

bool CMABStore::CMABStore_Serialize(IStateBuffer* buffer, const std::vector<double>& values) {
  if (!owner || !buffer || static_cast<int>(values.size()) != EntryCount()) return false;
  PresetDocument doc(owner->vendorText.Get(), owner->productText.Get(), owner->versionText.Get());
  doc.presetName = kPresetName;
  for (int i = 0, n = EntryCount(); i < n; ++i) {
    const IParamValue* parameter = owner->ParameterAt(EntryIndices()[i]);
    doc.entries.push_back({parameter ? parameter->Name() : "", values[static_cast<size_t>(i)]});
  }
  std::string text;
  if (!doc.Print(text)) return false;
  const int size = buffer->Size();
  // The append is complete when the end has moved by the 4-byte length and the text: 100 bytes
  // plus a text of 250 must give 354.
  return buffer->AppendText(text.c_str()) == size + 4 + static_cast<int>(text.size());
}

int CMABStore::CMABStore_UnSerialize(const IStateBuffer* buffer, int pos, int end) {
  if (!owner || !buffer || pos < 0) return -1;
  int32_t length = -1;
  if (buffer->ReadInt32(pos, &length) < 0 || length < 1) return -1;
  // Summed in 64 bits, because a damaged length near the int maximum would overflow an int.
  const int64_t after = int64_t{pos} + 4 + length;
  if (after > (end < 0 ? buffer->Size() : std::min(end, buffer->Size()))) return -1;
  PresetDocument doc(owner->vendorText.Get(), owner->productText.Get(), owner->versionText.Get());
  const char* text = static_cast<const char*>(buffer->Data()) + pos + 4;
  if (!doc.Parse(std::string_view(text, static_cast<size_t>(length)))) return -1;
  // Nothing is stored before the parse has succeeded. Names without an entry are passed over, and
  // values enter unclamped, since SwapWithCurrent clamps them on use.
  for (const PresetDocument::Entry& entry : doc.entries) {
    const int found = FindEntryByName(entry.name.c_str());
    if (found >= 0) EntryValues()[found] = entry.value;
  }
  return static_cast<int>(after);
}
