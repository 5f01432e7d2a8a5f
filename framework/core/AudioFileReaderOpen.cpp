// Reading WAV and AIFF files whole into the store.
#include <algorithm>
#include <cmath>

#include "framework/core/AudioFileBytes.h"
#include "framework/core/AudioFileReader.h"

using namespace audiofile;

namespace {

constexpr uint32_t kForm = uint32_t(FourCharCode("FORM"));
constexpr uint32_t kAiff = uint32_t(FourCharCode("AIFF"));
constexpr uint32_t kAifc = uint32_t(FourCharCode("AIFC"));
constexpr uint32_t kComm = uint32_t(FourCharCode("COMM"));
constexpr uint32_t kSsnd = uint32_t(FourCharCode("SSND"));
constexpr uint32_t kNone = uint32_t(FourCharCode("NONE"));
constexpr uint32_t kFloat32 = uint32_t(FourCharCode("fl32"));
constexpr uint32_t kFloat32Upper = uint32_t(FourCharCode("FL32"));
constexpr uint32_t kStreamedSize = 0xFFFFFFFFu;

// Rounds up to whole bytes: 12 bits take 2, 24 take 3. Zero bits would wrap around to a huge
// count, so both readers refuse 0 before they call this.
uint32_t BytesPerSample(uint16_t bits) { return (uint32_t(bits) - 1) / 8 + 1; }

}  // namespace

// Ten bytes hold a sign bit, a 15-bit exponent and a 64-bit mantissa whose top bit is the integer
// part. The mantissa is scaled in two 32-bit halves: for 44100 the exponent is 16398 and the high
// half 0xAC440000, which times 2^(16398 - 16414) gives 0xAC44. An exponent of 0x7FFF becomes
// infinity, which ReadAiff's range test refuses.
double AudioFileReader::ReadExtended(const unsigned char* bytes) noexcept {
  const bool negative = bytes[0] & 0x80;
  const int exponent = (bytes[0] & 0x7F) << 8 | bytes[1];
  const double magnitude =
      exponent == 0x7FFF ? HUGE_VAL
                         : std::ldexp(double(Be32(bytes + 2)), exponent - 16414) + std::ldexp(double(Be32(bytes + 6)), exponent - 16446);
  return negative ? -magnitude : magnitude;
}

int AudioFileReader::Open(const char* path, uint32_t startFrame, uint32_t maxFrames, bool headerOnly) noexcept {
  if (!path || !*path) return -1;
  File file = OpenForReading(path);
  if (!file) return -1;
  unsigned char id[4];
  if (!ReadBytes(file.get(), id, 4)) return -6;
  switch (Be32(id)) {
    case kRiff: return ReadWave(file.get(), startFrame, maxFrames, headerOnly);
    case kForm: return ReadAiff(file.get(), startFrame, maxFrames, headerOnly);
    default: return -6;
  }
}

int AudioFileReader::ReadWave(std::FILE* f, uint32_t startFrame, uint32_t maxFrames, bool headerOnly) noexcept {
  unsigned char head[8];
  if (!ReadBytes(f, head, 8) || Be32(head + 4) != kWave) return -6;
  if (!SeekChunk(f, kFmt, false)) return -2;
  WaveFormat fmt;
  if (const int result = ReadWaveFormat(f, &fmt); result != 0) return result;
  if (fmt.code != kTagPcm && fmt.code != kTagFloat) return -7;
  if (fmt.bits == 0 || fmt.channels == 0) return -2;
  Coding coding;
  coding.channels = fmt.channels;
  coding.bits = fmt.bits;
  coding.bytes = BytesPerSample(fmt.bits);
  // Frames must be packed without gaps. As neither bytes nor channels is 0 here, blockAlign is not
  // 0 either, which the divisions below rely on.
  if (coding.bytes > 4 || fmt.blockAlign != coding.bytes * coding.channels) return -7;
  if (fmt.rate == 0 || fmt.rate > kMaxSampleRate) return -7;
  // 8-bit WAV data is unsigned whatever the code says; 32-bit data is float only when coded so.
  coding.unsignedOrFloat = coding.bytes == 1 || fmt.code == kTagFloat;
  coding.rate = int32_t(fmt.rate);
  coding.mask = int32_t(fmt.mask);

  uint32_t dataSize = 0;
  // The search starts again at byte 12, behind the RIFF header, so the data chunk is found even
  // when it stands before the format. SeekChunk leaves the file at the chunk's size field.
  if (fseeko(f, 12, SEEK_SET) != 0 || !SeekChunk(f, kData, false) || !ReadLe32(f, &dataSize)) return -2;
  const uint64_t left = BytesLeft(f);
  // A recorder that streams leaves the largest size, which means "to the end of the file"; any
  // other size past the end is a file cut short.
  const uint64_t promised = dataSize == kStreamedSize ? left : dataSize;
  // With 4-byte frames, 4000 bytes promised and 3000 left, this passes 750 frames present and 1000
  // promised.
  return TakeFrames(f, coding, std::min(promised, left) / fmt.blockAlign, promised / fmt.blockAlign, startFrame,
                    maxFrames, headerOnly);
}

int AudioFileReader::ReadAiff(std::FILE* f, uint32_t startFrame, uint32_t maxFrames, bool headerOnly) noexcept {
  unsigned char head[8];
  if (!ReadBytes(f, head, 8)) return -6;
  const uint32_t form = Be32(head + 4);
  if (form != kAiff && form != kAifc) return -6;
  if (!SeekChunk(f, kComm, true)) return -2;
  // Size, channels, frames, bits, rate and, in AIFC, the compression type.
  unsigned char comm[26];
  // The chunk's size field is read too, so the channel count is at comm + 4 and AIFC's compression
  // type at comm + 22.
  if (!ReadBytes(f, comm, form == kAifc ? 26 : 22)) return -2;
  const uint16_t channels = Be16(comm + 4), bits = Be16(comm + 10);
  const uint32_t commFrames = Be32(comm + 6);
  const double rate = ReadExtended(comm + 12);
  bool isFloat = false;
  if (form == kAifc) {
    const uint32_t compression = Be32(comm + 22);
    isFloat = compression == kFloat32 || compression == kFloat32Upper;
    if (!isFloat && compression != kNone) return -7;
  }
  if (bits == 0 || channels == 0) return -2;
  Coding coding;
  coding.channels = channels;
  coding.bits = bits;
  coding.bytes = BytesPerSample(bits);
  // Float data is 4 bytes a sample; at any other size each sample would be read from more bytes
  // than it has.
  if (coding.bytes > 4 || (isFloat && bits != 32)) return -7;
  // Rates below one half round to 0.
  if (!(rate >= 0.5 && rate <= kMaxSampleRate)) return -7;
  coding.unsignedOrFloat = isFloat;
  coding.bigEndian = true;
  coding.rate = int32_t(rate + 0.5);

  uint64_t frames = 0, promised = 0;
  // A file that counts no frames needs no SSND chunk and goes on with 0 frames.
  if (commFrames != 0) {
    unsigned char ssnd[12];  // size, offset, block size
    if (fseeko(f, 12, SEEK_SET) != 0 || !SeekChunk(f, kSsnd, true) || !ReadBytes(f, ssnd, 12)) return -2;
    const uint64_t size = Be32(ssnd), offset = Be32(ssnd + 4);
    const int64_t start = int64_t(ftello(f)) + int64_t(offset);
    // ftello's -1 on failure makes start smaller than offset, so this test catches that error too.
    if (start < int64_t(offset) || fseeko(f, off_t(start), SEEK_SET) != 0) return -2;
    // The samples end where the chunk does, or the file, and hold at most what COMM counts.
    const uint64_t inChunk = size > 8 + offset ? size - 8 - offset : 0;
    const uint64_t frameBytes = uint64_t(coding.bytes) * channels;
    frames = std::min<uint64_t>(commFrames, std::min(inChunk, BytesLeft(f)) / frameBytes);
    // Frames the chunk has no room for are not promised: a COMM count beyond the chunk does not
    // make the file cut short, while a chunk running past the end of the file can.
    promised = std::min<uint64_t>(commFrames, inChunk / frameBytes);
  }
  return TakeFrames(f, coding, frames, promised, startFrame, maxFrames, headerOnly);
}

// On entry the file must stand at the first sample frame, because the seek to startFrame is
// counted from there.
int AudioFileReader::TakeFrames(std::FILE* f, const Coding& coding, uint64_t frames, uint64_t promised,
                                uint32_t startFrame, uint32_t maxFrames, bool headerOnly) noexcept {
  const uint64_t frameBytes = uint64_t(coding.bytes) * coding.channels;
  // The part of count frames that the caller asked for; maxFrames 0 sets no limit. Of 1000 frames,
  // start 900 and limit 200 leave 100.
  const auto window = [&](uint64_t count) {
    count = startFrame < count ? count - startFrame : 0;
    return maxFrames != 0 ? std::min<uint64_t>(count, maxFrames) : count;
  };
  // Missing frames matter only inside the window: with 800 of 1000 present, start 100 and limit
  // 500, nothing asked for is lost.
  const bool cutShort = window(frames) < window(promised);
  if (startFrame < frames) {
    const int64_t here = int64_t(ftello(f));
    if (here < 0 || fseeko(f, off_t(here + int64_t(startFrame * frameBytes)), SEEK_SET) != 0) return -2;
  }
  frames = window(frames);
  if (frames > 0 && !headerOnly) {
    // The sample limit applies to what is read now, so a header-only open still reports longer
    // files.
    if (frames * coding.channels > kMaxSamples) return -10;
    const int result = ReadInterleaved(f, coding, frames, true);
    return result == 0 && cutShort ? kCutShort : result;
  }
  HandOver();
  Store(uint32_t(frames), coding);
  return cutShort ? kCutShort : 0;
}
