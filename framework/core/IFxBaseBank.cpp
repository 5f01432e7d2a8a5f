// The whole list of program slots as one bank, as the VST2 builds keep it in a project: per slot
// int32 name length, the name, one byte initialised and, when initialised, the slot's chunk. No
// length precedes a chunk: its end is where the state reader stops. A bank is read whole or not
// at all: one that fails part-way leaves the slots and the running state as they were.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/PresetBankRollback.h"
#include "framework/core/SectionedStateChunk.h"

bool IFxBase::SerializePresets(IStateBuffer* bank) {
  for (int i = 0, n = presets.Count(); i < n; ++i) {
    const PresetRecord* record = presets.At<PresetRecord>(i);
    const int size = bank->Size();
    const int nameLength = static_cast<int>(std::strlen(record->name));
    const unsigned char flag = record->initialised ? 1 : 0;
    if (bank->AppendText(record->name) != size + 4 + nameLength || bank->AppendBytes(&flag, 1) != size + 5 + nameLength)
      return false;
    if (record->initialised && bank->AppendBuffer(record->chunk) != size + 5 + nameLength + record->chunk.Size())
      return false;
  }
  return true;
}

int IFxBase::UnserializePresets(const IStateBuffer* bank, int pos) {
  if (!bank) return -1;
  IScopedLock lock(&instanceLock);
  PresetBankRollback before;
  if (!before.Take(*this)) return -1;
  const int slots = bankReadsFirstSlotOnly ? std::min(1, presets.Count()) : presets.Count();
  for (int i = 0; i < slots && pos >= 0; ++i) {
    PresetRecord* record = presets.At<PresetRecord>(i);
    // A record is taken whole or not at all: its name and flag change only with its state.
    int32_t length = -1;
    if (bank->ReadInt32(pos, &length) < 0 || length < 0 || int64_t{pos} + 5 + length > bank->Size()) {
      pos = -1;
      break;
    }
    char name[kPresetNameSize] = {};
    const char* bytes = static_cast<const char*>(bank->Data()) + pos + 4;
    std::memcpy(name, bytes, std::min<size_t>(static_cast<size_t>(length), kPresetNameSize - 1));
    const int flagAt = pos + 4 + length;
    const bool initialised = static_cast<const unsigned char*>(bank->Data())[flagAt] != 0;
    pos = flagAt + 1;
    if (initialised) {
      const int start = pos;
      pos = ReadState(bank, pos);
      if (pos < 0) break;
      // The slot keeps the restored state in the running product's own chunk form; a preset of a
      // product with the sectioned chunk is that form already, and stays as it came.
      IStateBuffer state;
      if (sectionedPresetVersion && SectionedStateChunk::IsPresetForm(*bank, start, pos)) {
        if (state.AppendBytes(static_cast<const char*>(bank->Data()) + start, pos - start) == pos - start)
          record->chunk.CopyFrom(state);
      } else if (WriteState(&state)) {
        record->chunk.CopyFrom(state);
      }
    }
    record->initialised = initialised;
    std::snprintf(record->name, sizeof record->name, "%s", name);
  }
  if (pos < 0) {
    before.Restore(*this);
    return -1;
  }
  SelectPreset(currentPreset, false);
  return pos;
}
