#pragma once
// The musical note nearest a frequency (equal temperament, A4 = 440 Hz) and the deviation from it
// in cents, as the display's read-outs show them: "A 4" / " +0C", "D#10" / " +8C", "---" outside
// 10 Hz .. 20 kHz.
inline constexpr int kNoteTextSize = 16;

// Both texts take kNoteTextSize characters; the octave may be null. Returns the note text.
const char* FrequencyToNoteText(double frequency, char* noteText, char* centsText, int* octave) noexcept;
