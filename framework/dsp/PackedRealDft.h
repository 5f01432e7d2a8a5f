#pragma once
// In-place real DFT of a power-of-two length n (n >= 2) that packs the n/2 + 1 bins into the n
// doubles: a[0] = R[0], a[1] = R[n/2], a[2k] = R[k], a[2k + 1] = I[k] for 0 < k < n/2, with
// R[k] = sum a_j cos(2 pi j k / n) and I[k] = sum a_j sin(2 pi j k / n) (the plus-sine
// convention). A radix-4 complex FFT of n/2 points and a split pass do the work.
//
// The tables live in the caller's arrays and are built by the first call for a length:
//  ip: at least 2 + sqrt(n/2) ints; ip[0] and ip[1] hold the sizes the tables are built for
//      (0 in a fresh work area), the rest is scratch rewritten at every call;
//  w:  n/2 doubles: the twiddle part (ip[0] doubles, bit-reversed) then the split part (ip[1]).
// A table set must not be used by two threads at once.

// sign >= 0: time to packed bins, unscaled. sign < 0: packed bins to n/2 times the time signal,
// so forward, inverse and a multiplication by 2/n return the input. Other lengths do nothing.
void PackedRealDft(int n, int sign, double* a, int* ip, double* w) noexcept;

// The pieces, in the order the transform calls them.
void RealDftMakeTwiddles(int nw, int* ip, double* w) noexcept;
void RealDftMakeSplitTable(int nc, int* ip, double* t) noexcept;
void RealDftBitReverse(int n, int* ip, double* a) noexcept;
void RealDftComplexForward(int n, double* a, const double* w) noexcept;
void RealDftComplexBackward(int n, double* a, const double* w) noexcept;
void RealDftFirstStage(int n, double* a, const double* w) noexcept;
void RealDftMiddleStage(int n, int l, double* a, const double* w) noexcept;
void RealDftSplitForward(int n, double* a, int nc, const double* t) noexcept;
void RealDftSplitBackward(int n, double* a, int nc, const double* t) noexcept;
