// The state chunk: the sectioned chunk of version 20 with the capture in the product section
// and the user reference with its name in the closing one, values before frequencies:
//   capture:   int32 3, int32 n, n values, n frequencies (only with a capture)
//   reference: int32 3, int32 n, int32 name length, the name, n values, n frequencies (only with
//              a reference loaded)
// A section is taken only whole, of the curves' band count, with finite values (and a
// reference's frequencies above 0 and ascending); any other is passed over and changes nothing.
// Presets carry neither.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "framework/core/IScopedLock.h"
#include "framework/core/SectionedStateChunk.h"
#include "products/Lurasol/Lurasol.h"
#include "products/Lurasol/match/AudioFileCapture.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

using namespace lurasol;

namespace {

constexpr int32_t kSectionKind = 3;
constexpr int32_t kLongestName = 1024;

struct CurveSnapshot {
  bool present = false;
  double values[kMatchBandCount] = {};
  double frequencies[kMatchBandCount] = {};
  std::string name;
};

bool AppendCurve(IStateBuffer& chunk, const CurveSnapshot& curve, bool named) {
  if (!curve.present) return true;
  bool ok = chunk.AppendInt32(kSectionKind) && chunk.AppendInt32(kMatchBandCount);
  if (named) ok = ok && chunk.AppendText(curve.name.c_str()) > 0;
  for (double v : curve.values) ok = ok && chunk.AppendDouble(v) > 0;
  for (double f : curve.frequencies) ok = ok && chunk.AppendDouble(f) > 0;
  return ok;
}

// A section's body at pos, size bytes, into curve; false (curve untouched) unless it is whole.
bool ReadCurve(const IStateBuffer& chunk, int pos, int size, bool named, CurveSnapshot& curve) {
  const int end = pos + size;
  int32_t kind = 0, n = 0, length = 0;
  int at = chunk.ReadInt32(pos, &kind);
  if (at < 0 || kind != kSectionKind || (at = chunk.ReadInt32(at, &n)) < 0 || n != kMatchBandCount) return false;
  CurveSnapshot read;
  if (named) {
    if ((at = chunk.ReadInt32(at, &length)) < 0 || length < 0 || length > kLongestName || length > end - at) return false;
    read.name.resize(size_t(length));
    if (length > 0 && chunk.ReadBytes(at, read.name.data(), length) < 0) return false;
    at += length;
    if (read.name.find('\0') != std::string::npos) return false;
  }
  if (end - at != 16 * kMatchBandCount) return false;
  for (double& v : read.values)
    if ((at = chunk.ReadDouble(at, &v)) < 0 || !std::isfinite(v)) return false;
  for (double& f : read.frequencies)
    if ((at = chunk.ReadDouble(at, &f)) < 0) return false;
  read.present = true;
  curve = std::move(read);
  return true;
}

}  // namespace

bool Lurasol::WriteState(IStateBuffer* buffer) {
  CurveSnapshot capture, reference;
  const auto snapshot = [&] {
    capture.present = captureAvailable;
    std::copy_n(captured.values.get(), kMatchBandCount, capture.values);
    // A capture in progress is saved as far as it has come.
    if (activityState == kCapture && captureAvailable && analyser) {
      double frequencies[kMatchBandCount];
      capture.present = AnalyserBands(*analyser, 6, frequencies, capture.values, kMatchBandCount) == kMatchBandCount;
    }
    std::copy_n(captured.frequencies.get(), kMatchBandCount, capture.frequencies);
    reference.present = referenceLoaded;
    std::copy_n(userReference.values.get(), kMatchBandCount, reference.values);
    std::copy_n(userReference.frequencies.get(), kMatchBandCount, reference.frequencies);
    reference.name = referenceName;
  };
  return SectionedStateChunk::Write(
      *this, buffer, kStateVersion, [&](IStateBuffer& chunk) { return AppendCurve(chunk, capture, false); }, snapshot,
      [&](IStateBuffer& chunk) { return AppendCurve(chunk, reference, true); });
}

int Lurasol::ReadState(const IStateBuffer* buffer, int pos) { return ReadStateSelective(buffer, pos, false); }

int Lurasol::ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) {
  IScopedLock lock(&instanceLock);
  // Only this product's own form is read: a bare parameter block or the framework's plain form
  // is another build's.
  int32_t marker = 0;
  if (!buffer || pos < 0 || buffer->ReadInt32(pos, &marker) < 0 ||
      uint32_t(marker) != SectionedStateChunk::kMarker)
    return -1;
  CurveSnapshot capture, reference;
  const int end = SectionedStateChunk::Read(
      *this, buffer, pos, selective, kStateVersion,
      [&](const IStateBuffer& chunk, int at, int size) {
        ReadCurve(chunk, at, size, false, capture);
        return true;
      },
      true,
      [&](const IStateBuffer& chunk, int at, int size) {
        // A reference is drawn against its own frequencies: they must be ones it can be.
        if (ReadCurve(chunk, at, size, true, reference) &&
            !(reference.frequencies[0] > 0 && ValidReferencePoints(kMatchBandCount, reference.frequencies,
                                                                   reference.values)))
          reference.present = false;
        return true;
      });
  if (end < 0 || selective) return end;
  if (capture.present) {
    std::copy_n(capture.values, kMatchBandCount, captured.values.get());
    captureAvailable = true;
    // The state's own activity holds from here: leaving a capture in progress for it would take
    // the analyser's capture in place of the one restored.
    const int state = std::clamp(int(ParameterAt(kActivityState)->value), 0, 2);
    if (state != kCapture) activityState = state;
  }
  if (reference.present) {
    std::copy_n(reference.values, kMatchBandCount, userReference.values.get());
    std::copy_n(reference.frequencies, kMatchBandCount, userReference.frequencies.get());
    referenceName = reference.name;
    referenceLoaded = true;
  }
  if (capture.present || reference.present) UpdateMatchFilters();
  SyncEditor();
  // The first block plays the loaded match, with the latency it brings, whatever the tick takes;
  // a program change in a block's own changes (the host's audio thread) leaves it to the tick.
  if (!blocksRunning && !ChangesOnAudioThread() && !MatchCurrent()) BuildMatchHere(false);
  return end;
}
