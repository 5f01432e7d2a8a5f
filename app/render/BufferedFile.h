#pragma once
// A file libsndfile reads and writes through its virtual I/O, in large blocks: left to itself it
// moves a few kilobytes per system call, which on a long file costs more than the conversion of
// the samples. Reads are served from a block read ahead; writes gather in a block written out
// when it is full, when a write lands elsewhere (a header rewritten at the end) or on Close.
// Reads and writes of a whole block or more go straight between the caller and the file.
#include <sndfile.h>

#include <string>
#include <vector>

namespace render {

class BufferedFile {
 public:
  BufferedFile() = default;
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;
  ~BufferedFile();

  // False, with errno's reason in *error, when path cannot be opened.
  bool OpenForReading(const std::string& path, std::string* error);
  // Creates or empties path.
  bool OpenForWriting(const std::string& path, std::string* error);
  // Writes out what is gathered and closes the file; false when any write failed.
  bool Close();
  // Why the first write that failed did ("No space left on device"); empty while none has.
  std::string WriteFailure() const;

  // The callbacks for sf_open_virtual, with this as their user data.
  static SF_VIRTUAL_IO* Callbacks();

  static constexpr size_t kBlockBytes = size_t{1} << 20;

 private:
  // Reads up to count bytes from mPosition straight into to; the bytes read.
  sf_count_t ReadDirect(char* to, sf_count_t count);
  // Writes all of from at offset; false (and failed from then on) when the file takes less.
  bool WriteAt(const char* from, size_t count, sf_count_t offset);

  sf_count_t Length();
  sf_count_t Seek(sf_count_t offset, int whence);
  sf_count_t Read(void* to, sf_count_t count);
  sf_count_t Write(const void* from, sf_count_t count);
  bool Flush();

  int mFd = -1;
  bool mFailed = false;
  int mFailure = 0;  // errno of the write that failed
  sf_count_t mPosition = 0;
  sf_count_t mLength = 0;     // the file's length, counting what is gathered
  sf_count_t mBlockStart = 0;  // the file offset of mBlock's first byte
  std::vector<char> mBlock;   // read ahead, or gathered to write (mWriting)
  bool mWriting = false;
};

}  // namespace render
