// Help menus: the items each class offers and where, the about text of a test product, the
// product's pages, and settings chosen from the menu reaching plug-in, host and controls as an
// ordinary edit from the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/menus/AboutText.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyHelpMenuExtTiverin.h"
#include "framework/graphics/menus/IMyHelpMenuMorvane.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

namespace {

// Runs help menus through a whole click. A test scripts the choice with AnswerMenu, ClickHelp
// injects press and release, the menu is built from the parameter indices its class was given, and
// the chosen item has acted by the time the click returns. The answer must be set before the
// click; without one the menu is dismissed. LastMenu then gives the labels as plain texts, and
// HelpPlug's records show which host calls and parameter changes followed. Index 0 is a valid
// setting, while a negative index leaves its entry out, except for the keyboard entry.
enum HelpParam { kTooltips, kGuiScale, kOversampling, kScaleReset, kTolerances, kNumHelpParams };
constexpr const char* kManual = "https://www.quenfield.example/testrel/manual";
constexpr const char* kVersion = "https://www.quenfield.example/testrel/version?v=1.3.1";

// "Testrel" by Quenfield, version 1.3.1, with a side-chain input and 64 samples of latency.
class HelpPlug : public RecordingWrapper {
 public:
  // The version 0x10301 reads byte by byte as 1.3.1, and "3-2" is the declared channel layout,
  // which the about text shows in brackets.
  explicit HelpPlug(int32_t format)
      : RecordingWrapper(kNumHelpParams, "3-2", 1, "Testrel", "", "Quenfield", 0x10301, 0x5473726c, 0x51666c64, 64, false, true,
                         false, format) {
    // On by default, so the first choice of the tooltips entry switches it off.
    ParameterAt(kTooltips)->DefineBool("Tooltips", true);
    ParameterAt(kGuiScale)->DefineEnum("GUI Scale", 0, 3);
    // These texts become the submenu labels, and the tests answer the menu with the same words,
    // such as "200%".
    const char* scales[] = {"100%", "150%", "200%"};
    for (int i = 0; i < 3; ++i) ParameterAt(kGuiScale)->AddValueText(i, scales[i]);
    ParameterAt(kOversampling)->DefineEnum("Oversampling", 0, 2);
    ParameterAt(kOversampling)->AddValueText(0, "Off");
    ParameterAt(kOversampling)->AddValueText(1, "2x");
    ParameterAt(kScaleReset)->DefineBool("Scale Reset", false);
    ParameterAt(kTolerances)->DefineBool("Tolerances", false);
  }
  // Records each change the plug-in is asked to react to, including a command that sends nothing
  // to the host.
  void ApplyParameterChange(int index) override { changes.push_back(index); }
  std::vector<int> changes;
};

class HelpMenuTest : public ::testing::Test {
 public:
  // The order matters: the host window comes first, and the editor is connected to the plug-in
  // before its own window opens inside the host. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 400, 250}, nullptr, nullptr});
    ASSERT_NE(host, nullptr);
    plug = new HelpPlug(kFormatVST3);
    editor = new IGraphicsWin(plug, 200, 100, 25);
    editor->AddBackgroundPanel(IArgbColour(255, 30, 30, 60));
    plug->ConnectGraphics(editor);
    window = editor->OpenWindow(host);
    ASSERT_NE(window, nullptr);
  }
  // gtest calls this after a failed SetUp as well; plug is then either null, which delete ignores,
  // or complete. The plug-in goes before the host window in which its editor was opened.
  void TearDown() override {
    delete plug;
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
  }
  template <class C>
  C* Add(C* control) {
    // The pointer handed back is meant for use until RemoveAllControls; no test touches it after
    // that.
    editor->AddControl(control);
    return control;
  }
  // The point (5, 5) lies inside kHelpArea. By the time the release has been injected, the menu
  // has been shown and answered or dismissed.
  void ClickHelp() {
    platform::InjectButton(*window, platform::MouseButton::Left, true, 5, 5);
    platform::InjectButton(*window, platform::MouseButton::Left, false, 5, 5);
  }
  // The labels of the last menu shown, submenus after their item in brackets.
  std::vector<std::string> LastMenu() {
    std::vector<std::string> labels;
    const auto& menus = Backend().MenusShown();
    // back() below needs at least one menu, so with none shown the result is an empty list.
    if (menus.empty()) return labels;
    for (const auto& item : menus.back().menu.items) {
      std::string label = item.separator ? "-" : item.label;
      if (item.disabled) label += " (disabled)";
      if (item.checked) label += " (checked)";
      if (item.isSubmenu) {
        label += " [";
        // A space follows each sub-label, the last one too, hence the " ]" in the expected texts.
        // The star marks the checked one.
        for (const auto& sub : item.submenu) label += sub.label + (sub.checked ? "*" : "") + " ";
        label += "]";
      }
      labels.push_back(label);
    }
    return labels;
  }
  // Keeps only the host calls for one parameter, so edits of others do not disturb the comparison.
  std::vector<HostCallKind> EditKinds(int index) const { return EditCallKinds(plug->Calls(), index); }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }

  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
  HelpPlug* plug = nullptr;
  IGraphicsWin* editor = nullptr;
};

const IBounds kHelpArea(0, 0, 20, 20);

TEST_F(HelpMenuTest, WithoutSettingsTheMenuHasTheFiveFixedItems) {
  // The -1 leaves out the tooltips entry together with the separator ahead of it.
  Add(new IMyHelpMenuExt(plug, kHelpArea, kManual, kVersion, -1));
  ClickHelp();
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"Info (disabled)", "-", "About ...", "Open Manual ...",
                                                  "Check Version ..."}));
  EXPECT_TRUE(plug->changes.empty());  // dismissed: nothing happens
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());
}

TEST_F(HelpMenuTest, TooltipToggleAtIndexZeroIsAnEditSeenByHostAndControls) {
  auto* menu = Add(new IMyHelpMenuExt(plug, kHelpArea, kManual, kVersion, kTooltips));
  // A second control on the same parameter. It starts at 1.0 as the parameter does, so the 0.0
  // found later shows that the menu's edit reached it.
  auto* bound = Add(new IHiddenParameterControl(plug, kTooltips));
  bound->value = 1.0;
  ClickHelp();
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"Info (disabled)", "-", "About ...", "Open Manual ...",
                                                  "Check Version ...", "-", "Enable Tooltips (checked)"}));
  // Positions count from 0 and include the separators: Info 0, separator 1, About 2, manual 3,
  // version 4, separator 5.
  EXPECT_EQ(menu->EntryPosition(0), 6);
  Backend().AnswerMenu("Enable Tooltips");
  ClickHelp();
  EXPECT_EQ(plug->ParameterAt(kTooltips)->value, 0.0);
  EXPECT_EQ(EditKinds(kTooltips),
            (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
  EXPECT_EQ(plug->CallsOf(HostCallKind::SendValue).back().value, 0.0);
  EXPECT_EQ(plug->changes, (std::vector<int>{kTooltips}));
  EXPECT_EQ(bound->value, 0.0);
  // No answer is set, so this click only shows the menu and the value stays at 0.0.
  ClickHelp();
  EXPECT_EQ(LastMenu().back(), "Enable Tooltips");  // no longer checked
  Backend().AnswerMenu("Enable Tooltips");
  ClickHelp();
  EXPECT_EQ(plug->ParameterAt(kTooltips)->value, 1.0);
}

TEST_F(HelpMenuTest, PagesOpenOnlyWhenOnline) {
  Add(new IMyHelpMenuExt(plug, kHelpArea, kManual, nullptr, -1));
  Backend().AnswerMenu("Open Manual ...");
  ClickHelp();
  Backend().AnswerMenu("Check Version ...");
  ClickHelp();
  EXPECT_EQ(Backend().AddressesOpened(), (std::vector<std::string>{kManual}));  // no version address given
  Backend().SetOnline(false);
  Backend().AnswerMenu("Open Manual ...");
  ClickHelp();
  // The list still holds the page opened while online, so a size of 1 means that nothing was
  // added.
  EXPECT_EQ(Backend().AddressesOpened().size(), 1u);
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());  // silently
}

TEST_F(HelpMenuTest, AboutBoxShowsTheBuildAndHostFacts) {
  auto* menu = Add(new IMyHelpMenuExt(plug, kHelpArea, kManual, kVersion, -1));
  // A fixed date keeps the expected text the same for each build. It has the layout of __DATE__,
  // where a one-digit day is padded with a space.
  menu->buildDate.Set("May  4 2020");
  plug->SetHost("Reaper", 0x60000);
  plug->StoreSampleRate(44100.0);
  // Two of the three declared inputs are connected, so the channel line reads 2-2 for what is
  // connected and 3-2 in brackets for what is declared.
  plug->SetInputChannelsConnected(0, 2, true);
  plug->SetInputChannelsConnected(2, 1, false);  // the side chain is declared but not connected
  plug->SetOutputChannelsConnected(0, 2, true);
  Backend().AnswerMenu("About ...");
  ClickHelp();
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  const auto& box = Backend().MessageBoxesShown()[0];
  EXPECT_EQ(box.caption, "About");
  EXPECT_EQ(box.type, 0);
  // Taken from the running build, so that the expected text fits whichever architecture the test
  // is built for.
  const std::string arch = IFxBase::ArchitectureName();
  EXPECT_EQ(box.text,
            "Manufacturer: Quenfield\nPlugin name: Testrel\nVersion: 1.3.1\nBuild date: May  4 2020\nFormat: VST3 " +
                arch + "\nHost: Reaper\nChannels: 2-2 (3-2)\nPlugin delay: 64 smp\nSample Rate: 44100.00 Hz\n");
}

TEST(AboutText, TwoFormatsAndTheDelayForms) {
  HelpPlug aax(kFormatAAX);
  aax.versionText.Set("1.3.1 beta");
  aax.StoreSampleRate(48000.0);
  aax.SetInputChannelsConnected(0, 3, true);
  aax.SetOutputChannelsConnected(0, 2, true);
  const std::string arch = IFxBase::ArchitectureName();
  HeapString text;
  IAboutTextForm morvane;
  // 64 / 48000 s is 1.33 ms, printed as 1.3ms. This form also writes 64smp without the space that
  // the plain form has.
  morvane.delayInMilliseconds = true;
  MakeAboutText(&aax, "Dec 18 2026", morvane, &text);
  EXPECT_STREQ(text.Get(), ("Manufacturer: Quenfield\nPlugin name: Testrel\nVersion: 1.3.1 beta\nBuild date: Dec 18 "
                            "2026\nFormat: AAX " +
                            arch + "\nHost: Unknown\nChannels: 3-2 (3-2)\nPlugin delay: 64smp (1.3ms)\nSample Rate: "
                                   "48000.00 Hz\n")
                               .c_str());
  // Without host and sample-rate lines, and a rate of 0 gives no division.
  IAboutTextForm shortForm;
  shortForm.hostLine = false;
  shortForm.sampleRateLine = false;
  aax.StoreSampleRate(0.0);
  // The same string is used again: the call replaces the text, or the host line of the first call
  // would still be found below.
  MakeAboutText(&aax, "Dec 18 2026", shortForm, &text);
  const std::string s = text.Get();
  EXPECT_EQ(s.find("Host:"), std::string::npos);
  EXPECT_EQ(s.find("Sample Rate"), std::string::npos);
  EXPECT_TRUE(s.ends_with("\nPlugin delay: 64 smp\n")) << s;
  morvane.sampleRateLine = false;
  // Here the rate of 0 matters, because the milliseconds are worked out from it; the delay is then
  // given as 0.0ms.
  MakeAboutText(&aax, "", morvane, &text);
  EXPECT_NE(std::string(text.Get()).find("Plugin delay: 64smp (0.0ms)\n"), std::string::npos);
}

TEST_F(HelpMenuTest, ScaleMenusOfferSubmenusCommandsAndToggles) {
  auto* menu = Add(new IMyHelpMenuTTScaleOS(plug, kHelpArea, kManual, kVersion, kTooltips, kOversampling, kGuiScale,
                                            kScaleReset, kTolerances));
  EXPECT_TRUE(menu->resizable);
  // Written straight to the parameter, so neither an edit nor a change is recorded. The value 1
  // puts the star on 150%.
  plug->ParameterAt(kGuiScale)->value = 1.0;
  ClickHelp();
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"Info (disabled)", "-", "About ...", "Open Manual ...",
                                                  "Check Version ...", "-", "Enable Tooltips (checked)", "-",
                                                  "Enable EQ Component Tolerances", "-", "GUI Scale Reset", "-",
                                                  "GUI Scale [100% 150%* 200% ]", "-", "Oversampling [Off* 2x ]"}));
  // Each setting brings its own separator, so they stand two apart: tooltips 6, tolerances 8,
  // reset 10, scale 12.
  EXPECT_EQ(menu->EntryPosition(IMyHelpMenuTTScaleOS::kGuiScaleEntry), 12);

  Backend().AnswerMenu("GUI Scale Reset");
  ClickHelp();
  EXPECT_EQ(plug->changes, (std::vector<int>{kScaleReset}));  // a command: nothing sent to the host
  EXPECT_TRUE(plug->CallsOf(HostCallKind::SendValue).empty());

  // Choosing in a submenu stores the index of the item, here 2, and goes to the host as a full
  // edit, unlike the reset command.
  Backend().AnswerMenu("200%");
  ClickHelp();
  EXPECT_EQ(plug->ParameterAt(kGuiScale)->value, 2.0);
  EXPECT_EQ(EditKinds(kGuiScale),
            (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
  Backend().AnswerMenu("200%");  // the checked item once more: the plug-in reacts again
  ClickHelp();
  EXPECT_EQ(plug->changes, (std::vector<int>{kScaleReset, kGuiScale, kGuiScale}));

  Backend().AnswerMenu("Enable EQ Component Tolerances");
  ClickHelp();
  EXPECT_EQ(plug->ParameterAt(kTolerances)->value, 1.0);
}

TEST_F(HelpMenuTest, EntriesFollowTheIndicesAProductGives) {
  // The equalisers, the strip with tolerances and the needle meter, by the indices they pass.
  struct Case {
    const char* product;
    // These follow the order of the constructor's arguments, which is not that of the menu: there
    // the tolerances and the reset come ahead of the scale, and oversampling comes last.
    int tooltips, oversampling, scale, reset, tolerances;
    std::vector<std::string> labels;
  };
  const std::vector<std::string> fixed = {"Info (disabled)", "-", "About ...", "Open Manual ...", "Check Version ..."};
  // Extends a copy, so that fixed can serve for each case.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = fixed;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"equaliser", kTooltips, -1, kGuiScale, -1, -1,
       with({"-", "Enable Tooltips (checked)", "-", "GUI Scale [100%* 150% 200% ]"})},
      {"strip", kTooltips, -1, kGuiScale, -1, kTolerances,
       with({"-", "Enable Tooltips (checked)", "-", "Enable EQ Component Tolerances", "-",
             "GUI Scale [100%* 150% 200% ]"})},
      {"meter", -1, -1, -1, -1, -1, fixed},
  };
  for (const Case& c : cases) {
    Add(new IMyHelpMenuTTScaleOS(plug, kHelpArea, kManual, kVersion, c.tooltips, c.oversampling, c.scale, c.reset,
                                 c.tolerances));
    ClickHelp();
    EXPECT_EQ(LastMenu(), c.labels) << c.product;
    // Taken away so that the next round's menu is the only one on the help area.
    editor->RemoveAllControls();
  }
  // A scale chosen in the equaliser's menu: its index, and the plug-in told of that parameter.
  Add(new IMyHelpMenuTTScaleOS(plug, kHelpArea, kManual, kVersion, kTooltips, -1, kGuiScale, -1, -1));
  Backend().AnswerMenu("150%");
  ClickHelp();
  EXPECT_EQ(plug->ParameterAt(kGuiScale)->value, 1.0);
  EXPECT_EQ(plug->changes.back(), kGuiScale);
  Backend().AnswerMenu("Enable Tooltips");  // on, so chosen it switches off
  ClickHelp();
  EXPECT_EQ(plug->ParameterAt(kTooltips)->value, 0.0);
  EXPECT_EQ(EditKinds(kTooltips),
            (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
}

TEST_F(HelpMenuTest, LeftOutEntriesAndTheKeyboardEntry) {
  // Any negative index leaves a setting out.
  auto* scale = Add(new IMyHelpMenuTTScaleOS(plug, kHelpArea, kManual, kVersion, -1, -3, kGuiScale, -1, -1));
  ClickHelp();
  // The five fixed items, one separator and the scale.
  EXPECT_EQ(LastMenu().size(), 7u);
  // -2 is the position of an entry that is not in the menu.
  EXPECT_EQ(scale->EntryPosition(IMyHelpMenuTTScaleOS::kTooltipsEntry), -2);
  EXPECT_EQ(scale->EntryPosition(IMyHelpMenuTTScaleOS::kGuiScaleEntry), 6);
  editor->RemoveAllControls();

  // The same parameters stand behind other entries here: kTolerances behind Link Quality and
  // kOversampling behind Offline Quality. The entry names come from the menu class, while the
  // sub-labels Off and 2x come from the parameter's own texts.
  auto* morvane = Add(new IMyHelpMenuMorvane(plug, kHelpArea, kManual, kVersion, kTooltips, kGuiScale, kTolerances,
                                             kOversampling, -1));
  ClickHelp();
  EXPECT_EQ(LastMenu(), (std::vector<std::string>{"Info (disabled)", "-", "About ...", "Open Manual ...",
                                                  "Check Version ...", "-", "Enable Tooltips (checked)", "-",
                                                  "GUI Scale [100%* 150% 200% ]", "-", "Link Quality to SRate", "-",
                                                  "Offline Quality [Off* 2x ]"}));
  EXPECT_EQ(morvane->EntryPosition(IMyHelpMenuMorvane::kLinkQualityEntry), 10);
  EXPECT_TRUE(morvane->aboutForm.delayInMilliseconds);
  Backend().AnswerMenu("2x");
  ClickHelp();
  EXPECT_EQ(plug->ParameterAt(kOversampling)->value, 1.0);
  editor->RemoveAllControls();

  Add(new IMyHelpMenuExtTiverin(plug, kHelpArea, kManual, kVersion, -1));
  // Counted beforehand, because choosing 2x above has already sent a value to the host.
  const size_t sent = plug->CallsOf(HostCallKind::SendValue).size();
  ClickHelp();
  EXPECT_EQ(LastMenu().back(), "Enable Keyboard");  // always offered
  Backend().AnswerMenu("Enable Keyboard");
  ClickHelp();  // with no parameter behind it, nothing happens
  EXPECT_EQ(plug->CallsOf(HostCallKind::SendValue).size(), sent);
}

}  // namespace
