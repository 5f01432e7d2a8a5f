// The state chunk: one chunk, id the plug-in's unique id, the core's state after the host's
// 56-byte header; foreign ids, wrong sizes and unreadable data are refused.
#include <gtest/gtest.h>

#include <random>

#include "framework/formats/aax/tests/AaxTestHost.h"
#include "platform/aax/AAX_IParameter.h"

using namespace platform;
using namespace aaxtest;

namespace {

// Saves, compares and applies the test product's state chunk, and checks what is left behind after
// good data, foreign ids and damaged data. Most tests drive the loaded plug-in file; the
// size-query test needs the linked product because it reads the product's save counter. Calls on
// the host instance take byte vectors, while calls on the effect take a record whose header
// carries the id and the room for data.
constexpr AAX_CTypeID kOurs = AaxTestProduct::kUniqueId;
constexpr AAX_CTypeID kForeign = AAX_FourChar("QV34");

// The values depend only on the seed, so a failing run can be repeated. Parameters() leaves the
// master bypass out, so the bypass is not touched.
void Randomise(AaxHostInstance& instance, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < static_cast<int>(instance.Parameters().size()); ++i) instance.SetParameter(i, unit(random));
}

TEST(AaxChunks, OneChunkWithThePluginsId) {
  auto instance = Module().CreateAaxInstance();
  AAX_IEffectParameters& effect = *instance->Effect();
  EXPECT_EQ(effect.NumberOfChunks(), 1);
  AAX_CTypeID id = 1;
  EXPECT_EQ(effect.ChunkIdAt(0, &id), kAAX_Success);
  EXPECT_EQ(id, kOurs);
  EXPECT_EQ(effect.ChunkIdAt(1, &id), kAAX_ErrorInvalidChunkIndex);
  // The refused index clears the id that the call before it had set.
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(effect.ChunkIdAt(-1, &id), kAAX_ErrorInvalidChunkIndex);
  uint32_t size = 7;
  EXPECT_EQ(effect.ChunkSize(kForeign, &size), kAAX_ErrorInvalidChunkId);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(effect.ChunkSize(kOurs, &size), kAAX_Success);
  // The state takes 8 bytes for each plug-in parameter, so 4 parameters give 32 bytes.
  EXPECT_EQ(size, 8u * AaxTestProduct::kNumParams);
}

TEST(AaxChunks, SaveRandomiseRestoreGivesTheSameBytes) {
  auto instance = Module().CreateAaxInstance();
  Randomise(*instance, 1);
  std::vector<uint8_t> saved;
  ASSERT_EQ(instance->SaveChunk(kOurs, &saved), kAAX_Success);
  std::vector<double> values;
  for (int i = 0; i < AaxTestProduct::kNumParams; ++i) values.push_back(instance->GetParameter(i));
  bool equal = false;
  ASSERT_EQ(instance->CompareChunk(kOurs, saved, &equal), kAAX_Success);
  EXPECT_TRUE(equal);

  Randomise(*instance, 2);
  ASSERT_EQ(instance->CompareChunk(kOurs, saved, &equal), kAAX_Success);
  EXPECT_FALSE(equal);
  const int changes = instance->Effect()->NumberOfChanges();
  ASSERT_EQ(instance->ApplyChunk(kOurs, saved), kAAX_Success);
  EXPECT_GT(instance->Effect()->NumberOfChanges(), changes);
  std::vector<uint8_t> again;
  ASSERT_EQ(instance->SaveChunk(kOurs, &again), kAAX_Success);
  EXPECT_EQ(again, saved);
  // Every host parameter shows the restored value.
  for (int i = 0; i < AaxTestProduct::kNumParams; ++i) EXPECT_DOUBLE_EQ(instance->GetParameter(i), values[i]) << i;

  // Through the format-independent interface, into a second instance.
  auto other = Module().CreateAaxInstance();
  // The second instance starts from its defaults, so equal bytes must come from the load.
  ASSERT_TRUE(other->LoadState(saved));
  ASSERT_TRUE(other->SaveState(&again));
  EXPECT_EQ(again, saved);
}

TEST(AaxChunks, AnotherProductsChunkIsRefused) {
  auto instance = Module().CreateAaxInstance();
  Randomise(*instance, 3);
  std::vector<uint8_t> ours;
  ASSERT_EQ(instance->SaveChunk(kOurs, &ours), kAAX_Success);
  std::vector<uint8_t> foreign(ours.size(), 0x11);
  EXPECT_EQ(instance->ApplyChunk(kForeign, foreign), kAAX_ErrorInvalidChunkId);
  EXPECT_EQ(instance->SaveChunk(kForeign, &foreign), kAAX_ErrorInvalidChunkId);
  // Starts as false to show that the call writes the answer: a chunk under a foreign id is
  // reported as no difference.
  bool equal = false;
  ASSERT_EQ(instance->CompareChunk(kForeign, foreign, &equal), kAAX_Success);
  EXPECT_TRUE(equal);
  std::vector<uint8_t> after;
  ASSERT_EQ(instance->SaveChunk(kOurs, &after), kAAX_Success);
  EXPECT_EQ(after, ours);
}

TEST(AaxChunks, TheChunkNeverOverrunsWhatTheHostAllocated) {
  auto instance = Module().CreateAaxInstance();
  uint32_t size = 0;
  ASSERT_EQ(instance->Effect()->ChunkSize(kOurs, &size), kAAX_Success);
  // A record with room for less than the state, and a guard after it.
  const size_t room = size - 8;
  // With a 32-byte state the room is 24, so (56 + 24) / 8 + 1 gives 11 words: 7 of header, 3 of
  // data and 1 of guard. The 64-bit words also keep the record aligned for the cast below.
  std::vector<uint64_t> record((sizeof(AAX_SPlugInChunkHeader) + room) / 8 + 1, 0xA5A5A5A5A5A5A5A5ull);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  chunk->header.size = static_cast<int32_t>(room);
  chunk->header.chunkId = kOurs;
  EXPECT_EQ(instance->Effect()->FillChunk(kOurs, chunk), kAAX_ErrorIncorrectChunkSize);
  // A refusal changes neither the header's size nor any data word, so no part of the state may be
  // written before the room is checked.
  EXPECT_EQ(chunk->header.size, static_cast<int32_t>(room));
  EXPECT_EQ(record.back(), 0xA5A5A5A5A5A5A5A5ull);
  for (size_t i = sizeof(AAX_SPlugInChunkHeader) / 8; i < record.size(); ++i) EXPECT_EQ(record[i], 0xA5A5A5A5A5A5A5A5ull);
  chunk->header.size = -1;
  EXPECT_EQ(instance->Effect()->FillChunk(kOurs, chunk), kAAX_ErrorIncorrectChunkSize);
  EXPECT_EQ(instance->Effect()->FillChunk(kOurs, nullptr), kAAX_ErrorNullObject);
}

// The host asks for the size, allocates it and asks for the bytes: those of the state the size
// query wrote, however the state grew in between. Without a size query the state is written then.
TEST(AaxChunks, TheChunkHoldsTheStateItsSizeQueryMeasured) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  product.stateGrowsWithEachSave = true;
  uint32_t size = 0;
  ASSERT_EQ(instance->Effect()->ChunkSize(kOurs, &size), kAAX_Success);
  // The 2 extra words leave at least 9 bytes beyond the measured size, enough for the second fill,
  // which offers 8 more.
  std::vector<uint64_t> record((sizeof(AAX_SPlugInChunkHeader) + size) / 8 + 2, 0);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  chunk->header.size = static_cast<int32_t>(size);
  chunk->header.chunkId = kOurs;
  const int saves = product.saves;
  ASSERT_EQ(instance->Effect()->FillChunk(kOurs, chunk), kAAX_Success);
  EXPECT_EQ(chunk->header.size, static_cast<int32_t>(size));
  // An unchanged counter proves that the fill used the bytes kept from the size query; another
  // save would have outgrown the room.
  EXPECT_EQ(product.saves, saves);
  EXPECT_EQ(chunk->Data()[size - 1], 'x');
  chunk->header.size = static_cast<int32_t>(size) + 8;
  ASSERT_EQ(instance->Effect()->FillChunk(kOurs, chunk), kAAX_Success);
  // The first fill used up the kept bytes, so this one saves afresh and gets one byte more. The
  // header then holds the real length, not the 8 extra bytes offered.
  EXPECT_EQ(chunk->header.size, static_cast<int32_t>(size) + 1);
}

TEST(AaxChunks, UnreadableDataIsAnErrorAndTheStateStays) {
  auto instance = Module().CreateAaxInstance();
  Randomise(*instance, 4);
  std::vector<uint8_t> before;
  ASSERT_EQ(instance->SaveChunk(kOurs, &before), kAAX_Success);
  // Empty, far too short, and one byte short. The last has 31 bytes and still holds three whole
  // values, so the comparison below would notice if they were applied before the gap was found.
  const std::vector<std::vector<uint8_t>> damaged = {{}, {1, 2, 3}, std::vector<uint8_t>(before.begin(), before.end() - 1)};
  for (const auto& data : damaged) {
    EXPECT_NE(instance->ApplyChunk(kOurs, data), kAAX_Success) << data.size();
    std::vector<uint8_t> after;
    ASSERT_EQ(instance->SaveChunk(kOurs, &after), kAAX_Success);
    EXPECT_EQ(after, before);
    // A short chunk cannot equal the current state.
    bool equal = true;
    ASSERT_EQ(instance->CompareChunk(kOurs, data, &equal), kAAX_Success);
    EXPECT_FALSE(equal);
  }
  // A negative size is refused before anything is read.
  std::vector<uint64_t> record(8, 0);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
  chunk->header.size = -5;
  chunk->header.chunkId = kOurs;
  EXPECT_EQ(instance->Effect()->ApplyChunk(kOurs, chunk), kAAX_ErrorIncorrectChunkSize);
  bool equal = true;
  // Unlike applying, comparing succeeds here and answers that the chunk is not equal.
  EXPECT_EQ(instance->Effect()->CompareChunk(chunk, &equal), kAAX_Success);
  EXPECT_FALSE(equal);
}

}  // namespace
