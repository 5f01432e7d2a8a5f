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

// Where the sections of a chunk of the sectioned form at pos lie. False when a marker, the
// version or a size is wrong or, with wholeOnly, the chunk is neither of the two forms the writers
// make (the product section must follow the parameters, a non-empty one the closing section, and
// the chunk must not end within the closing section's marker).
struct Layout {
  int parameterBody = 0, parameterEnd = 0;
  int productBody = 0, productSize = 0;  // size 0: no product data
  int closingBody = 0, closingSize = 0;  // size 0: no closing data
  int end = 0;
};

bool ReadLayout(const IStateBuffer& chunk, int pos, int32_t version, bool wholeOnly, Layout* layout) {
  int32_t chunkVersion = 0;
  if (chunk.ReadInt32(pos + 4, &chunkVersion) < 0 || chunkVersion != version) return false;
  if (!MarkerAt(chunk, int64_t{pos} + 8, SectionedStateChunk::kParameterSection)) return false;
  const int32_t parameterSize = SectionSizeAt(chunk, int64_t{pos} + 12);
  if (parameterSize < 0) return false;
  layout->parameterBody = pos + 16;
  layout->parameterEnd = layout->parameterBody + parameterSize;
  layout->productSize = 0;
  int end = layout->parameterEnd;
  if (MarkerAt(chunk, end, SectionedStateChunk::kProductSection)) {
    const int32_t productSize = SectionSizeAt(chunk, int64_t{end} + 4);
    if (productSize < 0) return false;
    layout->productBody = end + 8;
    layout->productSize = productSize;
    end = layout->productBody + productSize;
    if (MarkerAt(chunk, end, SectionedStateChunk::kClosingSection)) {
      const int32_t closingSize = SectionSizeAt(chunk, int64_t{end} + 4);
      if (closingSize < 0) return false;
      layout->closingBody = end + 8;
      layout->closingSize = closingSize;
      end = layout->closingBody + closingSize;
    } else if (wholeOnly && (productSize > 0 || (end < chunk.Size() && chunk.Size() - end < 4))) {
      return false;
    }
  } else if (wholeOnly) {
    return false;
  }
  layout->end = end;
  return true;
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
  Layout layout;
  if (!ReadLayout(*chunk, pos, version, wholeOnly, &layout)) return -1;
  ParamBlockReader parameters(fx, selective);
  if (parameters.Read(*chunk, layout.parameterBody, layout.parameterEnd) < 0) return -1;
  // A selective read skips the product's and the closing data and keeps them.
  if (layout.closingSize > 0 && !selective && closing && !closing(*chunk, layout.closingBody, layout.closingSize))
    return -1;
  if (layout.productSize > 0 && !selective && product && !product(*chunk, layout.productBody, layout.productSize))
    return -1;
  parameters.Commit();
  return layout.end;
}

int SectionedStateChunk::End(IFxBase& fx, const IStateBuffer& chunk, int pos, int32_t version) {
  if (pos < 0) return -1;
  if (!MarkerAt(chunk, pos, kMarker)) return ParamBlockReader(fx, false).Read(chunk, pos);
  Layout layout;
  if (!ReadLayout(chunk, pos, version, false, &layout)) return -1;
  if (ParamBlockReader(fx, false).Read(chunk, layout.parameterBody, layout.parameterEnd) < 0) return -1;
  return layout.end;
}
