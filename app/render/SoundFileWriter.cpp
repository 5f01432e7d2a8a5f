#include "app/render/SoundFileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/render/Interleaving.h"
#include "app/render/SoundFile.h"

namespace render {

namespace {

// A temporary name in the same folder, so the final rename stays on one file system: hidden,
// and with as much of the name as a file name may hold beside what makes it the temporary one.
std::string TemporaryPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string suffix = ".partial-" + std::to_string(getpid());
  const size_t room = NAME_MAX - 1 - suffix.size();
  if (name.size() > room) {
    // Cut at the start of a character, not inside one.
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return folder + "." + name + suffix;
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
  // The finished file takes the place of what is there: a file, but not a folder or a device.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    *error = CannotBeWritten(S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    return false;
  }
  mTemporary = TemporaryPath(path);
  // Listed before it exists, so that no moment is left in which a signal would leave it behind.
  mUnfinished.Hold(mTemporary);
  std::string reason;
  if (!mFile.OpenForWriting(mTemporary, &reason)) {
    mUnfinished.Release();
    mTemporary.clear();
    *error = CannotBeWritten(reason);
    return false;
  }
  mSound = sf_open_virtual(BufferedFile::Callbacks(), SFM_WRITE, &info, &mFile);
  if (!mSound) {
    Discard();
    *error = CannotBeWritten(sf_strerror(nullptr));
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
  std::string reason = mFile.WriteFailure();
  if (ok && std::rename(mTemporary.c_str(), mPath.c_str()) != 0) {
    ok = false;
    reason = std::strerror(errno);
  }
  if (ok) {
    mUnfinished.Release();
    mTemporary.clear();
    return true;
  }
  Discard();
  *error = CannotBeWritten(reason);
  return false;
}

std::string SoundFileWriter::Failure() const { return mFailed ? CannotBeWritten(mFile.WriteFailure()) : ""; }

std::string SoundFileWriter::CannotBeWritten(const std::string& reason) const {
  return mPath + ": cannot be written" + (reason.empty() ? "" : " (" + reason + ")");
}

void SoundFileWriter::Discard() {
  if (mSound) sf_close(mSound);
  mSound = nullptr;
  mFile.Close();
  if (!mTemporary.empty()) std::remove(mTemporary.c_str());
  mUnfinished.Release();
  mTemporary.clear();
}

bool SoundFileWriter::Write(const float* const* channels, long frames) { return WriteAs(channels, frames); }
bool SoundFileWriter::Write(const double* const* channels, long frames) { return WriteAs(channels, frames); }

}  // namespace render
