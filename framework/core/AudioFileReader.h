#pragma once
// The audio file store: planar 32-bit float samples (channel after channel, frameCount values
// each) read from WAV and AIFF files or headerless PCM files, or allocated empty, written as new
// WAV files and appended to existing ones.
//
// A reader thread may hold the samples through GetChannelSamples(channel, true); every
// operation that replaces them first marks the store not loaded, then yields until the holder
// lets go (GetChannelSamples with hold false), then frees them. The flags are atomics.
//
// Results: 0 success, -1 path empty or file not opened or created, -2 no "fmt " chunk or the end
// of the data not reached, -3 nothing read, -4 too large (or a write fell short and the new file
// was deleted), -5 an append fell short (the headers count what was written), -6 not a RIFF/WAVE
// file, -7 no channels, bit depth or sample rate, -8 file format not matching or not appendable,
// -9 nothing loaded, -10 no temporary buffer, -11 no sample buffer (the store then holds 0 frames),
// -12 (kCutShort) the file ends before its data does: what it holds was read.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>

class AudioFileReader {
public:
  // Loads never take more samples than this (1 GiB of floats).
  static constexpr uint64_t kMaxSamples = uint64_t(1) << 28;
  // Files at higher sample rates (and at 0 or at none that is a number) are refused.
  static constexpr double kMaxSampleRate = 1e6;
  // Open's result for a file whose data stops before its header says it ends (a copy or a
  // download cut off): the whole frames it holds were read and are stored as for 0.
  static constexpr int kCutShort = -12;

  AudioFileReader() = default;
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;
  ~AudioFileReader();

  // frames x channels zeroed samples (none for 0 frames, which still counts as loaded).
  int Allocate(uint32_t frames, uint32_t channels, uint16_t bits, int32_t sampleRate, int32_t channelMask) noexcept;
  // Interleaved PCM of `channels` channels and `bits` bits (above 32 count as 32; stored in
  // (bits - 1) / 8 + 1 bytes), after offset bytes of the file (a header to skip), at most
  // maxFrames frames (0: all). 8-bit data is unsigned when unsignedOrFloat is set, else signed;
  // 32-bit data is IEEE float when it is set, else signed integers. A file holding no whole
  // frame after the offset gives an empty, unloaded store and 0. Failures before the hand-over
  // (-1, -3, -4, -7, -10) leave the samples as they were.
  int LoadRaw(const char* path, uint32_t offset, uint32_t maxFrames, uint32_t channels, uint32_t bits,
              int32_t sampleRate, int32_t channelMask, bool unsignedOrFloat, bool bigEndian) noexcept;

  // The whole of a WAV file (RIFF/WAVE: 8 to 32-bit PCM, 32-bit float, also as
  // WAVE_FORMAT_EXTENSIBLE) or AIFF file (AIFF, or AIFC "NONE", "fl32" and "FL32" at 32 bits)
  // from startFrame on, at most maxFrames frames (0: all); headerOnly stores the format and frame
  // count without samples. The frames are those the data chunk holds within the file, and for
  // AIFF no more than its COMM chunk counts; a WAV data size of 0xFFFFFFFF (a streamed
  // recording's) runs to the end of the file. Results: 0; kCutShort, the frames there stored,
  // when the file ends before the frames asked for do; -1 no path, or no file to open; -2 a
  // chunk missing, no channels or bits, or a read or seek failed; -6 neither RIFF/WAVE nor FORM
  // AIFF/AIFC; -7 another coding, a block align that does not match, or a sample rate of 0,
  // above kMaxSampleRate or not a number; -10 more than kMaxSamples or no memory for the raw
  // block; -11 no memory for the samples (the store then holds 0 frames). Failures before -11
  // leave the samples as they were.
  int Open(const char* path, uint32_t startFrame, uint32_t maxFrames, bool headerOnly) noexcept;

  uint32_t GetFrameCount() const noexcept { return frameCount; }
  int32_t GetSampleRate() const noexcept { return sampleRate; }
  uint16_t GetChannelCount() const noexcept { return channelCount; }
  uint16_t GetBitsPerSample() const noexcept { return bitsPerSample; }
  // The speaker mask of a WAVE_FORMAT_EXTENSIBLE file, else 0.
  int32_t GetChannelMask() const noexcept { return channelMask; }
  bool IsLoaded() const noexcept { return loaded.load(); }
  // The largest magnitude of all samples (0 for none).
  float GetPeak() const noexcept;

  // A new WAV file of the samples: 16-bit PCM up to 16 bits (8-bit data too), 24-bit PCM up to
  // 24, 32-bit float above; the extensible header for more than 2 bytes or 2 channels. Samples
  // beyond full scale are scaled down by their peak.
  int WriteWave(const char* path) noexcept;
  // The samples after those of a WAV file of the same format whose "data" chunk is its last
  // chunk (anything after it would be overwritten, so such files are refused with -8, as are
  // files whose data chunk is not a whole number of frames or runs past the end of the file).
  // A refused file is left unchanged.
  int AppendWave(const char* path) noexcept;

  // The start of a channel's samples, null for a channel the store does not have (which also
  // ends a hold) or while nothing is loaded. hold keeps the samples from being replaced until
  // the next call with hold false.
  float* GetChannelSamples(uint32_t channel, bool hold) noexcept;

  // From the current position of file, over chunks (4-byte id, 4-byte size, the data padded to
  // an even length) until one with the id (first character in the top byte): true with the
  // position just after its id, false at the end of the file.
  static bool SeekChunk(std::FILE* file, uint32_t id, bool bigEndian) noexcept;
  static void Swap16(uint16_t& value) noexcept;
  static void Swap32(uint32_t& value) noexcept;
  // The 10-byte big-endian IEEE 754 extended number of an AIFF header (infinite for the largest
  // exponent).
  static double ReadExtended(const unsigned char* bytes) noexcept;

private:
  // How the interleaved samples of a file are stored.
  struct Coding {
    uint32_t channels = 0;
    uint32_t bytes = 0;  // per sample: (bits - 1) / 8 + 1
    uint16_t bits = 0;
    bool unsignedOrFloat = false;  // 8-bit data unsigned, 32-bit data IEEE float
    bool bigEndian = false;
    int32_t rate = 0;
    int32_t mask = 0;
  };

  int ReadWave(std::FILE* file, uint32_t startFrame, uint32_t maxFrames, bool headerOnly) noexcept;
  int ReadAiff(std::FILE* file, uint32_t startFrame, uint32_t maxFrames, bool headerOnly) noexcept;
  // From the start of the file's samples, which hold `frames` frames of the `promised` ones the
  // headers count.
  int TakeFrames(std::FILE* file, const Coding& coding, uint64_t frames, uint64_t promised, uint32_t startFrame,
                 uint32_t maxFrames, bool headerOnly) noexcept;
  // Reads up to `frames` frames from the file's position in one block and hands them over as the
  // samples. -2 for fewer frames than asked when wholeBlock is set, else -3 for none; -10 no raw
  // block; -11 no samples (after the hand-over). Nothing changes before the hand-over.
  int ReadInterleaved(std::FILE* file, const Coding& coding, uint64_t frames, bool wholeBlock) noexcept;
  void HandOver() noexcept;
  void Store(uint32_t frames, const Coding& coding) noexcept;
  int WriteFrames(std::FILE* file, uint32_t bytesPerSample, uint32_t* framesWritten) const noexcept;

  std::unique_ptr<float[]> samples;
  std::atomic<bool> loaded{false};
  std::atomic<bool> inUse{false};
  uint32_t frameCount = 0;
  int32_t sampleRate = 0;
  int32_t channelMask = 0;
  uint16_t bitsPerSample = 0;
  uint16_t channelCount = 0;
};
