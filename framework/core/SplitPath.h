#pragma once
// Splits a path into folder (with its trailing separator), name and extension (with its dot;
// only a dot after the last separator counts). Both '/' and '\' separate folders, since stored
// presets may hold Windows paths. Each output is optional and takes at most 259 characters plus
// the terminator (buffers of kSplitPathOutputSize).
inline constexpr int kSplitPathOutputSize = 260;

void SplitPath(const char* path, char* folderOut, char* nameOut, char* extOut) noexcept;
