// Set chunk with any bytes: the first byte picks program or bank, the rest is the chunk. Whatever
// the reader makes of it, the effect must still answer, save and process afterwards.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vst2/Vst2Module.h"

extern "C" vst2::EffectRecord* VSTPluginMain(vst2::HostCallback host);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto module = vst2::Vst2Module::FromEntry(&VSTPluginMain);
  if (size < 1) return 0;
  auto fx = module->CreateEffect();
  const bool program = (data[0] & 1) != 0;
  fx->LoadChunk(program, std::vector<uint8_t>(data + 1, data + size));
  std::vector<uint8_t> saved;
  fx->SaveChunk(!program, &saved);
  for (int i = 0; i < fx->NumPrograms(); ++i) fx->ProgramName(i);
  for (int i = 0; i < fx->Effect()->numParams; ++i) fx->DispatchText(vst2::kEffGetParamDisplay, i);
  return 0;
}
