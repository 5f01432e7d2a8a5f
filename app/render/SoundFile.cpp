/*
 * Moves whole sound files between disk and memory and picks the libsndfile format that suits an
 * output path. Reading pulls chunks from a SoundFileReader into a MemorySink; writing hands a
 * SoundFileWriter all frames in one call and then has to Commit.
 */
#include "app/render/SoundFile.h"

#include <sndfile.h>

#include <algorithm>

#include "app/render/MemoryStream.h"
#include "app/render/SoundFileReader.h"
#include "app/render/SoundFileWriter.h"

namespace render {

namespace {

std::string Extension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "takes.v2/mix" has no extension, while
  // "takes.v2/mix.WAV" gives "wav".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  // tolower is undefined for negative values, which a plain char can hold for bytes outside ASCII.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

bool ReadSoundFile(const std::string& path, SoundFile* file, std::string* error) {
  SoundFileReader reader;
  if (!reader.Open(path, error)) return false;
  SoundFile read;
  read.sampleRate = reader.SampleRate();
  read.format = reader.Format();
  MemorySink sink(&read, reader.NumChannels(), reader.ExpectedFrames());
  // Chunks of a size the reader's own chunks divide into.
  constexpr long kChunk = 16384;
  std::vector<std::vector<double>> chunk(static_cast<size_t>(reader.NumChannels()),
                                         std::vector<double>(static_cast<size_t>(kChunk)));
  std::vector<double*> pointers;
  for (auto& channel : chunk) pointers.push_back(channel.data());
  long got = 0;
  while ((got = reader.Read(pointers.data(), kChunk)) > 0) sink.Write(pointers.data(), got);
  if (got < 0) {
    *error = path + ": the samples cannot be read";
    return false;
  }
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
  // The encoding of like is tried first, then 24-bit PCM: a float WAV going to .flac ends up with
  // 24 bits, as FLAC holds no floats.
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
  SoundFileWriter writer;
  if (!writer.Open(path, file.sampleRate, file.NumChannels(), file.format, error)) return false;
  // Pointers into file, not copies. Frames() looks at the first channel only, so the others must
  // be at least as long.
  std::vector<const double*> channels;
  for (const auto& channel : file.channels) channels.push_back(channel.data());
  if (!writer.Write(channels.data(), file.Frames())) {
    *error = path + ": cannot be written";
    return false;
  }
  return writer.Commit(error);
}

}  // namespace render
