#include "app/render/SoundFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cstdio>

namespace render {

namespace {

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A temporary name in the same folder, so the final rename stays on one file system.
std::string TemporaryPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + name + ".partial-" + std::to_string(getpid());
}

}  // namespace

bool ReadSoundFile(const std::string& path, SoundFile* file, std::string* error) {
  SF_INFO info{};
  SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
  if (!in) {
    *error = path + ": not a sound file (" + sf_strerror(nullptr) + ")";
    return false;
  }
  if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
    sf_close(in);
    *error = path + ": not a sound file (no channels or no rate)";
    return false;
  }
  // Read until the data ends: a header may claim more frames than the file holds.
  const size_t channels = static_cast<size_t>(info.channels);
  constexpr sf_count_t kChunk = 16384;
  std::vector<double> interleaved(static_cast<size_t>(kChunk) * channels);
  SoundFile read;
  read.channels.assign(channels, {});
  // Room for what the header claims, within reason: a false claim reserves at most this many
  // samples in all.
  constexpr sf_count_t kMaxReservedSamples = sf_count_t{1} << 24;
  for (std::vector<double>& channel : read.channels)
    channel.reserve(static_cast<size_t>(std::min(info.frames, kMaxReservedSamples / info.channels)));
  sf_count_t got = 0;
  while ((got = sf_readf_double(in, interleaved.data(), kChunk)) > 0)
    for (size_t c = 0; c < channels; ++c) {
      std::vector<double>& channel = read.channels[c];
      for (size_t i = 0; i < static_cast<size_t>(got); ++i) channel.push_back(interleaved[i * channels + c]);
    }
  const int status = sf_error(in);
  sf_close(in);
  if (status != SF_ERR_NO_ERROR) {
    *error = path + ": the samples cannot be read";
    return false;
  }
  read.sampleRate = info.samplerate;
  read.format = info.format;
  *file = std::move(read);
  return true;
}

int FormatForPath(const std::string& path, int like) {
  const std::string ext = Extension(path);
  int major = 0;
  if (ext == "wav")
    major = SF_FORMAT_WAV;
  else if (ext == "aif" || ext == "aiff")
    major = SF_FORMAT_AIFF;
  else if (ext == "flac")
    major = SF_FORMAT_FLAC;
  else
    return 0;
  for (int subtype : {like & SF_FORMAT_SUBMASK, static_cast<int>(SF_FORMAT_PCM_24)}) {
    SF_INFO check{};
    check.samplerate = 44100;
    check.channels = 2;
    check.format = major | subtype;
    if (subtype && sf_format_check(&check)) return check.format;
  }
  return 0;
}

bool WriteSoundFile(const std::string& path, const SoundFile& file, std::string* error) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(file.sampleRate);
  info.channels = file.NumChannels();
  info.format = FormatForPath(path, file.format);
  if (!info.format) {
    *error = path + ": unknown sound file type (use .wav, .aiff or .flac)";
    return false;
  }
  const std::string temporary = TemporaryPath(path);
  SNDFILE* out = sf_open(temporary.c_str(), SFM_WRITE, &info);
  if (!out) {
    *error = path + ": cannot be written (" + sf_strerror(nullptr) + ")";
    return false;
  }
  sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const size_t channels = static_cast<size_t>(info.channels);
  const size_t frames = static_cast<size_t>(file.Frames());
  constexpr size_t kChunk = 8192;
  std::vector<double> interleaved(kChunk * channels);
  bool ok = true;
  for (size_t start = 0; ok && start < frames; start += kChunk) {
    const size_t n = std::min(kChunk, frames - start);
    for (size_t i = 0; i < n; ++i)
      for (size_t c = 0; c < channels; ++c) interleaved[i * channels + c] = file.channels[c][start + i];
    ok = sf_writef_double(out, interleaved.data(), static_cast<sf_count_t>(n)) == static_cast<sf_count_t>(n);
  }
  ok = sf_close(out) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    *error = path + ": cannot be written";
  }
  return ok;
}

}  // namespace render
