#pragma once
// Spectra of audio files for the matching equaliser: a WAV or AIFF file of one or two channels
// run whole through the capture analyser (a short one again until one hop is full), its mean
// spectrum averaged into bands; and the developer's conversion that writes, beside the audio
// file, its capture file, its reference file and the C text of a built-in reference record.
// These read and write files and allocate: the editor's thread, never the audio path.
#include <memory>

#include "dsp/eq/CMFFT.h"
#include "framework/core/HeapString.h"
#include "products/Lurasol/match/SpectrumCurve.h"

namespace lurasol {

inline constexpr int kStatusTextLength = 255;

// The analyser's mean spectrum averaged on the grid of bandsPerOctave bands from 10 Hz to
// 22050 Hz (10 2^(k / b) up to 20480 Hz) into frequencies and values (capacity each); bands above
// the analyser's Nyquist frequency are 0. Returns the band count, 0 (nothing written) when it
// exceeds capacity or the analyser has no spectrum.
int AnalyserBands(const CMFFT& analyser, int bandsPerOctave, double* frequencies, double* values, int capacity) noexcept;

// The analyser's sixth-octave band magnitudes into the curve's first values (its frequencies
// stay); false, nothing written, without a spectrum.
bool TakeBandMagnitudes(const CMFFT& analyser, SpectrumCurve& curve) noexcept;

// A new analyser fed the whole audio file, or null; status gets "Success!" or what failed.
std::unique_ptr<CMFFT> ConvertWav2Capture(const char* path, HeapString& status) noexcept;

// The file's band magnitudes into curve's values (frequencies stay); false, the curve as it was,
// when the file could not be analysed (status says why).
bool CaptureFromAudioFile(const char* path, SpectrumCurve& curve, HeapString& status) noexcept;

// The five rows of the file's spectrum as a record's C text ("SEPCREFDATA2 ref_xxx = ..."), the
// analysed file named and the local time stamped in its head comment.
bool ExportReferenceSource(const char* path, const char* sourcePath, const CMFFT& analyser);

// For "<folder>/<name>.<ext>": <folder>/<name>.lsx, .ref and .cpp (written over any there);
// true only when all three were written. status as ConvertWav2Capture's.
bool ExportCaptureFiles(const char* path, HeapString& status);

}  // namespace lurasol
