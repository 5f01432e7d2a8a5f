/*
 * Finds the cuts as views of the path, then copies each part into its fixed buffer, cutting what
 * is too long.
 */
#include "framework/core/SplitPath.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/os/Path.h"

namespace {

void CopyCut(std::string_view part, char* out) {
  if (!out) return;
  const size_t n = std::min(part.size(), static_cast<size_t>(kSplitPathOutputSize - 1));
  std::memcpy(out, part.data(), n);
  out[n] = '\0';
}

}  // namespace

PathParts SplitPathParts(std::string_view whole) noexcept {
  const size_t separator = platform::LastPathSeparator(whole);
  const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  size_t dot = whole.rfind('.');
  // A dot before nameStart belongs to a folder: in "a.b/c" the dot is at 1 and nameStart is 4, so
  // the name is "c" and the extension empty.
  if (dot == std::string_view::npos || dot < nameStart) dot = whole.size();
  return {whole.substr(0, nameStart), whole.substr(nameStart, dot - nameStart), whole.substr(dot)};
}

void SplitPath(const char* path, char* folderOut, char* nameOut, char* extOut) noexcept {
  const PathParts parts = SplitPathParts(path ? std::string_view(path) : std::string_view());
  CopyCut(parts.folder, folderOut);
  CopyCut(parts.name, nameOut);
  CopyCut(parts.extension, extOut);
}
