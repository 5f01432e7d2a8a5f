// The RTAS wrapper's pieces in this process: the group's tables for the layouts of the product
// family, the process's transport answers, resize token and host refresh, and IFxRTAS's channel
// connections and preset slots.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/rtas/IFxGroup.h"
#include "framework/formats/rtas/IFxProcessAS.h"
#include "framework/formats/rtas/IFxProcessRTAS.h"
#include "framework/formats/rtas/IFxRTAS.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/core/ITransportInfo.h"
#include "framework/core/IParamValue.h"
#include "platform/graphics/Window.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/rtas/host/RtasHost.h"

namespace {

// A product small enough to run inside the test: three inputs and two outputs at most, three
// parameters and an editor of 120 by 80. Tests reach it through Product() of a process built with
// the id QVip.
class InProcessProduct : public IFxRTAS {
 public:
  explicit InProcessProduct(void* host)
      : IFxRTAS(host, 3, "1-1 2-2 3-2", 5, "InProc", "InProc", "Quenfield", 0x10000, FourCharCode("QVip"),
                FourCharCode("QVXL"), 0, true, true, false) {
    for (int i = 0; i < 3; ++i) ParameterAt(i)->DefineDouble("P", 0.5, 0, 1, 0.01);
    // Fills three of the five preset slots; attaching the process removes the other two.
    MakePresetFromDefaults("A");
    MakePresetFromDefaults("B");
    MakePresetFromDefaults("C");
    ConnectGraphics(new (std::nothrow) IGraphicsWin(this, 120, 80, 25));
  }

  // As a product that records while the audio runs: every save is one byte longer.
  bool WriteState(IStateBuffer* buffer) override {
    if (!IFxRTAS::WriteState(buffer)) return false;
    ++saves;
    // The first save appends one byte, the second two, so the length tells which save a record
    // came from.
    for (int i = 0; i < saves; ++i) buffer->AppendBytes("x", 1);
    return true;
  }
  int saves = 0;
};

// Agrees with what InProcessProduct's constructor passes as id, layouts and MIDI use. The MIDI
// flag makes the process register a client.
const RtasConfiguration kInProcess{"InProc", FourCharCode("QVip"), "1-1 2-2 3-2", "Dynamics", false, true};

}  // namespace

// These two definitions are looked up by the framework's own code, so they need external linkage
// and stand outside the unnamed namespace.
const RtasConfiguration& RtasProductConfiguration() { return kInProcess; }
IFxBase* MakeProductObject(void* host) { return new (std::nothrow) InProcessProduct(host); }

namespace {

// The expected input and output stem of each type; -1 marks a channel count without one.
struct Declared {
  const char* layouts;
  bool sideChain;
  std::vector<std::pair<int32_t, int32_t>> stems;
};

TEST(RtasGroup, DeclaresOneTypePerLayoutPairWithItsStems) {
  // The cases spell out the stem table by channel count: 1 to 8 channels give 0, 1, 2, 3, 5, 6, 8
  // and 12. With a side chain one input is left out first, so 2-1 becomes 1-1 with stems 0 and 0.
  const Declared cases[] = {
      {"2-1 3-2", true, {{0, 0}, {1, 1}}},                                                      // side-chain EQ
      {"1-1 2-2", false, {{0, 0}, {1, 1}}},                                                     // plain EQ
      {"1-1 2-2 3-3 4-4 5-5 6-6 7-7 8-8", false, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}, {6, 6}, {8, 8}, {12, 12}}},
      {"1-1 2-2 2-4 2-6 2-8", false, {{0, 0}, {1, 1}, {1, 3}, {1, 6}, {1, 12}}},                 // crossover outputs
      {"2-2 x 1-9", false, {{1, 1}, {0, -1}}},  // a bad token uses up no id; 9 channels have no stem
  };
  for (const Declared& c : cases) {
    const RtasConfiguration config{"P", FourCharCode("QVzz"), c.layouts, "EQ", c.sideChain, false};
    IFxGroup* group = new IFxGroup(config);
    group->Initialize();
    ASSERT_EQ(group->NumEffectTypes(), int(c.stems.size())) << c.layouts;
    for (int i = 0; i < group->NumEffectTypes(); ++i) {
      const rtas::CEffectType& type = *group->EffectTypeAt(i);
      // Ids number the accepted pairs from 1: in "2-2 x 1-9" the pair 1-9 is EFN2.
      const char id[5] = {'E', 'F', 'N', char('1' + i), 0};
      EXPECT_EQ(type.TypeId(), rtas::FourCC(id)) << c.layouts;
      EXPECT_EQ(type.InputStem(), c.stems[size_t(i)].first) << c.layouts << " " << i;
      EXPECT_EQ(type.OutputStem(), c.stems[size_t(i)].second) << c.layouts << " " << i;
      EXPECT_EQ(type.HasGestalt(5), c.sideChain);
    }
    group->Release();
  }
}

TEST(RtasGroup, CategoryTable) {
  const std::pair<const char*, int32_t> cases[] = {{"None", 0},   {"EQ", 1},         {"Dynamics", 2},
                                                   {"SoundField", 512}, {"Effect", 8192}, {"Other", 8192},
                                                   {"eq", 8192}};
  // Lookup is case-sensitive, and a text outside the table, such as eq, gives the value of Effect.
  for (const auto& [text, value] : cases) EXPECT_EQ(RtasCategoryValue(text), value) << text;
}

// The registration callback below captures nothing, so the client it hands out has to live at
// namespace scope.
rtas::host::HostMidiClient gClient;

class RtasProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // Services and client outlive a test, so both go back to their defaults first.
    static_cast<rtas::host::HostServices&>(rtas::host::Services()) = {};
    gClient = {};
    // The host side's services, with a MIDI client for instances it did not make itself.
    rtas::DaeHost host = rtas::host::DaeTable();
    host.registerDirectMidiClient = [](int32_t, void*, const rtas::DirectMidiClientDescription*,
                                       rtas::DirectMidiClient** client) {
      *client = &gClient;
      return rtas::kNoErr;
    };
    rtas::InstallDaeHost(&host);
  }
  void TearDown() override {
    // The process goes while the host table is still installed, since releasing it may call the
    // host.
    if (process) process->Release();
    rtas::InstallDaeHost(nullptr);
  }
  IFxProcessRTAS* process = nullptr;
};

TEST_F(RtasProcess, AttachingKeepsOnlyFilledPresetsAndTakesTheHostQuantum) {
  // Set before the process exists, because its constructor attaches the product and asks for the
  // block size.
  rtas::host::Services().maximumQuantum = 256;
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  ASSERT_TRUE(process->Product());
  EXPECT_EQ(process->Product()->NumPresets(), 3);
  EXPECT_STREQ(process->Product()->PresetName(2), "C");
  EXPECT_EQ(process->Product()->blockSize, 256);
  rtas::host::Services().hasQuantumFunction = false;
  EXPECT_EQ(process->MaxBlockSize(), 32);
}

// The host asks for the size, allocates it and asks for the bytes: those of the state the size
// query wrote, however the state grew in between. Without a size query the state is written then.
TEST_F(RtasProcess, ChunkHoldsTheStateItsSizeQueryMeasured) {
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  auto& product = static_cast<InProcessProduct&>(*process->Product());
  const rtas::OSType id = FourCharCode("QVip");
  int32_t size = 0;
  ASSERT_EQ(process->GetChunkSize(id, &size), rtas::kNoErr);
  // The 8 spare bytes leave room for the longer second save below.
  std::vector<uint8_t> record(size_t(size) + 8, 0);
  auto* chunk = reinterpret_cast<rtas::SFicPlugInChunk*>(record.data());
  chunk->fSize = size;
  ASSERT_EQ(process->GetChunk(id, chunk), rtas::kNoErr);
  EXPECT_EQ(chunk->fSize, size);
  // One save for both calls: the data query used the bytes from the size query.
  EXPECT_EQ(product.saves, 1);
  EXPECT_EQ(record[size_t(size) - 1], 'x');
  // A second data query without a size query writes the state anew: one byte longer.
  chunk->fSize = size + 8;
  ASSERT_EQ(process->GetChunk(id, chunk), rtas::kNoErr);
  // The second save appends two bytes where the first appended one.
  EXPECT_EQ(chunk->fSize, size + 1);
  EXPECT_EQ(product.saves, 2);
}

TEST_F(RtasProcess, ChannelConnectionsFollowTheSideChain) {
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  IFxRTAS& product = *process->Product();
  product.SetSideChainConnected(true);
  product.SetChannelConnections(2, 2);
  // Two host inputs and the side chain make three, so input 2 is on.
  EXPECT_TRUE(product.InputConnected(2));
  product.SetSideChainConnected(false);
  // Needed again: switching the side chain off changes no connection until the next call.
  product.SetChannelConnections(2, 2);
  EXPECT_TRUE(product.InputConnected(1));
  EXPECT_FALSE(product.InputConnected(2));
}

TEST_F(RtasProcess, TransportWithoutAClientLeavesTheRecordAndWithOneReadsIt) {
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  IFxRTAS& product = *process->Product();
  ITransportInfo info{};
  info.tempo = 77.0;
  product.HostTransport(&info);
  EXPECT_EQ(info.tempo, 77.0);
  // Unlike Transport, the single tempo question has a return value to give, and it is 0 without a
  // client.
  EXPECT_EQ(product.HostTempo(), 0.0);

  process->Initialize({1, 48000});  // registers the MIDI client of a MIDI product
  ASSERT_TRUE(process->MidiClient());
  rtas::host::HostMidiClient& client = gClient;
  client.tempo = 120.0, client.numerator = 3, client.denominator = 8, client.playing = false;
  // Live and resting positions differ, so the checks can tell them apart: samplePosition takes the
  // live one even when stopped, ppqPosition the resting one.
  client.samplePosition = 96000, client.stoppedPosition = 48000, client.sampleRate = 48000;
  product.HostTransport(&info);
  EXPECT_EQ(info.samplePosition, 96000.0);
  EXPECT_EQ(info.tempo, 120.0);
  EXPECT_EQ(info.numerator, 3);
  EXPECT_EQ(info.denominator, 8);
  EXPECT_FALSE(info.playing);
  EXPECT_DOUBLE_EQ(info.ppqPosition, 2.0);  // stopped: the resting position, one second at 120 bpm
  EXPECT_EQ(info.cycleStartPpq, 0.0);
  EXPECT_FALSE(info.cycleActive);
  EXPECT_EQ(product.HostSamplePosition(), 96000);
}

TEST_F(RtasProcess, HostIsProToolsWithThePackedDaeVersion) {
  rtas::host::Services().daeVersion = 0x0A03;
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  // 0x0A03 splits into 0x0A00 and 3: 2560 times 10 plus 3 is 25603, and times 16 that is 409648.
  EXPECT_EQ(process->HostVersion(), ((0x0A00 * 10) + 3) * 16);
  EXPECT_EQ(process->Product()->HostId(), 2);  // "protools" in the host table
}

TEST_F(RtasProcess, ResizeRequestDispatchesTheViewToken) {
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  process->Initialize({42, 48000});
  process->Product()->ResizeEditorWindow(200, 100, 1);
  auto& tokens = rtas::host::Services().tokens;
  ASSERT_EQ(tokens.size(), 1u);
  const std::vector<uint8_t>& token = tokens[0];
  ASSERT_EQ(token.size(), 40u);
  auto at = [&](int offset) {
    uint32_t value;
    // Copied out rather than cast, since the bytes need not be aligned for a uint32_t.
    std::memcpy(&value, token.data() + offset, 4);
    return value;
  };
  EXPECT_EQ(at(0), 42u);
  EXPECT_EQ(at(4), rtas::FourCC("SETV"));
  EXPECT_EQ(at(8), rtas::FourCC("WNRS"));
  EXPECT_EQ(at(12), rtas::FourCC("DGDN"));
  EXPECT_EQ(at(16), rtas::FourCC("Proc"));
  EXPECT_EQ(at(20), 42u);
  EXPECT_EQ(at(24), 0u);
  EXPECT_EQ(at(28), 0u);
  int16_t length;
  std::memcpy(&length, token.data() + 36, 2);
  EXPECT_EQ(length, 38);
}

TEST_F(RtasProcess, HostRefreshTouchesSetsAndReleasesEveryControl) {
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  process->Initialize({7, 48000});
  // Drops what making and initialising the instance may have reported, so the count below is the
  // refresh alone.
  rtas::host::Services().notices.clear();
  process->Product()->RequestHostRefresh();
  using Notice = rtas::host::HostServices::ControlNotice;
  const auto& notices = rtas::host::Services().notices;
  // Three parameters times touch, set and release; the master bypass at control 1 takes no part,
  // so the indices start at 2.
  ASSERT_EQ(notices.size(), 9u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(notices[size_t(3 * i)].kind, Notice::Touch);
    EXPECT_EQ(notices[size_t(3 * i + 1)].kind, Notice::Automate);
    EXPECT_EQ(notices[size_t(3 * i + 2)].kind, Notice::Release);
    EXPECT_EQ(notices[size_t(3 * i + 1)].controlIndex, i + 2);
  }
}

TEST_F(RtasProcess, EditorSitsAtTheBottomOfTheHostWindow) {
  process = new IFxProcessRTAS(FourCharCode("QVip"));
  rtas::Rect16 view;
  process->GetViewRect(&view);
  EXPECT_EQ(view.right, 120);
  EXPECT_EQ(view.bottom, 80);
  std::unique_ptr<rtas::CPlugInView> custom(process->CreateCustomView());
  ASSERT_TRUE(custom);
  // Host size and the expected corner of the 120 by 80 editor: spare height goes above it, 100 -
  // 80 = 20, and spare width is split, (220 - 120) / 2 = 50.
  struct Case {
    int width, height, x, y;
  } cases[] = {{120, 100, 0, 20}, {220, 80, 50, 0}};
  for (const Case& c : cases) {
    platform::WindowSpec spec;
    spec.className = "Host";
    spec.rect = {0, 0, c.width, c.height};
    platform::Window* host = platform::CreateWindow(spec);
    rtas::host::RtasInstance::Port port{host};
    process->SetViewPort(&port);
    ASSERT_EQ(host->Children().size(), 1u);
    EXPECT_EQ(host->Children()[0]->RectInParent().left, c.x);
    EXPECT_EQ(host->Children()[0]->RectInParent().top, c.y);
    // A null port takes the editor's window out before the host window is destroyed.
    process->SetViewPort(nullptr);
    EXPECT_TRUE(host->Children().empty());
    platform::DestroyWindow(host);
  }
  // The view goes before TearDown releases the process it came from.
  custom.reset();
}

TEST_F(RtasProcess, OfflinePassCoversEveryChannel) {
  rtas::CEffectTypeRTAS type(rtas::FourCC("EFN3"), FourCharCode("QVip"), 2, 1);
  // Gives the instance three inputs and two outputs when the type is bound.
  type.SetStemFormats(RtasStemFormat(3), RtasStemFormat(2), 0);
  auto* offline = new IFxProcessAS(FourCharCode("QVip"));
  offline->BindType(type);
  std::vector<float> samples[5];
  rtas::OfflineBuffer ins[3], outs[2];
  for (int c = 0; c < 3; ++c) samples[c].assign(512, 0.5f), ins[c] = {samples[c].data(), 512};
  // Outputs start at 9 with a count of 0 and inputs with 512, so the pass must fill the outputs
  // and move the counts.
  for (int c = 0; c < 2; ++c) samples[3 + c].assign(512, 9.0f), outs[c] = {samples[3 + c].data(), 0};
  offline->SetOfflineBuffers(ins, 3, outs, 2);
  EXPECT_EQ(offline->ProcessOfflineBuffer(true), 512);
  EXPECT_EQ(outs[0].sampleCount, 512);
  EXPECT_EQ(ins[0].sampleCount, 0);
  EXPECT_FLOAT_EQ(samples[3][100], 0.5f);
  // Each variable checked below starts off its expected answer, so a call that wrote nothing would
  // fail.
  double tempo = 0, position = 1, ppq = 1, bar = 1, loopStart = 1, loopEnd = 1;
  int num = 0, den = 0;
  bool playing = true, looping = true;
  offline->Transport(&position, &tempo, &ppq, &bar, &num, &den, &loopStart, &loopEnd, &playing, &looping);
  EXPECT_EQ(tempo, 120.0);
  EXPECT_EQ(num, 4);
  EXPECT_FALSE(playing);
  EXPECT_EQ(offline->MaxBlockSize(), 8192);
  // Not held by the fixture, so the test releases it itself.
  offline->Release();
}

}  // namespace
