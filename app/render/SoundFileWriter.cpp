#include "app/render/SoundFileWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "app/render/Interleaving.h"
#include "app/render/SoundFile.h"

namespace render {

namespace {

// A temporary name in the same folder, so the final rename stays on one file system.
std::string TemporaryPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".partial-" + std::to_string(getpid());
}

}  // namespace

SoundFileWriter::~SoundFileWriter() { Discard(); }

bool SoundFileWriter::Open(const std::string& path, double sampleRate, int channels, int like, std::string* error) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(sampleRate);
  info.channels = channels;
  info.format = FormatForPath(path, like);
  if (!info.format) {
    *error = path + ": unknown sound file type (use .wav, .aiff or .flac)";
    return false;
  }
  mPath = path;
  mTemporary = TemporaryPath(path);
  std::string reason;
  if (!mFile.OpenForWriting(mTemporary, &reason)) {
    mTemporary.clear();
    *error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  mSound = sf_open_virtual(BufferedFile::Callbacks(), SFM_WRITE, &info, &mFile);
  if (!mSound) {
    Discard();
    *error = path + ": cannot be written (" + sf_strerror(nullptr) + ")";
    return false;
  }
  sf_command(mSound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  mChannels = static_cast<size_t>(channels);
  // The two kinds of chunk write the same bytes for one and two channels; with more,
  // libsndfile's double path records other peak positions in a float file's header, and files
  // stay as they were.
  mFloats = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT && channels <= 2;
  const size_t sampleBytes = mFloats ? sizeof(float) : sizeof(double);
  mChunkFrames = static_cast<long>(std::max<size_t>(BufferedFile::kBlockBytes / (mChannels * sampleBytes), 1));
  if (mFloats)
    mFloatChunk.resize(static_cast<size_t>(mChunkFrames) * mChannels);
  else
    mDoubleChunk.resize(static_cast<size_t>(mChunkFrames) * mChannels);
  return true;
}

template <typename Sample>
bool SoundFileWriter::WriteAs(const Sample* const* channels, long frames) {
  if (!mSound || mFailed) return false;
  for (long done = 0; done < frames;) {
    const long n = std::min(frames - done, mChunkFrames - mHeld);
    const size_t at = static_cast<size_t>(mHeld) * mChannels;
    if (mFloats)
      Interleave(channels, static_cast<size_t>(done), mChannels, static_cast<size_t>(n), mFloatChunk.data() + at);
    else
      Interleave(channels, static_cast<size_t>(done), mChannels, static_cast<size_t>(n), mDoubleChunk.data() + at);
    mHeld += n;
    done += n;
    if (mHeld == mChunkFrames && !WriteChunk()) return false;
  }
  return true;
}

bool SoundFileWriter::WriteChunk() {
  const sf_count_t frames = mHeld;
  const sf_count_t written = mFloats ? sf_writef_float(mSound, mFloatChunk.data(), frames)
                                     : sf_writef_double(mSound, mDoubleChunk.data(), frames);
  mHeld = 0;
  if (written != frames) mFailed = true;
  return !mFailed;
}

bool SoundFileWriter::Commit(std::string* error) {
  bool ok = mSound && !mFailed && (mHeld == 0 || WriteChunk());
  if (mSound) ok = sf_close(mSound) == 0 && ok;
  mSound = nullptr;
  ok = mFile.Close() && ok;
  if (ok) ok = std::rename(mTemporary.c_str(), mPath.c_str()) == 0;
  if (ok) {
    mTemporary.clear();
    return true;
  }
  Discard();
  *error = mPath + ": cannot be written";
  return false;
}

void SoundFileWriter::Discard() {
  if (mSound) sf_close(mSound);
  mSound = nullptr;
  mFile.Close();
  if (!mTemporary.empty()) std::remove(mTemporary.c_str());
  mTemporary.clear();
}

bool SoundFileWriter::Write(const float* const* channels, long frames) { return WriteAs(channels, frames); }
bool SoundFileWriter::Write(const double* const* channels, long frames) { return WriteAs(channels, frames); }

}  // namespace render
