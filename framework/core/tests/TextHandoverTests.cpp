// The text hand-over: the reader gets the newest text once, and under two threads every text
// it takes is one the writer left, whole and never older than one taken before (also run under
// ThreadSanitizer).
#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/core/TextHandover.h"

namespace {

TEST(TextHandover, TheReaderGetsTheNewestTextOnce) {
  TextHandover handover;
  HeapString text("kept");
  EXPECT_FALSE(handover.Take(&text)) << "nothing left yet";
  EXPECT_STREQ(text.Get(), "kept");
  handover.Leave("first");
  handover.Leave("second");
  ASSERT_TRUE(handover.Take(&text));
  EXPECT_STREQ(text.Get(), "second") << "the older text was never taken";
  EXPECT_FALSE(handover.Take(&text)) << "a text is new once";
  handover.Leave(nullptr);
  ASSERT_TRUE(handover.Take(&text));
  EXPECT_STREQ(text.Get(), "");
  handover.Leave("left behind");  // freed with the hand-over
}

// Text n is n copies of one letter followed by its number: a text made of two shows.
std::string Make(int n) { return std::string(static_cast<size_t>(n % 300), char('a' + n % 26)) + std::to_string(n); }

TEST(TextHandover, TextsArriveWholeAndInOrderWhileTheWriterRuns) {
  constexpr int kTexts = 3000;
  TextHandover handover;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int n = 1; n <= kTexts; ++n) handover.Leave(Make(n).c_str());
    done.store(true);
  });
  int last = 0;
  HeapString text;
  auto takeAndCheck = [&] {
    if (!handover.Take(&text)) return;
    const std::string taken = text.Get();
    const size_t digits = taken.find_first_of("0123456789");
    ASSERT_NE(digits, std::string::npos) << taken;
    const int n = std::stoi(taken.substr(digits));
    EXPECT_EQ(taken, Make(n));
    EXPECT_GT(n, last);
    last = n;
  };
  while (!done.load()) takeAndCheck();
  writer.join();
  takeAndCheck();
  EXPECT_EQ(last, kTexts) << "the last text left is the last one taken";
}

}  // namespace
