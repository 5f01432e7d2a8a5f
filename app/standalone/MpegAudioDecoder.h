#pragma once
// The MPEG audio file decoder the standalone programs export by name for outside callers:
// a whole file (the layers libmad decodes) into 64-bit float stereo blocks of 2048 frames,
// appended to the caller's block queue. 16-bit triangular dither comes between libmad's fixed
// point and the doubles, so the same file always gives the same blocks.
#include <cstdint>
#include <cstdio>

struct mad_frame;

struct DecodedBlock {
  double** channels = nullptr;  // AllocChannelBuffers, two channels: left, right
  int32_t channelCount = 2;
  int64_t frameCount = 0;
};

// The caller's doubly linked list of blocks. Append links a new last node and points both cursors
// at it; Clear gives back every node, block and channel array.
struct DecodedBlockQueue {
  struct Node {
    int32_t field = 0;
    DecodedBlock* block = nullptr;
    Node* next = nullptr;
    Node* previous = nullptr;
  };
  Node* first = nullptr;
  Node* last = nullptr;
  Node* cursor[2] = {nullptr, nullptr};
  int32_t cursorIndex[2] = {0, 0};
  int32_t count = 0;

  bool Append(DecodedBlock* block) noexcept;  // false (the block not taken) without memory
  void Clear() noexcept;
};

struct DecodedAudioInfo {
  int32_t sampleRate = 0;    // of the first frame, only when asked for
  int32_t channelCount = 0;  // 2, with the sample rate
  int64_t totalFrames = 0;
  DecodedBlockQueue* queue = nullptr;
  int64_t blockFrames = 0;  // 2048 once a full block was made
};

inline constexpr int64_t kDecodedBlockFrames = 2048;
inline constexpr int kDecoderMessageSize = 255;  // the message buffer, terminator included

// Frames decoded so far, bytes read so far, the frame just decoded.
using DecodeProgress = void (*)(uint32_t frames, uint32_t bytes, const mad_frame* frame);

// 0 on success, 1 on failure; message (kDecoderMessageSize characters) receives the final
// status text. A file that yields no frame, or ends inside a frame, is a failure too, after the
// frames decoded so far were appended.
extern "C" __attribute__((visibility("default"))) int CbMpegAudioDecoder(
    const char* path, void* unused1, int fillInfo, char* message, DecodeProgress progress, void* unused2,
    DecodedAudioInfo* info);

// The buffered reader beneath the decoder: an 8192-byte look-ahead that sets its end-of-file
// flag with the call that delivers the file's last bytes.
struct bstdfile_t {
  static constexpr size_t kLookAhead = 8192;
  unsigned char buffer[kLookAhead];
  unsigned char* position = buffer;
  size_t remaining = 0;
  FILE* file = nullptr;
  bool eof = false;
  int error = 0;
};

// Bytes delivered; sets errno to EBADF, EFAULT or EINVAL without a reader, destination or length.
size_t BufferedFileRead(void* destination, size_t length, bstdfile_t* reader) noexcept;

// Libmad's fixed-point sample pairs to 16-bit stereo with the decoder's dither, continuing from
// state (the single-channel form copies left to right).
struct DecoderDither {
  static constexpr uint32_t kSeed = 0xA8B9FF7Eu;
  uint32_t state = kSeed;
  void Convert(int32_t left, int32_t right, bool singleChannel, int16_t* outLeft, int16_t* outRight) noexcept;
};

// A 16-bit sample as a double: s / 32767 above 0, s / 32768 below.
double SampleToDouble(int16_t sample) noexcept;
