#pragma once
// Host identification by name: a fixed table of lower-case name fragments, searched in order.
inline constexpr int kHostNameSize = 24;  // the longest display name and its terminator

// The id of the first fragment found in the lower-cased name (its first 255 characters); 0 when
// none is.
int HostIdFromName(const char* name) noexcept;
// The display name of id into out (kHostNameSize characters); "Unknown" for any id not in the table.
void HostNameFromId(int id, char* out) noexcept;
