#include "products/Halvora/HalvoraEntry.h"

#include <cmath>
#include <cstring>

#include "dsp/loudness/LoudnessScale.h"

namespace halvora {

bool EntryIsPlausible(const HistoryEntry& e) noexcept {
  if (e.gatingMode < 0 || e.gatingMode > 3 || e.peakMode < 0 || e.peakMode > 1) return false;
  const int* n = e.integers;
  // The measured clock wraps after 23 hours; a host position read as time code may run longer.
  static constexpr int kLimits[kDay + 1][2] = {{0, 100000}, {0, 59}, {0, 59}, {0, 9}, {0, 23},  {0, 59},
                                              {0, 60},     {0, 9},  {0, 9999}, {0, 12}, {0, 31}};
  for (int i = 0; i <= kDay; ++i)
    if (n[i] < kLimits[i][0] || n[i] > kLimits[i][1]) return false;
  return true;
}

namespace {
// A value that is not a number reads as the floor, "nothing measured".
double Finite(double v) noexcept { return std::isfinite(v) ? v : kFloorDb; }
}  // namespace

HistoryEntry CleanEntry(const HistoryEntry& entry) noexcept {
  HistoryEntry clean;
  std::memset(static_cast<void*>(&clean), 0, sizeof clean);
  clean.gatingMode = entry.gatingMode;
  clean.peakMode = entry.peakMode;
  clean.integrated = Finite(entry.integrated);
  for (int i = 0; i < HistoryEntry::kValueCount; ++i) clean.values[i] = Finite(entry.values[i]);
  std::memcpy(clean.integers, entry.integers, sizeof clean.integers);
  clean.marker = entry.marker != 0 ? 1 : 0;
  clean.extraValue = std::isfinite(entry.extraValue) ? entry.extraValue : 0.0;
  clean.dialoguePresence = entry.dialoguePresence;
  for (int i = 0; i < HistoryEntry::kFlagCount; ++i) clean.flags[i] = entry.flags[i] != 0 ? 1 : 0;
  return clean;
}

}  // namespace halvora
