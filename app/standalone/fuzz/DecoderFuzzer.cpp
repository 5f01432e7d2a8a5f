// Any bytes as an MPEG audio file: the decoder must finish with a result and deliver only
// whole blocks it accounted for.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/standalone/MpegAudioDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static const std::string path = "/tmp/qf-decoder-fuzz-" + std::to_string(getpid()) + ".mp3";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  DecodedBlockQueue queue;
  DecodedAudioInfo info;
  info.queue = &queue;
  char message[kDecoderMessageSize];
  int result = CbMpegAudioDecoder(path.c_str(), nullptr, 1, message, nullptr, nullptr, &info);
  std::remove(path.c_str());
  int64_t frames = 0;
  for (auto* node = queue.first; node; node = node->next) frames += node->block->frameCount;
  if ((result != 0 && result != 1) || frames != info.totalFrames) std::abort();
  queue.Clear();
  return 0;
}
