// Program and bank chunks: the header, round trips to identical bytes, and chunks a host may
// hand back damaged or from elsewhere, which are refused with the state kept.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "framework/formats/vst2/tests/Vst2TestFiles.h"

namespace {

using namespace vst2;
using Bytes = std::vector<uint8_t>;

void Randomise(Vst2Plugin& fx, std::mt19937& random) {
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int i = 0; i < fx.Effect()->numParams; ++i) fx.SetParameter(i, uniform(random));
}

std::vector<double> Values(const Vst2Plugin& fx) {
  std::vector<double> values;
  for (int i = 0; i < fx.Effect()->numParams; ++i) values.push_back(fx.GetParameter(i));
  return values;
}

void AppendInt32(Bytes* bytes, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

class Vst2Chunks : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadTestModule(kTestFx);
    ASSERT_TRUE(module);
    fx = module->CreateEffect();
    ASSERT_TRUE(fx);
  }
  std::unique_ptr<Vst2Module> module;
  std::unique_ptr<Vst2Plugin> fx;
};

TEST_F(Vst2Chunks, ProgramChunkIsHeaderAndState) {
  Bytes chunk;
  ASSERT_TRUE(fx->SaveChunk(true, &chunk));
  ASSERT_EQ(chunk.size(), 8u + 4 * 8);
  EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + 8), (Bytes{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}));
  Bytes bank;
  ASSERT_TRUE(fx->SaveChunk(false, &bank));
  EXPECT_EQ(Bytes(bank.begin(), bank.begin() + 8), Bytes(chunk.begin(), chunk.begin() + 8));
}

// Saved, randomised, restored: the same bytes again, for both kinds, in fresh instances too.
TEST_F(Vst2Chunks, RoundTripsToIdenticalBytes) {
  std::mt19937 random(7);
  for (bool program : {true, false}) {
    SCOPED_TRACE(program ? "program" : "bank");
    Randomise(*fx, random);
    Bytes saved;
    ASSERT_TRUE(fx->SaveChunk(program, &saved));
    const std::vector<double> values = Values(*fx);
    Randomise(*fx, random);
    ASSERT_TRUE(fx->LoadChunk(program, saved));
    EXPECT_EQ(Values(*fx), values);
    Bytes again;
    ASSERT_TRUE(fx->SaveChunk(program, &again));
    EXPECT_EQ(again, saved);
    auto other = module->CreateEffect();
    ASSERT_TRUE(other->LoadChunk(program, saved));
    EXPECT_EQ(Values(*other), values);
    ASSERT_TRUE(other->SaveChunk(program, &again));
    EXPECT_EQ(again, saved);
  }
}

// The bank holds every slot; the current edits go into the current slot. The chunk flag is set,
// so switching programs did not store the edits of program 0 first.
TEST_F(Vst2Chunks, BankKeepsEveryProgram) {
  fx->SetParameter(kGain, 0.75);
  ASSERT_TRUE(fx->SelectProgram(1));
  fx->SetParameter(kGain, 0.25);
  fx->Dispatch(kEffSetProgramName, 0, 0, const_cast<char*>("Quiet"));
  Bytes bank;
  ASSERT_TRUE(fx->SaveState(&bank));
  auto other = module->CreateEffect();
  ASSERT_TRUE(other->LoadState(bank));
  EXPECT_EQ(other->ProgramName(0), "Empty");
  EXPECT_EQ(other->ProgramName(1), "Quiet");
  EXPECT_FLOAT_EQ(other->GetParameter(kGain), 0.5f);  // program 0, as the bank leaves it current
  ASSERT_TRUE(other->SelectProgram(1));
  EXPECT_FLOAT_EQ(other->GetParameter(kGain), 0.25f);
}

// A chunk without the header is one state read from its first byte, for either kind.
TEST_F(Vst2Chunks, ChunkWithoutHeaderIsOneState) {
  fx->SetParameter(kGain, 1.0);
  Bytes program;
  ASSERT_TRUE(fx->SaveChunk(true, &program));
  const Bytes body(program.begin() + 8, program.end());
  fx->SetParameter(kGain, 0.0);
  EXPECT_TRUE(fx->LoadChunk(false, body));
  EXPECT_FLOAT_EQ(fx->GetParameter(kGain), 1.0f);
  fx->SetParameter(kGain, 0.0);
  EXPECT_TRUE(fx->LoadChunk(true, body));
  EXPECT_FLOAT_EQ(fx->GetParameter(kGain), 1.0f);
}

// Whatever the host hands back, a chunk that cannot be read answers 0 and changes nothing.
TEST_F(Vst2Chunks, DamagedChunksAreRefused) {
  fx->SetParameter(kGain, 0.8);
  Bytes program, bank;
  ASSERT_TRUE(fx->SaveChunk(true, &program));
  ASSERT_TRUE(fx->SaveChunk(false, &bank));
  const std::vector<double> values = Values(*fx);

  Bytes hugeName = {0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00};
  AppendInt32(&hugeName, 0x7FFFFFF0);  // a name length far past the end
  hugeName.insert(hugeName.end(), 40, 'a');
  Bytes negativeName(bank.begin(), bank.begin() + 8);
  AppendInt32(&negativeName, -3);
  negativeName.insert(negativeName.end(), bank.begin() + 12, bank.end());
  Bytes longName(bank.begin(), bank.begin() + 8);  // a 1000-character name: cut, not overrun
  AppendInt32(&longName, 1000);
  longName.insert(longName.end(), 1000, 'z');
  longName.push_back(0);

  struct Case {
    const char* what;
    bool program;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty", true, {}},
      {"header only", true, Bytes(program.begin(), program.begin() + 8)},
      {"short header", true, Bytes(program.begin(), program.begin() + 6)},
      {"short header bank", false, Bytes(bank.begin(), bank.begin() + 5)},
      {"truncated state", true, Bytes(program.begin(), program.end() - 3)},
      {"truncated bank", false, Bytes(bank.begin(), bank.end() - 1)},
      {"bank name past the end", false, hugeName},
      {"negative name length", false, negativeName},
      {"three bytes", false, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(fx->LoadChunk(c.program, c.bytes));
    EXPECT_EQ(Values(*fx), values);
  }
  // A bank whose slot names are longer than any name keeps its slots within their fields.
  auto other = module->CreateEffect();
  other->LoadChunk(false, longName);
  EXPECT_LE(other->ProgramName(0).size(), 23u);
}

// A bank from another instance that ends inside its last program: the programs before the cut
// are whole, but the bank is taken whole or not at all, so it answers 0 and changes nothing.
TEST_F(Vst2Chunks, BankCutInItsLastProgramChangesNothing) {
  fx->SetParameter(kGain, 0.75);
  ASSERT_TRUE(fx->SelectProgram(1));
  fx->SetParameter(kGain, 0.25);
  fx->Dispatch(kEffSetProgramName, 0, 0, const_cast<char*>("Mine"));
  Bytes before;
  ASSERT_TRUE(fx->SaveChunk(false, &before));
  const std::vector<double> values = Values(*fx);

  auto other = module->CreateEffect();
  other->Dispatch(kEffSetProgramName, 0, 0, const_cast<char*>("Theirs"));
  other->SetParameter(kGain, 1.0);
  ASSERT_TRUE(other->SelectProgram(1));
  other->SetParameter(kSteps, 1.0);
  Bytes bank;
  ASSERT_TRUE(other->SaveChunk(false, &bank));
  for (size_t cut : {size_t{1}, size_t{3}, size_t{8}}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(fx->LoadChunk(false, Bytes(bank.begin(), bank.end() - static_cast<std::ptrdiff_t>(cut))));
    EXPECT_EQ(Values(*fx), values);
    EXPECT_EQ(fx->ProgramName(0), "Empty");
    EXPECT_EQ(fx->ProgramName(1), "Mine");
    Bytes after;
    ASSERT_TRUE(fx->SaveChunk(false, &after));
    EXPECT_EQ(after, before);
  }
  // The whole bank loads as ever.
  ASSERT_TRUE(fx->LoadChunk(false, bank));
  EXPECT_EQ(fx->ProgramName(0), "Theirs");
  Bytes loaded;
  ASSERT_TRUE(fx->SaveChunk(false, &loaded));
  EXPECT_EQ(loaded, bank);
}

TEST_F(Vst2Chunks, GetChunkWithoutPointerAnswersZero) {
  EXPECT_EQ(fx->Dispatch(kEffGetChunk, 0), 0);
  EXPECT_EQ(fx->Dispatch(kEffSetChunk, 0, 10), 0);
}

}  // namespace

namespace {

// The fuzz target's seeds are chunks as the writers make them: a first byte picking the kind, then
// the chunk. Kept current by this check.
TEST(Vst2ChunkSeeds, MatchTheWriters) {
  auto module = LinkedTestModule();
  auto fx = module->CreateEffect();
  fx->SetParameter(kGain, 0.3);
  for (bool program : {true, false}) {
    std::vector<uint8_t> chunk;
    ASSERT_TRUE(fx->SaveChunk(program, &chunk));
    chunk.insert(chunk.begin(), program ? 1 : 0);
    const std::string path = std::string(QF_TEST_SOURCE_DIR "/fuzz/seeds/") + (program ? "program.bin" : "bank.bin");
    if (std::getenv("QF_WRITE_SEEDS")) {
      FILE* file = std::fopen(path.c_str(), "wb");
      ASSERT_TRUE(file);
      std::fwrite(chunk.data(), 1, chunk.size(), file);
      std::fclose(file);
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(file) << path;
    std::vector<uint8_t> seed(4096);
    seed.resize(std::fread(seed.data(), 1, seed.size(), file));
    std::fclose(file);
    EXPECT_EQ(seed, chunk) << path;
  }
}

}  // namespace
