/*
 * Describes the plug-in to the RTAS library. The constructor names the maker and product,
 * Initialize registers the view creator under the name that IFxProcess later asks for, and
 * CreateEffectTypes turns the configuration's layout text into effect types. Each type carries
 * CreateRtasProcess, through which the library makes instances.
 */
#include "framework/formats/rtas/IFxGroup.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "framework/formats/rtas/IFxDigiView.h"
#include "framework/formats/rtas/IFxProcessRTAS.h"

namespace {
constexpr rtas::OSType kMakerId = rtas::FourCC("QVXL");
constexpr int32_t kRealTimeSupport = 6;
constexpr int32_t kSideChainGestalt = 5;
}  // namespace

int32_t RtasCategoryValue(const char* category) noexcept {
  static constexpr struct {
    const char* text;
    int32_t value;
  } kCategories[] = {{"None", 0},        {"EQ", 1},       {"Dynamics", 2},        {"PitchShift", 4},
                     {"Reverb", 8},      {"Delay", 16},   {"Modulation", 32},     {"Harmonic", 64},
                     {"NoiseReduction", 128}, {"Dither", 256}, {"SoundField", 512}, {"Effect", 8192}};
  for (const auto& row : kCategories)
    if (category && std::strcmp(category, row.text) == 0) return row.value;
  return 8192;
}

int32_t RtasStemFormat(int channels) noexcept {
  // Indexed by channel count minus one: 2 channels give 2, 5 give 5 and 8 give 12.
  static constexpr int32_t kStems[] = {0, 1, 2, 3, 5, 6, 8, 12};
  return channels >= 1 && channels <= 8 ? kStems[channels - 1] : -1;
}

// The configuration is kept by reference, so the object passed in must outlive the group.
IFxGroup::IFxGroup(const RtasConfiguration& config) : mConfig(config) {
  DefineManufacturer("Quenfield", kMakerId);
  DefineProduct(config.productName, 1);
  CEffectGroup::AddGestalt(14);
}

rtas::ComponentResult IFxGroup::Initialize() {
  const rtas::ComponentResult result = CEffectGroup::Initialize();
  RegisterViewCreator("IFxDigiView", CreateDigiView);
  return result;
}

void IFxGroup::CreateEffectTypes() {
  const RtasConfiguration& config = mConfig;
  const int32_t category = RtasCategoryValue(config.category);
  int pair = 0;
  for (const char* token = config.channelLayouts; token && *token;) {
    while (*token == ' ') ++token;
    if (!*token) break;
    int inputs = 0, outputs = 0;
    // A token that does not parse as two numbers is skipped and uses up no type number.
    if (std::sscanf(token, "%d-%d", &inputs, &outputs) == 2) {
      ++pair;
      // The layout text counts the side chain as an input, but the stem format must not: "3-2"
      // becomes two in, two out. A single input is left alone, so the count does not drop to zero.
      if (config.sideChain && inputs > 1) --inputs;
      const char typeId[5] = {'E', 'F', 'N', char('0' + pair), 0};
      auto* type = new (std::nothrow) rtas::CEffectTypeRTAS(rtas::FourCC(typeId), uint32_t(config.productId),
                                                            category, 1);
      if (!type) return;
      type->SetName(config.productName);
      type->SetSupport(kRealTimeSupport);
      type->SetStemFormats(RtasStemFormat(inputs), RtasStemFormat(outputs), 0);
      type->AddGestalt(8);
      type->AddGestalt(48);
      type->AddGestalt(55);
      type->SetCreateProc(CreateRtasProcess);
      if (config.sideChain) type->AddGestalt(kSideChainGestalt);
      AddEffectType(type);
    }
    while (*token && *token != ' ') ++token;
  }
}

void IFxGroup::AddEffectType(rtas::CEffectTypeRTAS* type) {
  // The shared data is attached before the base class takes over the type.
  if (type->ProcessKind() == rtas::kProcessKindRealTime) type->SetSharedData(SharedData());
  CEffectGroup::AddEffectType(type);
}

rtas::CProcess* CreateRtasProcess() {
  return new (std::nothrow) IFxProcessRTAS(uint32_t(RtasProductConfiguration().productId));
}

rtas::CProcessGroupInterface* rtas::CreateProcessGroup() { return new (std::nothrow) IFxGroup; }
