#pragma once
// A sound file in memory as a source of samples, and as a sink the samples are appended to.
#include "app/render/SampleStream.h"
#include "app/render/SoundFile.h"

namespace render {

class MemorySource : public SampleSource {
 public:
  explicit MemorySource(const SoundFile& file) : mFile(file) {}
  int NumChannels() const override { return mFile.NumChannels(); }
  double SampleRate() const override { return mFile.sampleRate; }
  long ExpectedFrames() const override { return mFile.Frames(); }
  long Read(float* const* channels, long frames) override;
  long Read(double* const* channels, long frames) override;

 private:
  template <typename Sample>
  long ReadAs(Sample* const* channels, long frames);

  const SoundFile& mFile;
  long mAt = 0;
};

class MemorySink : public SampleSink {
 public:
  // Appends to file's first channels, making room for the frames expected, within reason: a
  // false claim reserves a bounded amount.
  MemorySink(SoundFile* file, int channels, long expectedFrames);
  bool Write(const float* const* channels, long frames) override;
  bool Write(const double* const* channels, long frames) override;

 private:
  template <typename Sample>
  bool WriteAs(const Sample* const* channels, long frames);

  SoundFile* mFile;
};

}  // namespace render
