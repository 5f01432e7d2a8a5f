/*
 * Moves samples between a SoundFile's double arrays and the caller's buffers, converting where the
 * caller works in float. The source keeps a read position and the sink appends, both on a file
 * they do not own.
 */
#include "app/render/MemoryStream.h"

#include <algorithm>

namespace render {

template <typename Sample>
long MemorySource::ReadAs(Sample* const* channels, long frames) {
  // Reading 1000 frames by 512 gives 512, then 488, then 0 from there on.
  const long n = std::clamp<long>(mFile.Frames() - mAt, 0, frames);
  for (size_t c = 0; c < mFile.channels.size(); ++c) {
    const double* from = mFile.channels[c].data() + mAt;
    std::transform(from, from + n, channels[c], [](double x) { return static_cast<Sample>(x); });
  }
  mAt += n;
  return n;
}

long MemorySource::Read(float* const* channels, long frames) { return ReadAs(channels, frames); }
long MemorySource::Read(double* const* channels, long frames) { return ReadAs(channels, frames); }

MemorySink::MemorySink(SoundFile* file, int channels, long expectedFrames) : mFile(file) {
  constexpr long kMaxReservedSamples = long{1} << 24;
  file->channels.resize(static_cast<size_t>(std::max(channels, 0)));
  // The limit is shared by the channels: stereo reserves at most 8388608 frames each. A longer
  // stream still fits, as the arrays grow on insertion.
  for (std::vector<double>& channel : file->channels)
    channel.reserve(static_cast<size_t>(std::clamp(expectedFrames, 0L, kMaxReservedSamples / std::max(channels, 1))));
}

template <typename Sample>
bool MemorySink::WriteAs(const Sample* const* channels, long frames) {
  for (size_t c = 0; c < mFile->channels.size(); ++c) mFile->channels[c].insert(mFile->channels[c].end(), channels[c], channels[c] + frames);
  return true;
}

bool MemorySink::Write(const float* const* channels, long frames) { return WriteAs(channels, frames); }
bool MemorySink::Write(const double* const* channels, long frames) { return WriteAs(channels, frames); }

}  // namespace render
