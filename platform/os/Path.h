#pragma once
// Path separators. Stored presets may hold Windows-form paths, so every routine that splits a
// path accepts both '/' and '\'; whatever we build uses the native separator.
#include <string>
#include <string_view>

namespace platform {

inline constexpr char kPathSeparator = '/';

constexpr bool IsPathSeparator(char c) noexcept { return c == '/' || c == '\\'; }

// Index of the last separator, or npos.
size_t LastPathSeparator(std::string_view path) noexcept;

// a + separator + b, adding the separator only when a is not empty and does not end in one.
std::string JoinPath(std::string_view a, std::string_view b);

// The path with every separator turned into the native one.
std::string NativePath(std::string_view path);

}  // namespace platform
