/*
 * Reads a sound file through libsndfile in interleaved chunks and hands the samples out channel by
 * channel, as floats or doubles. After a successful Open, ReadAs copies from the current chunk and
 * has Refill fetch the next one when it is used up. Once libsndfile reports an error, later reads
 * return -1 too.
 */
#include "app/render/SoundFileReader.h"

#include <algorithm>

#include "app/render/Interleaving.h"

namespace render {

// Members are destroyed after this body, so mFile still exists while sf_close may call back into
// it.
SoundFileReader::~SoundFileReader() {
  if (mSound) sf_close(mSound);
}

bool SoundFileReader::Open(const std::string& path, std::string* error) {
  std::string reason;
  if (!mFile.OpenForReading(path, &reason)) {
    *error = path + ": not a sound file (" + reason + ")";
    return false;
  }
  // libsndfile keeps the address of mFile for its callbacks, so the reader must stay where it is
  // while the sound is open.
  mSound = sf_open_virtual(BufferedFile::Callbacks(), SFM_READ, &mInfo, &mFile);
  if (!mSound) {
    *error = path + ": not a sound file (" + sf_strerror(nullptr) + ")";
    return false;
  }
  // Refill divides by the channel count, so zero must not get past here.
  if (mInfo.channels <= 0 || mInfo.samplerate <= 0 || mInfo.frames < 0) {
    sf_close(mSound);
    mSound = nullptr;
    mInfo = {};
    *error = path + ": not a sound file (no channels or no rate)";
    return false;
  }
  return true;
}

template <typename Sample>
bool SoundFileReader::Refill() {
  if (!mSound || mFailed) return false;
  // A chunk of the file's buffer size reaches libsndfile's reads of raw floats or doubles
  // straight from the file, without passing through the buffer.
  const size_t channels = static_cast<size_t>(mInfo.channels);
  // For stereo floats this is kBlockBytes / 8 frames; at least one, however many channels there
  // are.
  const sf_count_t frames = static_cast<sf_count_t>(std::max<size_t>(BufferedFile::kBlockBytes / (channels * sizeof(Sample)), 1));
  sf_count_t got = 0;
  if constexpr (sizeof(Sample) == sizeof(float)) {
    mFloats.resize(static_cast<size_t>(frames) * channels);
    got = sf_readf_float(mSound, mFloats.data(), frames);
  } else {
    mDoubles.resize(static_cast<size_t>(frames) * channels);
    got = sf_readf_double(mSound, mDoubles.data(), frames);
  }
  mChunkFrames = static_cast<long>(std::max<sf_count_t>(got, 0));
  mChunkAt = 0;
  // No frames means the end of the file unless libsndfile holds an error.
  if (mChunkFrames == 0 && sf_error(mSound) != SF_ERR_NO_ERROR) mFailed = true;
  return mChunkFrames > 0;
}

template <typename Sample>
long SoundFileReader::ReadAs(Sample* const* channels, long frames) {
  long done = 0;
  while (done < frames) {
    if (mChunkAt == mChunkFrames) {
      // The sample type of the chunks follows the first read; a later read of the other type
      // converts from them.
      if (!mTypeChosen) mDoubleChunk = sizeof(Sample) == sizeof(double);
      mTypeChosen = true;
      if (!(mDoubleChunk ? Refill<double>() : Refill<float>())) break;
    }
    // With 100 frames left in the chunk and 512 wanted, this pass copies 100 and the next ones
    // take the other 412 from new chunks.
    const long n = std::min(frames - done, mChunkFrames - mChunkAt);
    const size_t count = static_cast<size_t>(mInfo.channels);
    if (mDoubleChunk)
      Deinterleave(mDoubles.data() + static_cast<size_t>(mChunkAt) * count, count, static_cast<size_t>(n), channels,
                   static_cast<size_t>(done));
    else
      Deinterleave(mFloats.data() + static_cast<size_t>(mChunkAt) * count, count, static_cast<size_t>(n), channels,
                   static_cast<size_t>(done));
    mChunkAt += n;
    done += n;
  }
  mFramesRead += done;
  // An error outweighs frames already copied in this call.
  return mFailed ? -1 : done;
}

long SoundFileReader::Read(float* const* channels, long frames) { return ReadAs(channels, frames); }
long SoundFileReader::Read(double* const* channels, long frames) { return ReadAs(channels, frames); }

}  // namespace render
