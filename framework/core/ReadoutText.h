#pragma once
// A read-out's number to a tenth, written digit by digit: no allocation, no locale and none of
// the C library's formatting, so that the audio thread that makes a read-out may write it. Every
// text is cut to its buffer (size counts the terminating zero; nothing is written for 0).
#include <cstddef>

enum class TenthsSign : int {
  kMinusOnly,     // "-x.y" below zero after the rounding, else "x.y": either zero reads "0.0"
  kPlusAndMinus,  // as printf's "+%.1f" above zero and "%.1f" below it; exactly 0 reads "0.0"
};

// The value held to +-1e9 first.
void WriteTenths(char* text, size_t size, double value, TenthsSign sign) noexcept;
// What fits of from, and the terminating zero.
void CopyReadoutText(char* text, size_t size, const char* from) noexcept;
