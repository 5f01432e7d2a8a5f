// Appending to, raw loading and opening of any file: a refused append leaves the file as it was,
// a raw load takes no more frames than the file holds after its offset, and a WAV or AIFF file
// gives a code and no more frames than it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/AudioFileReader.h"
#include "framework/core/fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzFile& scratch = FuzzFile::Get();
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The store's format follows the first byte, so that every appendable kind is reached.
  const uint8_t pick = size > 0 ? data[0] : 0;
  const uint16_t bits = (pick & 3) == 0 ? 16 : (pick & 3) == 1 ? 24 : 32;
  const uint32_t channels = 1 + ((pick >> 2) & 3);
  const int32_t rate = (pick & 0x10) ? 44100 : 48000;

  scratch.Write(data, size);
  AudioFileReader store;
  if (store.Allocate(3, channels, bits, rate, 0) != 0) std::abort();
  store.GetChannelSamples(0, false)[1] = 0.5f;
  if (store.AppendWave(scratch.Path()) != 0 && scratch.Read() != input) std::abort();

  scratch.Write(data, size);
  const uint32_t offset = size > 1 ? data[1] : 0;
  const uint32_t rawBits = size > 2 ? data[2] % 40 : 16;
  const uint32_t rawChannels = size > 3 ? data[3] % 5 : 1;
  AudioFileReader raw;
  const int result = raw.LoadRaw(scratch.Path(), offset, 0, rawChannels, rawBits, 44100, 0, pick & 0x20, pick & 0x40);
  if (result == 0 && raw.GetFrameCount() > 0) {
    const uint64_t frameBytes = uint64_t((std::min(rawBits, 32u) - 1) / 8 + 1) * rawChannels;
    if (offset + raw.GetFrameCount() * frameBytes > size) std::abort();
    if (raw.GetPeak() > 1.0f && rawBits <= 24) std::abort();
  }

  // The file's own first bytes choose the reader, so the settings come from its last byte.
  const uint8_t last = size > 0 ? data[size - 1] : 0;
  AudioFileReader file;
  const int opened = file.Open(scratch.Path(), last & 3, (last & 4) ? 3 : 0, last & 8);
  if (opened > 0 || opened < AudioFileReader::kCutShort) std::abort();
  if ((opened == 0 || opened == AudioFileReader::kCutShort) && file.IsLoaded()) {
    const uint64_t frameBytes = uint64_t((file.GetBitsPerSample() - 1) / 8 + 1) * file.GetChannelCount();
    if (file.GetFrameCount() == 0 || file.GetFrameCount() * frameBytes > size) std::abort();
    if (file.GetSampleRate() <= 0 || file.GetSampleRate() > AudioFileReader::kMaxSampleRate) std::abort();
    if (file.GetBitsPerSample() <= 24 && file.GetPeak() > 1.0f) std::abort();
  }
  return 0;
}
