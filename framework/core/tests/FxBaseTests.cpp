/*
 * Pins what IFxBase offers to the code built on it: how channel layout text is read, the state
 * after construction, parameter lookup, the order of the virtual table and the base versions of
 * some virtual functions. All tests but the one for the table work through RecordingWrapper, whose
 * list of host calls can be compared with an expected one. The last part drives a Probe through
 * set-up, activation, saving and loading; its overrides note each call together with whether the
 * instance lock was held.
 */
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/IFxBase.h"
#include "framework/core/testing/RecordingWrapper.h"

namespace {

// Copies the layouts into plain pairs so that a test can compare the whole list at once, with its
// order and repeats.
std::vector<std::pair<int, int>> Layouts(const IFxBase& fx) {
  std::vector<std::pair<int, int>> pairs;
  for (int i = 0; i < fx.channelLayouts.Count(); ++i) {
    const auto* pair = fx.channelLayouts.At<IChannelIOPair>(i);
    pairs.emplace_back(pair->inputs, pair->outputs);
  }
  return pairs;
}

// The channel counts are the largest on each side, taken separately over all pairs: "2-1 3-2"
// gives max(2, 3) = 3 inputs and max(1, 2) = 2 outputs. A pair that cannot be read, such as "x-y",
// stays in the list as 0-0 and is not dropped.
TEST(IFxBase, ChannelLayoutTextGivesPairsAndChannels) {
  using Pairs = std::vector<std::pair<int, int>>;
  struct Case {
    const char* text;
    Pairs pairs;
    int inputs, outputs;
  } cases[] = {
      {"2-1 3-2", {{2, 1}, {3, 2}}, 3, 2},
      {"2-2 4-2", {{2, 2}, {4, 2}}, 4, 2},
      {"1-1 2-1", {{1, 1}, {2, 1}}, 2, 1},
      {"2-2 ", {{2, 2}, {0, 0}}, 2, 2},              // a trailing blank adds 0-0
      {"1-1  2-2", {{1, 1}, {2, 2}, {2, 2}}, 2, 2},  // two blanks repeat the next pair
      {"x-y 1-2", {{0, 0}, {1, 2}}, 1, 2},
      {"0-2", {{0, 2}}, 0, 2},
      {nullptr, {}, 0, 0},
  };
  for (const Case& c : cases) {
    RecordingWrapper fx(0, c.text);
    EXPECT_EQ(Layouts(fx), c.pairs) << (c.text ? c.text : "null");
    // ASSERT ends the test on a wrong count, since the loops below use the expected counts as
    // indexes into the channels.
    ASSERT_EQ(fx.NumInputs(), c.inputs);
    ASSERT_EQ(fx.NumOutputs(), c.outputs);
    // Size is in bytes, one double* for each input: three inputs take 24 bytes where a pointer has
    // 8.
    EXPECT_EQ(fx.inputPointers.Size(), c.inputs * static_cast<int>(sizeof(double*)));
    for (int i = 0; i < c.inputs; ++i) {
      EXPECT_FALSE(fx.InputConnected(i));
      // The channel keeps the address of its table entry, so a table whose storage moved after the
      // binding would leave slot pointing at the old place.
      EXPECT_EQ(fx.InputChannel(i)->slot, fx.InputPointers() + i) << "bound to its entry";
    }
    for (int i = 0; i < c.outputs; ++i) EXPECT_FALSE(fx.OutputConnected(i));
  }
}

TEST(IFxBase, ConstructedState) {
  // The latency of 64 comes back below both as the latency field and as the length of the bypass
  // delay line. The layout "2-2" matters too: without inputs there would be no delay line to look
  // at.
  RecordingWrapper fx(4, "2-2", 3, "Effect", "", std::string(200, 'm').c_str(), 0x10301, 1, 2, 64, true, true, false,
                      kFormatAAX);
  EXPECT_EQ(fx.NumParameters(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fx.ParameterAt(i)->type, kParamUntyped);
  // The index is checked at both ends: with four parameters, 4 and -1 both give null.
  EXPECT_EQ(fx.ParameterAt(4), nullptr);
  EXPECT_EQ(fx.ParameterAt(-1), nullptr);
  ASSERT_EQ(fx.presets.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto* record = fx.presets.At<PresetRecord>(i);
    EXPECT_EQ(std::string(record->name), "empty " + std::to_string(i));
    // A slot has a name from the start, so the name does not tell whether it holds a preset; the
    // initialised flag and the chunk do.
    EXPECT_FALSE(record->initialised);
    EXPECT_EQ(record->chunk.Size(), 0);
  }
  EXPECT_EQ(fx.configuredPresets, 3);
  EXPECT_EQ(fx.currentPreset, 0);
  EXPECT_EQ(fx.HostId(), -1);
  EXPECT_EQ(fx.hostVersion, 0);
  EXPECT_EQ(fx.FormatId(), kFormatAAX);
  EXPECT_EQ(fx.sampleRate, 44100.0);
  EXPECT_EQ(fx.blockSize, 0);
  EXPECT_EQ(fx.latency, 64);
  EXPECT_TRUE(fx.takesMidi && fx.doesChunks && !fx.isInstrument);
  EXPECT_FALSE(fx.bypassed || fx.processWhileBypassed || fx.offlineQuery || fx.xmlState || fx.applySuppressed);
  EXPECT_STREQ(fx.effectName, "Effect");
  EXPECT_EQ(std::strlen(fx.makerName), 127u) << "names are cut to 127 characters";
  EXPECT_EQ(fx.editor, nullptr);
  ASSERT_NE(fx.bypassDelay, nullptr) << "a wrapper that sees inputs makes the delay line";
  EXPECT_EQ(fx.bypassDelay->length, 64);
  fx.StoreSampleRate(48000.0);
  EXPECT_EQ(fx.sampleRate, 48000.0);
}

// A null layout gives no channels, and with them go the pointer table and the delay line. Code
// that uses either has to expect null.
TEST(IFxBase, EmptyConstructionHasNoChannels) {
  RecordingWrapper fx(0, nullptr, 0, "", "", "", 0, 0, 0, 0, false, false, false);
  EXPECT_EQ(fx.NumParameters(), 0);
  EXPECT_EQ(fx.presets.Count(), 0);
  EXPECT_EQ(fx.NumInputs() + fx.NumOutputs(), 0);
  EXPECT_EQ(fx.InputPointers(), nullptr);
  EXPECT_EQ(fx.bypassDelay, nullptr);
}

// The second argument says how many earlier matches to pass over. "Gain" sits at indexes 0 and 2,
// so occurrence 1 gives 2 and occurrence 2 gives -1. Case counts, and an empty or null name finds
// nothing here.
TEST(IFxBase, FindParameterByNameIsExact) {
  RecordingWrapper fx(3, "1-1");
  fx.ParameterAt(0)->DefineDouble("Gain", 0, 0, 1, 0.1);
  fx.ParameterAt(1)->DefineDouble("Mix", 0, 0, 1, 0.1);
  fx.ParameterAt(2)->DefineDouble("Gain", 0, 0, 1, 0.1);
  struct Case {
    const char* name;
    int occurrence, index;
  } cases[] = {{"Gain", 0, 0}, {"Gain", 1, 2}, {"Gain", 2, -1}, {"Mix", 0, 1}, {"Mix", 1, -1},
               {"gain", 0, -1}, {"", 0, -1}, {nullptr, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(fx.FindParameterByName(c.name, c.occurrence), c.index) << (c.name ? c.name : "null") << c.occurrence;
}

// A pointer to a virtual member holds 1 + the byte offset of its slot (Itanium C++ ABI), so the
// slots of the contract can be read without calling anything.
template <class F>
int Slot(F member) {
  // Under this ABI a member pointer is two words, the function part and an adjustment to the
  // object pointer. The assertion stops the build where the size does not fit that layout.
  static_assert(sizeof(F) == 2 * sizeof(ptrdiff_t));
  ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  // With 8-byte pointers a first word of 17 means byte offset 16, hence slot 2.
  return static_cast<int>((words[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*)));
}

TEST(IFxBase, VirtualContractKeepsItsTableOrder) {
  // The destructor takes slots 0 and 1 (complete and deleting), so entry n of the contract
  // (1-based, the destructor first) sits in slot n.
  const int slots[] = {
      Slot(&IFxBase::ResetProcessing),
      Slot(&IFxBase::ApplyParameterChange),
      Slot(&IFxBase::AllowStateTransfer),
      Slot(&IFxBase::ProcessAudioBlock),
      Slot(&IFxBase::GuiOpened),
      Slot(&IFxBase::GuiClosing),
      Slot(&IFxBase::EditorIdle),
      Slot(&IFxBase::GuiRefreshTick),
      Slot(&IFxBase::HelperThreadTick),
      Slot(&IFxBase::ActivationChanged),
      Slot(&IFxBase::HandleMidiMessage),
      Slot(&IFxBase::HandleSysExMessage),
      Slot(&IFxBase::MidiNoteName),
      Slot(&IFxBase::SerializePresetParam2XMLString),
      Slot(&IFxBase::SerializeParams2XMLString),
      Slot(&IFxBase::UnSerializeXMLString2Params),
      Slot(&IFxBase::WriteState),
      Slot(&IFxBase::ReadState),
      Slot(&IFxBase::ReadStateSelective),
      Slot(&IFxBase::StateEqualsCurrent),
      Slot(&IFxBase::ReservedQuery),
      Slot(&IFxBase::RebuildGui),
      Slot(&IFxBase::GuiReleased),
      Slot(&IFxBase::ShowAboutBox),
      Slot(&IFxBase::ReservedHook),
      Slot(&IFxBase::ShowHostContextMenu),
      Slot(&IFxBase::GainReductionDb),
      Slot(&IFxBase::SetParameterFromGUI),
      Slot(&IFxBase::SetParameterFromGUI1),
      Slot(&IFxBase::BeginParameterEdit),
      Slot(&IFxBase::SendParameterValueToHost),
      Slot(&IFxBase::EndParameterEdit),
      Slot(&IFxBase::RequestHostRefresh),
      Slot(&IFxBase::RenderingOffline),
      Slot(&IFxBase::HostSamplePosition),
      Slot(&IFxBase::HostTempo),
      Slot(&IFxBase::HostTimeSignature),
      Slot(&IFxBase::HostTransport),
      Slot(&IFxBase::HostId),
      Slot(&IFxBase::FormatId),
      Slot(&IFxBase::ResizeEditorWindow),
      Slot(&IFxBase::SavePresetXmlFile),
      Slot(&IFxBase::PresetXmlFileIsValid),
      Slot(&IFxBase::LoadPresetXmlFile),
      Slot(&IFxBase::LoadPresetXmlFileInto),
      Slot(&IFxBase::AfterHostIdentified),
      Slot(&IFxBase::ConnectGraphics),
      Slot(&IFxBase::ChangeLatency),
      Slot(&IFxBase::SendMidiToHost),
      Slot(&IFxBase::SendSysExToHost),
      Slot(&IFxBase::MakePresetFromValues),
      Slot(&IFxBase::MakePresetFromNamedParams),
      Slot(&IFxBase::MakePresetFromDefaults),
      Slot(&IFxBase::SetPresetFromNamedParams),
      Slot(&IFxBase::FillPresetFromNamedParams),
      Slot(&IFxBase::FillPresetFromDefaults),
      Slot(&IFxBase::AddPresetFromNamedParams),
      Slot(&IFxBase::PushParametersToGui),
      Slot(&IFxBase::NotifyHostStateChanged),
      Slot(&IFxBase::PresetChanged),
      Slot(&IFxBase::ChangeBlockSize),
  };
  ASSERT_EQ(std::size(slots), 61u);
  // The index plus 2 is both the slot and the entry number: ResetProcessing, i = 0, is entry 2,
  // and ChangeBlockSize, i = 60, is entry 62. A virtual function inserted among these moves every
  // later one, and callers built against the old table would then reach the wrong functions. One
  // declared after the last entry moves none of them.
  for (size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i], static_cast<int>(i) + 2) << "entry " << i + 2;
}

TEST(IFxBase, BaseDefaultsOfTheContract) {
  RecordingWrapper fx(1, "1-1");
  // Filled beforehand, so the empty text expected below shows that the base version clears the
  // buffer even though it returns false.
  char note[8] = "x";
  EXPECT_FALSE(fx.MidiNoteName(60, note));
  EXPECT_STREQ(note, "");
  EXPECT_TRUE(fx.AllowStateTransfer(kTransferBinaryWrite));
  EXPECT_FALSE(fx.ReservedQuery());
  EXPECT_FALSE(fx.ShowAboutBox());
  EXPECT_EQ(fx.GainReductionDb(), 0.0);
  // The qualified name calls the base version directly, past any override in the wrapper.
  EXPECT_FALSE(fx.IFxBase::SendSysExToHost(nullptr));
  EXPECT_FALSE(fx.IFxBase::RenderingOffline());
  // The four numbers must come back in the recorded call unchanged and in the same order.
  const IMidiEvent message{5, 0x90, 60, 100};
  fx.HandleMidiMessage(&message);
  EXPECT_EQ(fx.Calls(), (std::vector<HostCall>{{HostCallKind::SendMidi, 5, 0x90, 60, 100}}))
      << "MIDI input is passed on to the host";
}

}  // namespace

namespace {

// The host side of the recording wrapper enters the product under the instance lock.
class Probe : public RecordingWrapper {
 public:
  Probe() : RecordingWrapper(1, "1-1") {}
  bool Held() {
    // Another thread cannot enter while this one holds the lock.
    bool other = true;
    // The mutex is re-entrant, so asking on the calling thread would succeed even with the lock
    // held; a refusal to another thread is what shows it. That thread has to leave again if it got
    // in, or the mutex would stay owned by a thread that has ended.
    std::thread([&] {
      other = instanceLock.TryEnter();
      if (other) instanceLock.Leave();
    }).join();
    return !other;
  }
  void ActivationChanged(bool active) override {
    // A "+" after an event means that the lock was held during the call, a "-" that it was free.
    events.push_back(std::string(active ? "on" : "off") + (Held() ? "+" : "-"));
  }
  bool WriteState(IStateBuffer* chunk) override {
    events.push_back(Held() ? "write+" : "write-");
    // One int32 makes a chunk of 4 bytes. ReadState returns the position after it, which is the 4
    // that LoadChunk is expected to give.
    return chunk->AppendInt32(7);
  }
  int ReadState(const IStateBuffer* chunk, int pos) override {
    int32_t value = 0;
    events.push_back(Held() ? "read+" : "read-");
    return chunk->ReadInt32(pos, &value);
  }
  void ResetProcessing() override { events.push_back(Held() ? "reset+" : "reset-"); }
  void AfterStateLoad() override { events.push_back(Held() ? "loaded+" : "loaded-"); }
  std::vector<std::string> events;
};

// Drives the wrapper as a host would and compares the whole event list, so an extra, missing or
// reordered call fails just as a wrong lock state does. The chunk saved is the one loaded back,
// which ties the two overrides of Probe together: a change to what one writes needs the same
// change in the other.
TEST(RecordingWrapper, HostEntriesHoldTheInstanceLock) {
  Probe fx;
  fx.Setup(96000, 32);
  fx.SetActive(true);
  IStateBuffer chunk;
  EXPECT_TRUE(fx.SaveChunk(&chunk));
  EXPECT_EQ(fx.LoadChunk(chunk), 4);
  fx.SetActive(false);
  // The step after a state load comes once the lock is let go.
  EXPECT_EQ(fx.events, (std::vector<std::string>{"reset+", "on+", "write+", "read+", "loaded-", "off+"}));
  EXPECT_EQ(fx.sampleRate, 96000.0);
  EXPECT_EQ(fx.blockSize, 32);
}

}  // namespace
