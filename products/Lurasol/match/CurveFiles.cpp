/*
 * Turns a spectrum curve into a tagged little-endian byte string and back. Reading pulls the whole
 * file into memory; ParseCurveFile then checks the header, the exact size and the points in a
 * scratch array before it touches the curve. Writing builds the complete string first and hands it
 * over in one piece. The public readers and writers differ only in the tag they pass to one shared
 * pair.
 */
#include "products/Lurasol/match/CurveFiles.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/core/FileBytes.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

namespace lurasol {
namespace {

constexpr size_t kHeaderBytes = 12;

// Each byte is widened to unsigned before its shift: as a plain int, a top byte of 0x80 or more
// shifted by 24 would not fit.
int32_t Int32At(const unsigned char* p) noexcept {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Gathers from the top byte down, so the result does not depend on the host's byte order; memcpy
// keeps the exact bit pattern.
double DoubleAt(const unsigned char* p) noexcept {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void AppendInt32(std::string& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char(uint32_t(v) >> (8 * i)));
}

void AppendDouble(std::string& out, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back(char(bits >> (8 * i)));
}

CurveFileResult ReadCurveFile(const char* path, int32_t tag, SpectrumCurve& curve) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return CurveFileResult::kUnreadable;
  return ParseCurveFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), tag, curve);
}

bool WriteCurveFile(const char* path, int32_t tag, const SpectrumCurve& curve) {
  std::string out;
  out.reserve(kHeaderBytes + 16 * size_t(curve.count));
  AppendInt32(out, tag);
  AppendInt32(out, kCurveFileVersion);
  AppendInt32(out, curve.count);
  for (int i = 0; i < curve.count; ++i) AppendDouble(out, curve.frequencies[i]);
  for (int i = 0; i < curve.count; ++i) AppendDouble(out, curve.values[i]);
  return WriteFileReplacing(path, out);
}

}  // namespace

const char* CurveFileMessage(CurveFileResult result) noexcept {
  switch (result) {
    case CurveFileResult::kWrongType: return "Wrong File Type";
    case CurveFileResult::kWrongVersion: return "Wrong File Version";
    case CurveFileResult::kWrongFile: return "Wrong File";
    default: return nullptr;
  }
}

CurveFileResult ParseCurveFile(const unsigned char* bytes, size_t size, int32_t tag, SpectrumCurve& curve) noexcept {
  // The tag is judged before the size, so a cut or foreign file is named by the first thing wrong
  // with it: three bytes give the wrong type, not the wrong file.
  if (size < 4 || Int32At(bytes) != tag) return CurveFileResult::kWrongType;
  if (size < 8 || Int32At(bytes + 4) != kCurveFileVersion) return CurveFileResult::kWrongVersion;
  const int n = curve.count;
  // The count comes from the curve, never from the file, so the file cannot choose how much is
  // allocated. For 67 bands only 12 + 16 * 67 = 1084 bytes pass.
  if (n < 1 || size < kHeaderBytes || Int32At(bytes + 8) != n || size != kHeaderBytes + 16 * size_t(n))
    return CurveFileResult::kWrongFile;
  const std::unique_ptr<double[]> read(new (std::nothrow) double[2 * size_t(n)]);
  if (!read) return CurveFileResult::kUnreadable;
  double* frequencies = read.get();
  double* values = frequencies + n;
  // One loop fills both arrays, since values begins n doubles after frequencies in the same block.
  for (int i = 0; i < 2 * n; ++i) frequencies[i] = DoubleAt(bytes + kHeaderBytes + 8 * size_t(i));
  if (!(frequencies[0] > 0) || !ValidReferencePoints(n, frequencies, values)) return CurveFileResult::kWrongFile;
  std::memcpy(curve.frequencies.get(), frequencies, sizeof(double) * size_t(n));
  std::memcpy(curve.values.get(), values, sizeof(double) * size_t(n));
  return CurveFileResult::kRead;
}

CurveFileResult ReadCaptureFile(const char* path, SpectrumCurve& curve) {
  return ReadCurveFile(path, kCaptureFileTag, curve);
}

CurveFileResult ReadReferenceFile(const char* path, SpectrumCurve& curve) {
  return ReadCurveFile(path, kReferenceFileTag, curve);
}

bool WriteCaptureFile(const char* path, const SpectrumCurve& curve) { return WriteCurveFile(path, kCaptureFileTag, curve); }

bool WriteReferenceFile(const char* path, const SpectrumCurve& curve) {
  return WriteCurveFile(path, kReferenceFileTag, curve);
}

}  // namespace lurasol
