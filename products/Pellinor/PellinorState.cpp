// The state chunk: the sectioned frame with the parameters as the XML document and the reference
// spectrum's points as the product section:
//   int32 1 (a reference follows), int32 n, n doubles (Hz), n doubles (levels);
// empty while no reference is held.
#include <vector>

#include "framework/core/SectionedStateChunk.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

using namespace pellinor;

namespace {

constexpr int32_t kReferencePresent = 1;

}  // namespace

bool Pellinor::WriteState(IStateBuffer* chunk) {
  // Under the instance lock the parameters and a copy of the reference's points; the section is
  // written from the copy after it.
  const int count = reference.bandCount;
  std::vector<double> points(2 * static_cast<size_t>(count));
  bool present = false;
  auto snapshot = [&] {
    present = reference.ready;
    if (!present) return;
    std::copy_n(reference.bandFrequencies.get(), count, points.data());
    std::copy_n(reference.bandLevels.get(), count, points.data() + count);
  };
  auto section = [&](IStateBuffer& body) {
    if (!present) return true;
    if (!body.AppendInt32(kReferencePresent) || !body.AppendInt32(count)) return false;
    const int before = body.Size(), bytes = static_cast<int>(sizeof(double) * points.size());
    return body.AppendBytes(points.data(), bytes) == before + bytes;
  };
  return SectionedStateChunk::Write(*this, chunk, kStateVersion, section, snapshot);
}

int Pellinor::ReadState(const IStateBuffer* chunk, int pos) { return ReadStateSelective(chunk, pos, false); }

// Only a whole chunk of this product's form is read, and all of it or nothing: a bare parameter
// block, another version or product, a cut or damaged chunk set nothing and give -1. A reference
// of another point count is passed over; its parameters still apply.
int Pellinor::ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) {
  int32_t marker = 0;
  if (!chunk || chunk->ReadInt32(pos, &marker) < 0 || static_cast<uint32_t>(marker) != SectionedStateChunk::kMarker)
    return -1;
  auto section = [this](const IStateBuffer& body, int at, int size) {
    int32_t present = 0, count = 0;
    if (body.ReadInt32(at, &present) < 0) return false;
    if (present != kReferencePresent) return size == 4;
    if (body.ReadInt32(at + 4, &count) < 0 || count < 1 || int64_t{size} != 8 + 16 * int64_t{count}) return false;
    if (count != reference.bandCount) return true;
    std::vector<double> points(2 * static_cast<size_t>(count));
    if (body.ReadBytes(at + 8, points.data(), static_cast<int>(sizeof(double) * points.size())) < 0 ||
        !ValidReferencePoints(count, points.data(), points.data() + count))
      return false;
    CommitReference(points.data(), points.data() + count);
    return true;
  };
  return ReadEqState(StateLoadFinishesUnlocked(), [&] {
    return SectionedStateChunk::Read(*this, chunk, pos, selective, kStateVersion, section, true);
  });
}
