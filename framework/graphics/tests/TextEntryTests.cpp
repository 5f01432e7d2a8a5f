// Value entry in a text field: opened by a right click, committed or dropped on the next timer
// tick, the typed value entered as an edit of its own.
#include "framework/graphics/tests/EditorFixture.h"
#include "platform/graphics/TextEntry.h"

namespace {

using platform::MouseButton;

class TextEntryTest : public EditorFixture {
 public:
  void OpenOn(int x, int y) {
    Down(x, y, MouseButton::Right);
    Up(x, y, MouseButton::Right);
    ASSERT_NE(editor->EntryField(), nullptr);
    plug->ClearCalls();
  }
  void Press(int virtualKey) {
    platform::InjectKey(virtualKey, true);
    platform::InjectKey(virtualKey, false);
  }
};

TEST_F(TextEntryTest, TypedKiloValueIsEnteredOnTheNextTick) {
  OpenOn(130, 20);
  platform::TextEntry* entry = editor->EntryField();
  EXPECT_EQ(entry->Text(), "1000");  // the display text, shown selected
  EXPECT_TRUE(entry->AllSelected());
  // In the 40 x 16 box on the control's centre, one pixel larger.
  EXPECT_EQ(entry->GetWindow().RectInParent(), (platform::Rect{110, 22, 151, 39}));
  EXPECT_EQ(editor->GetEntryState(), IGraphicsWin::kEntryFocused);

  platform::InjectText("2kx");  // letters other than k are refused
  EXPECT_EQ(entry->Text(), "2k");
  Press(platform::kKeyEnter);
  EXPECT_TRUE(plug->Kinds().empty());  // applied by the timer, not by the key
  Ticks(1);
  EXPECT_EQ(editor->EntryField(), nullptr);
  EXPECT_EQ(plug->Kinds(),
            (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kFreq)->value, 2000.0);
  EXPECT_DOUBLE_EQ(freq->value, 0.1);
}

TEST_F(TextEntryTest, EscapeWheelAndClicksCancelOrCommit) {
  struct Case {
    const char* name;
    void (*end)(TextEntryTest&);
    bool applied;
  };
  const Case cases[] = {
      {"escape", [](TextEntryTest& t) { t.Press(platform::kKeyEscape); }, false},
      {"click in the editor while typing", [](TextEntryTest& t) { t.Down(5, 80), t.Up(5, 80); }, false},
      {"cancel from the editor", [](TextEntryTest& t) { t.editor->CancelTextEntry(); }, false},
      {"focus taken away", [](TextEntryTest& t) { platform::SetFocus(t.window); }, true},
  };
  for (const Case& c : cases) {
    OpenOn(130, 20);
    platform::InjectText("5");
    c.end(*this);
    Ticks(1);
    EXPECT_EQ(editor->EntryField(), nullptr) << c.name;
    EXPECT_EQ(!plug->CallsOf(HostCallKind::SendValue).empty(), c.applied) << c.name;
    plug->SetParameterFromHost(kFreq, 0.05);
  }
}

TEST_F(TextEntryTest, UnmatchedTextLeavesAListedValueAlone) {
  // A two-state parameter without value texts takes a typed number; anything else changes nothing.
  plug->ParameterAt(kSwitch)->valueTexts.Resize(0, true);
  greyed->SetGreyed(false);
  greyed->valueEntryDisabled = false;
  plug->SetParameterFromHost(kSwitch, 1.0);
  plug->PushParametersToGui();
  OpenOn(20, 20);
  platform::InjectText("+");
  Press(platform::kKeyEnter);
  Ticks(1);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kSwitch)->value, 1.0);
  OpenOn(20, 20);
  platform::InjectText("0");
  Press(platform::kKeyEnter);
  Ticks(1);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kSwitch)->value, 0.0);

  // So does an enumeration without value texts, instead of an empty menu.
  plug->ParameterAt(kMode)->valueTexts.Resize(0, true);
  OpenOn(80, 20);
  EXPECT_TRUE(Backend().MenusShown().empty());
  platform::InjectText("7");
  Press(platform::kKeyEnter);
  Ticks(1);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kMode)->value, 7.0);
}

// The field is read as a host's text is (the parameter's own rule): what the filter lets through,
// or a text given when it opens, that is no number of the range changes nothing.
TEST_F(TextEntryTest, TextThatIsNoValueOfTheRangeChangesNothing) {
  IParamValue* parameter = plug->ParameterAt(kFreq);
  for (const char* text : {"nan", "inf", "-inf", "1e999", "30k", "-5", "", "k", "3 dB"}) {
    editor->OpenTextEntry(freq, &freq->textStyle, freq->drawBounds, text, parameter);
    ASSERT_NE(editor->EntryField(), nullptr) << text;
    Press(platform::kKeyEnter);
    Ticks(1);
    EXPECT_EQ(editor->EntryField(), nullptr) << text;
    EXPECT_DOUBLE_EQ(parameter->value, 1000.0) << text;
    EXPECT_TRUE(plug->CallsOf(HostCallKind::SendValue).empty()) << text;
  }
  // The unit, and the ends of the range as displayed, are read as a host's text is.
  editor->OpenTextEntry(freq, &freq->textStyle, freq->drawBounds, "20000 Hz", parameter);
  Press(platform::kKeyEnter);
  Ticks(1);
  EXPECT_DOUBLE_EQ(parameter->value, 20000.0);
}

TEST_F(TextEntryTest, FreeTextGoesToTheControl) {
  editor->OpenTextEntry(pad, &pad->textStyle, pad->drawBounds, "name", nullptr);
  platform::InjectText("two");  // over the selected text
  Press(platform::kKeyEnter);
  Ticks(1);
  EXPECT_EQ(log.back(), "pad text two");
}

TEST_F(TextEntryTest, ClosingDropsTheTextAndEntryWorksAgainAfterReopening) {
  OpenOn(130, 20);
  platform::InjectText("7");
  editor->CloseWindow();
  EXPECT_EQ(editor->EntryField(), nullptr);
  window = editor->OpenWindow(host);
  Ticks(1);
  EXPECT_TRUE(plug->CallsOf(HostCallKind::SendValue).empty());
  OpenOn(130, 20);
  platform::InjectText("7");
  Press(platform::kKeyEnter);
  Ticks(1);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kFreq)->value, 7.0);
}

}  // namespace
