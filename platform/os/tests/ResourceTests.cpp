/*
 * Looks up resources embedded in the test program by module, id and type, and checks that a
 * mismatch in one of the three finds nothing.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "platform/os/Resources.h"

namespace {

TEST(Resources, FindsEmbeddedBytesByModuleIdAndType) {
  const auto module = platform::ThisModule();
  const platform::ResourceBytes dot = platform::FindResource(module, 101);
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot.size, 70u);
  EXPECT_EQ(std::memcmp(dot.data, "\x89PNG", 4), 0);

  // The same id 101 as the image above: the type is part of the key, so both can exist.
  const platform::ResourceBytes text = platform::FindResource(module, 101, "TEXT");
  ASSERT_TRUE(text);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data), text.size), "1234567");
}

TEST(Resources, MissingIdsTypesAndModulesFindNothing) {
  const auto module = platform::ThisModule();
  EXPECT_FALSE(platform::FindResource(module, 999));
  EXPECT_FALSE(platform::FindResource(module, 8, "TEXT"));
  // Its address serves as a module handle for which no resources are registered.
  static const char other = 0;
  EXPECT_FALSE(platform::FindResource(&other, 101));
}

TEST(Resources, ImagesOfSevenBytesOrFewerCountAsMissing) {
  const auto module = platform::ThisModule();
  // The plain lookup finds id 7, so the refusal below comes from the image length check.
  EXPECT_TRUE(platform::FindResource(module, 7));
  EXPECT_FALSE(platform::FindPngResource(module, 7));
  EXPECT_TRUE(platform::FindPngResource(module, 8));
  EXPECT_TRUE(platform::FindPngResource(module, 101));
}

}  // namespace
