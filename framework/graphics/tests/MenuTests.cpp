/*
 * Checks how menu lists hold their items and how a tree of them becomes a popup whose command ids
 * lead back to the chosen entry. BuildPopupMenu gives out ids from a running counter, and
 * FindMenuForCommand counts through the same tree to turn an id into a list and a position. Both
 * must therefore visit the lists in the same order and start from the same count. Lists point to
 * their submenus without owning them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/menus/BuildPopupMenu.h"
#include "framework/graphics/menus/IMenuList.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowSystem.h"

namespace {

// Separators come out as empty strings, so they keep their place in the result.
std::vector<std::string> Texts(const IMenuList& list) {
  std::vector<std::string> t;
  for (int i = 0; i < list.ItemCount(); ++i) t.emplace_back(list.ItemAt(i)->GetText());
  return t;
}

TEST(IMenuList, AddsInsertsAndChecks) {
  IMenuList list;
  EXPECT_EQ(list.GetNumbering(), 0);
  EXPECT_EQ(list.GetChosenIndex(), -1);
  list.AddItem("a");
  list.AddItem("b");
  list.AddItem("c", -1, IMenuItem::kGreyed);
  list.AddItem("first", 0);
  list.AddItem("last", 99);  // beyond the end appends
  // Inserting shifts later entries: first, a, b, c, last becomes first, a, separator, b, c, last,
  // which puts the greyed c at index 4.
  list.AddSeparator(2);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"first", "a", "", "b", "c", "last"}));
  EXPECT_TRUE(list.ItemAt(2)->IsSeparator());
  EXPECT_EQ(list.ItemAt(4)->GetFlags(), IMenuItem::kGreyed);
  EXPECT_EQ(list.ItemAt(-1), nullptr);
  EXPECT_EQ(list.ItemAt(6), nullptr);

  EXPECT_TRUE(list.SetItemChecked(1, true));
  EXPECT_FALSE(list.SetItemChecked(6, true));
  EXPECT_TRUE(list.IsItemChecked(1));
  EXPECT_FALSE(list.IsItemChecked(-1));
  list.CheckOnly(3);
  EXPECT_FALSE(list.IsItemChecked(1));
  EXPECT_TRUE(list.IsItemChecked(3));
  EXPECT_EQ(list.ItemAt(4)->GetFlags(), IMenuItem::kGreyed);  // other flags stay
  // An index that matches no item leaves nothing checked.
  list.CheckOnly(-1);
  for (int i = 0; i < list.ItemCount(); ++i) EXPECT_FALSE(list.IsItemChecked(i));

  list.DeleteItems();
  EXPECT_EQ(list.ItemCount(), 0);
}

TEST(IMenuList, TextItemsTheirTextsAndTheNumberingModes) {
  IMenuList sub, list;
  list.AddTextItem("b");
  IMenuItem* a = list.AddTextItem("a", 0, &sub);
  list.AddSeparator();
  EXPECT_EQ(a->GetSubmenu(), &sub);
  EXPECT_EQ(a->GetFlags(), 0);
  const struct {
    int index;
    const char* text;
  } texts[] = {{0, "a"}, {1, "b"}, {2, ""}, {3, ""}, {-1, ""}};
  // Separators and indices outside the list both give an empty string, whereas ItemAt gives null
  // outside it.
  for (const auto& t : texts) EXPECT_STREQ(list.ItemText(t.index), t.text) << t.index;

  // Mode 2 has to come last here, because the next loop expects it still to be in force after each
  // out-of-range mode.
  for (int mode : {1, 3, 0, 2}) {
    list.SetNumberingMode(mode);
    EXPECT_EQ(list.GetNumbering(), mode);
  }
  for (int mode : {4, -1, 100}) {
    list.SetNumberingMode(mode);
    EXPECT_EQ(list.GetNumbering(), 2) << mode;
  }
}

TEST(IMenuList, SubmenusOutliveTheListThatShowsThem) {
  IMenuList sub;
  sub.AddItem("inner");
  {
    IMenuList main;
    IMenuItem* item = main.AddSubmenuItem("More", &sub);
    EXPECT_EQ(item->GetSubmenu(), &sub);
    EXPECT_EQ(item->GetFlags(), 0);
  }
  EXPECT_STREQ(sub.ItemAt(0)->GetText(), "inner");
}

// main: [A, Sub1 -> [x, y], sep, B, Sub2 -> [z]]
struct Menus {
  // The submenus are destroyed before main, so main's destructor must not reach into them. A
  // copied Menus would still point to the submenus of the original.
  IMenuList main, sub1, sub2;
  Menus() {
    main.AddItem("A", -1, IMenuItem::kChecked);
    main.AddSubmenuItem("Sub1", &sub1)->SetChecked(true);
    main.AddSeparator();
    main.AddItem("B", -1, IMenuItem::kGreyed | IMenuItem::kDisabled);
    main.AddSubmenuItem("Sub2", &sub2);
    sub1.AddItem("x");
    sub1.AddItem("y");
    sub2.AddItem("z");
  }
};

TEST(BuildPopupMenu, NumbersListByListDepthFirst) {
  Menus m;
  m.main.SetNumberingMode(IMenuList::kNumbered2);
  m.sub1.SetNumberingMode(IMenuList::kNumbered3);
  platform::PopupMenu menu;
  int counter = 0;
  ASSERT_TRUE(BuildPopupMenu(m.main, counter, menu));
  // Submenu entries and the separator use up ids too: main takes 0 to 4, Sub1 5 and 6, Sub2 7,
  // leaving the counter at 8.
  EXPECT_EQ(counter, 8);
  ASSERT_EQ(menu.items.size(), 5u);
  EXPECT_EQ(menu.items[0].label, "01: A");
  EXPECT_EQ(menu.items[0].id, 0);
  EXPECT_TRUE(menu.items[0].checked);
  EXPECT_TRUE(menu.items[1].isSubmenu);
  EXPECT_TRUE(menu.items[1].checked);
  EXPECT_TRUE(menu.items[2].separator);
  EXPECT_EQ(menu.items[3].label, "04: B");  // the separator counts
  EXPECT_EQ(menu.items[3].id, 3);
  EXPECT_TRUE(menu.items[3].greyed && menu.items[3].disabled);
  EXPECT_EQ(menu.items[1].submenu[1].label, "002: y");
  EXPECT_EQ(menu.items[1].submenu[1].id, 6);  // Sub1's ids follow the whole main list
  // Numbering is set per list, so Sub2 keeps plain labels under a numbered parent.
  EXPECT_EQ(menu.items[4].submenu[0].label, "z");
  EXPECT_EQ(menu.items[4].submenu[0].id, 7);

  struct Case {
    int id;
    IMenuList* list;
    int position;
  } cases[] = {{0, &m.main, 0}, {3, &m.main, 3}, {5, &m.sub1, 0}, {6, &m.sub1, 1}, {7, &m.sub2, 0}, {8, nullptr, -1}};
  for (const Case& c : cases) {
    // The count starts at 0 for each lookup, as the counter did for the build; a leftover count
    // would shift the ids.
    int count = 0, position = -1;
    EXPECT_EQ(FindMenuForCommand(m.main, c.id, count, position), c.list) << c.id;
    if (c.list) {
      EXPECT_EQ(position, c.position) << c.id;
    }
  }

  // A list that contains itself must make the build fail instead of recursing without end.
  IMenuList loop;
  loop.AddSubmenuItem("again", &loop);
  platform::PopupMenu endless;
  counter = 0;
  EXPECT_FALSE(BuildPopupMenu(loop, counter, endless));
}

TEST(BuildPopupMenu, AChoiceThroughTheWindowSystemFindsItsList) {
  platform::SetWindowBackend(nullptr);
  platform::Window* owner = platform::CreateWindow({nullptr, false, "Owner", {0, 0, 10, 10}, nullptr, nullptr});
  Menus m;
  platform::PopupMenu menu;
  int counter = 0;
  ASSERT_TRUE(BuildPopupMenu(m.main, counter, menu));
  // The answer is set up before the menu is tracked. It matches the bare label because no list is
  // numbered here.
  platform::Headless()->AnswerMenu("y");
  const std::optional<int> id = platform::TrackPopupMenu(*owner, menu, 0, 0);
  ASSERT_TRUE(id);
  int count = 0, position = -1;
  IMenuList* chosen = FindMenuForCommand(m.main, *id, count, position);
  ASSERT_EQ(chosen, &m.sub1);
  EXPECT_EQ(position, 1);
  platform::DestroyWindow(owner);
}

}  // namespace
