#pragma once
// Splits a path into folder (with its trailing separator), name and extension (with its dot;
// only a dot after the last separator counts). Both '/' and '\' separate folders, since stored
// presets may hold Windows paths. Each output is optional and takes at most 259 characters plus
// the terminator (buffers of kSplitPathOutputSize).
#include <string_view>

inline constexpr int kSplitPathOutputSize = 260;

// The three parts as views of the path itself, whole, for any length.
struct PathParts {
  std::string_view folder, name, extension;
};
PathParts SplitPathParts(std::string_view path) noexcept;

void SplitPath(const char* path, char* folderOut, char* nameOut, char* extOut) noexcept;
