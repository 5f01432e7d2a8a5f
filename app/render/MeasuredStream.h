/*
 * Wraps a stream in another of the same interface, so the renderer need not know that it is being
 * measured. The wrapped stream and the measurement are held by reference and must outlive the
 * wrapper. Float and double calls share one template, which passes the caller's arrays on as they
 * are.
 */
#pragma once
// A source or sink whose samples are measured for loudness on their way through, so a render
// measures its input and output from the very blocks it streams.
#include "app/render/Loudness.h"
#include "app/render/SampleStream.h"

namespace render {

class MeasuredSource : public SampleSource {
 public:
  MeasuredSource(SampleSource& source, LoudnessMeasurement& measurement) : mSource(source), mMeasurement(measurement) {}
  int NumChannels() const override { return mSource.NumChannels(); }
  double SampleRate() const override { return mSource.SampleRate(); }
  long ExpectedFrames() const override { return mSource.ExpectedFrames(); }
  long Read(float* const* channels, long frames) override { return ReadAs(channels, frames); }
  long Read(double* const* channels, long frames) override { return ReadAs(channels, frames); }

 private:
  template <typename Sample>
  long ReadAs(Sample* const* channels, long frames) {
    const long got = mSource.Read(channels, frames);
    // Only the frames delivered are measured, as the rest of the buffer may hold old samples. A
    // result of zero or less goes back to the caller untouched.
    if (got > 0) mMeasurement.Add(channels, got);
    return got;
  }

  SampleSource& mSource;
  LoudnessMeasurement& mMeasurement;
};

class MeasuredSink : public SampleSink {
 public:
  MeasuredSink(SampleSink& sink, LoudnessMeasurement& measurement) : mSink(sink), mMeasurement(measurement) {}
  bool Write(const float* const* channels, long frames) override { return WriteAs(channels, frames); }
  bool Write(const double* const* channels, long frames) override { return WriteAs(channels, frames); }

 private:
  template <typename Sample>
  bool WriteAs(const Sample* const* channels, long frames) {
    // Measured before the sink gets them, so frames count even when the write then fails.
    mMeasurement.Add(channels, frames);
    return mSink.Write(channels, frames);
  }

  SampleSink& mSink;
  LoudnessMeasurement& mMeasurement;
};

}  // namespace render
