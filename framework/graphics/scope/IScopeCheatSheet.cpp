// The cheat sheets: built once by the constructor, drawn as a layer under the curves, and drawn
// again highlighted where the mouse (or the hovered band) points.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/CheatSheetGroup.h"
#include "framework/graphics/scope/FrequencyToNoteText.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/scope/LevelColour.h"

namespace {

// Fixed tables of named frequency ranges and a computed piano keyboard become groups of entries in
// mCheatSheet, which painting then reads by index. BuildCheatSheet has to run before the first
// paint; it appends the piano first and then the sheets of kSheets, so cheatSheetIndex 1 is the
// piano, 2 is "General 1", and 0 shows nothing. PaintCheatSheet serves both passes: with hitMode
// off it draws the entries of the chosen group, with it on just those that contain the given
// frequency. PaintCheatSheetHover makes the second pass for the mouse or the hovered band and adds
// the note's name when the piano is chosen.
struct Range {
  const char* name;
  // Drawn in place of the name when the visible part of the range is too narrow for it.
  const char* shortName;
  // In Hz, with both ends inside the range: at exactly 40 Hz "SUB BASS" and "BASS" of the first
  // table are both highlighted.
  double low, high;
};

struct Sheet {
  const char* name;
  const Range* ranges;
  int count;
};

constexpr Range kGeneral1[] = {{"SUB BASS", "SB", 0, 40},        {"BASS", "B", 40, 160},
                               {"UPPER BASS", "UB", 160, 300},   {"LOWER MID", "LM", 300, 800},
                               {"MID", "M", 800, 2500},          {"UPPER MID", "UM", 2500, 5000},
                               {"HIGH", "H", 5000, 10000},       {"ULTRA HIGH", "UH", 10000, 20000}};
constexpr Range kGeneral2[] = {{"RUMBLE", "RU", 0, 60},          {"BOTTOM", "BO", 60, 100},
                               {"WARMTH", "WA", 100, 450},       {"HONK", "HO", 450, 1000},
                               {"TINNY", "TI", 1000, 2000},      {"CRUNCH", "CR", 2000, 4000},
                               {"PRESENCE", "PR", 4000, 6000},   {"DEFINITION", "DE", 6000, 10000},
                               {"AIR", "AI", 10000, 20000}};
// These run from C to C, so octave 4 starts at 261.63 Hz, whereas the piano's C4 already starts at
// 254.18 Hz, halfway down to B3.
constexpr Range kOctaves[] = {{"0", "0", 16.35, 32.7},       {"1", "1", 32.7, 65.41},       {"2", "2", 65.41, 130.81},
                              {"3", "3", 130.81, 261.63},    {"4", "4", 261.63, 523.25},    {"5", "5", 523.25, 1046.5},
                              {"6", "6", 1046.5, 2093},      {"7", "7", 2093, 4186.01},     {"8", "8", 4186.01, 8372.02}};
// Ranges may leave gaps: 150 Hz lies between "RUMBLE" and "MUD", so hovering there highlights
// nothing.
constexpr Range kVocal[] = {{"RUMBLE", "RU", 0, 100},         {"MUD", "MU", 200, 500},
                            {"WORD CLARITY", "WO", 800, 1500}, {"PRESENCE", "PR", 2500, 4500},
                            {"SIBILANTS", "SI", 5000, 10000},  {"AIR", "AI", 10000, 16000}};
constexpr Range kBassGuitar[] = {{"RUMBLE", "RU", 0, 70},          {"BODY", "BO", 80, 200},
                                 {"MUD", "MU", 250, 500},          {"DEFINITION", "DE", 500, 800},
                                 {"ATTACK", "AT", 1200, 1500},     {"STRING NOISE", "ST", 2000, 5000}};
constexpr Range kElectricGuitar[] = {{"RUMBLE", "RU", 0, 120},      {"BODY", "BO", 150, 300},
                                     {"CHARACTER", "CH", 300, 1000}, {"HONK", "HO", 1000, 2000},
                                     {"PRESENCE", "PR", 3000, 10000}};
constexpr Range kAcousticGuitar[] = {{"RUMBLE", "RU", 0, 70},          {"WOOD", "WO", 200, 400},
                                     {"WARMTH", "WA", 500, 1000},      {"DEFINITION", "DE", 1500, 2500},
                                     {"AIR", "AI", 7000, 10000}};
constexpr Range kPiano[] = {{"LOW END", "LE", 0, 50},        {"WARMTH", "WA", 50, 250},     {"BODY", "BO", 250, 3000},
                            {"PRESENCE", "PR", 3000, 5000},  {"ATTACK", "AT", 5000, 6000},  {"CLARITY", "CL", 7000, 9000},
                            {"SHARP", "SH", 10000, 15000}};
constexpr Range kStrings[] = {{"LOW END", "LE", 0, 50},      {"WEIGHT", "WE", 80, 300},     {"ATTACK", "AT", 500, 1000},
                              {"NOISES", "NO", 2000, 5000},  {"SPARKLE", "SP", 7000, 12000}};
constexpr Range kBassDrum[] = {{"LOW END", "LE", 0, 40},     {"BODY", "BO", 90, 145},       {"MUD", "MU", 250, 600},
                               {"KNOCK", "KN", 2000, 4000},  {"CLICK", "CL", 4000, 8000}};
constexpr Range kSnare[] = {{"LOW END", "LE", 0, 120},       {"BODY", "BO", 200, 400},      {"RING", "RI", 400, 600},
                            {"SMACK", "SM", 2000, 4000},     {"DEFINITION", "DE", 6000, 10000}};
constexpr Range kTom[] = {{"LOW END", "LE", 0, 100},         {"BODY", "BO", 100, 300},      {"ATTACK", "AT", 3000, 5000},
                          {"PRESENCE", "PR", 5000, 12000}};
constexpr Range kHiHat[] = {{"LOW END", "LE", 0, 200}, {"CLANK", "CL", 200, 400}, {"AIR", "AI", 6000, 15000}};

// The count comes from the array's type, so a range added to a table needs no second edit. The
// sheet keeps only a pointer, which is why the tables must have static storage.
template <int N>
constexpr Sheet MakeSheet(const char* name, const Range (&ranges)[N]) {
  return {name, ranges, N};
}

// After "PianoKeys", in the order of the owner's "EQ Cheat Sheet" values.
const Sheet kSheets[] = {
    MakeSheet("General 1", kGeneral1),         MakeSheet("General 2", kGeneral2),
    MakeSheet("Octaves", kOctaves),            MakeSheet("Vocal", kVocal),
    MakeSheet("Bass Guitar", kBassGuitar),     MakeSheet("Electric Guitar", kElectricGuitar),
    MakeSheet("Acoustic Guitar", kAcousticGuitar), MakeSheet("Piano", kPiano),
    MakeSheet("Strings", kStrings),            MakeSheet("Drums:Bass", kBassDrum),
    MakeSheet("Drums:Snare", kSnare),          MakeSheet("Drums:Tom", kTom),
    MakeSheet("Drums:HiHat Cymbals", kHiHat),
};

// Halves round up: 261.6256 becomes 261.63.
double Round2(double v) { return std::floor(v * 100 + 0.5) / 100; }

// Equal temperament, A4 = 440 Hz, to two decimals; semitone 0 is C.
double NoteFrequency(int octave, int semitone) { return Round2(440 * std::pow(2.0, (12 * octave + semitone - 57) / 12.0)); }

// The lower end of a note's range: where it meets the note below.
double NoteLow(int octave, int semitone) {
  // The geometric mean is the midpoint on a log axis: for A4, sqrt(440 * 415.30) gives 427.47 Hz.
  // Semitones outside 0 to 11 work too, as -1 is the B of the octave below and 12 the next C. A
  // note's upper end is this function's value for the next semitone, so neighbours meet without a
  // gap.
  return Round2(std::sqrt(NoteFrequency(octave, semitone) * NoteFrequency(octave, semitone - 1)));
}

// Parallel to kWhiteNames. The steps of one semitone, E to F and B to C, have no black key between
// them, hence five black keys to seven white ones.
constexpr int kWhiteSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr const char* kWhiteNames[7] = {"C", "D", "E", "F", "G", "A", "B"};
// Each black key with the white key to its left (0 to 6).
constexpr int kBlackSemitones[5] = {1, 3, 6, 8, 10};
constexpr int kBlackLeftWhite[5] = {0, 1, 3, 4, 5};
constexpr const char* kBlackNames[5][2] = {{"C#", "Db"}, {"D#", "Eb"}, {"F#", "Gb"}, {"G#", "Ab"}, {"A#", "Bb"}};

}  // namespace

void IScope::AddCheatSheetEntry(CheatSheetGroup* group, const char* name, const char* shortName, double low,
                                double high) {
  CheatSheetEntry* entry = new CheatSheetEntry;
  entry->name.Set(name);
  entry->shortName.Set(shortName);
  entry->low = low;
  entry->high = high;
  group->Add(entry);
}

// low and high are the pitches that count as this note, while keyLeft and keyRight say where the
// key is drawn. The two differ because white keys are drawn equally wide although their notes are
// not equally spaced.
void IScope::AddPianoKeyEntry(CheatSheetGroup* group, const char* name, double note, double low, double high,
                              double keyLeft, double keyRight, bool black) {
  CheatSheetEntry* entry = new CheatSheetEntry;
  entry->name.Set(name);
  entry->low = low;
  entry->high = high;
  entry->note = note;
  entry->key = 1;
  entry->black = black ? 1 : 0;
  entry->keyLeft = keyLeft;
  entry->keyRight = keyRight;
  group->Add(entry);
}

void IScope::BuildCheatSheet() {
  CheatSheetGroup* piano = new CheatSheetGroup("PianoKeys");
  for (int o = 0; o <= 8; ++o) {
    // The white keys share the octave from C to the next C evenly on the log axis.
    const double from = NoteLow(o, 0), to = NoteLow(o + 1, 0);
    double edge[8];
    // Equal ratios give equal widths in pixels. In octave 4 the edges run from 254.18 to 508.35
    // Hz, each about 1.104 times the last, so D starts near 280.6 Hz.
    for (int i = 0; i <= 7; ++i) edge[i] = Round2(from * std::pow(to / from, i / 7.0));
    char name[32];  // room for any octave number the compiler can imagine
    for (int i = 0; i < 7; ++i) {
      const int s = kWhiteSemitones[i];
      std::snprintf(name, sizeof name, "%s%d", kWhiteNames[i], o);
      AddPianoKeyEntry(piano, name, NoteFrequency(o, s), NoteLow(o, s), NoteLow(o, s + 1), edge[i], edge[i + 1], false);
    }
    // The black keys follow the white ones of their octave because painting goes in list order and
    // they must land on top.
    for (int i = 0; i < 5; ++i) {
      const int s = kBlackSemitones[i], w = kBlackLeftWhite[i];
      // A black key reaches from the log middle of the white key on its left to the middle of the
      // one on its right. The largest w is 5, so w + 2 stays within the eight edges.
      const double left = Round2(std::sqrt(edge[w] * edge[w + 1])), right = Round2(std::sqrt(edge[w + 1] * edge[w + 2]));
      std::snprintf(name, sizeof name, "%s%d/%s%d", kBlackNames[i][0], o, kBlackNames[i][1], o);
      AddPianoKeyEntry(piano, name, NoteFrequency(o, s), NoteLow(o, s), NoteLow(o, s + 1), left, right, true);
    }
  }
  // The list owns a group only once it has accepted it; a refused one is still ours to free.
  if (!mCheatSheet.Append(piano)) delete piano;
  for (const Sheet& sheet : kSheets) {
    CheatSheetGroup* group = new CheatSheetGroup(sheet.name);
    for (int i = 0; i < sheet.count; ++i)
      AddCheatSheetEntry(group, sheet.ranges[i].name, sheet.ranges[i].shortName, sheet.ranges[i].low,
                         sheet.ranges[i].high);
    if (!mCheatSheet.Append(group)) delete group;
  }
}

// Returns true only in hit mode, when the frequency lies in a shown entry, even if that entry is
// then skipped as outside the graph.
bool IScope::PaintCheatSheet(IGraphics* graphics, bool hitMode, double frequency) {
  if (cheatSheetIndex <= 0) return false;
  const CheatSheetGroup* group = CheatSheetGroupAt(cheatSheetIndex - 1);
  if (!group) return false;
  const double k = 1 / (std::log10(fHi) - std::log10(fLo));
  bool any = false;
  for (int i = 0; i < group->Count(); ++i) {
    const CheatSheetEntry* e = group->At(i);
    if (!e->shown) continue;
    if (hitMode) {
      // Keys are matched by the note's range, not by their drawn edges, so the highlighted key can
      // lie slightly beside the mouse.
      if (!(e->low <= frequency && frequency <= e->high)) continue;
      any = true;
    }
    int a, b;
    if (e->key) {
      // Leaves a gap between keys: edges at 100 and 120 give a white key 101 to 119 and a black
      // one 102 to 118.
      a = FreqToX(e->keyLeft, k) + 1 + (e->black ? 1 : 0);
      b = FreqToX(e->keyRight, k) - (e->black ? 2 : 1);
    } else {
      a = FreqToX(e->low, k);
      b = FreqToX(e->high, k);
    }
    // Drops an entry only if both ends lie off the same side; one that spans the whole graph stays
    // and is cut to it below.
    if (!((a >= graph.left || b >= graph.left) && (a <= graph.right || b <= graph.right))) continue;
    a = std::clamp(a, graph.left, graph.right);
    b = std::clamp(b, graph.left, graph.right);
    const int bottom = graph.top + (e->key && e->black ? len10 : len15);
    IArgbColour colour;
    if (e->key) {
      colour = hitMode ? IArgbColour(128, 255, 0, 0) : e->black ? IArgbColour(192, 0, 0, 0) : IArgbColour(192, 255, 255, 255);
    } else {
      // The colour follows the range's lower end on a log scale from 10 Hz to 22 kHz.
      colour = LevelColour(std::log(10.0), std::log(22000.0), std::log(e->low));
      colour.A = 128;
      graphics->PaintLineColourAlpha(colour, a, graph.top, a, graph.bottom, &blend, true);
      graphics->PaintLineColourAlpha(colour, b, graph.top, b, graph.bottom, &blend, true);
    }
    graphics->FillBounds(colour, IBounds(a, graph.top, b, bottom), &blend);
    if (e->key) continue;
    IFontStyle* font = hitMode ? &mSheetHighlightFont : &mSheetFont;
    IBounds measured(a + 2, graph.top, a + len20, graph.top + len12);
    const char* text = e->name.Get();
    // The label has to end before b. With a = 100, b = 150 and a name 80 wide, 182 is too far, so
    // the short name is taken. That one is given room for two font heights: at 15, 132 still fits,
    // but with b = 130 the bar stays without text.
    if (graphics->MeasureText(font, text, &measured) && a + 2 + measured.Width() >= b) {
      text = e->shortName.Get();
      if (a + 2 + 2 * fontSheet >= b) continue;
      // Measuring writes into the rectangle, so it is set up afresh for the second text.
      measured = IBounds(a + 2, graph.top, a + len20, graph.top + len12);
      graphics->MeasureText(font, text, &measured);
    }
    IBounds place(a + 2, graph.top, a + 2 + measured.Width(), graph.top + measured.Height());
    graphics->PaintText(font, text, &place);
  }
  return any;
}

void IScope::PaintCheatSheetHover(IGraphics* graphics) {
  if (cheatSheetIndex <= 0 || !InGraph(mouseX, mouseY)) return;
  // A hovered band takes precedence over the mouse, so the highlight shows the band's own
  // frequency.
  const bool bandHovered = hitBand >= 0 && hitBand < bandCount;
  const double f = bandHovered ? bandFrequency[hitBand] : mouseFrequency;
  // The call paints the highlight as well as testing for one, so it must come first. The piano
  // ends at about 8134 Hz, above which no note is written.
  if (!PaintCheatSheet(graphics, true, f) || cheatSheetIndex != 1) return;
  char note[kNoteTextSize], cents[kNoteTextSize];
  int octave = 0;
  FrequencyToNoteText(f, note, cents, &octave);
  IBounds measured;
  // The box is sized by a sample text rather than the note shown, so its width does not jump from
  // note to note.
  graphics->MeasureText(&mReadoutFont, octave > 9 ? "A#10" : "A#9", &measured);
  const int w = measured.Width();
  int x = graph.left + Pixel(graphWidth * (std::log10(f) - std::log10(fLo)) / (std::log10(fHi) - std::log10(fLo))) - w / 2;
  // Keeps the background, which is len5 wider on each side, inside the graph: with edges at 32 and
  // 832, len5 = 5 and w = 40, x stays within 37 to 787.
  x = x < graph.left + len5 ? graph.left + len5 : std::min(x, graph.right - len5 - w);
  // Just below the keys, which reach down len15 at most.
  const int y = graph.top + len20;
  graphics->FillBounds(readoutBackground, IBounds(x - len5, y, x + w + len5, y + fontScale), &blend);
  IBounds place(x, y, x + w, y + fontScale);
  graphics->PaintText(&mReadoutFont, note, &place);
}
