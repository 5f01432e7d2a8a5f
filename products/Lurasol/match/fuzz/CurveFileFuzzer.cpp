// The capture and reference file readers on any bytes: a file is taken only whole and sound, with
// either tag; anything else leaves the curve as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "products/Lurasol/match/CurveFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int32_t tag : {lurasol::kCaptureFileTag, lurasol::kReferenceFileTag}) {
    SpectrumCurve curve;
    curve.Allocate(67);
    for (int i = 0; i < 67; ++i) curve.frequencies[i] = curve.values[i] = -1.0;
    const lurasol::CurveFileResult result = lurasol::ParseCurveFile(data, size, tag, curve);
    if (result == lurasol::CurveFileResult::kRead) {
      if (size != 1084 || !(curve.frequencies[0] > 0)) std::abort();
      for (int i = 0; i < 67; ++i)
        if (!std::isfinite(curve.values[i]) || (i > 0 && !(curve.frequencies[i] > curve.frequencies[i - 1])))
          std::abort();
    } else {
      for (int i = 0; i < 67; ++i)
        if (curve.frequencies[i] != -1.0 || curve.values[i] != -1.0) std::abort();
    }
  }
  return 0;
}
