// The state chunk: the sectioned frame (SectionedStateChunk.h) at version 4 with the parameters
// and the reference spectrum as the product section:
//   int32 1 (its version), int32 n, n doubles (Hz), n doubles (levels).
#include <cmath>
#include <vector>

#include "framework/core/SectionedStateChunk.h"
#include "products/Orrisan/Orrisan.h"

namespace {

constexpr int32_t kReferenceVersion = 1;

}  // namespace

bool Orrisan::WriteState(IStateBuffer* chunk) {
  // Under the instance lock the parameters and a copy of the reference; the section is written
  // from the copy after it.
  const int count = reference.count;
  std::vector<double> points(2 * static_cast<size_t>(count));
  auto snapshot = [&] {
    std::copy_n(reference.frequencies.get(), count, points.data());
    std::copy_n(reference.levels.get(), count, points.data() + count);
  };
  auto section = [&](IStateBuffer& body) {
    if (!body.AppendInt32(kReferenceVersion) || !body.AppendInt32(count)) return false;
    const int before = body.Size(), bytes = static_cast<int>(sizeof(double) * points.size());
    return body.AppendBytes(points.data(), bytes) == before + bytes;
  };
  return SectionedStateChunk::Write(*this, chunk, kStateVersion, section, snapshot);
}

int Orrisan::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

// Only a whole chunk of this product's form is read, and all of it or nothing: a bare parameter
// block, another version, a cut or damaged chunk set nothing and give -1. A reference of another
// version or point count (another analyser resolution) is passed over; its parameters still apply.
int Orrisan::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  int32_t marker = 0;
  if (!chunk || chunk->ReadInt32(pos, &marker) < 0 || static_cast<uint32_t>(marker) != SectionedStateChunk::kMarker)
    return -1;
  auto section = [this](const IStateBuffer& body, int at, int size) {
    int32_t version = 0, count = 0;
    if (body.ReadInt32(at, &version) < 0) return false;
    if (version != kReferenceVersion) return true;
    if (body.ReadInt32(at + 4, &count) < 0 || count < 1 || int64_t{size} != 8 + 16 * int64_t{count}) return false;
    if (count != reference.count) return true;
    std::vector<double> points(2 * static_cast<size_t>(count));
    if (body.ReadBytes(at + 8, points.data(), static_cast<int>(sizeof(double) * points.size())) < 0) return false;
    for (double value : points)
      if (!std::isfinite(value)) return false;
    // The grid stays the analyser's; the levels are the state's.
    CommitReference(points.data() + count);
    return true;
  };
  return ReadEqState(StateLoadFinishesUnlocked(), [&] {
    return SectionedStateChunk::Read(*this, chunk, pos, selective, kStateVersion, section, true);
  });
}
