#pragma once
// Numbers in the texts the plug-in keeps (XML state, preset files, the A/B store) are written and
// read with '.' as the decimal point whatever LC_NUMERIC the host process has set, so a file saved
// under one locale reads back under any other.
#include <string>

// The "%f" form of the C locale ("0.500000", "-12.000000", "inf", "nan"), but for a value that
// rounds to zero, which is always "0.000000".
std::string FormatStoredNumber(double value);
// Reads a number at the start of text after any blanks, as strtod does in the C locale ("2.5",
// "+1e3", "-inf"); what follows the number is ignored, *end (if given) points at it. False,
// *value unchanged, when there is none.
bool ParseStoredNumber(const char* text, double* value, const char** end = nullptr) noexcept;
