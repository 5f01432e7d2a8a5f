/*
 * Queues bytes in heap chunks: writes fill the last chunk, reads start mReadOffset bytes into the
 * first, and chunks read through move to a second list from which later writes take theirs. mTotal
 * counts the unread bytes, so mTotal plus mReadOffset equals the sum of used over the queued
 * chunks. A chunk belongs to one of the two lists or to the method that is moving it. Nothing here
 * locks, so concurrent use needs a lock outside.
 */
#include "framework/dsp/ChunkFifo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

ChunkFifo::~ChunkFifo() {
  while (Count(mChunks) > 0) FreeChunk(PopBack(mChunks));
  while (Count(mRecycled) > 0) FreeChunk(PopBack(mRecycled));
}

bool ChunkFifo::Push(HeapBuffer& list, Chunk* chunk) noexcept {
  const int count = Count(list);
  list.Resize((count + 1) * static_cast<int>(sizeof(Chunk*)), false);
  // The list's size is its only count, so a failed Resize shows as an unchanged count; the chunk
  // then still belongs to the caller.
  if (Count(list) != count + 1) return false;
  static_cast<Chunk**>(list.Data())[count] = chunk;
  return true;
}

ChunkFifo::Chunk* ChunkFifo::PopBack(HeapBuffer& list) noexcept {
  const int count = Count(list);
  if (count == 0) return nullptr;
  Chunk* chunk = At(list, count - 1);
  list.Resize((count - 1) * static_cast<int>(sizeof(Chunk*)), false);
  return chunk;
}

ChunkFifo::Chunk* ChunkFifo::PopFront(HeapBuffer& list) noexcept {
  const int count = Count(list);
  if (count == 0) return nullptr;
  Chunk** items = static_cast<Chunk**>(list.Data());
  Chunk* chunk = items[0];
  // Closes the gap at the front, so the cost grows with the number of chunks, not with their
  // bytes.
  std::memmove(items, items + 1, static_cast<size_t>(count - 1) * sizeof(Chunk*));
  list.Resize((count - 1) * static_cast<int>(sizeof(Chunk*)), false);
  return chunk;
}

ChunkFifo::Chunk* ChunkFifo::NewChunk(int capacity) noexcept {
  // Header and payload share one block: Bytes() points just past the header, and one delete frees
  // both.
  void* block = ::operator new(sizeof(Chunk) + static_cast<size_t>(capacity), std::nothrow);
  if (!block) return nullptr;
  return new (block) Chunk{capacity, 0};
}

void ChunkFifo::FreeChunk(Chunk* chunk) noexcept { ::operator delete(chunk); }

void ChunkFifo::Recycle(Chunk* chunk, int keep) noexcept {
  chunk->used = 0;
  // A negative keep sets no limit. When the list is full or cannot grow, the chunk is freed, so
  // the caller gives it up either way.
  if ((keep < 0 || Count(mRecycled) < keep) && Push(mRecycled, chunk)) return;
  FreeChunk(chunk);
}

ChunkFifo::Chunk* ChunkFifo::TakeChunk(int bytes) noexcept {
  Chunk* chunk = PopBack(mRecycled);
  // Only the most recently recycled chunk is tried; one too small is freed rather than put back.
  if (chunk && chunk->capacity < bytes) {
    FreeChunk(chunk);
    chunk = nullptr;
  }
  // A write larger than the usual capacity gets a chunk of its own size: 100000 bytes make a chunk
  // of 100000, not 65472.
  return chunk ? chunk : NewChunk(std::max(mChunkCapacity, bytes));
}

void ChunkFifo::Write(const void* data, int bytes) noexcept {
  // Written as a subtraction because mTotal + bytes could itself overflow.
  if (bytes <= 0 || bytes > INT_MAX - mTotal) return;
  const int count = Count(mChunks);
  Chunk* last = count > 0 ? At(mChunks, count - 1) : nullptr;
  // The unused tail of the last chunk is given up when the write does not fit: with 65000 of 65472
  // bytes used, a write of 512 opens a new chunk. Readers go by used, so they step over the gap.
  if (!last || last->capacity - last->used < bytes) {
    last = TakeChunk(bytes);
    if (!last) return;
    if (!Push(mChunks, last)) {
      Recycle(last, mRecycleLimit);
      return;
    }
  }
  unsigned char* area = last->Bytes() + last->used;
  if (data)
    std::memcpy(area, data, static_cast<size_t>(bytes));
  else
    std::memset(area, 0, static_cast<size_t>(bytes));
  last->used += bytes;
  mTotal += bytes;
}

int ChunkFifo::Peek(int offset, void* destination, int bytes) const noexcept {
  int skip = mReadOffset + std::max(offset, 0);
  int copied = 0;
  unsigned char* out = static_cast<unsigned char*>(destination);
  for (int i = 0; i < Count(mChunks) && copied < bytes; ++i) {
    const Chunk* chunk = At(mChunks, i);
    // The offset may lie beyond the first chunk: a skip of 1200 over a chunk with 1000 used bytes
    // leaves 200 into the next.
    if (skip >= chunk->used) {
      skip -= chunk->used;
      continue;
    }
    const int n = std::min(chunk->used - skip, bytes - copied);
    std::memcpy(out + copied, chunk->Bytes() + skip, static_cast<size_t>(n));
    copied += n;
    skip = 0;
  }
  return copied;
}

void ChunkFifo::Consume(int bytes) noexcept {
  if (bytes <= 0) return;
  mReadOffset += bytes;
  mTotal = std::max(0, mTotal - bytes);
  // With 1000 bytes used, 800 read and 500 consumed, the offset becomes 1300; the first chunk is
  // recycled and reading goes on 300 bytes into the next.
  while (Count(mChunks) > 0 && mReadOffset >= At(mChunks, 0)->used) {
    mReadOffset -= At(mChunks, 0)->used;
    Recycle(PopFront(mChunks), mRecycleLimit);
  }
  // Consuming more than is queued leaves a surplus, which must not skip bytes written later.
  if (Count(mChunks) == 0) mReadOffset = 0;
}

void ChunkFifo::Clear(int keep) noexcept {
  if (keep < 0) keep = mRecycleLimit;
  while (Count(mChunks) > 0) Recycle(PopBack(mChunks), keep);
  mReadOffset = 0;
  mTotal = 0;
}

bool ChunkFifo::SameBytes(const ChunkFifo& other, int bytes) const noexcept {
  if (mTotal < bytes || other.mTotal < bytes) return false;
  // Walks both chunk lists at once, comparing the runs where neither changes chunk.
  int i = 0, j = 0, a = mReadOffset, b = other.mReadOffset;
  for (int done = 0; done < bytes;) {
    if (i >= Count(mChunks) || j >= Count(other.mChunks)) return false;
    const Chunk* mine = At(mChunks, i);
    const Chunk* theirs = At(other.mChunks, j);
    // The longest run that stays inside both current chunks, as the two queues may be cut at
    // different places.
    const int n = std::min({mine->used - a, theirs->used - b, bytes - done});
    if (n > 0 && std::memcmp(mine->Bytes() + a, theirs->Bytes() + b, static_cast<size_t>(n)) != 0) return false;
    done += std::max(n, 0);
    a += std::max(n, 0);
    b += std::max(n, 0);
    if (a >= mine->used) ++i, a = 0;
    if (b >= theirs->used) ++j, b = 0;
  }
  return true;
}

bool ChunkFifo::DiffersFrom(const double* values, int bytes) const noexcept {
  if (mTotal < bytes) return true;
  double buffer[512];
  const int step = static_cast<int>(sizeof buffer);
  for (int offset = 0; offset < bytes; offset += step) {
    const int n = std::min(step, bytes - offset);
    Peek(offset, buffer, n);
    const double* expected = values + offset / static_cast<int>(sizeof(double));
    // The negated comparison makes a NaN on either side count as a difference.
    for (int i = 0; i < n / static_cast<int>(sizeof(double)); ++i)
      if (!(std::fabs(buffer[i] - expected[i]) <= 1e-12)) return true;
  }
  return false;
}

void ChunkFifo::Reserve(int bytes) noexcept {
  int ready = 0;
  for (int i = 0; i < Count(mRecycled); ++i) ready += At(mRecycled, i)->capacity;
  // A chunk comes back only once read through: the one the first write of an empty queue takes
  // is still queued when it fills, so the bytes must be ready beside it.
  const int needed = Count(mChunks) == 0 ? bytes + mChunkCapacity : bytes;
  while (ready < needed) {
    Chunk* chunk = NewChunk(mChunkCapacity);
    if (!chunk) return;
    if (!Push(mRecycled, chunk)) {
      FreeChunk(chunk);
      return;
    }
    ready += chunk->capacity;
  }
  // Room in the queue's own list for every chunk there is, so that moving them does not allocate.
  const int used = mChunks.Size();
  mChunks.Resize((Count(mChunks) + Count(mRecycled) + 1) * static_cast<int>(sizeof(Chunk*)), false);
  // The size doubles as the chunk count, so it must return to the old value or the new slots would
  // be read as chunks.
  mChunks.Resize(used, false);
}
