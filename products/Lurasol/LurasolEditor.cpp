// The editor: one fixed skin of 650 x 470 pixels, built once at construction; the file buttons,
// the reference line and the activity box kept in step with the product, and what the refresh
// tick shows of the audio thread's readings.
#include <cstdio>
#include <cstring>

#include "framework/core/IScopedLock.h"
#include "framework/core/SplitPath.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IBitmapOverlayControl_New.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IFileSelectorControl_Hidden.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "products/Lurasol/Lurasol.h"
#include "products/Lurasol/LurasolEditorLayout.h"

using namespace lurasol;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/lurasol/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/lurasol/changes";
constexpr const char* kReferencePrefix = "Custom Style: ";
// Lengths count the prefix: its 14 characters leave room for a name of up to 31 before the line is
// cut.
constexpr size_t kLongestReferenceLine = 45, kCutReferenceLine = 41;

// Columns are identifier, file, frame count, width and height of the whole strip, so the height
// must divide by the frame count: the level knob's 6464 pixels are 101 frames of 64.
const EditorImage kImageTable[] = {
    {kImgBackground, "resources/img/bg.png", 1, 650, 470},
    {kImgCaptureButton, "resources/img/act_but1.png", 2, 72, 60},
    {kImgBypassButton, "resources/img/act_but2.png", 2, 72, 60},
    {kImgMatchStateButton, "resources/img/act_but3.png", 2, 72, 60},
    {kImgReferenceKnob, "resources/img/tune_but_a.png", 5, 84, 420},
    {kImgActivityBox, "resources/img/tune_box.png", 3, 272, 66},
    {kImgAdSwitch, "resources/img/ad_but.png", 2, 72, 44},
    {kImgCaptureLed, "resources/img/led_3.png", 3, 24, 72},
    {kImgClipLed, "resources/img/led_clip.png", 2, 24, 48},
    {kImgLevelKnob, "resources/img/tune_but_small.png", 101, 64, 6464},
    {kImgNeedle, "resources/img/tune_needle.png", 5, 272, 650},
    {kImgAbout, "resources/img/about.png", 1, 650, 470},
    {kImgMatchButton, "resources/img/match.png", 2, 64, 56},
};

// The selectors by command code, in the order of Lurasol::fileSelectors.
struct FileSelectorRow {
  int code;
  IBounds bounds;
  int32_t action;
  const char* extensions;
};
// The row number is also the index into fileSelectors and into the tips in BuildEditor.
// ShowEditorState treats the first four rows as the load and save buttons and the last row stays
// hidden, so a change of order has to be carried through all of these.
const FileSelectorRow kFileSelectorRows[Lurasol::kFileSelectors] = {
    {kLoadCapture, IBounds(84, 370, 112, 398), IFileSelectorControl_Hidden::kOpen, "lsx wav aiff"},
    {kSaveCapture, IBounds(162, 370, 190, 398), IFileSelectorControl_Hidden::kSave, "lsx"},
    {kLoadReference, IBounds(250, 370, 278, 398), IFileSelectorControl_Hidden::kOpen, "ref wav aiff"},
    {kSaveReference, IBounds(328, 370, 356, 398), IFileSelectorControl_Hidden::kSave, "ref"},
    {kConvertAudioFile, IBounds(40, 148, 176, 176), IFileSelectorControl_Hidden::kOpen, "wav aiff"},
};

IFontStyle Style(int size, const IArgbColour& colour, int align) {
  IFontStyle style(size, &colour, "Verdana", 0, align);
  style.vertical = 3;
  return style;
}

// The codes have a gap (16 to 19, then 24), so the slot is searched for rather than computed; a
// click code such as kPeakClick (22) gives -1.
int SelectorSlot(int code) noexcept {
  for (int i = 0; i < Lurasol::kFileSelectors; ++i)
    if (kFileSelectorRows[i].code == code) return i;
  return -1;
}

}  // namespace

const EditorImage* lurasol::FindEditorImage(int id) noexcept { return FindSkinImage(kImageTable, id); }
std::span<const EditorImage> lurasol::EditorImages() noexcept { return kImageTable; }

// A name of 32 characters makes a line of 46, which is cut to 41, the prefix and 27 characters of
// the name, and ends at 44 with the dots.
std::string lurasol::ReferenceLine(std::string_view name) {
  std::string line = std::string(kReferencePrefix).append(name);
  if (line.size() > kLongestReferenceLine) line.resize(kCutReferenceLine), line += "...";
  return line;
}

void Lurasol::BuildEditor(IGraphics* graphics) {
  if (!graphics) return;
  const IArgbColour white(255, 255, 255, 255), valueBackground(191, 36, 38, 42);
  const IFontStyle knobText = Style(15, white, 1);
  auto image = [graphics](int id) { return LoadCachedSkinImage(*graphics, kImageTable, id); };

  graphics->hoverHandling = true;
  graphics->AddBackgroundPanel(IArgbColour(255, 255, 255, 255));
  graphics->AddControl(new IBitmapControl(this, 0, 0, -1, image(kImgBackground)));
  graphics->AddControl(new IMyHelpMenuExt(this, IBounds(40, 84, 176, 144), kManualAddress, kChangeLogAddress), "Info");
  graphics->AddControl(new IRadioButtonsControl_3(this, IBounds(66, 229, 309, 421), kActivityState,
                                                  image(kImgCaptureButton), image(kImgBypassButton),
                                                  image(kImgMatchStateButton), IRadioButtonsControl_3::kRow, false),
                       "Capture the input, hear it dry, or hear it matched");
  // The knob strip has five frames, one for each value of "Reference Mode" from 0 to 4.
  graphics->AddControl(new IKnobMultiControl(this, 319, 219, kReferenceMode, image(kImgReferenceKnob), 0, 4.0),
                       "Reference style: four built in, or your own");
  // The -1 in place of a parameter index ties a control to no parameter. The product sets the
  // value of such a control itself, through the index AddControl returns, which is why that index
  // is kept.
  activityBoxControl = graphics->AddControl(new IBitmapControl(this, 189, 44, -1, image(kImgActivityBox)));
  needleControl = graphics->AddControl(new IBitmapControl(this, 189, 44, -1, image(kImgNeedle)));
  graphics->AddControl(new ISwitchControl(this, 198, 180, kAdMode, image(kImgAdSwitch)),
                       "Minimum phase, or linear phase with its delay reported to the host");
  // The line starts with an empty name; ShowEditorState fills in the current one.
  referenceTextControl = graphics->AddControl(new ITextControl(
      this, IBounds(238, 447, 528, 462), Style(14, IArgbColour(255, 125, 124, 123), 0), ReferenceLine("").c_str()));
  captureLedControl =
      graphics->AddControl(new IBitmapControl(this, 80, 186, -1, image(kImgCaptureLed)), "A capture is there to match");
  clipLedControl = graphics->AddControl(new IBitmapControl(this, 490, 186, -1, image(kImgClipLed)),
                                        "The output goes over full scale");
  graphics->AddControl(new IKnobMultiControlText_New(this, 429, 227, kMix, image(kImgLevelKnob), knobText,
                                                     valueBackground, true, 0, 4.0),
                       "Mix of the matched path");
  graphics->AddControl(new IKnobMultiControlText_Stepped(this, 523, 227, kGain, image(kImgLevelKnob), knobText,
                                                         valueBackground, true, 0, 4.0, -1, 1.0, 0.1, 3.0),
                       "Gain of the matched path");
  // Every selector opens here at first; TakeSelectorChoice moves it to the folder of the last
  // chosen file.
  const HeapString dataFolder = ProductDataFolder();
  static constexpr const char* kFileTips[kFileSelectors] = {
      "Load a capture, or capture an audio file", "Save the capture",
      "Load your own style, or take it from an audio file", "Save the capture as a style", nullptr};
  for (int i = 0; i < kFileSelectors; ++i) {
    const FileSelectorRow& row = kFileSelectorRows[i];
    auto* selector =
        new IFileSelectorControl_Hidden(this, row.bounds, row.code, row.action, dataFolder.Get(), row.extensions);
    // A negative index means the control was not added. Its slot then stays null, and the code
    // that uses the slots tests for that.
    fileSelectors[i] = graphics->AddControl(selector, kFileTips[i]) >= 0 ? selector : nullptr;
  }
  // The conversion of audio files into capture, reference and source files is the maker's tool.
  if (fileSelectors[kFileSelectors - 1]) fileSelectors[kFileSelectors - 1]->SetHidden(true);
  // The read-out and the click control share this rectangle: the text shows the peak, the
  // invisible control over it sends kPeakClick, on which ApplyCommand clears the peak.
  const IBounds peak(478, 355, 539, 390);
  peakTextControl =
      graphics->AddControl(new ITextControl(this, peak, Style(16, IArgbColour(255, 101, 97, 86), 1), "-144.0"));
  graphics->AddControl(new IInvisibleClickControl(this, peak, kPeakClick),
                       "Output peak since the last clear: click to clear");
  // ApplyCommand subtracts the last peak from the gain: at a gain of 2 dB and a peak of 5 dB,
  // "Gain" becomes -3 dB, always held within -24 to 24.
  graphics->AddControl(new IClickControl(this, 401, 356, kMatchClick, image(kImgMatchButton)),
                       "Gain to bring the last peak to 0 dBFS");
  aboutControl = graphics->AddControl(
      new IBitmapOverlayControl_New(this, 0, 0, image(kImgAbout), "", Style(13, IArgbColour(255, 93, 92, 91), 1),
                                    IBounds(31, 368, 63, 400), IBounds(180, 148, 470, 166)));
  // Comes last because it needs the control indices and selectors set above.
  ShowEditorState();
}

IFileSelectorControl_Hidden* Lurasol::FileSelector(int code) const noexcept {
  const int slot = SelectorSlot(code);
  return slot < 0 ? nullptr : fileSelectors[slot];
}

// ApplyParameterChange calls this, with the instance lock held, before ApplyCommand reads the
// chosen path. For a code without a selector, or a selector with no finished dialog, the path set
// earlier, for instance by SetChosenPath, stays as it is.
void Lurasol::TakeSelectorChoice(int code) {
  IFileSelectorControl_Hidden* selector = FileSelector(code);
  if (!selector || selector->GetState() != IFileSelectorControl_Hidden::kDone) return;
  selector->state = IFileSelectorControl_Hidden::kIdle;  // taken: a later code is not this choice
  HeapString path;
  selector->GetChosenFile(&path);
  // An empty path is stored too, before the return below: ApplyCommand queues no job for it,
  // whereas keeping the old path would run the previous choice again. The index stays in range,
  // since only codes 16 to 19 and 24 have a selector.
  chosenPath[code - kLoadCapture] = path.Get();
  if (path.GetLength() == 0) return;
  // The next dialog of this selector and of its partner (load and save of one kind) opens here.
  const std::string folder(SplitPathParts(path.Get()).folder);
  selector->SetInitialFolder(folder.c_str());
  const int partner = code == kLoadCapture     ? kSaveCapture
                      : code == kSaveCapture   ? kLoadCapture
                      : code == kLoadReference ? kSaveReference
                      : code == kSaveReference ? kLoadReference
                                               : code;
  // The conversion selector is its own partner and just gets the same folder again.
  if (IFileSelectorControl_Hidden* other = FileSelector(partner)) other->SetInitialFolder(folder.c_str());
}

// Copies what it shows under the instance lock and updates the controls after releasing it, so
// that a block does not wait for the editor's work.
void Lurasol::ShowEditorState() {
  if (!editor) return;
  // Cleared before the state is read: a change that arrives during the copy sets the flag again
  // and is shown on the next tick. Clearing it afterwards could lose that change. Without an
  // editor the flag stays set.
  editorSyncDue.store(false, std::memory_order_relaxed);
  int state;
  bool capture;
  std::string name;
  {
    IScopedLock lock(&instanceLock);
    state = activityState;
    capture = captureAvailable;
    name = referenceName;
  }
  for (int i = 0; i < 4; ++i) {
    const bool save = kFileSelectorRows[i].action == IFileSelectorControl_Hidden::kSave;
    // Both save buttons write the capture, the style one included, so without a capture both are
    // hidden while the load buttons stay. During a capture all four are hidden, as RunFileJob
    // refuses jobs then.
    if (fileSelectors[i]) fileSelectors[i]->SetHidden(state == kCapture || (save && !capture));
  }
  if (IControl* text = editor->GetControl(referenceTextControl)) text->SetText(ReferenceLine(name).c_str());
  // States 0, 1 and 2 become 0, 0.5 and 1, one value for each of the box's three frames.
  editor->SetControlValue(activityBoxControl, state * 0.5);
}

// GuiRefreshTick calls this after fetching new readings. It needs no lock, because shownReadings
// is the editor tick's own copy.
void Lurasol::PushMeterValues() {
  if (!editor) return;
  const LurasolReadings& r = shownReadings;
  editor->SetControlValue(needleControl, r.referenceNeedle);
  editor->SetControlValue(captureLedControl, r.captureLed ? 1.0 : 0.0);
  editor->SetControlValue(clipLedControl, r.clipLed ? 1.0 : 0.0);
  char text[32];
  std::snprintf(text, sizeof text, "%.1lf", r.peakDb);
  // The cast holds because BuildEditor stores the index of an ITextControl here; a null control
  // stays null and is skipped.
  auto* shown = static_cast<ITextControl*>(editor->GetControl(peakTextControl));
  // Readings arrive every 25 ms of audio, mostly with an unchanged peak, so the text is set only
  // when its rounding to one decimal differs.
  if (shown && std::strcmp(shown->text.Get(), text) != 0) shown->SetText(text);
}
