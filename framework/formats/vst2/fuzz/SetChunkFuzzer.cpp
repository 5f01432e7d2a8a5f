// Set chunk with any bytes: the first byte picks program or bank, the rest is the chunk. Whatever
// the reader makes of it, the effect must still answer and save afterwards, and a chunk it refuses
// must leave both chunks and every parameter as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/vst2/Vst2Module.h"

extern "C" vst2::EffectRecord* VSTPluginMain(vst2::HostCallback host);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto module = vst2::Vst2Module::FromEntry(&VSTPluginMain);
  if (size < 1) return 0;
  auto fx = module->CreateEffect();
  // Two programs that differ, the second current, so a partial read would show.
  fx->SetParameter(0, 0.75f);
  fx->SelectProgram(1);
  fx->SetParameter(0, 0.25f);
  std::vector<uint8_t> programBefore, bankBefore;
  fx->SaveChunk(true, &programBefore);
  fx->SaveChunk(false, &bankBefore);
  std::vector<float> valuesBefore;
  for (int i = 0; i < fx->Effect()->numParams; ++i) valuesBefore.push_back(static_cast<float>(fx->GetParameter(i)));
  const bool program = (data[0] & 1) != 0;
  const bool loaded = fx->LoadChunk(program, std::vector<uint8_t>(data + 1, data + size));
  if (!loaded) {
    for (int i = 0; i < fx->Effect()->numParams; ++i)
      if (static_cast<float>(fx->GetParameter(i)) != valuesBefore[static_cast<size_t>(i)]) std::abort();
    std::vector<uint8_t> after;
    if (!fx->SaveChunk(true, &after) || after != programBefore) std::abort();
    if (!fx->SaveChunk(false, &after) || after != bankBefore) std::abort();
  }
  std::vector<uint8_t> saved;
  fx->SaveChunk(!program, &saved);
  for (int i = 0; i < fx->NumPrograms(); ++i) fx->ProgramName(i);
  for (int i = 0; i < fx->Effect()->numParams; ++i) fx->DispatchText(vst2::kEffGetParamDisplay, i);
  return 0;
}
