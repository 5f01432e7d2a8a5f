#include "framework/dsp/SampleFifo.h"

#include <algorithm>
#include <climits>
#include <cstring>

void* SampleFifo::Write(const void* data, int bytes) noexcept {
  if (bytes <= 0) return nullptr;
  if (mReadPosition >= mBuffer.Size()) Clear();
  // The unread rest moves to the front at a write it is no longer than, or that would not fit
  // behind it: a queue drained in small reads and refilled a block at a time moves a short tail
  // at each refill, not half its storage every few reads, and stays in the same memory.
  const int unread = UnreadBytes();
  if (mReadPosition > 0 && (unread <= bytes || bytes > mBuffer.Allocated() - mBuffer.Size())) Compact();
  const int old = mBuffer.Size();
  if (bytes > INT_MAX - old) return nullptr;
  mBuffer.Resize(old + bytes, false);
  if (mBuffer.Size() != old + bytes) return nullptr;
  unsigned char* area = static_cast<unsigned char*>(mBuffer.Data()) + old;
  if (data) std::memcpy(area, data, static_cast<size_t>(bytes));
  return area;
}

double* SampleFifo::WriteSamples(const double* samples, int count) noexcept {
  if (count <= 0 || count > INT_MAX / static_cast<int>(sizeof(double))) return nullptr;
  const int bytes = count * static_cast<int>(sizeof(double));
  void* area = Write(samples, bytes);
  if (area && !samples) std::memset(area, 0, static_cast<size_t>(bytes));
  return static_cast<double*>(area);
}

void SampleFifo::Consume(int bytes) noexcept {
  mReadPosition = std::clamp(mReadPosition + std::max(bytes, 0), 0, mBuffer.Size());
}

void SampleFifo::Compact() noexcept {
  const int unread = UnreadBytes();
  unsigned char* data = static_cast<unsigned char*>(mBuffer.Data());
  if (unread > 0) std::memmove(data, data + mReadPosition, static_cast<size_t>(unread));
  mBuffer.Resize(unread, false);
  mReadPosition = 0;
}

void SampleFifo::Clear() noexcept {
  mBuffer.Resize(0, false);
  mReadPosition = 0;
}

void SampleFifo::Reserve(int bytes) noexcept {
  if (bytes <= mBuffer.Allocated()) return;
  const int used = mBuffer.Size();
  mBuffer.Resize(bytes, false);
  mBuffer.Resize(used, false);
}

double* SampleFifo::ReadPointer() const noexcept {
  if (UnreadBytes() <= 0) return nullptr;
  return reinterpret_cast<double*>(static_cast<unsigned char*>(mBuffer.Data()) + mReadPosition);
}
