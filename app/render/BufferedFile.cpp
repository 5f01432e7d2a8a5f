/*
 * Keeps its own file position and one block of memory between libsndfile's callbacks and the
 * system calls. Seek only moves mPosition; Read and Write then compare it with mBlockStart and
 * mBlock's size to see whether the block still applies. mWriting tells whether the block holds
 * bytes read ahead or bytes still owed to the file, which Flush pays off. The first failure stays
 * in mFailed and mFailure, stops later writes and comes out of Close.
 */
#include "app/render/BufferedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/RegularFile.h"

namespace render {

BufferedFile::~BufferedFile() { Close(); }

bool BufferedFile::OpenForReading(const std::string& path, std::string* error) {
  int64_t length = 0;
  mFd = platform::OpenRegularFileForReading(path, error, &length);
  if (mFd < 0) return false;
  mLength = length;
  mWriting = false;
  return true;
}

bool BufferedFile::OpenForWriting(const std::string& path, std::string* error) {
  mFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (mFd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  mWriting = true;
  mBlock.reserve(kBlockBytes);
  return true;
}

bool BufferedFile::Close() {
  if (mFd < 0) return !mFailed;
  // The gathered bytes must go out while the descriptor is open. A caller that leaves this to the
  // destructor does not learn whether it worked.
  if (mWriting) Flush();
  // close can be the first call to report a failed write, so it counts as one; an earlier failure
  // keeps its own errno as the reason.
  if (::close(mFd) != 0 && !mFailed) {
    mFailed = true;
    mFailure = errno;
  }
  mFd = -1;
  return !mFailed;
}

std::string BufferedFile::WriteFailure() const { return mFailed ? std::strerror(mFailure) : ""; }

sf_count_t BufferedFile::Length() { return mLength; }

sf_count_t BufferedFile::Seek(sf_count_t offset, int whence) {
  const sf_count_t base = whence == SEEK_CUR ? mPosition : whence == SEEK_END ? mLength : 0;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  // Refuses a position before the start without computing it: from base 100, -100 gives 0 and -101
  // is refused. A position past the end is accepted.
  if (offset < -base) return -1;
  mPosition = base + offset;
  return mPosition;
}

sf_count_t BufferedFile::ReadDirect(char* to, sf_count_t count) {
  sf_count_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(mFd, to + done, static_cast<size_t>(count - done), static_cast<off_t>(mPosition));
    if (got < 0 && errno == EINTR) continue;
    // The end of the file and an error both end the read with the bytes got so far.
    if (got <= 0) break;
    done += got;
    mPosition += got;
  }
  return done;
}

sf_count_t BufferedFile::Read(void* to, sf_count_t count) {
  if (mFd < 0 || count <= 0) return 0;
  if (mWriting && !Flush()) return 0;
  char* out = static_cast<char*>(to);
  // A large read costs one copy straight from the file; through the block it would cost two.
  if (mWriting || count >= static_cast<sf_count_t>(kBlockBytes)) return ReadDirect(out, count);
  sf_count_t done = 0;
  while (done < count) {
    // A read may straddle two blocks: with a block of 1048576 bytes from offset 0 and mPosition at
    // 1048570, a read of 10 copies 6 bytes, refills from 1048576 and copies the other 4.
    const sf_count_t blockEnd = mBlockStart + static_cast<sf_count_t>(mBlock.size());
    if (mPosition >= mBlockStart && mPosition < blockEnd) {
      const sf_count_t n = std::min(count - done, blockEnd - mPosition);
      std::memcpy(out + done, mBlock.data() + (mPosition - mBlockStart), static_cast<size_t>(n));
      done += n;
      mPosition += n;
      continue;
    }
    // Past the block: the block is refilled from here.
    mBlock.resize(kBlockBytes);
    ssize_t got = 0;
    do got = ::pread(mFd, mBlock.data(), kBlockBytes, static_cast<off_t>(mPosition));
    while (got < 0 && errno == EINTR);
    mBlockStart = mPosition;
    // The size is cut to what arrived, so stale bytes are never served. After the end or an error
    // the block is empty, and the next read asks the file again.
    mBlock.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (got <= 0) break;
  }
  return done;
}

sf_count_t BufferedFile::Write(const void* from, sf_count_t count) {
  if (mFd < 0 || !mWriting || count <= 0) return 0;
  // Only a write that continues the gathered bytes joins them.
  if (mPosition != mBlockStart + static_cast<sf_count_t>(mBlock.size()) && !Flush()) return 0;
  const char* bytes = static_cast<const char*>(from);
  if (count >= static_cast<sf_count_t>(kBlockBytes)) {
    // A large write goes straight to the file: gathering it would only copy it once more.
    if (!Flush() || !WriteAt(bytes, static_cast<size_t>(count), mPosition)) return 0;
    mPosition += count;
  } else {
    // After a seek or a large write mBlockStart may lie elsewhere, so an empty block takes its
    // offset from the first byte it gathers.
    if (mBlock.empty()) mBlockStart = mPosition;
    mBlock.insert(mBlock.end(), bytes, bytes + count);
    mPosition += count;
    if (mBlock.size() >= kBlockBytes && !Flush()) return 0;
  }
  // Rewriting 44 bytes at the start of a 1000-byte file leaves the length at 1000.
  mLength = std::max(mLength, mPosition);
  return count;
}

bool BufferedFile::WriteAt(const char* from, size_t count, sf_count_t offset) {
  size_t written = 0;
  // pwrite may take only part of the bytes, so the rest is offered again. Once a write has failed,
  // nothing more reaches the file.
  while (!mFailed && written < count) {
    const ssize_t n =
        ::pwrite(mFd, from + written, count - written, static_cast<off_t>(offset) + static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      mFailed = true;
      // A write that takes nothing and says no more has met a full device.
      mFailure = n < 0 ? errno : ENOSPC;
    } else {
      written += static_cast<size_t>(n);
    }
  }
  return !mFailed;
}

bool BufferedFile::Flush() {
  WriteAt(mBlock.data(), mBlock.size(), mBlockStart);
  // The next block starts where this one ended, so a sequential write still counts as continuing
  // it. The bytes are dropped even on failure, which mFailed remembers.
  mBlockStart += static_cast<sf_count_t>(mBlock.size());
  mBlock.clear();
  return !mFailed;
}

SF_VIRTUAL_IO* BufferedFile::Callbacks() {
  static SF_VIRTUAL_IO callbacks{
      [](void* self) { return static_cast<BufferedFile*>(self)->Length(); },
      [](sf_count_t offset, int whence, void* self) { return static_cast<BufferedFile*>(self)->Seek(offset, whence); },
      [](void* to, sf_count_t count, void* self) { return static_cast<BufferedFile*>(self)->Read(to, count); },
      [](const void* from, sf_count_t count, void* self) {
        return static_cast<BufferedFile*>(self)->Write(from, count);
      },
      [](void* self) { return static_cast<BufferedFile*>(self)->mPosition; },
  };
  return &callbacks;
}

}  // namespace render
