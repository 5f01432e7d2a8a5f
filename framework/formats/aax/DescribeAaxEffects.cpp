/*
 * Turns a product's fixed description into what the AAX host learns of the plug-in: names,
 * category, one component per channel-layout pair, and the procedures that later create instances
 * and editors. Results are ORed as the descriptor is filled, and the effect joins the collection
 * only if that OR is still success, so filling has to come first. No instance exists while this
 * runs.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/ProductFactory.h"
#include "framework/formats/aax/AAX_CEffectGUI_IFX.h"
#include "framework/formats/aax/AAX_CIFxParameters.h"
#include "framework/formats/aax/AaxDescription.h"
#include "framework/formats/aax/AaxEffectSetup.h"
#include "framework/formats/aax/AaxProductDescription.h"
#include "framework/formats/aax/IFxAAX.h"
#include "platform/aax/AAX_Registration.h"

using namespace platform;

namespace {

// Each piece of a line-feed separated list, up to the first empty one.
template <typename Use>
void ForEachListPiece(const char* list, Use use) {
  if (!list) return;
  for (const char* start = list;;) {
    const char* feed = std::strchr(start, '\n');
    const std::string piece = feed ? std::string(start, feed) : std::string(start);
    // A closing line feed ends the list cleanly: A, feed, B, feed gives A and B, then an empty
    // piece that stops the loop.
    if (piece.empty()) return;
    // The text lives only for this call, since piece is destroyed at the end of the round.
    use(piece.c_str());
    if (!feed) return;
    start = feed + 1;
  }
}

// k must be a single digit, which kAaxMaxComponents of 8 ensures for the caller here: 'E', 'F',
// 'N' and 2 give "EFN2".
AAX_CTypeID NumberedId(char a, char b, char c, int k) {
  const char code[5] = {a, b, c, static_cast<char>('0' + k), '\0'};
  return AAX_FourChar(code);
}

}  // namespace

AAX_EStemFormat AaxStemFormat(int channels) noexcept {
  // Ordered by channel count, so entry channels - 1 is the stem: 6 channels read entry 5, the 5.1
  // stem.
  static constexpr AAX_EStemFormat kStems[] = {kAAX_StemMono, kAAX_StemStereo, kAAX_StemLCR, kAAX_StemQuad,
                                               kAAX_Stem5_0,  kAAX_Stem5_1,    kAAX_Stem6_1,  kAAX_Stem7_1};
  return channels >= 1 && channels <= 8 ? kStems[channels - 1] : kAAX_StemNone;
}

uint32_t AaxCategoryBit(const char* name) noexcept {
  static constexpr struct {
    const char* name;
    uint32_t bit;
  } kCategories[] = {{"None", 0},        {"EQ", 1},         {"Dynamics", 2},        {"PitchShift", 4},
                     {"Reverb", 8},      {"Delay", 16},     {"Modulation", 32},     {"Harmonic", 64},
                     {"NoiseReduction", 128}, {"Dither", 256}, {"SoundField", 512}, {"Effect", 0}};
  if (!name) return 0;
  for (const auto& category : kCategories)
    if (std::strcmp(category.name, name) == 0) return category.bit;
  return 0;
}

AAX_Result platform::DescribeAaxEffects(AAX_ICollection* collection) { return DescribeAaxEffect(collection, AaxProduct()); }

AAX_Result DescribeAaxEffect(AAX_ICollection* collection, const AaxProductDescription& product) {
  AAX_IEffectDescriptor* effect = collection->NewDescriptor();
  if (!effect) return kAAX_ErrorNullObject;
  AAX_Result result = kAAX_Success;

  ForEachListPiece(product.effectNames, [&](const char* name) {
    result |= effect->AddName(name);
    result |= collection->AddPackageName(name);
  });
  result |= effect->AddCategory(AaxCategoryBit(product.category));

  // Declared outside the loop because each setup holds a pointer into it while the component is
  // described.
  const std::string midiName = std::string(product.productName) + " Midi";
  const std::string layouts = product.channelLayouts ? product.channelLayouts : "";
  int pair = 0;
  for (size_t at = 0; at < layouts.size() && pair < kAaxMaxComponents;) {
    const size_t start = layouts.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    // The last pair has no space after it, so find gives npos and the minimum turns that into the
    // text's length. In "2-1 3-2" the pairs span 0 to 3 and 4 to 7.
    const size_t end = std::min(layouts.find(' ', start), layouts.size());
    at = end;
    int inputs = 0, outputs = 0;
    // A malformed pair is passed over before pair is counted, so it takes no number and the
    // component ids stay consecutive.
    if (std::sscanf(layouts.substr(start, end - start).c_str(), "%d-%d", &inputs, &outputs) != 2) continue;
    ++pair;
    AaxEffectSetup setup;
    setup.wantsSideChain = product.sideChain;
    // The side chain is declared by its own flag and must not widen the main input: with a side
    // chain, "3-2" becomes a stereo input and a stereo output, "2-1" a mono input and a mono
    // output.
    if (product.sideChain && inputs > 1) --inputs;
    setup.inputStem = AaxStemFormat(inputs);
    setup.outputStem = AaxStemFormat(outputs);
    setup.manufacturerId = kAaxManufacturerId;
    setup.productId = static_cast<AAX_CTypeID>(product.productId);
    // The pair number keeps the ids of the components apart: the first pair gets EFN1 and EFA1,
    // the second EFN2 and EFA2.
    setup.nativePlugInId = NumberedId('E', 'F', 'N', pair);
    setup.audioSuitePlugInId = NumberedId('E', 'F', 'A', pair);
    setup.canBypass = true;
    setup.needsInputMidi = product.midiInput;
    setup.inputMidiName = midiName.c_str();
    setup.inputMidiChannelMask = 1;
    setup.needsTransport = true;
    // Described once per file, before any instance or sample rate exists: each instance reports
    // its own latency to the host as the host initialises it.
    setup.latency = 0;
    result |= AAX_CIFxParameters::DescribeComponent(effect, setup);
  }

  result |= effect->AddProcPtr(reinterpret_cast<void*>(&CreateAaxEffectParameters), kAAX_ProcEffectParameters);
  result |= effect->AddProcPtr(reinterpret_cast<void*>(&CreateAaxEffectGui), kAAX_ProcEffectGUI);
  // One failed step above leaves a non-zero OR, and the effect is then not added; the caller gets
  // that OR instead.
  if (result == kAAX_Success) {
    const std::string effectId = std::string("com.") + product.makerNames + ".aax." + product.productName;
    result = collection->AddEffect(effectId.c_str(), effect);
  }
  // Maker names and version belong to the collection, so they are set even if the effect was not
  // added, and do not affect the result.
  ForEachListPiece(product.makerNames, [&](const char* name) { collection->SetManufacturerName(name); });
  collection->SetPackageVersion(static_cast<uint32_t>(product.version));
  return result;
}

// The cast goes through IFxAAX because IFxBase and AAX_CIFxParameters are unrelated bases of it;
// the second step moves the pointer to the part the host talks to.
AAX_IEffectParameters* CreateAaxEffectParameters() {
  IFxBase* plugin = CreatePlugin(nullptr);
  if (!plugin) return nullptr;
  // Every product of an AAX build derives from IFxAAX.
  return static_cast<AAX_CIFxParameters*>(static_cast<IFxAAX*>(plugin));
}

AAX_IEffectGUI* CreateAaxEffectGui() { return new (std::nothrow) AAX_CEffectGUI_IFX(); }
