#pragma once
// A byte stream in memory, grown on write: the stream a host hands to state calls, and the one a
// plug-in may use for its own copies. Reads past the end return the bytes that are there (0 at
// the end) with OK, as hosts do.
#include <vector>

#include "platform/vst3/FObject.h"
#include "platform/vst3/Vst3Interfaces.h"

namespace vst3 {

class MemoryStream : public IBStream, public FObject {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

  Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) override;
  uint32_t QF_VST3_CALL addRef() override { return AddReference(); }
  uint32_t QF_VST3_CALL release() override { return ReleaseReference(); }
  Result QF_VST3_CALL read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override;
  Result QF_VST3_CALL write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) override;
  Result QF_VST3_CALL seek(int64_t pos, int32_t mode, int64_t* result) override;
  Result QF_VST3_CALL tell(int64_t* pos) override;

  const std::vector<uint8_t>& Bytes() const noexcept { return mBytes; }
  void Rewind() noexcept { mPosition = 0; }
  // At most this many bytes per read or write call, to exercise callers that must loop (0: any).
  int32_t chunkLimit = 0;
  bool failReads = false;  // every read answers an error, as a broken medium would

 private:
  std::vector<uint8_t> mBytes;
  int64_t mPosition = 0;
};

}  // namespace vst3
