#include "framework/dsp/CSlidingWindow.h"

#include <algorithm>
#include <new>

bool CSlidingWindow::Setup(double window, double overlapFraction, double fs) noexcept {
  const double length = window * fs;
  const int size = length >= 1 ? (length < 1 << 30 ? int(length) : 1 << 30) : 1;
  // A ring of the same length is kept: its values are never read before they are written.
  if (!ring || size != n) {
    std::unique_ptr<double[]> fresh(new (std::nothrow) double[size]);
    if (!fresh) return false;
    ring = std::move(fresh);
  }
  windowSeconds = window;
  n = size;
  overlap = overlapFraction;
  blockSpacing = (1 - overlap) * n;
  Clear();
  return true;
}

void CSlidingWindow::Clear() noexcept {
  position = 0;
  sum = overwritten = blockValue = maximum = 0;
  std::fill(readout, readout + 3, kSilentReadout);
  full = newBlock = counter = 0;
}
