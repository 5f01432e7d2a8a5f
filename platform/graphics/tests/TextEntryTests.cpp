/*
 * Drives a text entry by injected keys and checks its text and the events it reports. Each test
 * opens the entry inside a parent window and gives it the focus, without which the injected
 * characters would not reach it. The parent's window procedure collects the entry's notifications
 * in a global list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/TextEntry.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

namespace {

using namespace platform;

// Global because the parent window is created without user data; SetUp empties it so that no test
// sees another's events.
std::vector<EntryEvent> gEvents;

intptr_t Parent(Window&, const WindowMessage& m) {
  if (m.type == WindowMsg::EntryNotify) gEvents.push_back(m.entryEvent);
  return 0;
}

class EntryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    gEvents.clear();
    editor = CreateWindow({nullptr, false, "Editor", {0, 0, 200, 100}, &Parent, nullptr});
    ASSERT_TRUE(editor);
  }
  void TearDown() override { DestroyWindow(editor); }
  TextEntry* Open(EntryFilter filter, const std::string& text = "", int limit = 0) {
    TextEntrySpec spec;
    spec.rect = {10, 10, 90, 30};
    spec.text = text;
    spec.filter = filter;
    spec.limit = limit;
    TextEntry* entry = TextEntry::Create(*editor, 99, spec);
    // Taking the focus also makes the entry send FocusIn, the first event the notification test
    // looks for.
    SetFocus(&entry->GetWindow());
    return entry;
  }
  Window* editor = nullptr;
};

TEST_F(EntryFixture, FiltersTheCharactersItTakes) {
  // Filtering goes character by character and ignores position: Integer keeps a plus sign after
  // the digits, and Number takes k in either case but drops X and e.
  struct Case {
    EntryFilter filter;
    const char* typed;
    const char* result;
  } cases[] = {
      {EntryFilter::Any, "Abc 1.5k!", "Abc 1.5k!"},
      {EntryFilter::Integer, "-12a3+.k", "-123+"},
      {EntryFilter::Number, "2kX.5K-e+", "2k.5K-+"},
      {EntryFilter::Number, "12\b\b7", "7"},  // backspace always passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TextEntry* entry = Open(c.filter);
    InjectText(c.typed);
    EXPECT_EQ(entry->Text(), c.result);
    // Closed before the next case opens an entry with the same id.
    DestroyWindow(&entry->GetWindow());
  }
}

TEST_F(EntryFixture, SelectAllIsReplacedAndTheLimitHolds) {
  TextEntry* entry = Open(EntryFilter::Any, "-6.0 dB", 4);
  entry->SelectAll();
  InjectText("x");
  EXPECT_EQ(entry->Text(), "x");
  // With a limit of 4, y, z and w still fit after x, and v is dropped.
  InjectText("yzwv");
  EXPECT_EQ(entry->Text(), "xyzw");
  InjectText("\b\xc3\xa9");  // a two-byte character counts once
  EXPECT_EQ(entry->Text(), "xyz\xc3\xa9");
  // The first backspace removes both bytes of the accented letter, the second the z.
  InjectText("\b\b");
  EXPECT_EQ(entry->Text(), "xy");
  EXPECT_EQ(TextEntry::FromWindow(&entry->GetWindow()), entry);
  EXPECT_EQ(TextEntry::FromWindow(editor), nullptr);
}

TEST_F(EntryFixture, TellsItsParentAboutFocusAndKeys) {
  TextEntry* entry = Open(EntryFilter::Any);
  ASSERT_FALSE(gEvents.empty());
  EXPECT_EQ(gEvents.back(), EntryEvent::FocusIn);
  InjectKey(kKeyEnter, true);
  EXPECT_EQ(gEvents.back(), EntryEvent::Enter);
  InjectKey(kKeyEscape, true);
  EXPECT_EQ(gEvents.back(), EntryEvent::Escape);
  InjectKey('A', true);
  EXPECT_EQ(gEvents.back(), EntryEvent::Key);
  EXPECT_EQ(entry->Text(), "a");
  SetFocus(editor);
  EXPECT_EQ(gEvents.back(), EntryEvent::FocusOut);
  // Key state outlasts the window, so the keys pressed above are released for the tests that
  // follow.
  for (int key : {kKeyEnter, kKeyEscape, int('A')}) InjectKey(key, false);
}

}  // namespace
