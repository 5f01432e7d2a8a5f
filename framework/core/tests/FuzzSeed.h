#pragma once
// The fuzz targets start from what the writers make: a test compares each committed seed with the
// writer's output now, and rewrites the seeds when run with QF_WRITE_SEEDS=1.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

inline void CheckSeed(const std::string& target, const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = std::filesystem::path(QF_TEST_SOURCE_DIR) / "fuzz" / "seeds" / target / name;
  if (std::getenv("QF_WRITE_SEEDS")) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << path;
}
