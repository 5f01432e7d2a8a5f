/*
 * Splits the distance from A 4 into octaves and cents, then moves to the nearest semitone, leaving
 * a deviation of at most half a semitone either way.
 */
#include "framework/graphics/scope/FrequencyToNoteText.h"

#include <cmath>
#include <cstdio>

namespace {

// Semitones above A; C starts the next octave.
constexpr const char* kNoteFormats[12] = {"A %d", "A#%d", "B %d", "C %d", "C#%d", "D %d",
                                          "D#%d", "E %d", "F %d", "F#%d", "G %d", "G#%d"};

}  // namespace

const char* FrequencyToNoteText(double f, char* noteText, char* centsText, int* octave) noexcept {
  std::snprintf(noteText, kNoteTextSize, "---");
  std::snprintf(centsText, kNoteTextSize, "---");
  if (octave) *octave = 0;
  // Written as a negated range so that NaN is refused too.
  if (!(f >= 10 && f <= 20000)) return noteText;
  const double d = std::log2(f / 440) + 4;
  int o = static_cast<int>(std::floor(d));
  double k = (d - o) * 1200;
  int h = 0;
  // Within 50 cents of the next A, so it counts as that A, slightly flat.
  if (k >= 1150) {
    ++o;
    k -= 1200;
  } else if (k >= 50) {
    h = static_cast<int>(std::floor(k / 100 + 0.5));
    k -= 100 * h;
    // Octave numbers change at C, three semitones above A: 261.63 Hz gives octave 3 and 300 cents,
    // hence "C 4".
    if (h >= 3) ++o;
  }
  std::snprintf(noteText, kNoteTextSize, kNoteFormats[h], o);
  if (octave) *octave = o;
  const int m = static_cast<int>(std::floor(k + 0.5));
  if (m == 0)
    std::snprintf(centsText, kNoteTextSize, " +0C");
  else if (m > 0)
    std::snprintf(centsText, kNoteTextSize, m < 10 ? " +%dC" : "+%dC", m);
  else
    std::snprintf(centsText, kNoteTextSize, m > -10 ? " %dC" : "%dC", m);
  return noteText;
}
