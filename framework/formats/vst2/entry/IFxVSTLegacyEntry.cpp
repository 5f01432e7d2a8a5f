// The entry point under its legacy name, apart from VSTPluginMain so that programs (tests,
// benchmarks) can link the entry without a second "main".
#include "platform/vst2/Vst2Abi.h"

extern "C" vst2::EffectRecord* VSTPluginMain(vst2::HostCallback host);

// Older hosts look the entry up as "main"; C++ reserves that name for programs, so the symbol
// gets it by its assembler name. Exporting it from a shared object is legal.
extern "C" __attribute__((visibility("default"))) vst2::EffectRecord* LegacyVstMain(vst2::HostCallback host) __asm__(
    "main");
extern "C" vst2::EffectRecord* LegacyVstMain(vst2::HostCallback host) { return VSTPluginMain(host); }
