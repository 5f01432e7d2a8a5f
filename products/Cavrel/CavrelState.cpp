// The state chunk: the sectioned frame in version 3, the parameters as doubles, an empty product
// section, and the label in the closing section:
//   int32 length, length bytes (no terminator).
// Presets carry no label: the program-slot form ends after the product section.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "framework/core/SectionedStateChunk.h"
#include "products/Cavrel/Cavrel.h"

using namespace cavrel;

bool Cavrel::WriteState(IStateBuffer* chunk) {
  HeapString text;
  auto snapshot = [&] { text.Set(label.Get()); };
  auto closing = [&](IStateBuffer& body) {
    const int before = body.Size();
    return body.AppendText(text.Get()) == before + 4 + text.GetLength();
  };
  return SectionedStateChunk::Write(*this, chunk, kStateVersion, nullptr, snapshot, closing);
}

int Cavrel::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

// A chunk of this product's form is read whole or not at all: without the header, cut, with a
// wrong marker, a size that runs past the end or a label that does not fit its section, it sets
// nothing and gives -1. A chunk of another version is passed over (the position after its header,
// nothing set), so that a project saved by a later build still opens. The label goes to the
// editor's control through the hand-over, for its refresh tick.
int Cavrel::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  int32_t marker = 0, version = 0;
  if (!chunk || pos < 0 || chunk->ReadInt32(pos, &marker) < 0 ||
      static_cast<uint32_t>(marker) != SectionedStateChunk::kMarker || chunk->ReadInt32(pos + 4, &version) < 0)
    return -1;
  if (version != kStateVersion) return pos + 8;
  HeapString restored;
  bool hasLabel = false;
  auto closing = [&](const IStateBuffer& body, int at, int size) {
    int32_t length = -1;
    if (body.ReadInt32(at, &length) < 0 || length < 0 || length > size - 4) return false;
    const char* text = static_cast<const char*>(body.Data()) + at + 4;
    // As much as the editor's label takes, up to a terminator the bytes may hold.
    const int kept = std::min(length, kLabelLength);
    if (!(kept > 0 ? restored.Set(text, kept) : restored.Set(""))) return false;
    hasLabel = true;
    return true;
  };
  // The label is taken in the same hold of the lock as the parameters: a save sees both or neither.
  IScopedLock lock(&instanceLock);
  const int end = SectionedStateChunk::Read(*this, chunk, pos, selective, kStateVersion, nullptr, true, closing);
  if (end < 0 || !hasLabel) return end;
  label.Set(restored.Get());
  labelHandover.Leave(restored.Get());
  return end;
}
