#pragma once
// The host's record of one state chunk: a 56-byte header and the data. The host owns it. Before
// FillChunk the host sets size to what it allocated for the data (the size ChunkSize gave);
// after it, size is what the instance wrote.
#include <cstddef>
#include <cstdint>

#include "platform/aax/AAX.h"

namespace platform {

struct AAX_SPlugInChunkHeader {
  int32_t size;  // bytes of data
  int32_t version;
  AAX_CTypeID manufacturerId;
  AAX_CTypeID productId;
  AAX_CTypeID plugInId;
  AAX_CTypeID chunkId;
  char name[32];
};
static_assert(sizeof(AAX_SPlugInChunkHeader) == 56);
static_assert(offsetof(AAX_SPlugInChunkHeader, chunkId) == 20);

// A header followed by its data bytes.
struct AAX_SPlugInChunk {
  AAX_SPlugInChunkHeader header;
  unsigned char* Data() noexcept { return reinterpret_cast<unsigned char*>(this) + sizeof(header); }
  const unsigned char* Data() const noexcept { return reinterpret_cast<const unsigned char*>(this) + sizeof(header); }
};
static_assert(sizeof(AAX_SPlugInChunk) == 56);

}  // namespace platform
