#pragma once
// Whole-file reads and writes for preset and program files.
#include <string>
#include <string_view>

// No preset or program file comes near this; a larger file is refused unread.
inline constexpr long long kMaxPresetFileBytes = 1LL << 28;

// The whole file in out; false (out emptied) when it cannot be opened or read, is not a regular
// file, or is larger than kMaxPresetFileBytes.
bool ReadFileBytes(const char* path, std::string& out);

// Writes bytes to a temporary file beside path and renames it over path, so that a failed write
// leaves the old file as it was.
bool WriteFileReplacing(const char* path, std::string_view bytes);
