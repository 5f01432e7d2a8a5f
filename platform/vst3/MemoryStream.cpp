/*
 * Reads and writes a growing byte vector at one position that both share. Each successful call
 * advances it by the bytes moved, and seek may place it past the end, where a read gives 0 bytes
 * and a write grows the vector.
 */
#include "platform/vst3/MemoryStream.h"

#include <algorithm>
#include <cstring>

#include "platform/vst3/Vst3Constants.h"

namespace vst3 {

Result MemoryStream::queryInterface(const uint8_t* iid, void** obj) {
  if (!obj) return kInvalidArgument;
  if (SameTuid(iid, FUnknown::iid) || SameTuid(iid, IBStream::iid)) {
    *obj = static_cast<IBStream*>(this);
    addRef();
    return kResultOk;
  }
  *obj = nullptr;
  return kNoInterface;
}

Result MemoryStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (numBytesRead) *numBytesRead = 0;
  if (failReads) return kInternalError;
  if (!buffer || numBytes < 0) return kInvalidArgument;
  // A position past the end would make the difference negative. With 10 bytes, position 8 and a
  // request for 4, the count is 2; at position 12 it is 0.
  const int64_t available = std::max<int64_t>(0, static_cast<int64_t>(mBytes.size()) - mPosition);
  int64_t count = std::min<int64_t>(numBytes, available);
  if (chunkLimit > 0) count = std::min<int64_t>(count, chunkLimit);
  if (count > 0) std::memcpy(buffer, mBytes.data() + mPosition, static_cast<size_t>(count));
  mPosition += count;
  if (numBytesRead) *numBytesRead = static_cast<int32_t>(count);
  return kResultOk;
}

Result MemoryStream::write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  if (numBytesWritten) *numBytesWritten = 0;
  if (!buffer || numBytes < 0) return kInvalidArgument;
  int64_t count = numBytes;
  if (chunkLimit > 0) count = std::min<int64_t>(count, chunkLimit);
  const size_t end = static_cast<size_t>(mPosition + count);
  // A gap before the position is filled with zeros: 10 bytes, position 12 and a write of 4 give 16
  // bytes, with bytes 10 and 11 zero.
  if (end > mBytes.size()) mBytes.resize(end);
  if (count > 0) std::memcpy(mBytes.data() + mPosition, buffer, static_cast<size_t>(count));
  mPosition += count;
  if (numBytesWritten) *numBytesWritten = static_cast<int32_t>(count);
  return kResultOk;
}

Result MemoryStream::seek(int64_t pos, int32_t mode, int64_t* result) {
  int64_t base = 0;
  if (mode == kSeekCur) base = mPosition;
  else if (mode == kSeekEnd) base = static_cast<int64_t>(mBytes.size());
  else if (mode != kSeekSet) return kInvalidArgument;
  // A target before the start is refused and the position stays. In 10 bytes, kSeekEnd with -4
  // leads to 6.
  if (base + pos < 0) return kInvalidArgument;
  mPosition = base + pos;
  if (result) *result = mPosition;
  return kResultOk;
}

Result MemoryStream::tell(int64_t* pos) {
  if (!pos) return kInvalidArgument;
  *pos = mPosition;
  return kResultOk;
}

}  // namespace vst3
