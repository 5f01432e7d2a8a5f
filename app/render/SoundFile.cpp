#include "app/render/SoundFile.h"

#include "app/render/BufferedFile.h"

#include <sndfile.h>
#include <sys/mman.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <type_traits>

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

// A long file's channels are megabytes each: in large pages they cost hundreds of times fewer
// page faults when first filled. Only whole large pages inside the block are marked; the call
// is advice, and its failure changes nothing.
void PreferLargePages(void* data, size_t bytes) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// Samples of one array per channel into frame-major order as Sample. Stereo, the common case,
// has a loop of its own the compiler can vectorise; others go a channel at a time.
template <typename Sample>
void Interleave(const double* const* from, size_t channels, size_t frames, Sample* interleaved) {
  if (channels == 2) {
    const double* left = from[0];
    const double* right = from[1];
    for (size_t i = 0; i < frames; ++i) {
      interleaved[2 * i] = static_cast<Sample>(left[i]);
      interleaved[2 * i + 1] = static_cast<Sample>(right[i]);
    }
    return;
  }
  for (size_t c = 0; c < channels; ++c) {
    const double* channel = from[c];
    Sample* to = interleaved + c;
    for (size_t i = 0; i < frames; ++i) to[i * channels] = static_cast<Sample>(channel[i]);
  }
}

// Writes the first frames of the channels in chunks: as floats, which libsndfile stores as they
// are (the conversion it would make of doubles, without its copy), or as doubles, converted and
// clipped by libsndfile.
template <typename Sample>
bool WriteSamples(SNDFILE* out, const SoundFile& file, size_t frames) {
  constexpr size_t kChunk = 8192;
  const size_t channels = static_cast<size_t>(file.NumChannels());
  std::vector<Sample> interleaved(kChunk * channels);
  std::vector<const double*> from(channels);
  for (size_t start = 0; start < frames; start += kChunk) {
    const size_t n = std::min(kChunk, frames - start);
    for (size_t c = 0; c < channels; ++c) from[c] = file.channels[c].data() + start;
    Interleave(from.data(), channels, n, interleaved.data());
    sf_count_t written = 0;
    if constexpr (std::is_same_v<Sample, float>)
      written = sf_writef_float(out, interleaved.data(), static_cast<sf_count_t>(n));
    else
      written = sf_writef_double(out, interleaved.data(), static_cast<sf_count_t>(n));
    if (written != static_cast<sf_count_t>(n)) return false;
  }
  return true;
}

}  // namespace

void AllocateChannels(SoundFile* file, int channels, long frames) {
  file->channels.resize(static_cast<size_t>(std::max(channels, 0)));
  for (std::vector<double>& channel : file->channels) {
    channel.reserve(static_cast<size_t>(std::max(frames, 0L)));
    PreferLargePages(channel.data(), channel.capacity() * sizeof(double));
    channel.assign(static_cast<size_t>(std::max(frames, 0L)), 0.0);
  }
}

bool ReadSoundFile(const std::string& path, SoundFile* file, std::string* error) {
  SF_INFO info{};
  BufferedFile source;
  std::string reason;
  if (!source.OpenForReading(path, &reason)) {
    *error = path + ": not a sound file (" + reason + ")";
    return false;
  }
  SNDFILE* in = sf_open_virtual(BufferedFile::Callbacks(), SFM_READ, &info, &source);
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
  for (std::vector<double>& channel : read.channels) {
    channel.reserve(static_cast<size_t>(std::min(info.frames, kMaxReservedSamples / info.channels)));
    PreferLargePages(channel.data(), channel.capacity() * sizeof(double));
  }
  // Each channel of a chunk is gathered in a small buffer and appended from there: growing the
  // channel by resizing would first clear what is then overwritten.
  std::vector<double> gathered(static_cast<size_t>(kChunk));
  sf_count_t got = 0;
  while ((got = sf_readf_double(in, interleaved.data(), kChunk)) > 0) {
    const size_t n = static_cast<size_t>(got);
    for (size_t c = 0; c < channels; ++c) {
      const double* from = interleaved.data() + c;
      for (size_t i = 0; i < n; ++i) gathered[i] = from[i * channels];
      read.channels[c].insert(read.channels[c].end(), gathered.begin(), gathered.begin() + static_cast<long>(n));
    }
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
  BufferedFile target;
  std::string reason;
  if (!target.OpenForWriting(temporary, &reason)) {
    *error = path + ": cannot be written (" + reason + ")";
    return false;
  }
  SNDFILE* out = sf_open_virtual(BufferedFile::Callbacks(), SFM_WRITE, &info, &target);
  if (!out) {
    target.Close();
    std::remove(temporary.c_str());
    *error = path + ": cannot be written (" + sf_strerror(nullptr) + ")";
    return false;
  }
  sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const size_t frames = static_cast<size_t>(file.Frames());
  // The two paths write the same bytes for one and two channels; with more, libsndfile's double
  // path records other peak positions in a float file's header, and files stay as they were.
  const bool floats = (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT && info.channels <= 2;
  bool ok = floats ? WriteSamples<float>(out, file, frames) : WriteSamples<double>(out, file, frames);
  ok = sf_close(out) == 0 && ok;
  ok = target.Close() && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temporary.c_str());
    *error = path + ": cannot be written";
  }
  return ok;
}

}  // namespace render
