// Any bytes as a sound file: reading ends with a result, and a file that reads has channels of
// one length at a rate.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/render/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static const std::string path = "/tmp/qf-soundfile-fuzz-" + std::to_string(getpid());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  render::SoundFile sound;
  std::string error;
  const bool read = render::ReadSoundFile(path, &sound, &error);
  std::remove(path.c_str());
  if (read) {
    if (sound.NumChannels() < 1 || sound.sampleRate <= 0.0) std::abort();
    for (const auto& channel : sound.channels)
      if (static_cast<long>(channel.size()) != sound.Frames()) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
