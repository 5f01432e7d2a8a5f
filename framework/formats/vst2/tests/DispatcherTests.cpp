// The dispatcher's answers: capability texts, vendor-specific requests, pins, speaker
// arrangements, parameter texts, and every text bounded to what the host buffer holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"

namespace {

using namespace vst2;

// Sends opcodes to the effect's dispatcher and checks both the number that comes back and what was
// written through the caller's pointer. The fixture loads the test product from its own file; the
// Vst2DispatcherInside tests take the linked module and, apart from ProgramNames, reach through
// ObjectOf into the object's own fields. Each test creates its own effect, so an edit, a bypass or
// a name set in one does not reach the next. Parameters are numbered 0 to 3, which makes -1 and 4
// the nearest invalid indices.
class Vst2Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadTestModule(kTestFx);
    ASSERT_TRUE(module);
    fx = module->CreateEffect();
    ASSERT_TRUE(fx);
  }
  // Runs even when an ASSERT in SetUp failed; reset on an empty pointer does nothing.
  void TearDown() override {
    fx.reset();
    module.reset();
  }
  // Declared before fx, so it is also destroyed after it should the members go without TearDown:
  // an effect must not outlive the module that made it.
  std::unique_ptr<Vst2Module> module;
  std::unique_ptr<Vst2Plugin> fx;
};

TEST_F(Vst2Dispatcher, EveryCapabilityText) {
  auto mono = LoadTestModule(kTestFxMono);
  auto midi = mono->CreateEffect();
  constexpr intptr_t kBeef = static_cast<intptr_t>(uintptr_t{0xBEEF0000u});
  // The fixture's effect answers withoutMidi and the mono build withMidi, so one table covers
  // both.
  struct Case {
    const char* text;
    intptr_t withoutMidi, withMidi;
  };
  // The text is matched whole and with its case: "bypass" answers 1, while "Bypass" and a name
  // with a trailing space answer 0.
  const Case cases[] = {
      {"receiveVstTimeInfo", 1, 1},
      {"sendVstEvents", 0, 1},
      {"sendVstMidiEvent", 0, 1},
      {"receiveVstEvents", 0, 1},
      {"receiveVstMidiEvent", 0, 1},
      // The unsigned 0xBEEF0000 hosts compare with: not sign-extended where intptr_t is 64 bits.
      {"hasCockosExtensions", kBeef, kBeef},
      {"hasCockosViewAsConfig", kBeef, kBeef},
      {"supportsGainReductionInfo", 1, 1},
      {"bypass", 1, 1},
      {"Bypass", 0, 0},
      {"receiveVstTimeInfo ", 0, 0},
      {"offline", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fx->Dispatch(kEffCanDo, 0, 0, const_cast<char*>(c.text)), c.withoutMidi);
    EXPECT_EQ(midi->Dispatch(kEffCanDo, 0, 0, const_cast<char*>(c.text)), c.withMidi);
  }
  EXPECT_EQ(fx->Dispatch(kEffCanDo), 0);
  midi.reset();
}

// Asking is what sets the bits, so this query has a side effect. The first text sets bit 0, giving
// 1; the second adds bit 1, giving 1 + 2 = 3, and the first stays set.
TEST(Vst2DispatcherInside, CockosCapabilitiesSetTheHostExtensionBits) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect();
  IFxVST* object = ObjectOf(*fx);
  EXPECT_EQ(object->hostExtensions, 0);
  fx->Dispatch(kEffCanDo, 0, 0, const_cast<char*>("hasCockosExtensions"));
  EXPECT_EQ(object->hostExtensions, 1);
  fx->Dispatch(kEffCanDo, 0, 0, const_cast<char*>("hasCockosViewAsConfig"));
  EXPECT_EQ(object->hostExtensions, 3);
}

TEST_F(Vst2Dispatcher, VendorSpecificCalls) {
  char text[128];
  // Cockos display text of any normalised value, leaving the parameter alone.
  std::memset(text, 'x', sizeof text);
  // The value argument carries the parameter index and the float the normalised value to show: 1.0
  // is the top of the range, "24.0" for kGain and "Hot" for kColour.
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 7, kGain, text, 1.0f), 0xBEEF);
  EXPECT_STREQ(text, "24.0");
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 7, kColour, text, 1.0f), 0xBEEF);
  EXPECT_STREQ(text, "Hot");
  // Still the starting value, although the text for 1.0 was asked for above.
  EXPECT_FLOAT_EQ(fx->GetParameter(kGain), 0.5f);
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 7, 99, text, 0.5f), 0xBEEF);  // answered, nothing written
  EXPECT_EQ(text[0], 'x');
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 7, kGain, nullptr, 0.5f), 0);
  // Cockos: which parameters take steps.
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 8, kGain), 0);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 8, kSteps), 0xBEEF);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 8, kInvert), 0xBEEF);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 8, kColour), 0xBEEF);
  // Indices on either side of the valid 0 to 3.
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 8, -1), 0);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 8, 4), 0);
  // PreSonus gain reduction: the product's, and 0 while bypassed.
  float reduction = -1.0f;
  // reduction starts at -1, so 3.5 here can only have been written by the call.
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, kVendorPreSonus, kPreSonusGainReduction, &reduction), 1);
  EXPECT_FLOAT_EQ(reduction, 3.5f);
  EXPECT_EQ(fx->Dispatch(kEffSetBypass, 0, 1), 1);
  // Bypass changes the number, not the answer: the request still returns 1 and writes 0, so a
  // meter falls back instead of holding 3.5.
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, kVendorPreSonus, kPreSonusGainReduction, &reduction), 1);
  EXPECT_FLOAT_EQ(reduction, 0.0f);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, kVendorPreSonus, 0, &reduction), 0);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 3, 0, text), 0);
}

TEST_F(Vst2Dispatcher, PinProperties) {
  for (int i = 0; i < 4; ++i) {
    PinProperties pin{};
    EXPECT_EQ(fx->Dispatch(kEffGetInputProperties, i, 0, &pin), 1);
    // Inputs come in pairs, and the first of each also has bit 1 set: pins 0 and 2 give 3, pins 1
    // and 3 give 1.
    EXPECT_EQ(pin.flags, i % 2 == 0 ? 3 : 1) << i;
    EXPECT_EQ(std::string(pin.label), "Input " + std::to_string(i + 1));
  }
  for (int i = 0; i < 2; ++i) {
    PinProperties pin{};
    EXPECT_EQ(fx->Dispatch(kEffGetOutputProperties, i, 0, &pin), 1);
    EXPECT_EQ(pin.flags, i == 0 ? 3 : 1);
    EXPECT_EQ(std::string(pin.label), "Output " + std::to_string(i + 1));
  }
  PinProperties pin{};
  // Four inputs end at index 3, so 4 is one past the end. A bad index and a missing record both
  // answer 0.
  EXPECT_EQ(fx->Dispatch(kEffGetInputProperties, 4, 0, &pin), 0);
  EXPECT_EQ(fx->Dispatch(kEffGetOutputProperties, -1, 0, &pin), 0);
  EXPECT_EQ(fx->Dispatch(kEffGetInputProperties, 0), 0);
}

TEST_F(Vst2Dispatcher, SpeakerArrangements) {
  SpeakerArrangement* in = nullptr;
  SpeakerArrangement* out = nullptr;
  // The effect hands back pointers to its records: the value argument carries the address of in,
  // the pointer argument that of out.
  EXPECT_EQ(fx->Dispatch(kEffGetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out), 1);
  ASSERT_TRUE(in && out);
  EXPECT_EQ(in->numChannels, 4);
  EXPECT_EQ(in->type, kArrangementUser);
  EXPECT_EQ(out->numChannels, 2);
  EXPECT_EQ(out->type, kArrangementStereo);
  // No channels gives -1 and one channel gives 0, so 0 is a real type and must not be read as
  // "none".
  EXPECT_EQ(Vst2ArrangementType(0), -1);
  EXPECT_EQ(Vst2ArrangementType(1), 0);
}

// A host that gives a stereo input arrangement leaves the side chain unconnected: it reads
// silence whatever the host's arrays hold.
TEST_F(Vst2Dispatcher, SpeakerArrangementConnectsChannels) {
  SpeakerArrangement stereo{};
  stereo.numChannels = 2;
  // The value argument is the input arrangement and the pointer the output one; the same stereo
  // record serves for both.
  EXPECT_EQ(fx->Dispatch(kEffSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&stereo), &stereo), 1);
  ASSERT_TRUE(fx->Setup(48000.0, 64, true));
  ASSERT_TRUE(fx->SetActive(true));
  std::vector<double> main(64, 0.25), side(64, 0.5), left(64), right(64);
  // The array keeps four entries because the effect still has four inputs; only the use of the
  // last two changes.
  const double* in[] = {main.data(), main.data(), side.data(), side.data()};
  double* out[] = {left.data(), right.data()};
  ASSERT_TRUE(fx->Process(in, out, 64));
  // The main signal alone at the starting gain of 0.0 dB; a share of the side chain's 0.5 would
  // shift it.
  EXPECT_DOUBLE_EQ(left[10], 0.25);
}

TEST_F(Vst2Dispatcher, ParameterTexts) {
  EXPECT_EQ(fx->DispatchText(kEffGetParamName, kGain), "Gain");
  EXPECT_EQ(fx->DispatchText(kEffGetParamLabel, kGain), "dB");
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kGain), "0.0");
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kColour), "Clean");
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kSteps), "0");
  EXPECT_EQ(fx->Dispatch(kEffCanBeAutomated, kInvert), 1);
  // Invalid indices write nothing.
  char text[16];
  // The fill shows that not even a terminator is written for a bad index.
  std::memset(text, 'x', sizeof text);
  for (int32_t opcode : {kEffGetParamName, kEffGetParamLabel, kEffGetParamDisplay}) {
    EXPECT_EQ(fx->Dispatch(opcode, 4, 0, text), 0);
    EXPECT_EQ(fx->Dispatch(opcode, -1, 0, text), 0);
  }
  EXPECT_EQ(text[0], 'x');
}

TEST_F(Vst2Dispatcher, StringToParameter) {
  const auto set = [&](int index, const char* text) {
    return fx->Dispatch(kEffString2Parameter, index, 0, const_cast<char*>(text));
  };
  EXPECT_EQ(set(kColour, "Hot"), 1);
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kColour), "Hot");
  EXPECT_EQ(set(kColour, "Boiling"), 0);  // no record: unchanged
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kColour), "Hot");
  EXPECT_EQ(set(kGain, "-6.5"), 1);
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kGain), "-6.5");
  // The parameter's own unit may follow the number; "3 Hz" below is refused for its foreign one.
  EXPECT_EQ(set(kGain, "24 dB"), 1);
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kGain), "24.0");
  // Out of range, not finite, in another unit or no value at all: refused, nothing changes.
  for (const char* refused : {"99", "-25", "nan", "inf", "1e999", "3 Hz", "loud"}) {
    EXPECT_EQ(set(kGain, refused), 0) << refused;
    EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kGain), "24.0") << refused;
  }
  // A stepped parameter with value texts takes a number of its range too, but none beyond it.
  EXPECT_EQ(set(kColour, "1"), 1);
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kColour), "Warm");
  for (const char* refused : {"3", "-1", "8x"}) EXPECT_EQ(set(kColour, refused), 0) << refused;
  // Value texts match without regard to case, unlike the capability texts.
  EXPECT_EQ(set(kColour, "hot"), 1);
  EXPECT_EQ(fx->Dispatch(kEffString2Parameter, kGain), 1);  // no text: nothing to do
  EXPECT_EQ(set(4, "1"), 0);
  double normalised = -1.0;
  EXPECT_TRUE(fx->ParameterFromText(kColour, "Warm", &normalised));
  // "Warm" is step 1 of a range from 0 to 2, so 1 / 2 = 0.5.
  EXPECT_DOUBLE_EQ(normalised, 0.5);
  EXPECT_EQ(fx->DispatchText(kEffGetParamDisplay, kColour), "Hot");  // the parse put the value back
}

// Every text a host buffer receives ends within the length the interface gives for it.
TEST(Vst2DispatcherInside, TextsStayWithinTheHostBuffers) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect();
  IFxVST* object = ObjectOf(*fx);
  const std::string longName(200, 'n');
  std::snprintf(object->effectName, sizeof object->effectName, "%s", longName.c_str());
  std::snprintf(object->makerName, sizeof object->makerName, "%s", longName.c_str());
  std::snprintf(object->productName, sizeof object->productName, "%s", longName.c_str());
  object->SetPresetName(0, "Master - heavy metal guitars with a very long name indeed");
  std::snprintf(object->ParameterAt(kGain)->name, kParamTextSize, "%s", longName.c_str());
  // 200 decimals need more than 200 characters, so the display text has to be cut as well.
  object->ParameterAt(kGain)->displayPrecision = 200;
  struct Case {
    int32_t opcode;
    int32_t index;
    // Counts the terminator: 24 leaves room for 23 characters.
    size_t length;
  };
  const Case cases[] = {
      {kEffGetProgramName, 0, 24},      {kEffGetProgramNameIndexed, 0, 24}, {kEffGetEffectName, 0, 32},
      {kEffGetVendorString, 0, 64},     {kEffGetProductString, 0, 64},      {kEffGetParamName, kGain, 64},
      {kEffGetParamDisplay, kGain, 64}, {kEffGetParamLabel, kGain, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opcode);
    char buffer[512];
    std::memset(buffer, 'x', sizeof buffer);
    fx->Dispatch(c.opcode, c.index, 0, buffer);
    const size_t length = strnlen(buffer, sizeof buffer);
    EXPECT_LT(length, c.length);
    // The byte after the terminator still holds the fill, so the rest of the buffer was not
    // padded.
    EXPECT_EQ(buffer[length + 1], 'x');
  }
  char buffer[512];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(fx->Dispatch(kEffVendorSpecific, 7, kGain, buffer, 0.3f), 0xBEEF);
  EXPECT_LT(strnlen(buffer, sizeof buffer), 64u);
  EXPECT_EQ(buffer[64], 'x');
  // The product's note name is longer than the record's field.
  MidiKeyName key{};
  key.keyNumber = 60;
  EXPECT_EQ(fx->Dispatch(kEffGetMidiKeyName, 0, 0, &key), 1);
  EXPECT_EQ(std::string(key.keyName).substr(0, 8), "Note 60 ");
  // 63 characters and the terminator fill 64 bytes.
  EXPECT_EQ(std::strlen(key.keyName), 63u);
  EXPECT_EQ(key.reserved, 0);
}

TEST(Vst2DispatcherInside, ProgramNames) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect();
  // Answers 0 although the name is stored; the reads that follow are what prove it.
  EXPECT_EQ(fx->Dispatch(kEffSetProgramName, 0, 0, const_cast<char*>("Drums")), 0);
  EXPECT_EQ(fx->DispatchText(kEffGetProgramName), "Drums");
  EXPECT_EQ(fx->ProgramName(0), "Drums");
  EXPECT_EQ(fx->ProgramName(1), "Empty");
  char buffer[32];
  // Unlike a bad parameter index, a bad program index does write: an empty text, so the host does
  // not show what its buffer held before.
  EXPECT_EQ(fx->Dispatch(kEffGetProgramNameIndexed, 7, 0, buffer), 0);  // outside the list: ""
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(fx->Dispatch(kEffGetProgramNameIndexed, 0), 0);
}

// Host program changes load only what presets own: a parameter without the store flag keeps the
// value the user gave it.
TEST(Vst2DispatcherInside, ProgramChangeLoadsSelectively) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect();
  IFxVST* object = ObjectOf(*fx);
  // Cleared before the edits, so kColour is the parameter that program changes must leave alone.
  object->ParameterAt(kColour)->storeFlag = false;
  fx->SetParameter(kGain, 1.0);
  fx->SetParameter(kColour, 1.0);
  ASSERT_TRUE(fx->SelectProgram(1));
  // value holds the plain value, not the normalised one: the 1.0 set above was 24.0 for kGain and
  // is 2.0 for kColour.
  EXPECT_DOUBLE_EQ(object->ParameterAt(kGain)->value, 0.0);    // from the program
  EXPECT_DOUBLE_EQ(object->ParameterAt(kColour)->value, 2.0);  // kept
  // The chunk flag is set: switching did not store the edits into program 0 first.
  ASSERT_TRUE(fx->SelectProgram(0));
  // The edit to 24.0 is gone, since program 0 still held 0.0.
  EXPECT_DOUBLE_EQ(object->ParameterAt(kGain)->value, 0.0);
  EXPECT_EQ(fx->Dispatch(kEffGetProgram), 0);
}

TEST(Vst2DispatcherInside, SampleRateAndBlockSize) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect();
  IFxVST* object = ObjectOf(*fx);
  EXPECT_EQ(object->blockSize, 1024);
  fx->Dispatch(kEffSetSampleRate, 0, 0, nullptr, 96000.0f);
  EXPECT_DOUBLE_EQ(object->sampleRate, 96000.0);
  // Rates no audio runs at keep the one there is: products divide by fractions of it.
  for (float rate : {30.0f, 0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(),
                     std::numeric_limits<float>::infinity()}) {
    // The comparisons must also catch NaN, for which every ordered comparison is false.
    fx->Dispatch(kEffSetSampleRate, 0, 0, nullptr, rate);
    EXPECT_DOUBLE_EQ(object->sampleRate, 96000.0);
  }
  fx->Dispatch(kEffSetBlockSize, 0, 256);
  EXPECT_EQ(object->blockSize, 256);
  // A negative block size becomes 0, whereas a bad sample rate leaves the old value in place.
  fx->Dispatch(kEffSetBlockSize, 0, -5);
  EXPECT_EQ(object->blockSize, 0);
}

TEST_F(Vst2Dispatcher, UnknownOpcodesAnswerZero) {
  for (int32_t opcode : {9, 16, 17, 18, 20, 21, 28, 30, 31, 32, 36, 37, 38, 39, 40, 43, 46, 52, 54, 70, 71, 200, -1})
    EXPECT_EQ(fx->Dispatch(opcode, 0, 0, nullptr), 0) << opcode;
  // This opcode has a name, yet it is answered like the unknown ones.
  EXPECT_EQ(fx->Dispatch(kEffProcessVarIo), 0);
}

}  // namespace
