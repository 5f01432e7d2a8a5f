// The products' AAX files, loaded and driven through the host side as a host would.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/host/AaxHostModule.h"

#if defined(QF_AAX_PRODUCT_BUNDLES)

using namespace platform;

namespace {

// What a product's AAX file must say of itself.
struct ProductCase {
  // The lookup key: it is compared with the bundle's file name, and the file must also give it as
  // its package name and its effect name.
  const char* name;
  const char* effectId;
  uint32_t category;
  AAX_CTypeID productId;
  uint32_t version;
  // Input format first, output format second, in the order in which the file lists its components,
  // because the two lists are compared index by index.
  std::vector<std::pair<AAX_EStemFormat, AAX_EStemFormat>> stems;
  bool sideChain;
  // Undeclared parameters are already left out of this count: with 189 here and two undeclared
  // below them, Halvora's declared plug-in indices reach 190.
  int parameters;  // of the plug-in, the bypass not counted
  // Must stay in ascending order, since the identifier check steps over the entries in one pass.
  // Entries past the last declared parameter, such as Tiverin's 28 after the indices 0 to 27,
  // change no expected identifier.
  std::vector<int> undeclared = {};  // plug-in parameter indices without a kind, so without a host parameter
  bool midiInput = false;            // a MIDI input node where the others keep their private data's place
};

// Rows are found by name, so their order is free, but a name must not occur twice: the first match
// wins. Trailing members left out take their defaults; Fennick's empty braces are there so that
// the next value lands on midiInput. A new bundle needs a row here, or its description test fails.
const ProductCase kProducts[] = {
    {"Morvane", "com.Quenfield.aax.Morvane", 1, AAX_FourChar("QV34"), 0x00010301,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, true, 129},
    {"Brivant", "com.Quenfield.aax.Brivant", 2, AAX_FourChar("QV26"), 0x00010403,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, true, 263},
    {"Pellinor", "com.Quenfield.aax.Pellinor", 1, AAX_FourChar("QV30"), 0x00030103,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 138},
    {"Halvora", "com.Quenfield.aax.Halvora", 512, AAX_FourChar("QV29"), 0x00020005,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}, {kAAX_StemLCR, kAAX_StemLCR},
      {kAAX_StemQuad, kAAX_StemQuad}, {kAAX_Stem5_0, kAAX_Stem5_0}, {kAAX_Stem5_1, kAAX_Stem5_1},
      {kAAX_Stem6_1, kAAX_Stem6_1}, {kAAX_Stem7_1, kAAX_Stem7_1}},
     false, 189, {185, 186}},
    {"Vardune", "com.Quenfield.aax.Vardune", 1, AAX_FourChar("QV33"), 0x00030103,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, true, 120},
    {"Stalvik", "com.Quenfield.aax.Stalvik", 2, AAX_FourChar("QVPE"), 0x00010603,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 59},
    {"Tesquel", "com.Quenfield.aax.Tesquel", 512, AAX_FourChar("QV24"), 0x00040304,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}, {kAAX_StemQuad, kAAX_StemQuad},
      {kAAX_Stem5_0, kAAX_Stem5_0}, {kAAX_Stem5_1, kAAX_Stem5_1}},
     false, 44},
    {"Tiverin", "com.Quenfield.aax.Tiverin", 1, AAX_FourChar("QV13"), 0x00020007,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}, {kAAX_StemStereo, kAAX_StemQuad},
      {kAAX_StemStereo, kAAX_Stem5_1}, {kAAX_StemStereo, kAAX_Stem7_1}},
     false, 28, {28}},
    {"Drevik", "com.Quenfield.aax.Drevik", 2, AAX_FourChar("QV18"), 0x00010309,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 20},
    {"Kestrow", "com.Quenfield.aax.Kestrow", 2, AAX_FourChar("QV32"), 0x00030006,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 20},
    {"Corvith", "com.Quenfield.aax.Corvith", 2, AAX_FourChar("QVP2"), 0x00010913,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, true, 29},
    {"Cavrel", "com.Quenfield.aax.Cavrel", 512, AAX_FourChar("QV15"), 0x00010017,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 22},
    {"Nyssar", "com.Quenfield.aax.Nyssar", 512, AAX_FourChar("QVPF"), 0x00010101,
     {{kAAX_StemStereo, kAAX_StemStereo}}, false, 15},
    {"Ulvandor", "com.Quenfield.aax.Ulvandor", 512, AAX_FourChar("QV11"), 0x0001000A,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 160},
    {"Fennick", "com.Quenfield.aax.Fennick", 512, AAX_FourChar("QVP7"), 0x0001060B,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 47, {}, true},
    {"Lurasol", "com.Quenfield.aax.Lurasol", 1, AAX_FourChar("QV19"), 0x00020008,
     {{kAAX_StemStereo, kAAX_StemStereo}}, false, 15},
    {"Ambrell", "com.Quenfield.aax.Ambrell", 2, AAX_FourChar("QV14"), 0x00010203,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, true, 21},
    {"Palomet", "com.Quenfield.aax.Palomet", 2, AAX_FourChar("QVPD"), 0x0001000E,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, true, 27,
     {27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37}},
    {"Gantrel", "com.Quenfield.aax.Gantrel", 2, AAX_FourChar("QV25"), 0x00020009,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 12},
    {"Heskel", "com.Quenfield.aax.Heskel", 1, AAX_FourChar("QVP6"), 0x00010408,
     {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}, false, 14, {13}},
};

// Cuts the folder and the ending off a bundle path: in "/x/Morvane.aaxplugin" the slash is at 2
// and the length is 20, so 20 - 2 - 1 - 10 leaves the 7 characters "Morvane".
std::string NameOf(const std::string& bundle) {
  const size_t slash = bundle.find_last_of('/');
  // Without a slash the position is npos, and npos + 1 wraps to 0, so a bare file name works too.
  // The ending is removed by its length and not compared, so the path must really end in it.
  return bundle.substr(slash + 1, bundle.size() - slash - 1 - std::string(".aaxplugin").size());
}

// The test parameter is the bundle's path. GoogleTest builds a new fixture for each run of a test,
// so the bundle goes through Load again for each one.
class AaxProductFile : public ::testing::TestWithParam<const char*> {
 protected:
  // A fatal failure in here keeps the test body from running, which is why the tests use the
  // module without checking it.
  void SetUp() override {
    std::string error;
    module = AaxHostModule::Load(GetParam(), &error);
    ASSERT_NE(module, nullptr) << error;
    ASSERT_EQ(module->RegistrationResult(), kAAX_Success);
  }
  // Null when the table has no row for the bundle. The rendering and chunk tests do not ask for a
  // row, so they can run for a bundle that has none yet.
  const ProductCase* Expected() const {
    for (const ProductCase& product : kProducts)
      if (NameOf(GetParam()) == product.name) return &product;
    return nullptr;
  }
  // Instances made from the module are locals of the test bodies, so they are destroyed before it
  // is.
  std::unique_ptr<AaxHostModule> module;
};

TEST_P(AaxProductFile, DescriptionAsDeclared) {
  const ProductCase* expected = Expected();
  ASSERT_NE(expected, nullptr) << "no expectations for " << GetParam();
  const AaxDescription& description = module->Description();
  EXPECT_EQ(description.packageNames, std::vector<std::string>{expected->name});
  EXPECT_EQ(description.manufacturerNames, std::vector<std::string>{"Quenfield"});
  EXPECT_EQ(description.packageVersion, expected->version);
  // Fatal, because the next line takes the first effect without looking at the count again.
  ASSERT_EQ(description.effects.size(), 1u);
  const AaxEffectRecord& effect = description.effects[0];
  EXPECT_EQ(effect.id, expected->effectId);
  EXPECT_EQ(effect.names, std::vector<std::string>{expected->name});
  EXPECT_EQ(effect.category, expected->category);
  // Fatal as well: the loop uses one index for both lists and would read past the end of the
  // shorter one.
  ASSERT_EQ(effect.components.size(), expected->stems.size());
  for (size_t k = 0; k < effect.components.size(); ++k) {
    SCOPED_TRACE(k);
    const AaxComponentRecord& component = effect.components[k];
    // Component numbers in the identifiers start at 1: k = 0 gives "EFN1" and "EFA1", Halvora's
    // eighth component "EFN8" and "EFA8". The number is a single character, so the scheme reaches
    // nine components.
    const char native[5] = {'E', 'F', 'N', static_cast<char>('1' + k), '\0'};
    const char suite[5] = {'E', 'F', 'A', static_cast<char>('1' + k), '\0'};
    EXPECT_EQ(component.Property(kAAX_PropertyInputStemFormat), expected->stems[k].first);
    EXPECT_EQ(component.Property(kAAX_PropertyOutputStemFormat), expected->stems[k].second);
    EXPECT_EQ(component.Property(kAAX_PropertyManufacturerId), static_cast<int32_t>(AAX_FourChar("QVXL")));
    EXPECT_EQ(component.Property(kAAX_PropertyProductId), static_cast<int32_t>(expected->productId));
    EXPECT_EQ(component.Property(kAAX_PropertyNativePlugInId), static_cast<int32_t>(AAX_FourChar(native)));
    EXPECT_EQ(component.Property(kAAX_PropertyAudioSuitePlugInId), static_cast<int32_t>(AAX_FourChar(suite)));
    EXPECT_EQ(component.Property(kAAX_PropertyCanBypass), 1);
    // The -1 keeps a missing property from passing for a declared latency of 0.
    EXPECT_EQ(component.Property(kAAX_PropertyLatencyContribution, -1), 0);
    // The property and the field are both held against the same flag, so a component that has one
    // without the other fails.
    EXPECT_EQ(component.HasProperty(kAAX_PropertySupportsSideChainInput), expected->sideChain);
    EXPECT_EQ(component.Field(kAAX_FieldSideChainIn) != nullptr, expected->sideChain);
    EXPECT_EQ(component.Field(kAAX_FieldInputMIDI)->kind,
              expected->midiInput ? AaxFieldRecord::MidiNode : AaxFieldRecord::PrivateData);
    EXPECT_EQ(component.Field(kAAX_FieldTransport)->nodeType, kAAX_MIDINodeTransport);
    EXPECT_EQ(component.Field(kAAX_FieldPrivateData)->size, 8);
  }
}

TEST_P(AaxProductFile, BypassThenOneParameterPerPluginParameterWithTextsBothWays) {
  const ProductCase* expected = Expected();
  ASSERT_NE(expected, nullptr);
  auto instance = module->CreateAaxInstance();
  ASSERT_NE(instance, nullptr);
  AAX_IEffectParameters& effect = *instance->Effect();
  // Parameters of no kind yet have no host parameter.
  if (effect.NumberOfParameters() == 1) GTEST_SKIP() << "the product declares no parameters yet";
  // Fatal, because the loop below fetches parameters by index up to this count. The 1 is the
  // bypass.
  ASSERT_EQ(effect.NumberOfParameters(), 1 + expected->parameters);
  EXPECT_STREQ(effect.ParameterByIndex(0)->Identifier(), "MasterBypassID");
  EXPECT_STREQ(effect.ParameterByIndex(0)->Name(), "Master Bypass");
  for (int i = 0; i < expected->parameters; ++i) {
    SCOPED_TRACE(i);
    const AAX_IParameter* parameter = effect.ParameterByIndex(i + 1);
    int index = i;
    // Turns the host's position into the plug-in's index by moving up one for each undeclared
    // index at or below it. For Halvora, i = 184 stays 184, while i = 185 passes 185 and then 186
    // and becomes 187, so the identifier expected below is "188".
    for (int skipped : expected->undeclared) index += skipped <= index ? 1 : 0;
    EXPECT_EQ(parameter->Identifier(), std::to_string(index + 1));
    // Both ends of the range and a value between them that a text is likely to round.
    for (double n : {0.0, 0.37, 1.0}) {
      std::string text;
      if (!parameter->GetValueString(n, &text)) continue;  // a value without a text
      // Outside the normalized range, so a conversion that reports success without writing a value
      // is not mistaken for one that gave 0.
      double back = -1.0;
      ASSERT_TRUE(parameter->GetNormalizedValueFromString(text, &back)) << text;
      std::string again;
      EXPECT_TRUE(parameter->GetValueString(back, &again));
      // The texts are compared, not the numbers: a rounded text need not lead back to exactly
      // 0.37, but it must lead to a value that shows the same text.
      EXPECT_EQ(again, text);
    }
  }
}

TEST_P(AaxProductFile, RendersFiniteAtSeveralRatesAndLengths) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    // A component is one pair of stem formats, so this covers the product's whole list of them at
    // each rate, with a new instance each time.
    for (int component = 0; component < static_cast<int>(module->Description().effects[0].components.size()); ++component) {
      auto instance = module->CreateAaxInstance(component, rate);
      ASSERT_NE(instance, nullptr);
      const int nIn = instance->InputBuses()[0].channels, nOut = instance->OutputBuses()[0].channels;
      // All four lengths run on the same instance, so the state of one block carries into the
      // next, and the last, very short block follows the longest.
      for (int frames : {32, 1000, 4096, 7}) {
        SCOPED_TRACE(frames);
        // The output starts as NaN, so a sample the product leaves unwritten fails the finite
        // check just as a bad result does.
        std::vector<std::vector<float>> in(nIn, std::vector<float>(frames)), out(nOut, std::vector<float>(frames, NAN));
        // Handed to products without a side chain too; they must render with it all the same.
        std::vector<float> side(frames, 0.1f);
        for (auto& channel : in)
          for (int i = 0; i < frames; ++i) channel[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        std::vector<float*> inP, outP;
        for (auto& channel : in) inP.push_back(channel.data());
        for (auto& channel : out) outP.push_back(channel.data());
        instance->Render(inP.data(), side.data(), outP.data(), frames);
        for (const auto& channel : out)
          for (float sample : channel) ASSERT_TRUE(std::isfinite(sample)) << rate;
      }
    }
  }
}

TEST_P(AaxProductFile, ChunkRoundTripAndAForeignChunk) {
  auto instance = module->CreateAaxInstance();
  if (instance->Parameters().empty()) GTEST_SKIP() << "the product declares no parameters yet";
  // A fixed seed, so that a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<uint8_t> saved, again;
  ASSERT_TRUE(instance->SaveState(&saved));
  for (int i = 0; i < static_cast<int>(instance->Parameters().size()); ++i) instance->SetParameter(i, unit(random));
  ASSERT_TRUE(instance->SaveState(&again));
  // Guards the round trip below: if setting parameters changed nothing in the chunk, the final
  // comparison would hold without LoadState doing anything.
  EXPECT_NE(again, saved);
  ASSERT_TRUE(instance->LoadState(saved));
  ASSERT_TRUE(instance->SaveState(&again));
  EXPECT_EQ(again, saved);
  // The data is a chunk that this instance has just loaded, so the refusal has to come from the
  // identifier.
  EXPECT_EQ(instance->ApplyChunk(AAX_FourChar("QVzz"), saved), kAAX_ErrorInvalidChunkId);
}

// A host's "Pos" value that would place a module twice in a channel strip is repaired by the
// swap: the repaired position reaches the host as a value request, as a state load's values do,
// never touched as an edit.
TEST_P(AaxProductFile, AStripsRoutingRepairIsAValueRequestWithoutATouch) {
  const std::string name = NameOf(GetParam());
  if (name != "Brivant" && name != "Stalvik") GTEST_SKIP() << "no routing";
  // The number of "Pos" parameters' steps, and the step that the edit gives to the first of them.
  const int modules = name == "Brivant" ? 13 : 6, moved = name == "Brivant" ? 8 : 3;
  auto instance = module->CreateAaxInstance();
  ASSERT_NE(instance, nullptr);
  const std::vector<hosting::ParameterInfo> parameters = instance->Parameters();
  int first = -1;
  for (int i = 0; i < int(parameters.size()); ++i)
    if (parameters[size_t(i)].name == "Pos0") first = i;
  // Fatal, because -1 would make the index below point at an unrelated parameter. That index also
  // relies on the "Pos" parameters following one another directly.
  ASSERT_GE(first, 0);
  const std::string repaired = instance->ParameterId(first + moved);
  // Drops what was recorded while the instance started, so the loop sees the results of this edit
  // alone.
  instance->ClearGestures();
  // The normalized form of a step: 8 / 12 for Brivant and 3 / 5 for Stalvik. The parameter that
  // many places further on is then expected to receive 0 in exchange.
  ASSERT_EQ(instance->HostEdit(instance->ParameterId(first).c_str(), double(moved) / (modules - 1)), kAAX_Success);
  // Has to come before the gestures are read, since the repair is passed on to the host here.
  instance->DeliverPendingEdits();
  // Needed beside the check in the loop, which would pass if no gesture had been recorded at all.
  bool requested = false;
  for (const AaxGesture& gesture : instance->Gestures()) {
    EXPECT_EQ(gesture.kind, AaxGesture::Post) << gesture.id;
    requested |= gesture.id == repaired && gesture.value == 0.0;
  }
  EXPECT_TRUE(requested);
  // The request must also have taken effect in the host-side parameter, not just have been
  // recorded.
  EXPECT_EQ(instance->Effect()->ParameterById(repaired.c_str())->GetNormalizedValue(), 0.0);
}

// The macro expands to the elements of the braced list, string literals whose pointers stay valid
// for the whole run, as the test parameters need.
std::vector<const char*> Bundles() { return {QF_AAX_PRODUCT_BUNDLES}; }

// GoogleTest wants these suffixes unique and free of characters such as slashes and dots, so the
// bare product name is used instead of the path, as in "DescriptionAsDeclared/Morvane".
INSTANTIATE_TEST_SUITE_P(Products, AaxProductFile, ::testing::ValuesIn(Bundles()),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace

#endif
