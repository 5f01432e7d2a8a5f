/*
 * Turns interleaved file samples into one planar float buffer and writes that buffer back as WAV
 * data. A load reads and checks what it can first, then calls HandOver to drop the old samples,
 * fills the new buffer, records the format with Store and sets loaded last. Saving goes the other
 * way: WriteWave and AppendWave both check the format, let WriteFrames scale and encode, and judge
 * success by the frames it counted. The atomics loaded and inUse guard the buffer's lifetime
 * between a reader and whoever replaces it.
 */
#include "framework/core/AudioFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

#include "framework/core/AudioFileBytes.h"

using namespace audiofile;

namespace {

// The RIFF size of a written file must stay below these.
constexpr uint64_t kWriteLimit = 4294967222u;
constexpr uint64_t kAppendLimit = 4294967294u;
// Bounds the write buffer: for stereo float 4096 x 8 = 32768 bytes, however long the samples are.
constexpr uint32_t kChunkFrames = 4096;

void Put16(unsigned char*& p, uint32_t v) {
  *p++ = uint8_t(v);
  *p++ = uint8_t(v >> 8);
}
// Low half first, which makes the four bytes little-endian; p ends up after them.
void Put32(unsigned char*& p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p, v >> 16);
}
void PutId(unsigned char*& p, const char (&id)[5]) {
  std::memcpy(p, id, 4);
  p += 4;
}

// Moves the file position, so a caller must seek again before it goes on reading or writing.
bool WriteLe32At(std::FILE* f, int64_t position, uint32_t v) {
  unsigned char b[4], *p = b;
  Put32(p, v);
  return fseeko(f, off_t(position), SEEK_SET) == 0 && std::fwrite(b, 1, 4, f) == 4;
}

// Bytes per written sample from the bit depth: 16-bit PCM up to 16 bits, 24 up to 24, float above.
uint32_t WrittenBytes(uint16_t bits) { return std::clamp((uint32_t(bits) + 7) / 8, 2u, 4u); }

// One sample read from s bytes.
float Decode(const unsigned char* p, uint32_t s, bool unsignedOrFloat, bool bigEndian) {
  switch (s) {
    case 1: return unsignedOrFloat ? (float(p[0]) - 128) / 128 : float(int8_t(p[0])) / 128;
    case 2: return float(int16_t(bigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0])) / 32768;
    case 3: {
      const uint32_t u = bigEndian ? uint32_t(p[0]) << 16 | p[1] << 8 | p[2] : uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
      // Shifting up puts bit 23 in the sign bit and shifting back copies it down: 0xFFFFFF becomes
      // -1, and 0x800000 becomes -8388608, which reads as -1.0.
      return float(int32_t(u << 8) >> 8) / 8388608;
    }
    default: {
      const uint32_t u = bigEndian ? Be32(p) : Le32(p);
      // A double holds every 32-bit integer exactly, so rounding happens once, in the conversion
      // to float.
      if (!unsignedOrFloat) return float(double(int32_t(u)) / 2147483648.0);
      float f;
      std::memcpy(&f, &u, 4);
      return f;
    }
  }
}

// Integer PCM: the sample times 2^30 (gain folded in), rounded at the target depth by the offset
// and shift, limited to the depth's range. Values that are not numbers write as 0.
int32_t Quantise(float x, float scale, int64_t offset, int shift, int32_t limit) {
  // At 16 bits 0.5 becomes 536870912 + 16384, and the shift by 15 gives 16384. 1.0 gives 32768,
  // which the last clamp brings down to 32767.
  double v = double(x) * double(scale) + double(offset);
  if (std::isnan(v)) v = 0;
  // Converting an infinite or huge double to int64_t is undefined; this range fits and still lies
  // far beyond any target depth.
  v = std::clamp(v, -4e12, 4e12);
  const int64_t q = int64_t(std::trunc(v)) >> shift;
  return int32_t(std::clamp<int64_t>(q, -int64_t(limit) - 1, limit));
}

}  // namespace

// Does not wait for a hold, so a reader must have let go before the store is destroyed.
AudioFileReader::~AudioFileReader() = default;

void AudioFileReader::Swap16(uint16_t& value) noexcept { value = uint16_t(value << 8 | value >> 8); }

void AudioFileReader::Swap32(uint32_t& value) noexcept {
  value = (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

bool AudioFileReader::SeekChunk(std::FILE* file, uint32_t id, bool bigEndian) noexcept {
  // Positions are checked against the file's size, not left to a relative seek, so that no
  // chunk size can move the position backwards where file offsets are 32 bits wide.
  const int64_t fileSize = RegularFileSize(file);
  if (fileSize < 0) return false;
  for (;;) {
    unsigned char b[4];
    if (!ReadBytes(file, b, 4)) return false;
    // The id is compared in file order whichever way the sizes are stored; a match leaves the
    // position at the size field.
    if (Be32(b) == id) return true;
    if (!ReadBytes(file, b, 4)) return false;
    const int64_t here = int64_t(ftello(file));
    // Odd sizes are rounded up over the pad byte, 5 to 6. In 64 bits 0xFFFFFFFF becomes 4294967296
    // instead of wrapping to 0.
    const int64_t next = here + int64_t((uint64_t(bigEndian ? Be32(b) : Le32(b)) + 1) & ~uint64_t(1));
    if (here < 0 || next > fileSize || fseeko(file, off_t(next), SEEK_SET) != 0) return false;
  }
}

// The calling thread must not hold the samples itself, or it waits for itself forever. The frame
// count still describes the old samples afterwards, so each caller has to set it.
void AudioFileReader::HandOver() noexcept {
  loaded.store(false);
  while (inUse.load()) std::this_thread::yield();
  samples.reset();
}

float* AudioFileReader::GetChannelSamples(uint32_t channel, bool hold) noexcept {
  if (channel >= channelCount) {
    inUse.store(false);
    return nullptr;
  }
  // A holder asking for another channel skips the loaded check: a replacement may already have
  // cleared that flag, but it is still waiting for inUse, so the samples are valid. The hold is a
  // flag, not a count, so the first release ends it.
  if (!hold || !inUse.load()) {
    inUse.store(hold);
    // Checked after the flag is set, so that a replacement either sees the hold or has already
    // marked the store empty.
    if (!loaded.load()) {
      inUse.store(false);
      return nullptr;
    }
  }
  // A loaded store of 0 frames has no buffer and gives null with the hold still set; it must be
  // let go all the same.
  return samples ? samples.get() + uint64_t(channel) * frameCount : nullptr;
}

void AudioFileReader::Store(uint32_t frames, const Coding& coding) noexcept {
  frameCount = frames;
  channelCount = uint16_t(coding.channels);
  bitsPerSample = coding.bits;
  sampleRate = coding.rate;
  channelMask = coding.mask;
}

int AudioFileReader::Allocate(uint32_t frames, uint32_t channels, uint16_t bits, int32_t rate, int32_t mask) noexcept {
  if (channels == 0 || channels > 0xFFFF) return -7;
  HandOver();
  const uint64_t count = uint64_t(frames) * channels;
  if (count > 0) {
    // Too many samples count as a failed allocation. The old ones are already gone by then, and
    // loaded stays false.
    samples.reset(count <= kMaxSamples ? new (std::nothrow) float[count]() : nullptr);
    if (!samples) {
      frameCount = 0;
      return -11;
    }
  }
  Coding coding;
  coding.channels = channels;
  coding.bits = bits;
  coding.rate = rate;
  coding.mask = mask;
  Store(frames, coding);
  // Set last, so that a reader who finds the store loaded also finds the buffer and its dimensions
  // in place.
  loaded.store(true);
  return 0;
}

int AudioFileReader::ReadInterleaved(std::FILE* file, const Coding& coding, uint64_t frames, bool wholeBlock) noexcept {
  const uint64_t frameBytes = uint64_t(coding.bytes) * coding.channels;
  // The raw block is read before the hand-over, so a failed allocation or read costs the old
  // samples nothing.
  std::unique_ptr<unsigned char[]> raw(new (std::nothrow) unsigned char[frames * frameBytes]);
  if (!raw) return -10;
  // Counting in items of a whole frame drops a partial frame at the end.
  const uint64_t got = std::fread(raw.get(), frameBytes, frames, file);
  if (got == 0 || (wholeBlock && got < frames)) return wholeBlock ? -2 : -3;

  HandOver();
  samples.reset(new (std::nothrow) float[got * coding.channels]);
  if (!samples) {
    frameCount = 0;
    return -11;
  }
  // Planes are got values long, matching the frame count stored below. In 16-bit stereo, frame 3
  // of channel 1 comes from byte 3 x 4 + 2 = 14 and lands at samples[got + 3].
  for (uint64_t i = 0; i < got; ++i)
    for (uint32_t c = 0; c < coding.channels; ++c)
      samples[c * got + i] = Decode(raw.get() + i * frameBytes + c * coding.bytes, coding.bytes,
                                    coding.unsignedOrFloat, coding.bigEndian);
  Store(uint32_t(got), coding);
  loaded.store(true);
  return 0;
}

int AudioFileReader::LoadRaw(const char* path, uint32_t offset, uint32_t maxFrames, uint32_t channels, uint32_t bits,
                             int32_t rate, int32_t mask, bool unsignedOrFloat, bool bigEndian) noexcept {
  // Zero channels would make frameBytes, the divisor below, 0.
  if (bits == 0 || channels == 0 || channels > 0xFFFF) return -7;
  Coding coding;
  coding.bits = uint16_t(std::min(bits, 32u));
  // Depths between whole bytes take the next one up: 12 bits are stored in 2 bytes, 20 in 3.
  coding.bytes = (coding.bits - 1) / 8 + 1;
  coding.channels = channels;
  coding.unsignedOrFloat = unsignedOrFloat;
  coding.bigEndian = bigEndian;
  coding.rate = rate;
  coding.mask = mask;
  if (!path || !*path) return -1;
  File file = OpenForReading(path);
  if (!file) return -1;
  const int64_t size = RegularFileSize(file.get());
  if (size < 0) return -1;
  // The offset counts bytes, so that a header of any length can be skipped; the frames are
  // those that follow it whole.
  const uint64_t frameBytes = uint64_t(coding.bytes) * channels;
  // A 1000-byte file with offset 44 holds 956 / 4 = 239 frames of 16-bit stereo. An offset at or
  // past the end gives 0 instead of wrapping.
  uint64_t available = uint64_t(size) > offset ? (uint64_t(size) - offset) / frameBytes : 0;
  if (maxFrames > 0) available = std::min<uint64_t>(available, maxFrames);
  if (available == 0) {
    HandOver();
    Store(0, coding);
    return 0;
  }
  if (available * channels > kMaxSamples) return -4;
  if (fseeko(file.get(), off_t(offset), SEEK_SET) != 0) return -3;
  // Not a whole-block read: if fewer frames arrive than the size promised, those are kept.
  return ReadInterleaved(file.get(), coding, available, false);
}

float AudioFileReader::GetPeak() const noexcept {
  float high = 0, low = 0;
  if (samples)
    for (uint64_t i = 0, n = uint64_t(frameCount) * channelCount; i < n; ++i) {
      // With the running value as first argument, a sample that is not a number fails the
      // comparison and is passed over.
      high = std::max(high, samples[i]);
      low = std::min(low, samples[i]);
    }
  return high > -low ? high : -low;
}

// Returns -10 only when there is no buffer, before anything is written. A short write still
// returns 0, so callers must compare framesWritten with frameCount.
int AudioFileReader::WriteFrames(std::FILE* file, uint32_t w, uint32_t* framesWritten) const noexcept {
  *framesWritten = 0;
  if (frameCount == 0) return 0;
  const float peak = GetPeak();
  // The gain only turns down: a peak of 2 gives 0.5, a peak of 0.5 leaves the samples as they are.
  const float gain = peak > 1.0f ? 1.0f / peak : 1.0f;
  const float scale = gain * 1073741824.0f;
  const uint32_t chunk = std::min(frameCount, kChunkFrames);
  const uint64_t frameBytes = uint64_t(w) * channelCount;
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[chunk * frameBytes]);
  if (!buffer) return -10;
  for (uint32_t first = 0; first < frameCount; first += chunk) {
    const uint32_t count = std::min(chunk, frameCount - first);
    unsigned char* p = buffer.get();
    for (uint32_t i = first; i < first + count; ++i)
      for (uint32_t c = 0; c < channelCount; ++c) {
        const float x = samples[uint64_t(c) * frameCount + i];
        if (w == 2) {
          Put16(p, uint32_t(Quantise(x, scale, 16384, 15, 32767)));
        } else if (w == 3) {
          const uint32_t v = uint32_t(Quantise(x, scale, 64, 7, 8388607));
          *p++ = uint8_t(v), *p++ = uint8_t(v >> 8), *p++ = uint8_t(v >> 16);
        } else {
          const float y = x * gain;
          uint32_t u;
          std::memcpy(&u, &y, 4);
          Put32(p, u);
        }
      }
    const size_t done = std::fwrite(buffer.get(), frameBytes, count, file);
    *framesWritten += uint32_t(done);
    if (done < count) return 0;
  }
  return 0;
}

int AudioFileReader::WriteWave(const char* path) noexcept {
  // A store of 0 frames passes without being loaded and gives a file with headers and no samples.
  if (frameCount > 0 && !loaded.load()) return -9;
  if (channelCount == 0 || sampleRate <= 0) return -7;
  const uint32_t w = WrittenBytes(bitsPerSample);
  // Keeps the 32-bit sizes below from wrapping: 4294967222 data bytes plus 72 of headers make
  // 4294967294.
  if (frameCount > kWriteLimit / (uint64_t(channelCount) * w)) return -4;
  if (!path || !*path) return -1;
  File file(std::fopen(path, "wb"));
  if (!file) return -1;

  const bool extensible = w > 2 || channelCount > 2;
  const uint32_t length = channelCount * w * frameCount;
  // 80 is exactly the extensible header: the 72 bytes counted in the RIFF size plus the 8 of the
  // RIFF id and size.
  unsigned char header[80], *p = header;
  PutId(p, "RIFF");
  // 36 is 4 for WAVE, 24 for the format chunk and 8 for the data chunk's id and size; the
  // extensible form adds 24 to the format and 12 for the fact chunk.
  Put32(p, length + (extensible ? 72 : 36) + (length & 1));
  PutId(p, "WAVE");
  PutId(p, "fmt ");
  Put32(p, extensible ? 40 : 16);
  Put16(p, extensible ? kTagExtensible : kTagPcm);
  Put16(p, channelCount);
  Put32(p, uint32_t(sampleRate));
  Put32(p, uint32_t(sampleRate) * channelCount * w);
  Put16(p, channelCount * w);
  Put16(p, 8 * w);
  if (extensible) {
    static constexpr unsigned char kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    Put16(p, 22);
    Put16(p, 8 * w);
    Put32(p, uint32_t(channelMask));
    // The code is the first two bytes of the 16-byte sub-format identifier; the other 14 are the
    // same for PCM and float.
    Put16(p, w == 4 ? kTagFloat : kTagPcm);
    std::memcpy(p, kGuidTail, sizeof kGuidTail);
    p += sizeof kGuidTail;
    PutId(p, "fact");
    Put32(p, 4);
    Put32(p, frameCount);
  }
  PutId(p, "data");
  Put32(p, length);
  const size_t headerBytes = size_t(p - header);
  bool complete = std::fwrite(header, 1, headerBytes, file.get()) == headerBytes;
  uint32_t written = 0;
  if (complete) {
    if (WriteFrames(file.get(), w, &written) == -10) {
      file.reset();
      std::remove(path);
      return -10;
    }
    complete = written == frameCount && ((length & 1) == 0 || std::fputc(0, file.get()) == 0);
  }
  // The close comes first in the expression so that it runs even after a failure, and it flushes,
  // so a late write error shows here. release keeps the deleter from closing twice.
  complete = std::fclose(file.release()) == 0 && complete;
  if (!complete) {
    std::remove(path);
    return -4;
  }
  return 0;
}

int AudioFileReader::AppendWave(const char* path) noexcept {
  if (!loaded.load()) return -9;
  if (channelCount == 0 || sampleRate <= 0) return -7;
  if (!path || !*path) return -1;
  // This mode neither creates nor truncates, so the refusals below leave the file as it was.
  File file(std::fopen(path, "r+b"));
  if (!file) return -1;
  std::FILE* f = file.get();
  const int64_t size = RegularFileSize(f);
  if (size < 0) return -1;
  unsigned char head[12];
  if (!ReadBytes(f, head, 12) || Be32(head) != kRiff || Be32(head + 8) != kWave) return -6;
  if (!SeekChunk(f, kFmt, false)) return -2;

  const uint32_t w = WrittenBytes(bitsPerSample);
  WaveFormat fmt;
  if (ReadWaveFormat(f, &fmt) != 0) return -8;
  const uint16_t channels = fmt.channels, blockAlign = fmt.blockAlign;
  // The file must hold just what WriteFrames would produce. Depths are compared by bytes, so a
  // 20-bit file in 3-byte samples matches 24-bit data.
  if (channels != channelCount || fmt.rate != uint32_t(sampleRate) || fmt.byteRate != uint64_t(channels) * fmt.rate * w ||
      blockAlign != uint64_t(w) * channels || (std::max<uint32_t>(fmt.bits, 1) - 1) / 8 + 1 != w)
    return -8;
  const bool extensible = fmt.extensible;
  const uint16_t code = fmt.code;
  if (!((code == kTagPcm && (w == 2 || w == 3)) || (code == kTagFloat && w == 4))) return -8;

  // Searches from the first chunk again, because reading the format can stop inside its chunk,
  // where no chunk header starts.
  if (fseeko(f, 12, SEEK_SET) != 0 || !SeekChunk(f, kData, false)) return -8;
  uint32_t dataSize = 0;
  if (!ReadLe32(f, &dataSize)) return -8;
  const int64_t dataStart = int64_t(ftello(f));
  if (dataStart < 0) return -8;
  const int64_t dataEnd = dataStart + dataSize;
  // New frames go where the data ends: only safe when nothing but its pad byte follows.
  if (dataEnd > size || size > dataEnd + (dataSize & 1) || dataSize % blockAlign != 0) return -8;
  const uint64_t riffSize = uint64_t(dataEnd) - 8;
  const uint32_t existing = dataSize / blockAlign;
  // min keeps the subtraction from wrapping. The limit is even, so an odd new size still has room
  // for its pad byte.
  if ((kAppendLimit - std::min(riffSize, kAppendLimit)) / w / channelCount < frameCount) return -4;
  // Overwrites an old pad byte, and provides the seek that stdio requires between reading and
  // writing.
  if (fseeko(f, off_t(dataEnd), SEEK_SET) != 0) return -2;

  uint32_t written = 0;
  if (WriteFrames(f, w, &written) == -10) return -10;
  const int result = written == frameCount ? 0 : -5;
  uint64_t newRiff = riffSize + uint64_t(blockAlign) * written;
  // Five 24-bit mono frames after an 80-byte header end at 95, so riffSize is 87. Four more make
  // 99, which is odd: the pad goes to byte 107 and the size becomes 100.
  if (newRiff & 1) {
    if (fseeko(f, off_t(newRiff + 8), SEEK_SET) == 0 && std::fputc(0, f) == 0) ++newRiff;
  }
  WriteLe32At(f, 4, uint32_t(newRiff));
  if (extensible && fseeko(f, 12, SEEK_SET) == 0 && SeekChunk(f, kFact, false)) {
    uint32_t factSize = 0;
    // Skips the chunk's size field; the frame count is the first value after it.
    const int64_t at = int64_t(ftello(f)) + 4;
    if (ReadLe32(f, &factSize) && factSize >= 4) WriteLe32At(f, at, existing + written);
  }
  // The size field lies in the 4 bytes before the data. Counting the frames written keeps the
  // header true after a short append.
  WriteLe32At(f, dataStart - 4, (existing + written) * blockAlign);
  return std::fclose(file.release()) == 0 ? result : -5;
}
