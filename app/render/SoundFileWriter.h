#pragma once
// A sound file written as a sink of samples: gathered frame-major in chunks of a megabyte and
// handed to libsndfile a chunk at a time. The file appears under its name only once it is
// complete: it is written beside it under a temporary name and renamed by Commit; a writer
// destroyed uncommitted, or a program ended by SIGINT, SIGTERM or SIGHUP while it writes, removes
// what it wrote.
#include <sndfile.h>

#include <string>
#include <vector>

#include "app/render/BufferedFile.h"
#include "app/render/SampleStream.h"
#include "app/render/UnfinishedFile.h"

namespace render {

class SoundFileWriter : public SampleSink {
 public:
  SoundFileWriter() = default;
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;
  ~SoundFileWriter() override;

  // Starts a file of channels at sampleRate for path, of the type its extension names
  // (FormatForPath, keeping like's sample encoding where it can). Samples beyond full scale are
  // clipped for integer encodings. False, with the reason in *error, when it cannot be started.
  bool Open(const std::string& path, double sampleRate, int channels, int like, std::string* error);
  bool Write(const float* const* channels, long frames) override;
  bool Write(const double* const* channels, long frames) override;
  // Completes the file and gives it its name; false with *error when any of it failed, path left
  // as it was.
  bool Commit(std::string* error);
  // "path: cannot be written (reason)" once a write has failed, else empty.
  std::string Failure() const;

 private:
  template <typename Sample>
  bool WriteAs(const Sample* const* channels, long frames);
  bool WriteChunk();
  void Discard();
  std::string CannotBeWritten(const std::string& reason) const;

  std::string mPath, mTemporary;
  UnfinishedFile mUnfinished;  // the temporary, removed should a signal end the program
  BufferedFile mFile;
  SNDFILE* mSound = nullptr;
  size_t mChannels = 0;
  bool mFloats = false;  // the chunks are floats, which libsndfile stores as they are, or doubles
  bool mFailed = false;
  std::vector<float> mFloatChunk;
  std::vector<double> mDoubleChunk;
  long mChunkFrames = 0;  // frames a chunk holds
  long mHeld = 0;         // frames gathered
};

}  // namespace render
