#pragma once
// Numbers typed with a "k" for thousands: the first "k" (else "K") stands for the decimal point
// and the value is multiplied by 1000, so "1k5" is 1500 and "2k" 2000; otherwise the plain
// decimal value. Conversion stops at the first character it cannot use ("abc" gives 0), and
// what is not a finite number ("nan", "inf", "1e999") gives 0 too.
double ParseKiloNumber(const char* text) noexcept;
