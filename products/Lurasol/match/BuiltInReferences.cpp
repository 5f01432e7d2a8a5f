#include "products/Lurasol/match/BuiltInReferences.h"

#include <algorithm>
#include <cmath>

#include "products/Lurasol/match/CurveSmooth.h"

namespace {

// Each record's shape is held by five measured bands, at these positions in sixth octaves from
// 10 Hz (10, 100.8, 1015.9, 10240 and 20480 Hz); between them, and in every row, the values
// follow one smooth curve of the level in dB over octaves, through these values exactly.
constexpr int kAnchors = 5;
constexpr int kAnchorSixths[kAnchors] = {0, 20, 40, 60, 66};
constexpr double kAnchorValues[kBuiltInReferenceCount][kAnchors] = {
    {3.2e-05, 0.040447, 0.013445, 0.001908, 0.00011},
    {2.8e-05, 0.04715, 0.011469, 0.001626, 9.4e-05},
    {3.8e-05, 0.048593, 0.01252, 0.000754, 4.2e-05},
    {7.7e-05, 0.041173, 0.007263, 0.001843, 0.000119},
};

SEPCREFDATA2 MakeRecord(int m) {
  double octaves[kAnchors], levels[kAnchors];
  for (int a = 0; a < kAnchors; ++a) {
    octaves[a] = kAnchorSixths[a] / 6.0;
    levels[a] = 20 * std::log10(kAnchorValues[m][a]);
  }
  SEPCREFDATA2 record;
  for (int r = 0; r < SEPCREFDATA2::kRows; ++r) {
    SEPCREFDATA2::Row& row = record.rows[r];
    const int b = kRowBandsPerOctave[r];
    row.index = r;
    row.count = 11 * b + 1;
    for (int k = 0; k < row.count; ++k) {
      row.frequencies[k] = std::round(100 * std::exp2(double(k) / b)) / 10;
      const int* anchor = std::find_if(kAnchorSixths, kAnchorSixths + kAnchors, [&](int s) { return 6 * k == s * b; });
      row.values[k] = anchor != kAnchorSixths + kAnchors
                          ? kAnchorValues[m][anchor - kAnchorSixths]
                          : std::pow(10.0, EvaluateCurveSmooth(octaves, levels, kAnchors, double(k) / b) / 20);
    }
  }
  return record;
}

struct Records {
  SEPCREFDATA2 record[kBuiltInReferenceCount] = {MakeRecord(0), MakeRecord(1), MakeRecord(2), MakeRecord(3)};
};

}  // namespace

const SEPCREFDATA2& BuiltInReference(int m) noexcept {
  static const Records records;
  return records.record[std::clamp(m, 0, kBuiltInReferenceCount - 1)];
}
