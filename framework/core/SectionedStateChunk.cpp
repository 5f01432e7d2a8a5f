#include "framework/core/SectionedStateChunk.h"

#include <cstring>

#include "framework/core/IFxBase.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/ParamBlockReader.h"

namespace {

// A size field, the body, then the field patched with the body's length.
template <class Body> bool AppendSized(IStateBuffer* chunk, Body&& body) {
  const int field = chunk->Size();
  if (!chunk->AppendInt32(0)) return false;
  const int start = chunk->Size();
  if (!body()) return false;
  const int32_t size = chunk->Size() - start;
  std::memcpy(static_cast<unsigned char*>(chunk->Data()) + field, &size, 4);
  return true;
}

bool AppendMarker(IStateBuffer* chunk, uint32_t marker) { return chunk->AppendInt32(static_cast<int32_t>(marker)); }

// What was appended before a failure is taken back, so a failed write leaves the buffer as it was.
template <class Steps> bool AppendAll(IStateBuffer* chunk, Steps&& steps) {
  const int size = chunk->Size();
  if (steps()) return true;
  chunk->Resize(size, false);
  return false;
}

bool MarkerAt(const IStateBuffer& chunk, int64_t pos, uint32_t marker) {
  int32_t value = 0;
  return pos <= chunk.Size() && chunk.ReadInt32(static_cast<int>(pos), &value) >= 0 &&
         static_cast<uint32_t>(value) == marker;
}

// The int32 size at pos of a section whose body must lie inside the chunk; -1 when it does not.
int32_t SectionSizeAt(const IStateBuffer& chunk, int64_t pos) {
  int32_t size = -1;
  if (pos > chunk.Size() || chunk.ReadInt32(static_cast<int>(pos), &size) < 0) return -1;
  return size >= 0 && pos + 4 + size <= chunk.Size() ? size : -1;
}

}  // namespace

bool SectionedStateChunk::Write(IFxBase& fx, IStateBuffer* chunk, int32_t version, const SectionWriter& product,
                                const std::function<void()>& snapshot, const SectionWriter& closing) {
  auto productAndClosing = [&] {
    return AppendMarker(chunk, kProductSection) && AppendSized(chunk, [&] { return !product || product(*chunk); }) &&
           AppendMarker(chunk, kClosingSection) && AppendSized(chunk, [&] { return !closing || closing(*chunk); });
  };
  auto head = [&](const IFxBase::ParamSnapshot& parameters) {
    return AppendMarker(chunk, kMarker) && chunk->AppendInt32(version) && AppendMarker(chunk, kParameterSection) &&
           AppendSized(chunk, [&] { return fx.WriteParamBlock(parameters, chunk, fx.xmlState); });
  };
  return AppendAll(chunk, [&] {
    IFxBase::ParamSnapshot parameters;
    {
      IScopedLock lock(&fx.instanceLock);
      parameters = fx.SnapshotParams();
      // A product without a snapshot of its own reads its data while the section is written.
      if (!snapshot) return head(parameters) && productAndClosing();
      snapshot();
    }
    return head(parameters) && productAndClosing();
  });
}

bool SectionedStateChunk::WritePreset(IStateBuffer* chunk, int32_t version, const SectionWriter& parameterBody) {
  return AppendAll(chunk, [&] {
    return AppendMarker(chunk, kMarker) && chunk->AppendInt32(version) && AppendMarker(chunk, kParameterSection) &&
           AppendSized(chunk, [&] { return parameterBody(*chunk); }) && AppendMarker(chunk, kProductSection) &&
           AppendSized(chunk, [] { return true; });
  });
}

bool SectionedStateChunk::IsPresetForm(const IStateBuffer& chunk, int pos, int end) {
  if (!MarkerAt(chunk, pos, kMarker)) return false;
  const int32_t parameterSize = SectionSizeAt(chunk, int64_t{pos} + 12);
  if (parameterSize < 0) return false;
  const int64_t product = int64_t{pos} + 16 + parameterSize;
  if (!MarkerAt(chunk, product, kProductSection)) return false;
  const int32_t productSize = SectionSizeAt(chunk, product + 4);
  return productSize >= 0 && product + 8 + productSize == end;
}

int SectionedStateChunk::Read(IFxBase& fx, const IStateBuffer* chunk, int pos, bool selective, int32_t version,
                              const SectionReader& product, bool wholeOnly, const SectionReader& closing) {
  IScopedLock lock(&fx.instanceLock);
  if (!chunk || pos < 0) return -1;
  if (!MarkerAt(*chunk, pos, kMarker)) return fx.UnserializeParams(chunk, pos, selective);

  int32_t chunkVersion = 0;
  if (chunk->ReadInt32(pos + 4, &chunkVersion) < 0 || chunkVersion != version) return -1;
  if (!MarkerAt(*chunk, int64_t{pos} + 8, kParameterSection)) return -1;
  const int32_t parameterSize = SectionSizeAt(*chunk, int64_t{pos} + 12);
  if (parameterSize < 0) return -1;
  const int body = pos + 16;
  const int afterParameters = body + parameterSize;
  ParamBlockReader parameters(fx, selective);
  if (parameters.Read(*chunk, body, afterParameters) < 0) return -1;

  int end = afterParameters;
  if (MarkerAt(*chunk, end, kProductSection)) {
    const int32_t productSize = SectionSizeAt(*chunk, int64_t{end} + 4);
    if (productSize < 0) return -1;
    const int productBody = end + 8;
    end = productBody + productSize;
    if (MarkerAt(*chunk, end, kClosingSection)) {
      const int32_t closingSize = SectionSizeAt(*chunk, int64_t{end} + 4);
      if (closingSize < 0) return -1;
      const int closingBody = end + 8;
      end = closingBody + closingSize;
      if (closingSize > 0 && !selective && closing && !closing(*chunk, closingBody, closingSize)) return -1;
    } else if (wholeOnly && (productSize > 0 || (end < chunk->Size() && chunk->Size() - end < 4))) {
      // A non-empty product section is followed by the closing one, and no marker is cut short.
      return -1;
    }
    // A selective read skips the product's data and keeps it.
    if (productSize > 0 && !selective && product && !product(*chunk, productBody, productSize)) return -1;
  } else if (wholeOnly) {
    return -1;
  }
  parameters.Commit();
  return end;
}
