#pragma once
// The standalone program's diagnostics, in place of the debugger output of the Windows builds:
// they go to the standard error stream.
void DebugPrint(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));
