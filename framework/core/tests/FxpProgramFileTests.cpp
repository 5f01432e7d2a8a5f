/*
 * Checks how FxpProgramFile reads the big-endian header of an fxp file and tells a parameter list
 * from a chunk. Header and Put build the bytes, the tests add values or a chunk, and Buffer turns
 * the result into what Parse takes. A parsed object holds fields and offsets but not the values,
 * so ValueAt needs the same file again.
 */
#include "framework/core/FxpProgramFile.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

void Put(std::string& out, uint32_t v) {
  // Goes from the highest byte down, so 0x4D6F7276 is written as 4D 6F 72 76 on any machine.
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift);
}

// Seven 4-byte fields and a 28-byte name make 56 bytes. In a chunk file the size follows at 56 and
// the data at 60.
std::string Header(const char* kind, int32_t id, int32_t count, const char* name, int32_t version = 1) {
  std::string out = "CcnK";
  Put(out, 0);
  out += kind;
  Put(out, static_cast<uint32_t>(version));
  Put(out, static_cast<uint32_t>(id));
  Put(out, 7);
  Put(out, static_cast<uint32_t>(count));
  std::string field(28, '\0');
  // A name of 28 bytes or more fills the field and leaves no NUL in it, so the parser has to end
  // the text itself.
  std::memcpy(field.data(), name, std::min<size_t>(28, std::strlen(name)));
  return out + field;
}

// The file's bytes in a buffer that lives as long as the statement.
struct Buffer : IStateBuffer {
  explicit Buffer(const std::string& bytes) { AppendBytes(bytes.data(), static_cast<int>(bytes.size())); }
};

TEST(FxpProgramFile, ReadsAParameterList) {
  std::string bytes = Header("FxCk", 0x4D6F7276, 2, "A name of exactly 28 chars!!tail");
  float values[] = {0.25f, 1.0f};
  for (float v : values) {
    uint32_t bits;
    // Copies the bit pattern of the float, so that Put can write it in big-endian order.
    std::memcpy(&bits, &v, 4);
    Put(bytes, bits);
  }
  const Buffer file(bytes);
  FxpProgramFile fxp;
  ASSERT_TRUE(fxp.Parse(file));
  EXPECT_EQ(fxp.kind, FxpProgramFile::Kind::ParameterList);
  EXPECT_EQ(fxp.pluginId, 0x4D6F7276);
  EXPECT_EQ(fxp.parameterCount, 2);
  EXPECT_STREQ(fxp.name, "A name of exactly 28 chars!!");
  EXPECT_EQ(fxp.ValueAt(file, 0), 0.25f);
  EXPECT_EQ(fxp.ValueAt(file, 1), 1.0f);
}

TEST(FxpProgramFile, FindsTheChunkPastTheWrapperHeader) {
  std::string plain = Header("FPCh", 1, 3, "c");
  Put(plain, 99);  // chunk size, not trusted
  std::string wrapped = plain + std::string("\x74\x66\x66\x70\x00\x00\x01\x00", 8) + "state";
  FxpProgramFile fxp;
  // The temporary Buffer is gone after this statement; chunkStart stays usable because it is an
  // offset, not a pointer.
  ASSERT_TRUE(fxp.Parse(Buffer(plain + "state")));
  EXPECT_EQ(fxp.kind, FxpProgramFile::Kind::Chunk);
  EXPECT_EQ(fxp.chunkStart, 60);
  ASSERT_TRUE(fxp.Parse(Buffer(wrapped)));
  // The 8 bytes in front of the state are passed over: 60 + 8 = 68.
  EXPECT_EQ(fxp.chunkStart, 68);
}

// The list is 56 + 2 * 4 = 64 bytes long, so the cuts remove the last byte of the header and the
// last byte of the second value. The huge count times 4 does not fit an int32, and a length check
// that wrapped around could let it through.
TEST(FxpProgramFile, RefusesDamagedHeaders) {
  std::string list = Header("FxCk", 1, 2, "x");
  Put(list, 0);
  Put(list, 0);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut header", list.substr(0, 55)},
      {"values cut", list.substr(0, list.size() - 1)},
      {"negative count", Header("FxCk", 1, -1, "x")},
      {"huge count", Header("FxCk", 1, 0x7fffffff, "x")},
      {"marker", "XcnK" + list.substr(4)},
      {"version 2", Header("FxCk", 1, 0, "x", 2)},
      {"bank kind", Header("FxBk", 1, 0, "x")},
      {"chunk without size", Header("FPCh", 1, 0, "x")},
  };
  for (const auto& c : cases) {
    FxpProgramFile fxp;
    EXPECT_FALSE(fxp.Parse(Buffer(c.bytes))) << c.what;
  }
}

}  // namespace
