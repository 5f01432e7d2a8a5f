#pragma once
// Queue of samples kept in chunks that are recycled once read, so that a running queue stops
// allocating. A write is never split across chunks.
#include <algorithm>

#include "framework/core/HeapBuffer.h"

class ChunkFifo {
public:
  ChunkFifo() noexcept = default;
  ~ChunkFifo();
  ChunkFifo(const ChunkFifo&) = delete;
  ChunkFifo& operator=(const ChunkFifo&) = delete;

  // Appends `bytes` (zeros for null data); a write that cannot get a chunk is dropped.
  void Write(const void* data, int bytes) noexcept;
  // Copies up to `bytes` from `offset` bytes past the read position without consuming; returns
  // the bytes copied.
  int Peek(int offset, void* destination, int bytes) const noexcept;
  void Consume(int bytes) noexcept;
  // Drops everything queued, keeping up to `keep` chunks for reuse (negative: the recycle limit).
  void Clear(int keep) noexcept;
  // Calls visit(const double* samples, int count) for each run of the first `bytes` queued that
  // lies in one chunk, oldest first, where the queue holds whole samples; returns the bytes visited.
  template <class Visit>
  int VisitQueued(int bytes, Visit&& visit) const noexcept;
  // True when both queues hold at least `bytes` and their first `bytes` are the same bytes.
  bool SameBytes(const ChunkFifo& other, int bytes) const noexcept;
  // True unless at least `bytes` are queued and each queued sample is within 1e-12 of values.
  bool DiffersFrom(const double* values, int bytes) const noexcept;
  // Makes sure chunks for `bytes` of writes are ready beside the chunk the writes fill, so that a
  // queue read as it is written needs no allocation.
  void Reserve(int bytes) noexcept;

  int QueuedBytes() const noexcept { return mTotal; }
  int QueuedSamples() const noexcept { return mTotal / static_cast<int>(sizeof(double)); }

private:
  struct Chunk {
    int capacity;
    int used;
    unsigned char* Bytes() noexcept { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Bytes() const noexcept { return reinterpret_cast<const unsigned char*>(this + 1); }
  };

  // The chunk lists are arrays of pointers in HeapBuffers, used as deques of a few entries.
  static int Count(const HeapBuffer& list) noexcept { return list.Size() / static_cast<int>(sizeof(Chunk*)); }
  static Chunk* At(const HeapBuffer& list, int index) noexcept { return static_cast<Chunk**>(list.Data())[index]; }
  static bool Push(HeapBuffer& list, Chunk* chunk) noexcept;
  static Chunk* PopBack(HeapBuffer& list) noexcept;
  static Chunk* PopFront(HeapBuffer& list) noexcept;
  static Chunk* NewChunk(int capacity) noexcept;
  static void FreeChunk(Chunk* chunk) noexcept;
  void Recycle(Chunk* chunk, int keep) noexcept;
  Chunk* TakeChunk(int bytes) noexcept;

  HeapBuffer mChunks{4096};
  HeapBuffer mRecycled{4096};
  int mReadOffset = 0;
  int mTotal = 0;
  int mChunkCapacity = 65472;
  int mRecycleLimit = -1;
};

template <class Visit>
int ChunkFifo::VisitQueued(int bytes, Visit&& visit) const noexcept {
  int skip = mReadOffset;
  int visited = 0;
  for (int i = 0; i < Count(mChunks) && visited < bytes; ++i) {
    const Chunk* chunk = At(mChunks, i);
    const int n = std::min(chunk->used - skip, bytes - visited);
    if (n > 0) visit(reinterpret_cast<const double*>(chunk->Bytes() + skip), n / static_cast<int>(sizeof(double)));
    visited += std::max(n, 0);
    skip = 0;
  }
  return visited;
}
