#pragma once
// The renderer's samples streamed a block at a time, in single or double precision, whatever
// holds them: a source hands out each channel's next frames, a sink takes them.
namespace render {

class SampleSource {
 public:
  virtual ~SampleSource() = default;
  virtual int NumChannels() const = 0;
  virtual double SampleRate() const = 0;
  // The frames the source expects to hand out in all; a file's header may promise more or fewer.
  virtual long ExpectedFrames() const = 0;
  // The next frames of every channel into channels[c]: fewer than asked only at the end (0 past
  // it), or -1 when the samples cannot be read.
  virtual long Read(float* const* channels, long frames) = 0;
  virtual long Read(double* const* channels, long frames) = 0;
};

class SampleSink {
 public:
  virtual ~SampleSink() = default;
  // frames of every channel; false when they cannot be kept.
  virtual bool Write(const float* const* channels, long frames) = 0;
  virtual bool Write(const double* const* channels, long frames) = 0;
};

}  // namespace render
