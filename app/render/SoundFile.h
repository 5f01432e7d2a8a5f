#pragma once
// Sound files through libsndfile (WAV, AIFF, FLAC and what else it reads), held whole in memory
// as one array of doubles per channel. A written file appears under its name only once it is
// complete (SoundFileWriter).
#include <string>
#include <vector>

namespace render {

struct SoundFile {
  double sampleRate = 0.0;
  int format = 0;  // libsndfile's major type and sample encoding, as read
  std::vector<std::vector<double>> channels;

  int NumChannels() const noexcept { return static_cast<int>(channels.size()); }
  long Frames() const noexcept { return channels.empty() ? 0 : static_cast<long>(channels[0].size()); }
};

// False, with the reason in *error, when path is not a sound file libsndfile reads; file is then
// left as it was.
bool ReadSoundFile(const std::string& path, SoundFile* file, std::string* error);

// The libsndfile format for path's extension (.wav, .aif/.aiff, .flac), keeping the sample
// encoding of like where the type can hold it; 0 for an extension we do not write.
int FormatForPath(const std::string& path, int like);

// Writes file to path (format from FormatForPath, like file.format); samples beyond full scale are
// clipped for integer encodings. False with *error when nothing could be written; path is then
// left as it was.
bool WriteSoundFile(const std::string& path, const SoundFile& file, std::string* error);

}  // namespace render
