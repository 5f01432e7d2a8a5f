#pragma once
// Frame-major samples, as sound files hold them, to one array per channel and back, converting
// the sample type on the way. Stereo, the common case, has loops of its own the compiler
// vectorises; other counts go a channel at a time.
#include <cstddef>

namespace render {

// frames of interleaved into each of to's channels, starting at frame at of each.
template <typename From, typename To>
void Deinterleave(const From* interleaved, size_t channels, size_t frames, To* const* to, size_t at) {
  if (channels == 2) {
    To* left = to[0] + at;
    To* right = to[1] + at;
    for (size_t i = 0; i < frames; ++i) {
      left[i] = static_cast<To>(interleaved[2 * i]);
      right[i] = static_cast<To>(interleaved[2 * i + 1]);
    }
    return;
  }
  for (size_t c = 0; c < channels; ++c) {
    To* channel = to[c] + at;
    const From* from = interleaved + c;
    for (size_t i = 0; i < frames; ++i) channel[i] = static_cast<To>(from[i * channels]);
  }
}

// frames of each of from's channels, starting at frame at of each, into interleaved.
template <typename From, typename To>
void Interleave(const From* const* from, size_t at, size_t channels, size_t frames, To* interleaved) {
  if (channels == 2) {
    const From* left = from[0] + at;
    const From* right = from[1] + at;
    for (size_t i = 0; i < frames; ++i) {
      interleaved[2 * i] = static_cast<To>(left[i]);
      interleaved[2 * i + 1] = static_cast<To>(right[i]);
    }
    return;
  }
  for (size_t c = 0; c < channels; ++c) {
    const From* channel = from[c] + at;
    To* to = interleaved + c;
    for (size_t i = 0; i < frames; ++i) to[i * channels] = static_cast<To>(channel[i]);
  }
}

}  // namespace render
