/*
 * Copies text between fixed-width fields, cutting it so that a terminator fits.
 */
#include "platform/vst3/Vst3Base.h"

namespace vst3 {

void CopyField(char* field, int width, const char* text) noexcept {
  if (!field || width <= 0) return;
  std::memset(field, 0, static_cast<size_t>(width));
  // With width 8 at most 7 characters are copied, and the zeros from memset end the text.
  for (int i = 0; text && text[i] && i < width - 1; ++i) field[i] = text[i];
}

void CopyField16(Char16* field, int width, const char* text) noexcept {
  if (!field || width <= 0) return;
  std::memset(field, 0, sizeof(Char16) * static_cast<size_t>(width));
  // Without the unsigned cast, a byte 0xE9 in a signed char would widen to 0xFFE9 instead of
  // 0x00E9.
  for (int i = 0; text && text[i] && i < width - 1; ++i) field[i] = static_cast<unsigned char>(text[i]);
}

void NarrowText(const Char16* text, int width, char* out, int outSize) noexcept {
  if (!out || outSize <= 0) return;
  int n = 0;
  // The width is tested before text[n] is read, since a full field may have no terminator.
  for (; text && n < width && n < outSize - 1 && text[n]; ++n) out[n] = static_cast<char>(text[n] & 0xFF);
  out[n] = '\0';
}

}  // namespace vst3
