// The whole list of program slots as one bank, as the VST2 builds keep it in a project: per slot
// int32 name length, the name, one byte initialised and, when initialised, the slot's chunk. No
// length precedes a chunk: its end is where the state reader stops. A bank is read whole or not
// at all: one that fails part-way leaves the slots and the running state as they were.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/ParamBlockReader.h"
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

int IFxBase::StateChunkEnd(const IStateBuffer& chunk, int pos) {
  if (sectionedPresetVersion) return SectionedStateChunk::End(*this, chunk, pos, sectionedPresetVersion);
  return ParamBlockReader(*this, false).Read(chunk, pos);
}

int IFxBase::UnserializePresets(const IStateBuffer* bank, int pos) {
  if (!bank) return -1;
  int count = 0;
  {
    IScopedLock lock(&instanceLock);
    count = bankReadsFirstSlotOnly ? std::min(1, presets.Count()) : presets.Count();
  }
  // Off the lock, so that the audio never waits for it: every record split off and checked as far
  // as a reader can be without setting anything, each slot's chunk a copy of its bytes (the form
  // its writer gave it, which its reader takes).
  struct Record {
    bool initialised = false;
    char name[kPresetNameSize] = {};
    IStateBuffer chunk;
  };
  std::vector<Record> records(static_cast<size_t>(count));
  for (Record& record : records) {
    // A record is taken whole or not at all: its name and flag change only with its state.
    int32_t length = -1;
    if (bank->ReadInt32(pos, &length) < 0 || length < 0 || int64_t{pos} + 5 + length > bank->Size()) return -1;
    const char* bytes = static_cast<const char*>(bank->Data()) + pos + 4;
    std::memcpy(record.name, bytes, std::min<size_t>(static_cast<size_t>(length), kPresetNameSize - 1));
    const int flagAt = pos + 4 + length;
    record.initialised = static_cast<const unsigned char*>(bank->Data())[flagAt] != 0;
    pos = flagAt + 1;
    if (!record.initialised) continue;
    const int end = StateChunkEnd(*bank, pos);
    if (end < 0 || record.chunk.AppendBytes(static_cast<const char*>(bank->Data()) + pos, end - pos) != end - pos)
      return -1;
    pos = end;
  }
  // Under the lock only the exchange and the current slot's state; when that state cannot be read,
  // every slot is given back as it was.
  return LoadWholeState([&] {
    if (presets.Count() < count) return -1;
    auto exchange = [&] {
      for (int i = 0; i < count; ++i) {
        PresetRecord* slot = presets.At<PresetRecord>(i);
        Record& record = records[static_cast<size_t>(i)];
        const bool initialised = slot->initialised;
        if (record.initialised || initialised) slot->chunk.Swap(record.chunk);
        slot->initialised = record.initialised;
        record.initialised = initialised;
        std::swap(slot->name, record.name);
      }
    };
    exchange();
    if (!SelectPresetQuietly(currentPreset, false)) {
      exchange();
      return -1;
    }
    return pos;
  });
}
