/*
 * Splits and joins paths purely as text, without asking the file system.
 */
#include "platform/os/Path.h"

namespace platform {

size_t LastPathSeparator(std::string_view path) noexcept {
  // i stays one above the index tested, so the unsigned counter ends at 0 without wrapping.
  for (size_t i = path.size(); i > 0; --i)
    if (IsPathSeparator(path[i - 1])) return i - 1;
  return std::string_view::npos;
}

std::string JoinPath(std::string_view a, std::string_view b) {
  std::string out(a);
  if (!out.empty() && !IsPathSeparator(out.back())) out += kPathSeparator;
  out += b;
  // Converts both parts: a\b joined with c gives a/b/c.
  return NativePath(out);
}

std::string NativePath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (IsPathSeparator(c)) c = kPathSeparator;
  return out;
}

}  // namespace platform
