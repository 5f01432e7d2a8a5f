// A host chunk of any bytes into Halvora: the reader must refuse or take it without reading past
// the end, the histories it took must export in every column, and the instance must still save
// and measure afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "products/Halvora/Halvora.h"
#include "products/Halvora/HalvoraExports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Halvora* fx = [] {
    auto* h = new Halvora(nullptr, 64);
    h->RecordingWrapper::Setup(48000.0, 64);
    return h;
  }();
  IStateBuffer chunk;
  chunk.AppendBytes(data, static_cast<int>(size));
  fx->LoadChunk(chunk);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  halvora::ExportSettings settings;
  for (int& column : settings.columns) column = 1;
  for (const LoudnessHistory* history : {&fx->LiveHistory(), &fx->StoredHistory()})
    for (int gating : {2, 3}) {
      settings.gatingMode = gating;
      halvora::WriteMeasurementCsv(sink, settings, {history, history->Count()});
      halvora::WriteSummaryLog(sink, settings, {history, history->Count()});
    }
  IStateBuffer saved;
  fx->SaveChunk(&saved);
  double a[64] = {}, b[64] = {}, oa[64], ob[64];
  double* in[2] = {a, b};
  double* out[2] = {oa, ob};
  fx->ProcessDoubleBlock(in, 2, out, 2, 64);
  return 0;
}
