// The state chunk: the parameters as XML text, then the live and the stored history as counts
// and raw 224-byte entries.
#include <cstring>
#include <optional>

#include "framework/core/SectionedStateChunk.h"
#include "products/Halvora/Halvora.h"
#include "products/Halvora/HalvoraEntry.h"

using namespace halvora;

namespace {

// The entries [0, count) of a history whose read scope the caller holds.
bool AppendHistory(IStateBuffer& chunk, const LoudnessHistory& history, int count) {
  if (!chunk.AppendInt32(count)) return false;
  for (int i = 0; i < count; ++i) {
    const HistoryEntry clean = CleanEntry(*history.At(i));
    static constexpr uint8_t kPadding[kStoredEntryBytes] = {};
    constexpr int kPaddingBytes = kStoredEntryBytes - int(sizeof clean);
    if (chunk.AppendBytes(&clean, sizeof clean) < 0) return false;
    if (kPaddingBytes > 0 && chunk.AppendBytes(kPadding, kPaddingBytes) < 0) return false;
  }
  return true;
}

// The position after a history of at most capacity plausible entries at pos inside [.., end),
// -1 when there is none.
int CheckHistory(const IStateBuffer& chunk, int pos, int end, int capacity) {
  int32_t count = -1;
  if (pos < 0 || pos + 4 > end || chunk.ReadInt32(pos, &count) < 0) return -1;
  pos += 4;
  if (count < 0 || count > capacity || int64_t{count} * kStoredEntryBytes > end - pos) return -1;
  for (int i = 0; i < count; ++i, pos += kStoredEntryBytes) {
    HistoryEntry entry;
    if (chunk.ReadBytes(pos, &entry, sizeof entry) < 0 || !EntryIsPlausible(entry)) return -1;
  }
  return pos;
}

int LoadHistory(const IStateBuffer& chunk, int pos, LoudnessHistory& history) {
  int32_t count = 0;
  chunk.ReadInt32(pos, &count);
  pos += 4;
  history.Clear();
  for (int i = 0; i < count; ++i, pos += kStoredEntryBytes) {
    HistoryEntry entry;
    chunk.ReadBytes(pos, &entry, sizeof entry);
    history.AddCopy(CleanEntry(entry));
  }
  return pos;
}

}  // namespace

bool Halvora::WriteState(IStateBuffer* buffer) {
  if (!buffer) return false;
  // Under the instance lock only the parameters and the histories' lengths are taken; their
  // entries (a day's are some 190 MB each) are written after it is released. The read scopes
  // keep the entries below those lengths in place meanwhile, whatever the audio thread appends.
  const LoudnessHistory* live = nullptr;
  std::optional<LoudnessHistory::ReadScope> liveRead, storedRead;
  int liveCount = 0, storedCount = 0;
  return SectionedStateChunk::Write(
      *this, buffer, kStateVersion,
      [&](IStateBuffer& chunk) {
        return chunk.AppendInt32(kProductSectionVersion) && AppendHistory(chunk, *live, liveCount) &&
               AppendHistory(chunk, storedHistory, storedCount);
      },
      [&] {
        live = &LiveHistory();
        liveRead.emplace(*live);
        storedRead.emplace(storedHistory);
        liveCount = live->Count();
        storedCount = storedHistory.Count();
      });
}

int Halvora::ReadState(const IStateBuffer* buffer, int pos) { return ReadStateSelective(buffer, pos, false); }

int Halvora::ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) {
  return SectionedStateChunk::Read(
      *this, buffer, pos, selective, kStateVersion, [this](const IStateBuffer& chunk, int body, int size) {
        const int end = body + size;
        int32_t version = 0;
        // A section of another version is not ours to read; the histories stay.
        if (chunk.ReadInt32(body, &version) < 0 || version != kProductSectionVersion) return true;
        const int afterLive = CheckHistory(chunk, body + 4, end, LiveHistory().Capacity());
        if (CheckHistory(chunk, afterLive, end, storedHistory.Capacity()) < 0) return false;
        const int stored = LoadHistory(chunk, body + 4, LiveHistory());
        std::lock_guard<std::mutex> storing(storeLock);  // a "Store" copying meanwhile appends too
        LoadHistory(chunk, stored, storedHistory);
        return true;
      });
}
