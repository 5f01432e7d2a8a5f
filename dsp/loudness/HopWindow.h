#pragma once
// A window of the last N samples that is read only at the ends of hops of H samples, kept as one
// record per hop: what the whole hop combines to and what its last s = N mod H samples do. At the
// end of a hop the window is the tail of the hop q + 1 hops back and the q hops since (N = qH + s),
// so no sample is stored, and a new N or H needs no memory and no clearing of a ring. Before the
// window has N samples, the missing ones count as the identity (0). Combine is HopSum or HopMax.
#include <algorithm>

struct HopSum {
  static double Of(double a, double b) noexcept { return a + b; }
};
struct HopMax {
  static double Of(double a, double b) noexcept { return std::max(a, b); }
};

// kMaxHops: the hop records kept, the window's whole hops and the one before them that holds
// the tail (601: a 60 s window in 100 ms hops).
template <class Combine, int kMaxHops = 601>
class HopWindow {
public:
  static_assert(kMaxHops >= 1);

  // Whether a window of N samples read every H fits.
  static bool Fits(int length, int hop) noexcept { return length >= 1 && hop >= 1 && length / hop + 1 <= kMaxHops; }
  // N and H at least 1; false (and nothing is ever taken) when N spans more than kMaxHops - 1 hops.
  bool Configure(int length, int hop) noexcept {
    const bool ok = Fits(length, hop);
    mLength = ok ? length : 0;
    mHop = ok ? hop : 1;
    mWholeHops = ok ? length / hop : 0;
    mTailStart = ok ? hop - length % hop : hop;
    Clear();
    return ok;
  }
  void Clear() noexcept {
    mInHop = 0;
    mPushed = 0;
    mStored = 0;
    mNewest = kMaxHops - 1;
    mWhole = mTail = 0.0;
  }
  // Takes x; true when x ended a hop.
  bool Push(double x) noexcept {
    if (mLength == 0) return false;
    mWhole = Combine::Of(mWhole, x);
    if (mInHop >= mTailStart) mTail = Combine::Of(mTail, x);
    if (mPushed < mLength) ++mPushed;
    if (++mInHop < mHop) return false;
    EndHop();
    return true;
  }
  // Push for each of x[0 .. n), n at most PushesToHop(): true when the last ended a hop.
  bool PushRun(const double* x, int n) noexcept {
    if (mLength == 0 || n <= 0) return false;
    const int wholeOnly = std::clamp(mTailStart - mInHop, 0, n);
    int i = 0;
    for (; i < wholeOnly; ++i) mWhole = Combine::Of(mWhole, x[i]);
    for (; i < n; ++i) {
      mWhole = Combine::Of(mWhole, x[i]);
      mTail = Combine::Of(mTail, x[i]);
    }
    mPushed = std::min(mLength, mPushed + n);
    mInHop += n;
    if (mInHop < mHop) return false;
    EndHop();
    return true;
  }
  // The window that ended with the last hop.
  double Value() const noexcept {
    double v = 0.0;
    int at = mNewest;
    const int whole = std::min(mWholeHops, mStored);
    for (int i = 0; i < whole; ++i) {
      v = Combine::Of(v, mHops[at].whole);
      if (--at < 0) at = kMaxHops - 1;
    }
    if (mStored > mWholeHops) v = Combine::Of(v, mHops[at].tail);
    return v;
  }
  bool Full() const noexcept { return mLength > 0 && mPushed == mLength; }
  bool HasHop() const noexcept { return mStored > 0; }
  int Length() const noexcept { return mLength; }
  int HopLength() const noexcept { return mHop; }
  // Pushes until the next hop, that push included.
  int PushesToHop() const noexcept { return mHop - mInHop; }
  // Pushes until the window is full, 0 once it is.
  int PushesToFull() const noexcept { return mLength - mPushed; }

private:
  struct Hop {
    double whole, tail;
  };
  void EndHop() noexcept {
    if (++mNewest == kMaxHops) mNewest = 0;
    mHops[mNewest] = {mWhole, mTail};
    if (mStored < kMaxHops) ++mStored;
    mInHop = 0;
    mWhole = mTail = 0.0;
  }
  Hop mHops[kMaxHops];
  int mLength = 0;
  int mHop = 1;
  int mWholeHops = 0;
  int mTailStart = 1;
  int mInHop = 0;
  int mPushed = 0;
  int mStored = 0;
  int mNewest = kMaxHops - 1;
  double mWhole = 0.0;
  double mTail = 0.0;
};
