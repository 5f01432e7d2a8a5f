/*
 * Decodes an MPEG audio file with libmad into the caller's queue of stereo blocks.
 * CbMpegAudioDecoder refills its input through BufferedFileRead whenever libmad runs short,
 * decodes and synthesises one frame, and passes its samples through DecoderDither::Convert into a
 * 16-bit staging array. AppendBlock turns that array into a block whenever it fills, and once more
 * for the remainder at the end. Blocks appended before a failure stay in the queue until Clear
 * frees them.
 */
#include "app/standalone/MpegAudioDecoder.h"

#include <mad.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>

#include "framework/dsp/ChannelBuffers.h"

namespace {

constexpr size_t kInputBytes = 40960;

void Report(char* message, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Each call replaces the previous text, so the caller sees only the last message. Longer text is
// cut to 254 characters plus the terminator, and a null message turns reporting off.
void Report(char* message, const char* format, ...) {
  if (!message) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, kDecoderMessageSize, format, args);
  va_end(args);
}

struct FileCloser {
  void operator()(FILE* file) const noexcept { std::fclose(file); }
};

void FreeBlock(DecodedBlock* block) noexcept {
  if (!block) return;
  FreeChannelBuffers(block->channels, block->channelCount);
  delete block;
}

// The staged 16-bit frames into a new block on the queue; false when memory ran out.
bool AppendBlock(const int16_t* staged, int64_t frames, DecodedAudioInfo* info) noexcept {
  auto* block = new (std::nothrow) DecodedBlock;
  if (!block) return false;
  block->frameCount = frames;
  block->channels = AllocChannelBuffers(uint64_t(frames), 2);
  // Ownership passes to the queue only when Append succeeds; until then the block is freed here.
  // The samples are filled in afterwards, when nothing can fail any more.
  if (!block->channels || !info->queue->Append(block)) {
    FreeBlock(block);
    return false;
  }
  for (int64_t i = 0; i < frames; ++i) {
    block->channels[0][i] = SampleToDouble(staged[2 * i]);
    block->channels[1][i] = SampleToDouble(staged[2 * i + 1]);
  }
  info->totalFrames += frames;
  return true;
}

}  // namespace

bool DecodedBlockQueue::Append(DecodedBlock* block) noexcept {
  auto* node = new (std::nothrow) Node;
  if (!node) return false;
  node->block = block;
  node->previous = last;
  if (last) last->next = node;
  else first = node;
  last = node;
  cursor[0] = cursor[1] = node;
  // Taken before the increment, so it is the new node's zero-based index: the third block gets 2
  // and count becomes 3.
  cursorIndex[0] = cursorIndex[1] = count;
  ++count;
  return true;
}

void DecodedBlockQueue::Clear() noexcept {
  for (Node* node = first; node;) {
    // Read before the node is deleted, since the link lives inside it.
    Node* next = node->next;
    FreeBlock(node->block);
    delete node;
    node = next;
  }
  *this = DecodedBlockQueue();
}

size_t BufferedFileRead(void* destination, size_t length, bstdfile_t* reader) noexcept {
  if (!reader) {
    errno = EBADF;
    return 0;
  }
  if (!destination) {
    errno = EFAULT;
    return 0;
  }
  if (length == 0) {
    errno = EINVAL;
    return 0;
  }
  if (reader->eof) return 0;
  if (reader->error) {
    errno = reader->error;
    return 0;
  }
  auto* out = static_cast<unsigned char*>(destination);
  // Strictly greater: a request that exactly empties the look-ahead must go on to the refill
  // below, because that is where the end of the file is noticed.
  if (reader->remaining > length) {
    std::memcpy(out, reader->position, length);
    reader->position += length;
    reader->remaining -= length;
    return length;
  }
  size_t delivered = reader->remaining;
  std::memcpy(out, reader->position, delivered);
  reader->position = reader->buffer;
  reader->remaining = 0;
  int savedErrno = errno;
  // Whatever the look-ahead could not supply is read straight into the destination. With 8192
  // bytes buffered and 40000 wanted, 31808 come directly.
  size_t direct = delivered < length ? std::fread(out + delivered, 1, length - delivered, reader->file) : 0;
  delivered += direct;
  if (direct > 0 || delivered == length) {
    // Reading ahead even after a full delivery reveals the end early: for a 100-byte file and a
    // 100-byte request, this returns 0 and eof is set in the same call.
    size_t refill = std::fread(reader->buffer, 1, bstdfile_t::kLookAhead, reader->file);
    if (refill > 0) {
      reader->remaining = refill;
      return delivered;
    }
  }
  if (std::feof(reader->file)) {
    reader->eof = true;
  } else {
    // The error is stored rather than raised, since this call may still have delivered bytes; the
    // next call returns 0 with it in errno.
    reader->error = errno;
    errno = savedErrno;
  }
  return delivered;
}

void DecoderDither::Convert(int32_t left, int32_t right, bool singleChannel, int16_t* outLeft,
                            int16_t* outRight) noexcept {
  // The sums run in 64 bits: a sample near full scale plus the dither must clip, not wrap.
  auto step = [](int32_t sample, uint32_t r, uint32_t previous) {
    // Adding the new random value and subtracting the previous one gives triangular noise, and
    // 4096 is half an output step for rounding. A sample of 8192 with r 100 and previous 50 gives
    // 12338, which shifts down to 1.
    int64_t value = int64_t(sample) + int64_t(r) - int64_t(previous) + 4096;
    // The limits are the 16-bit range before the shift: -0x10000000 >> 13 is -32768 and 0x0FFFFFFF
    // >> 13 is 32767.
    if (value < -0x10000000) value = -0x10000000;
    if (value > 0x0FFFFFFF) value = 0x0FFFFFFF;
    return int16_t(value >> 13);
  };
  uint32_t previous = state & 0x1FFF;
  state = state * 1664525u + 1013904223u;
  uint32_t r = state & 0x1FFF;
  *outLeft = step(left, r, previous);
  // One channel advances the generator once per sample, two channels twice, so the noise sequence
  // depends on the channel count.
  if (singleChannel) {
    *outRight = *outLeft;
    return;
  }
  state = state * 1664525u + 1013904223u;
  *outRight = step(right, state & 0x1FFF, r);
}

double SampleToDouble(int16_t sample) noexcept {
  // Separate divisors make both extremes exact: 32767 becomes 1.0 and -32768 becomes -1.0.
  if (sample > 0) return sample / 32767.0;
  if (sample < 0) return sample / 32768.0;
  return 0.0;
}

extern "C" int CbMpegAudioDecoder(const char* path, void*, int fillInfo, char* message, DecodeProgress progress,
                                  void*, DecodedAudioInfo* info) {
  if (!info || !info->queue) {
    Report(message, "No output record given.\n");
    return 1;
  }
  std::unique_ptr<FILE, FileCloser> file(path ? std::fopen(path, "rb") : nullptr);
  if (!file) {
    Report(message, "%s not found!\n", path ? path : "(null)");
    return 1;
  }
  std::unique_ptr<bstdfile_t> reader(new (std::nothrow) bstdfile_t);
  if (!reader) {
    Report(message, "Can't create a new bstdfile_t (%s).\n", std::strerror(ENOMEM));
    return 1;
  }
  reader->file = file.get();

  mad_stream stream;
  mad_frame frame;
  mad_synth synth;
  mad_timer_t timer = mad_timer_zero;
  mad_stream_init(&stream);
  mad_frame_init(&frame);
  mad_synth_init(&synth);

  unsigned char input[kInputBytes + MAD_BUFFER_GUARD];
  int16_t staged[kDecodedBlockFrames * 2];
  int64_t stagedFrames = 0;
  uint32_t frameCounter = 0;
  uint32_t bytesRead = 0;
  bool firstFrame = true;
  bool endsInsideFrame = false;
  DecoderDither dither;
  int result = 0;
  info->totalFrames = 0;

  for (;;) {
    // True on the first pass, when no buffer is set yet, and whenever libmad needs more bytes than
    // it holds.
    if (!stream.buffer || stream.error == MAD_ERROR_BUFLEN) {
      size_t kept = 0;
      if (stream.next_frame) {
        kept = size_t(stream.bufend - stream.next_frame);
        // The undecoded tail moves to the front so that a frame split between two reads becomes
        // contiguous; the regions may overlap, hence memmove.
        std::memmove(input, stream.next_frame, kept);
      }
      size_t got = kept < kInputBytes ? BufferedFileRead(input + kept, kInputBytes - kept, reader.get()) : 0;
      bytesRead += uint32_t(got);
      if (got == 0) {
        if (std::ferror(file.get())) {
          Report(message, "Read error on bit-stream (%s)\n", std::strerror(reader->error ? reader->error : EIO));
          result = 1;
        } else if (reader->eof || std::feof(file.get())) {
          Report(message, "End of input stream\n");
        }
        // More than the guard bytes left undecoded: the file stops inside a frame.
        endsInsideFrame = kept > MAD_BUFFER_GUARD;
        break;
      }
      if (reader->eof) {
        // Libmad needs bytes beyond a frame to decode it, so zeros follow the last data; without
        // them the final frame would be lost. The array has room for them past kInputBytes.
        std::memset(input + kept + got, 0, MAD_BUFFER_GUARD);
        got += MAD_BUFFER_GUARD;
      }
      mad_stream_buffer(&stream, input, kept + got);
      stream.error = MAD_ERROR_NONE;
    }
    if (mad_frame_decode(&frame, &stream)) {
      // A damaged frame is skipped without being counted, and decoding resumes with the next one.
      if (MAD_RECOVERABLE(stream.error)) {
        Report(message, "Recoverable frame level error (%s)\n", mad_stream_errorstr(&stream));
        continue;
      }
      // Not a failure: the top of the loop sees the same error code and refills.
      if (stream.error == MAD_ERROR_BUFLEN) continue;
      Report(message, "Unrecoverable frame level error (%s).\n", mad_stream_errorstr(&stream));
      result = 1;
      break;
    }
    ++frameCounter;
    mad_timer_add(&timer, frame.header.duration);
    if (progress) progress(frameCounter, bytesRead, &frame);
    if (firstFrame && fillInfo == 1) {
      info->sampleRate = int32_t(frame.header.samplerate);
      info->channelCount = 2;
    }
    firstFrame = false;
    mad_synth_frame(&synth, &frame);
    const bool single = synth.pcm.channels == 1;
    for (unsigned i = 0; i < synth.pcm.length; ++i) {
      int32_t right = single ? 0 : int32_t(synth.pcm.samples[1][i]);
      dither.Convert(int32_t(synth.pcm.samples[0][i]), right, single, &staged[2 * stagedFrames],
                     &staged[2 * stagedFrames + 1]);
      if (++stagedFrames == kDecodedBlockFrames) {
        if (!AppendBlock(staged, stagedFrames, info)) {
          Report(message, "Can't append a decoded block (%s).\n", std::strerror(ENOMEM));
          result = 1;
          // Leaves only the sample loop; the test of result after it ends the decoding.
          break;
        }
        info->blockFrames = kDecodedBlockFrames;
        stagedFrames = 0;
      }
    }
    if (result) break;
  }

  reader.reset();
  mad_synth_finish(&synth);
  mad_frame_finish(&frame);
  mad_stream_finish(&stream);
  // The remainder becomes a shorter block, also after a decoding error. Two frames of 1152
  // samples, for example, make one block of 2048 and leave 256 for here.
  if (stagedFrames > 0 && !AppendBlock(staged, stagedFrames, info)) {
    Report(message, "Can't append a decoded block (%s).\n", std::strerror(ENOMEM));
    result = 1;
  }
  // These checks run only if nothing failed earlier, so they never replace a more specific error
  // message.
  if (result == 0 && frameCounter == 0) {
    Report(message, "No MPEG audio frame in %s\n", path);
    result = 1;
  } else if (result == 0 && endsInsideFrame) {
    Report(message, "%s ends inside a frame\n", path);
    result = 1;
  } else if (result == 0) {
    // 65250 ms prints as 1:05.250.
    unsigned long ms = mad_timer_count(timer, MAD_UNITS_MILLISECONDS);
    Report(message, "%lu frames decoded (%lu:%02lu.%03u).\n", (unsigned long)frameCounter, ms / 60000,
           (ms / 1000) % 60, unsigned(ms % 1000));
  }
  return result;
}
