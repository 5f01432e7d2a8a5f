// The description a plug-in file gives the host at registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "framework/formats/aax/AaxDescription.h"
#include "framework/formats/aax/AaxProductDescription.h"
#include "framework/formats/aax/tests/AaxTestHost.h"
#include "platform/aax/AAX_Registration.h"

using namespace platform;
using namespace aaxtest;

namespace {

// Checks what the description code registers with a host: names, category, ids, properties and the
// fields of each component. A recording collection takes the host's place and keeps what it is
// given as records, which the tests read back. The first test reads the records of the loaded
// plug-in file; later ones run the description code inside the test process, with product data of
// their own or with a collection that fails. Both routes end in the same record types, so the same
// lookups serve for both.
int32_t Id(const char* code) {
  const char text[5] = {code[0], code[1], code[2], code[3], '\0'};
  return static_cast<int32_t>(AAX_FourChar(text));
}

// Keeps the order of registration, so comparing the result checks the order of the fields as well
// as their kinds.
std::vector<AaxFieldRecord::Kind> KindsOf(const AaxComponentRecord& component) {
  std::vector<AaxFieldRecord::Kind> kinds;
  for (const AaxFieldRecord& field : component.fields) kinds.push_back(field.kind);
  return kinds;
}

TEST(AaxDescription, TheLoadedFileDescribesOneEffectWithAComponentPerLayoutPair) {
  const AaxHostModule& module = Module();
  // Without a successful registration the records mean nothing, so the test stops here.
  ASSERT_EQ(module.RegistrationResult(), kAAX_Success);
  const AaxDescription& description = module.Description();
  EXPECT_EQ(description.packageNames, (std::vector<std::string>{"AaxTest", "AaxT"}));
  EXPECT_EQ(description.manufacturerNames, std::vector<std::string>{"Quenfield"});
  EXPECT_EQ(description.packageVersion, 0x00010203u);
  ASSERT_EQ(description.effects.size(), 1u);
  const AaxEffectRecord& effect = description.effects[0];
  EXPECT_EQ(effect.id, "com.Quenfield.aax.AaxTest");
  EXPECT_EQ(effect.names, (std::vector<std::string>{"AaxTest", "AaxT"}));
  EXPECT_EQ(effect.category, 1u);  // "EQ"
  EXPECT_TRUE(effect.procs.count(kAAX_ProcEffectParameters));
  EXPECT_TRUE(effect.procs.count(kAAX_ProcEffectGUI));
  ASSERT_EQ(effect.components.size(), 2u);

  // "2-1" with a side chain: mono in and out; "3-2": stereo.
  struct Expected {
    // The side chain takes one of the declared inputs: "2-1" leaves 1 input channel and "3-2"
    // leaves 2.
    AAX_EStemFormat in, out;
    const char *native, *audioSuite;
  } expected[] = {{kAAX_StemMono, kAAX_StemMono, "EFN1", "EFA1"}, {kAAX_StemStereo, kAAX_StemStereo, "EFN2", "EFA2"}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const AaxComponentRecord& component = effect.components[static_cast<size_t>(k)];
    // Compared as a whole list, so a property that is added, dropped or moved fails the test just
    // as a wrong value does.
    const std::vector<std::pair<int32_t, int32_t>> properties{
        {kAAX_PropertyLatencyContribution, 0},
        {kAAX_PropertyInputStemFormat, expected[k].in},
        {kAAX_PropertyOutputStemFormat, expected[k].out},
        {kAAX_PropertySupportsSideChainInput, 1},
        {kAAX_PropertyCanBypass, 1},
        {kAAX_PropertyManufacturerId, Id("QVXL")},
        {kAAX_PropertyProductId, AaxTestProduct::kUniqueId},
        {kAAX_PropertyNativePlugInId, Id(expected[k].native)},
        {kAAX_PropertyAudioSuitePlugInId, Id(expected[k].audioSuite)}};
    EXPECT_EQ(component.properties, properties);
    using K = AaxFieldRecord;
    // Kinds alone cannot tell the three private data fields or the two MIDI nodes apart, so the
    // checks below look fields up by id for their sizes, names and masks.
    EXPECT_EQ(KindsOf(component), (std::vector<K::Kind>{K::PrivateData, K::MidiNode, K::MidiNode, K::AudioIn, K::AudioOut,
                                                        K::SideChainIn, K::BufferLength, K::PrivateData, K::PrivateData}));
    EXPECT_EQ(component.fields[0].field, kAAX_FieldGlobalMIDI);
    EXPECT_EQ(component.fields[0].size, 4);
    const AaxFieldRecord* midi = component.Field(kAAX_FieldInputMIDI);
    // A field that is not there comes back as null, so the test must stop before reading from it.
    ASSERT_NE(midi, nullptr);
    EXPECT_EQ(midi->nodeType, kAAX_MIDINodeLocalInput);
    EXPECT_EQ(midi->name, "AaxTest Midi");
    EXPECT_EQ(midi->mask, 1u);
    const AaxFieldRecord* transport = component.Field(kAAX_FieldTransport);
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(transport->nodeType, kAAX_MIDINodeTransport);
    EXPECT_EQ(transport->name, "Transport");
    EXPECT_EQ(transport->mask, 0xFFFFu);
    EXPECT_EQ(component.Field(kAAX_FieldSideChainIn)->kind, K::SideChainIn);
    EXPECT_EQ(component.Field(kAAX_FieldMeters)->size, 4);
    EXPECT_EQ(component.Field(kAAX_FieldPrivateData)->size, 8);
    EXPECT_EQ(component.processProcCount, 1);
    EXPECT_NE(component.render, nullptr);
  }
}

TEST(AaxDescription, StemTableAndCategoryTable) {
  // The index is the channel count. In the rows for 1 to 8 the low half of the value repeats that
  // count, for example 0x000C0008 for 8 channels. Counts of 0 and 9, and -1 below, have no format.
  const AAX_EStemFormat stems[] = {kAAX_StemNone, 0x00000001, 0x00010002, 0x00020003, 0x00040004,
                                   0x00050005,    0x00060006, 0x00080007, 0x000C0008, kAAX_StemNone};
  for (int channels = 0; channels <= 9; ++channels) EXPECT_EQ(AaxStemFormat(channels), stems[channels]) << channels;
  EXPECT_EQ(AaxStemFormat(-1), kAAX_StemNone);
  // A category is a single bit, and the name must match exactly: "eq" gives 0 just as an unknown
  // name does. "None" and "Effect" have no bit either.
  const std::pair<const char*, uint32_t> categories[] = {
      {"None", 0},     {"EQ", 1},        {"Dynamics", 2},   {"PitchShift", 4},       {"Reverb", 8},
      {"Delay", 16},   {"Modulation", 32}, {"Harmonic", 64}, {"NoiseReduction", 128}, {"Dither", 256},
      {"SoundField", 512}, {"Effect", 0}, {"eq", 0},        {"Unknown", 0}};
  for (const auto& [name, bit] : categories) EXPECT_EQ(AaxCategoryBit(name), bit) << name;
}

// Channel layouts, side chain and MIDI as other products declare them.
struct LayoutCase {
  // Input-output channel pairs separated by spaces, such as "1-1 2-2".
  const char* layouts;
  bool sideChain;
  bool midi;
  // The expected input and output format of each component, in the order of the pairs; its length
  // is the expected number of components.
  std::vector<std::pair<AAX_EStemFormat, AAX_EStemFormat>> stems;
};
// Test lists show a case by its layouts rather than by its bytes, which hold addresses.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.layouts; }

// Holds no state: each case records into a collection of its own, so the cases do not affect each
// other.
class AaxLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AaxLayouts, EachPairIsOneComponentNumberedInOrder) {
  const LayoutCase& c = GetParam();
  // The product data goes straight to the description code, so layouts the test product lacks need
  // no plug-in file of their own.
  const AaxProductDescription product{"Prod", "Quenfield", "Prod", "SoundField", c.layouts, c.sideChain, c.midi,
                                      AAX_FourChar("QVZZ"), 0x00010000};
  AaxRecordingCollection collection;
  ASSERT_EQ(DescribeAaxEffect(&collection, product), kAAX_Success);
  const AaxEffectRecord& effect = collection.Description().effects.at(0);
  EXPECT_EQ(effect.category, 512u);
  ASSERT_EQ(effect.components.size(), c.stems.size());
  for (size_t k = 0; k < c.stems.size(); ++k) {
    SCOPED_TRACE(k);
    const AaxComponentRecord& component = effect.components[k];
    EXPECT_EQ(component.Property(kAAX_PropertyInputStemFormat), c.stems[k].first);
    EXPECT_EQ(component.Property(kAAX_PropertyOutputStemFormat), c.stems[k].second);
    // k counts from 0 and the ids from 1, so the third component gets "EFN3". One digit is enough
    // because at most eight components are described.
    const char native[5] = {'E', 'F', 'N', static_cast<char>('1' + k), '\0'};
    const char suite[5] = {'E', 'F', 'A', static_cast<char>('1' + k), '\0'};
    EXPECT_EQ(component.Property(kAAX_PropertyNativePlugInId), Id(native));
    EXPECT_EQ(component.Property(kAAX_PropertyAudioSuitePlugInId), Id(suite));
    EXPECT_EQ(component.HasProperty(kAAX_PropertySupportsSideChainInput), c.sideChain);
    EXPECT_EQ(component.Field(kAAX_FieldSideChainIn) != nullptr, c.sideChain);
    const AaxFieldRecord* midi = component.Field(kAAX_FieldInputMIDI);
    // The MIDI field must be registered even for a product without MIDI, only as another kind,
    // which is why it is read here without a null check. The side-chain field is left out
    // altogether when there is no side chain.
    EXPECT_EQ(midi->kind == AaxFieldRecord::MidiNode, c.midi);
    if (c.midi) {
      EXPECT_EQ(midi->name, "Prod Midi");
    }
  }
}

// The unreadable pair "x" is skipped and uses up no number, so the "2-2" after it is component 2.
// "2-9" is still described, with no output format because 9 channels have none. Of the nine pairs
// in the last case the first eight are kept and "2-2" is dropped.
INSTANTIATE_TEST_SUITE_P(
    Products, AaxLayouts,
    ::testing::Values(
        LayoutCase{"1-1 2-2", false, false, {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}},
        LayoutCase{"1-1 2-2 2-4 2-6 2-8", false, false,
                   {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}, {kAAX_StemStereo, kAAX_StemQuad},
                    {kAAX_StemStereo, kAAX_Stem5_1}, {kAAX_StemStereo, kAAX_Stem7_1}}},
        LayoutCase{"1-1 2-2 3-3 4-4 5-5 6-6 7-7 8-8", false, false,
                   {{0x00000001, 0x00000001}, {0x00010002, 0x00010002}, {0x00020003, 0x00020003},
                    {0x00040004, 0x00040004}, {0x00050005, 0x00050005}, {0x00060006, 0x00060006},
                    {0x00080007, 0x00080007}, {0x000C0008, 0x000C0008}}},
        // A side chain with one input channel keeps it; more than eight pairs are not described.
        LayoutCase{"1-1 3-2", true, false, {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}}},
        LayoutCase{"1-1 x 2-2 2-9", false, true,
                   {{kAAX_StemMono, kAAX_StemMono}, {kAAX_StemStereo, kAAX_StemStereo}, {kAAX_StemStereo, kAAX_StemNone}}},
        LayoutCase{"1-1 1-1 1-1 1-1 1-1 1-1 1-1 1-1 2-2", false, false,
                   std::vector<std::pair<AAX_EStemFormat, AAX_EStemFormat>>(8, {kAAX_StemMono, kAAX_StemMono})}),
    [](const auto& info) {
      std::string name = info.param.layouts;
      // GoogleTest accepts only letters, digits and underscores here, so "1-1 2-2" becomes
      // "1_1_2_2". The character is taken as unsigned because isalnum is undefined for negative
      // values.
      std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
      return name;
    });

TEST(AaxDescription, AnEmptyNameEndsTheNameList) {
  // Line breaks separate the names. The third entry is empty and ends the list, so "Three" reaches
  // neither the effect nor the package.
  const AaxProductDescription product{"One\nTwo\n\nThree", "Quenfield", "One", "EQ", "2-2", false, false,
                                      AAX_FourChar("QVZZ"), 0x00010000};
  AaxRecordingCollection collection;
  ASSERT_EQ(DescribeAaxEffect(&collection, product), kAAX_Success);
  EXPECT_EQ(collection.Description().effects.at(0).names, (std::vector<std::string>{"One", "Two"}));
  EXPECT_EQ(collection.Description().packageNames, (std::vector<std::string>{"One", "Two"}));
}

// A collection that cannot make a descriptor, or whose calls fail.
class FailingCollection : public AaxRecordingCollection {
 public:
  explicit FailingCollection(bool noDescriptor) : mNoDescriptor(noDescriptor) {}
  AAX_IEffectDescriptor* NewDescriptor() override {
    return mNoDescriptor ? nullptr : AaxRecordingCollection::NewDescriptor();
  }
  // Fails in both modes of this class, with a code that the caller can recognise when it comes
  // back.
  AAX_Result AddPackageName(const char*) override { return -7; }

 private:
  bool mNoDescriptor;
};

// The first collection has no descriptor and a failing package name, and the missing descriptor
// decides the result. In the second only the package name fails: its -7 is passed on unchanged,
// and the effect is left out although a descriptor could be made.
TEST(AaxDescription, FailuresAreReportedAndTheEffectIsNotAdded) {
  FailingCollection none(true);
  EXPECT_EQ(DescribeAaxEffects(&none), kAAX_ErrorNullObject);
  FailingCollection failing(false);
  EXPECT_EQ(DescribeAaxEffects(&failing), -7);
  EXPECT_TRUE(failing.Description().effects.empty());
  // The maker and the version are still set.
  EXPECT_EQ(failing.Description().manufacturerNames, std::vector<std::string>{"Quenfield"});
  EXPECT_EQ(failing.Description().packageVersion, 0x00010203u);
}

}  // namespace
