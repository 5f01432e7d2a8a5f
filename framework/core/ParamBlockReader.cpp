/*
 * Stages a block's values in mValues, and Commit later stores them under the instance lock. Each
 * read first clears what an earlier one staged, so a failed read leaves no values for Commit to
 * store.
 */
#include "framework/core/ParamBlockReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/PresetDocument.h"

namespace {

// A caller's end past the used size is cut back to it.
int64_t EndOf(const IStateBuffer& buffer, int end) { return end < 0 ? buffer.Size() : std::min(end, buffer.Size()); }

}  // namespace

int ParamBlockReader::Read(const IStateBuffer& buffer, int pos, int end) {
  return mFx.xmlState ? ReadXml(buffer, pos, end) : ReadBinary(buffer, pos, end);
}

int ParamBlockReader::ReadBinary(const IStateBuffer& buffer, int pos, int end) {
  mValues.clear();
  mNamesSlot0 = false;
  // A refusal does not fail the read: the caller still gets the position after the block, and
  // Commit skips the values.
  mAllowed = mFx.AllowStateTransfer(kTransferBinaryRead);
  const int count = mFx.NumParameters();
  // Checked for the whole block before the first read, so the loop need not test ReadDouble; in 64
  // bits, so a large pos cannot overflow. Three parameters at pos 4 need an end of at least 28.
  if (pos < 0 || int64_t{pos} + 8 * int64_t{count} > EndOf(buffer, end)) return -1;
  mValues.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i, pos += 8) {
    double value = 0.0;
    buffer.ReadDouble(pos, &value);
    IFxBase::Trace("IFxBase::UnserializeParams", 1586, "%d %s %f", i, mFx.ParameterAt(i)->Name(), value);
    mValues.push_back({i, std::isnan(value) ? 0.0 : value});
  }
  return pos;
}

int ParamBlockReader::ReadXml(const IStateBuffer& buffer, int pos, int end) {
  mValues.clear();
  mNamesSlot0 = false;
  int32_t length = -1;
  if (pos < 0 || buffer.ReadInt32(pos, &length) < 0 || length < 1) return -1;
  const int64_t after = int64_t{pos} + 4 + length;
  if (after > EndOf(buffer, end)) return -1;
  PresetDocument doc(mFx.vendorText.Get(), mFx.productText.Get(), mFx.versionText.Get());
  const char* text = static_cast<const char*>(buffer.Data()) + pos + 4;
  if (!doc.Parse(std::string_view(text, static_cast<size_t>(length)))) return -1;
  mAllowed = mFx.AllowStateTransfer(kTransferXmlRead);
  mPresetName = doc.presetName;
  mNamesSlot0 = true;
  const std::vector<int> indices = doc.ParameterIndices(mFx);
  for (size_t i = 0; i < doc.entries.size(); ++i) {
    const PresetDocument::Entry& entry = doc.entries[i];
    const int index = indices[i];
    // A negative index marks an entry without a parameter here; it is skipped, not an error.
    if (index < 0) continue;
    IFxBase::Trace("IFxBase::UnSerializeXMLString2Params", 1877, "%d %s %f", index, entry.name.c_str(), entry.value);
    mValues.push_back({index, entry.value});
  }
  return static_cast<int>(after);
}

void ParamBlockReader::Commit() {
  IScopedLock lock(&mFx.instanceLock);
  PresetRecord* slot0 = mFx.presets.At<PresetRecord>(0);
  if (mNamesSlot0 && slot0) std::snprintf(slot0->name, sizeof slot0->name, "%s", mPresetName.c_str());
  if (mAllowed) {
    for (const Staged& staged : mValues) {
      IParamValue* parameter = mFx.ParameterAt(staged.index);
      // Values were staged for every parameter, as the store flag matters only here.
      if (mSelective && !parameter->storeFlag) continue;
      parameter->StoreValue(std::fmin(std::fmax(staged.value, parameter->minimum), parameter->maximum));
    }
  }
  // Runs even when the transfer was refused, and still under the lock.
  if (!mFx.applySuppressed) mFx.ApplyAllParameterChanges();
}
