#pragma once
// A sound file libsndfile reads (WAV, AIFF, FLAC and what else it knows) as a source of samples,
// read ahead in chunks of a megabyte and split into channels as they are asked for. Reading goes
// on until the data ends, whatever the header claims.
#include <sndfile.h>

#include <string>
#include <vector>

#include "app/render/BufferedFile.h"
#include "app/render/SampleStream.h"

namespace render {

class SoundFileReader : public SampleSource {
 public:
  SoundFileReader() = default;
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;
  ~SoundFileReader() override;

  // False, with "path: not a sound file (reason)" in *error, when libsndfile does not read path.
  bool Open(const std::string& path, std::string* error);
  int Format() const noexcept { return mInfo.format; }  // major type and sample encoding
  long FramesRead() const noexcept { return mFramesRead; }

  int NumChannels() const override { return mInfo.channels; }
  double SampleRate() const override { return mInfo.samplerate; }
  long ExpectedFrames() const override { return static_cast<long>(mInfo.frames); }
  long Read(float* const* channels, long frames) override;
  long Read(double* const* channels, long frames) override;

 private:
  template <typename Sample>
  long ReadAs(Sample* const* channels, long frames);
  // Reads the next chunk as Sample: libsndfile reads floats for a float render and doubles for a
  // double one. False at the end or on failure.
  template <typename Sample>
  bool Refill();

  BufferedFile mFile;
  SNDFILE* mSound = nullptr;
  SF_INFO mInfo{};
  bool mTypeChosen = false;
  bool mDoubleChunk = false;
  bool mFailed = false;
  std::vector<float> mFloats;
  std::vector<double> mDoubles;
  long mChunkFrames = 0;  // frames the chunk holds
  long mChunkAt = 0;      // the chunk's next frame to hand out
  long mFramesRead = 0;
};

}  // namespace render
