#pragma once
// Numbers as hosts and users type them into a parameter's value field, read alike by every
// format and by the renderer: a decimal number in the C locale whatever locale the host set
// ("-6", "+2.5", "1e3"; "inf" and "nan" read, as what they are), with a "k" for thousands as its
// decimal point ("1k5" is 1500), then maybe a unit, itself maybe after a "k" ("2.5k", "2.5 kHz").

// The number text starts with, blanks before it skipped; *rest gets what follows it, blanks
// skipped. False when the text does not start with a number.
bool ReadTypedNumber(const char* text, double* value, const char** rest) noexcept;

// Whether rest, what followed a typed number, is empty or names unit, either of them maybe after
// a "k" for thousands (*factor 1000, else 1). Case and blanks do not count: for the unit "Hz",
// "", "hz", " Hz ", "k" and "kHz" all do.
bool ReadTypedUnit(const char* rest, const char* unit, double* factor) noexcept;

// Whether a and b are one text but for the case of letters and blanks around either: how typed
// units and value texts are matched.
bool SameTypedText(const char* a, const char* b) noexcept;
