/*
 * Turns the text of an art table into image specs, one table line at a time. ParseArtTable looks
 * at the first non-blank character: a '+' line changes the image last added, by way of
 * ParseArtDetail or CopyLikeImage, while other lines go to ParseArtLine, which starts a fresh
 * spec. The order of lines therefore matters: a detail needs its image above it, and "+ frame"
 * marks the elements that follow it. The small word parsers only answer true or false; their
 * callers write the message, and ParseArtTable puts the line number before it. Parsing stops at
 * the first malformed line, with the images read so far still in the list.
 */
#include "tools/art/ArtImageSpec.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

namespace art {

namespace {

// Compares the whole word, case included, with each table name, and leaves *style alone when none
// fits. A new ArtStyle needs a row here before a table can name it.
bool ParseStyle(const std::string& word, ArtStyle* style) {
  static const struct {
    const char* name;
    ArtStyle style;
  } kStyles[] = {{"flat", ArtStyle::Flat}, {"gradient", ArtStyle::Gradient}, {"panel", ArtStyle::Panel},
                 {"knob", ArtStyle::Knob}, {"button", ArtStyle::Button}, {"backdrop", ArtStyle::Backdrop},
                 {"wordmark", ArtStyle::Wordmark}, {"led", ArtStyle::Led}, {"icon-play", ArtStyle::IconPlay},
                 {"icon-reset", ArtStyle::IconReset}, {"icon-sync", ArtStyle::IconSync},
                 {"icon-write", ArtStyle::IconWrite}, {"icon-view", ArtStyle::IconView},
                 {"icon-setup", ArtStyle::IconSetup}, {"icon-table", ArtStyle::IconTable},
                 {"icon-log", ArtStyle::IconLog}, {"icon-layout", ArtStyle::IconLayout},
                 {"icon-scroll", ArtStyle::IconScroll},
                 {"dial", ArtStyle::Dial}, {"selector", ArtStyle::Selector}, {"switch", ArtStyle::Switch},
                 {"lamp", ArtStyle::Lamp}, {"meter", ArtStyle::Meter}, {"reduction", ArtStyle::Reduction}, {"compose", ArtStyle::Compose},
                 {"clear", ArtStyle::Clear}, {"caption", ArtStyle::Caption}, {"needle", ArtStyle::Needle},
                 {"ring", ArtStyle::Ring}, {"level", ArtStyle::Level}, {"bar", ArtStyle::Bar},
                 {"glowlamp", ArtStyle::GlowLamp},
                 {"slider", ArtStyle::Slider}, {"balance", ArtStyle::Balance}, {"pandial", ArtStyle::PanDial},
                 {"mark", ArtStyle::Mark}};
  for (const auto& s : kStyles)
    if (word == s.name) {
      *style = s.style;
      return true;
    }
  return false;
}

// The whole word must be the number, so "12px" fails on the 'p' that strtol stops at. A value too
// long for a long comes back clamped to its limit and then fails the range test. *out is written
// on success only.
bool ParseInt(const std::string& word, int* out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || v < 1 || v > 32767) return false;
  *out = static_cast<int>(v);
  return true;
}

// Needs exactly seven characters, so short forms such as #fff fail. "#ff8000" becomes 0x00ff8000,
// whose top byte of 0 the painter takes as opaque.
bool ParseColour(const std::string& word, uint32_t* out) {
  if (word.size() != 7 || word[0] != '#') return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(word.c_str() + 1, &end, 16);
  if (*end != '\0') return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

// A detail's colour: #rrggbb, or #rrggbbaa with the opacity in the top byte (00 is no colour).
bool ParseDetailColour(const std::string& word, uint32_t* out) {
  if (word.size() != 9) return ParseColour(word, out);
  uint32_t rgb = 0, alpha = 0;
  // The two opacity digits are padded to a seven-character word so that ParseColour can read them:
  // "#33669980" gives rgb 0x336699 and, from "#000080", alpha 0x80, together 0x80336699. An
  // opacity of 00 must fail, because a top byte of 0 would be drawn opaque.
  if (!ParseColour(word.substr(0, 7), &rgb) || !ParseColour("#0000" + word.substr(7), &alpha) || alpha == 0)
    return false;
  *out = alpha << 24 | rgb;
  return true;
}

// A plain name: letters, digits, '_', '-' and '.', not starting with a dot.
bool PlainName(const std::string& name) {
  // Barring a leading dot also rules out "." and "..", so a folder word cannot step out of the
  // output folder.
  if (name.empty() || name[0] == '.') return false;
  // The cast is needed because isalnum is undefined for negative char values, which bytes above
  // 127 can be.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

bool ParseNumber(const std::string& word, double* out) {
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // strtod also accepts "nan" and "inf". The range is tested as a negated "inside" so that NaN,
  // for which both comparisons are false, is rejected too.
  if (word.empty() || *end != '\0' || !(v > -100000 && v < 100000)) return false;
  *out = v;
  return true;
}

// Reads as many words as there are targets, beginning at index `from`. The length is tested first,
// so callers may run this before their own count checks. On failure the targets before the bad
// word have already been written.
bool ParseNumbers(const std::vector<std::string>& words, size_t from, std::initializer_list<double*> outs) {
  if (words.size() < from + outs.size()) return false;
  size_t i = from;
  for (double* out : outs)
    if (!ParseNumber(words[i++], out)) return false;
  return true;
}

// Splits at runs of white space, so repeated blanks give no empty words and a blank line gives an
// empty list.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The rest of the line after the first `count` words, as written.
std::string TextAfterWords(const std::string& line, size_t count) {
  size_t pos = 0;
  for (size_t i = 0; i < count; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    pos = line.find_first_of(" \t", pos);
    // Reached when the line has too few words, or when the last counted word ends the line; either
    // way no text follows. Spaces inside and after the returned text are kept, which Words would
    // lose.
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? "" : line.substr(pos);
}

}  // namespace

// Frames count from 0 here. With three labels, frame 5 falls outside and gets labels[2]. The
// static empty string exists so that a reference can be returned when there are no labels.
const std::string& ArtImageSpec::Label(int frame) const noexcept {
  static const std::string kNone;
  if (labels.empty()) return kNone;
  return labels[frame >= 0 && frame < static_cast<int>(labels.size()) ? frame : labels.size() - 1];
}

// Setting lines (scale, column, frame, labels) write straight into the spec and return at once.
// Drawing lines fill a local element that is appended only at the end, so a malformed one adds
// nothing. A rejected setting may already have stored a value, so callers should give up on the
// spec after false, as ParseArtTable does.
bool ParseArtDetail(const std::string& line, ArtImageSpec* spec, std::string* error) {
  const std::vector<std::string> words = Words(line);
  if (words.size() < 2 || words[0] != "+") {
    *error = "expected: + scale|labels|column|frame|rect|line|text|arc|tick|label|poly|disc ...";
    return false;
  }
  const std::string& kind = words[1];
  if (kind == "scale") {
    if (words.size() != 3 || !ParseNumber(words[2], &spec->scale) || spec->scale <= 0) {
      *error = "expected: + scale <factor above 0>";
      return false;
    }
    return true;
  }
  if (kind == "column") {
    // The short form has four words, the long one six. The short form does not touch columnY and
    // columnHeight, so they keep their earlier values, at first 0 for the whole height.
    const bool placed = words.size() == 4 ||
                        (words.size() == 6 && ParseNumber(words[4], &spec->columnY) &&
                         ParseNumber(words[5], &spec->columnHeight) && spec->columnY >= 0 && spec->columnHeight > 0);
    if (!placed || !ParseNumber(words[2], &spec->columnX) || !ParseNumber(words[3], &spec->columnWidth) ||
        spec->columnX < 0 || spec->columnWidth <= 0) {
      *error = "expected: + column <x> <width above 0> [<y> <height above 0>]";
      return false;
    }
    return true;
  }
  if (kind == "frame") {
    double frame = -1;
    // The range tests come before the cast, so the value fits an int when it is converted. The
    // comparison with the cast value then rejects fractions: 2.5 differs from 2.
    if (words.size() != 3 || !ParseNumber(words[2], &frame) || frame < 0 || frame > spec->frames ||
        frame != static_cast<int>(frame)) {
      *error = "expected: + frame <0 or a frame of the image, from 1>";
      return false;
    }
    spec->detailFrame = static_cast<int>(frame);
    return true;
  }
  if (kind == "labels") {
    const std::string text = TextAfterWords(line, 2);
    // A second labels line replaces the first instead of adding to it.
    spec->labels.clear();
    // The loop pushes before it looks for the end, so there is at least one label, and empty
    // pieces count: "A||B" gives "A", "" and "B", leaving the second frame without a label.
    for (size_t start = 0;;) {
      const size_t bar = text.find('|', start);
      spec->labels.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    return true;
  }
  ArtElement e;
  if (kind == "rect") {
    e.kind = ArtElement::Rect;
    // Five numbers read from word 2 prove only seven words, so the count has to be checked before
    // words[7] is used. Words 7, 8 and 9 are the top, bottom and border colours.
    if (!ParseNumbers(words, 2, {&e.x, &e.y, &e.w, &e.h, &e.size}) || words.size() < 8 || words.size() > 10 ||
        !ParseDetailColour(words[7], &e.colour1) || (words.size() > 8 && !ParseDetailColour(words[8], &e.colour2)) ||
        (words.size() > 9 && !ParseDetailColour(words[9], &e.border))) {
      *error = "expected: + rect x y w h radius #top [#bottom [#border]]";
      return false;
    }
    // Flags record whether the optional colours were given, since the value cannot tell: #000000
    // is 0, the same as an unset colour.
    e.hasColour2 = words.size() > 8;
    e.hasBorder = words.size() > 9;
  } else if (kind == "line") {
    e.kind = ArtElement::Line;
    if (words.size() != 8 || !ParseNumbers(words, 2, {&e.x, &e.y, &e.w, &e.h, &e.size}) ||
        !ParseDetailColour(words[7], &e.colour1)) {
      *error = "expected: + line x1 y1 x2 y2 width #colour";
      return false;
    }
  } else if (kind == "arc") {
    e.kind = ArtElement::Arc;
    if (words.size() != 9 || !ParseNumbers(words, 2, {&e.x, &e.y, &e.w, &e.h, &e.to, &e.size}) ||
        !ParseDetailColour(words[8], &e.colour1)) {
      *error = "expected: + arc cx cy r from to width #colour";
      return false;
    }
  } else if (kind == "tick") {
    e.kind = ArtElement::Tick;
    if (words.size() != 9 || !ParseNumbers(words, 2, {&e.x, &e.y, &e.w, &e.h, &e.to, &e.size}) ||
        !ParseDetailColour(words[8], &e.colour1)) {
      *error = "expected: + tick cx cy r1 r2 angle width #colour";
      return false;
    }
  } else if (kind == "label") {
    e.kind = ArtElement::Label;
    // The angle goes into `to`, not `h`, which a label leaves at 0. The demand for nine words also
    // makes words[8] valid in the test for "bold" below.
    if (words.size() < 9 || !ParseNumbers(words, 2, {&e.x, &e.y, &e.w, &e.to, &e.size}) ||
        !ParseDetailColour(words[7], &e.colour1)) {
      *error = "expected: + label cx cy r angle size #colour [bold] words";
      return false;
    }
    // The text starts at word 8, or at 9 after "bold". A label consisting only of "bold" is thus
    // left without text and rejected; "bold bold" draws that word in bold type.
    size_t first = 8;
    if (words[8] == "bold") {
      e.bold = true;
      ++first;
    }
    e.text = TextAfterWords(line, first);
    if (e.text.empty()) {
      *error = "a label needs its words";
      return false;
    }
  } else if (kind == "poly") {
    e.kind = ArtElement::Poly;
    // The colour stands before the corners because their number is open, so coordinates start at
    // word 3. Without the guard the unsigned subtraction would wrap to a huge size for a bare "+
    // poly".
    e.points.resize(words.size() > 3 ? words.size() - 3 : 0);
    bool numbers = true;
    for (size_t i = 0; i < e.points.size(); ++i) numbers = numbers && ParseNumber(words[3 + i], &e.points[i]);
    // Nine words are the least: '+', the kind, the colour and six coordinates for three corners.
    // An odd number of coordinates would leave a corner without its y.
    if (words.size() < 9 || (words.size() - 3) % 2 != 0 || !ParseDetailColour(words[2], &e.colour1) || !numbers) {
      *error = "expected: + poly #colour x y x y x y ...";
      return false;
    }
  } else if (kind == "disc") {
    e.kind = ArtElement::Disc;
    if (words.size() < 6 || words.size() > 7 || !ParseNumbers(words, 2, {&e.x, &e.y, &e.w}) || e.w <= 0 ||
        !ParseDetailColour(words[5], &e.colour1) || (words.size() > 6 && !ParseDetailColour(words[6], &e.colour2))) {
      *error = "expected: + disc cx cy r #centre [#edge]";
      return false;
    }
    e.hasColour2 = words.size() > 6;
  } else if (kind == "text") {
    e.kind = ArtElement::Text;
    if (words.size() < 10 || !ParseNumbers(words, 2, {&e.x, &e.y, &e.w, &e.h, &e.size}) ||
        !ParseDetailColour(words[7], &e.colour1) || words[8].size() != 1 ||
        std::string("lcr").find(words[8]) == std::string::npos) {
      *error = "expected: + text x y w h size #colour l|c|r [bold] words";
      return false;
    }
    e.align = words[8][0];
    size_t first = 9;
    if (words[9] == "bold") {
      e.bold = true;
      ++first;
    }
    e.text = TextAfterWords(line, first);
    if (e.text.empty()) {
      *error = "a text element needs its words";
      return false;
    }
  } else {
    *error = "unknown detail " + kind;
    return false;
  }
  // Stamps the element with the frame set by the latest "+ frame" line, 0 when there was none, so
  // moving such a line changes where later elements appear.
  e.frame = spec->detailFrame;
  spec->elements.push_back(e);
  return true;
}

bool ParseArtLine(const std::string& line, ArtImageSpec* spec, std::string* error) {
  *spec = ArtImageSpec();
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  // The spec was reset above, so success with an empty file name is how a caller recognises a line
  // to skip.
  if (words.empty() || words[0][0] == '#') return true;
  if (words.size() < 5) {
    *error = "expected: file style width height frames [v|h] [#rrggbb [#rrggbb]]";
    return false;
  }
  spec->file = words[0];
  // Splits at the first slash only. In "a/b/c.png" the name is then "b/c.png", whose slash
  // PlainName rejects; "/c.png" fails for its empty folder name.
  const size_t slash = spec->file.find('/');
  const std::string name = slash == std::string::npos ? spec->file : spec->file.substr(slash + 1);
  if ((slash != std::string::npos && !PlainName(spec->file.substr(0, slash))) || !PlainName(name) ||
      name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0) {
    *error = "the file must be a plain name ending in .png, in at most one plain folder";
    return false;
  }
  if (!ParseStyle(words[1], &spec->style)) {
    *error = "unknown style " + words[1];
    return false;
  }
  if (!ParseInt(words[2], &spec->width) || !ParseInt(words[3], &spec->height) || !ParseInt(words[4], &spec->frames)) {
    *error = "width, height and frames must be whole numbers from 1 to 32767 (the largest image cairo draws)";
    return false;
  }
  size_t next = 5;
  if (next < words.size() && (words[next] == "v" || words[next] == "h")) spec->horizontal = words[next++] == "h";
  // Only the last word can be the text, and it holds no blanks. It is taken off here so that the
  // colour loop and the count of leftover words do not see it.
  if (words.size() > next && words.back().compare(0, 5, "text=") == 0) {
    spec->text = words.back().substr(5);
    words.pop_back();
  }
  uint32_t* colours[] = {&spec->colour1, &spec->colour2};
  // Colours left out keep the defaults of ArtImageSpec; a single one sets colour1 alone.
  for (uint32_t* colour : colours) {
    if (next >= words.size()) break;
    if (!ParseColour(words[next++], colour)) {
      *error = "colours are written #rrggbb";
      return false;
    }
  }
  if (next != words.size()) {
    *error = "too many words";
    return false;
  }
  // FrameWidth and FrameHeight divide whole numbers, so a remainder would leave rows or columns
  // undrawn: 100 pixels in 3 frames give 33 each and one over. More frames than pixels fail here
  // too, which keeps a frame at least one pixel long.
  const int along = spec->horizontal ? spec->width : spec->height;
  if (along % spec->frames != 0) {
    *error = "the frames do not divide the image evenly";
    return false;
  }
  return true;
}

namespace {

// "+ like <file> [#old=#new ...]": the elements of an earlier image of the table, their colours
// mapped, added to the last one (a theme's background drawn as another's in its own colours).
bool CopyLikeImage(const std::string& line, std::vector<ArtImageSpec>* specs, std::string* error) {
  const std::vector<std::string> words = Words(line);
  const ArtImageSpec* source = nullptr;
  // The last image is left out because it is the target. The loop runs on after a match, so of
  // several earlier images with the same file name the latest is used. Only elements are copied,
  // with their frame numbers; scale, labels and column stay the target's own.
  if (words.size() >= 3)
    for (size_t i = 0; i + 1 < specs->size(); ++i)
      if ((*specs)[i].file == words[2]) source = &(*specs)[i];
  if (!source) {
    *error = "expected: + like <earlier file> [#old=#new ...]";
    return false;
  }
  std::vector<std::pair<uint32_t, uint32_t>> map;
  for (size_t i = 3; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    uint32_t from = 0, to = 0;
    if (eq == std::string::npos || !ParseDetailColour(words[i].substr(0, eq), &from) ||
        !ParseDetailColour(words[i].substr(eq + 1), &to)) {
      *error = "expected a colour mapping #old=#new, got " + words[i];
      return false;
    }
    map.emplace_back(from, to);
  }
  // An opaque #old stands for its colour at any opacity, which an opaque #new keeps.
  auto mapped = [&map](uint32_t colour) {
    // The first fitting pair wins and a result is not mapped again, so "#a=#b #b=#a" style pairs
    // swap two colours. With #336699=#112233, 0x80336699 becomes 0x80112233. An #old written with
    // an opacity, even ff, matches only that exact value.
    for (const auto& [from, to] : map) {
      if (from >> 24 ? colour == from : (colour & 0xffffff) == from) return to >> 24 ? to : (colour & 0xff000000) | to;
    }
    return colour;
  };
  // Works on a copy, so the source image keeps its own colours.
  std::vector<ArtElement> copies = source->elements;
  for (ArtElement& e : copies) {
    // An unset second colour or border is 0 and can be changed by a mapping of #000000. That has
    // no effect, because hasColour2 and hasBorder are copied unchanged.
    e.colour1 = mapped(e.colour1);
    e.colour2 = mapped(e.colour2);
    e.border = mapped(e.border);
  }
  ArtImageSpec& target = specs->back();
  target.elements.insert(target.elements.end(), copies.begin(), copies.end());
  return true;
}

}  // namespace

// Appends to *specs without clearing it, so images already there count as earlier ones for detail
// and "like" lines.
bool ParseArtTable(const std::string& text, std::vector<ArtImageSpec>* specs, std::string* error) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // table.
    ++number;
    ArtImageSpec spec;
    std::string message;
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '+') {
      if (specs->empty()) {
        *error = "line " + std::to_string(number) + ": a detail line needs an image line above it";
        return false;
      }
      const std::vector<std::string> words = Words(line);
      const bool like = words.size() >= 2 && words[1] == "like";
      if (!(like ? CopyLikeImage(line, specs, &message) : ParseArtDetail(line, &specs->back(), &message))) {
        *error = "line " + std::to_string(number) + ": " + message;
        return false;
      }
      continue;
    }
    if (!ParseArtLine(line, &spec, &message)) {
      *error = "line " + std::to_string(number) + ": " + message;
      return false;
    }
    // Skipped lines have no file name and add nothing, so details after a comment still belong to
    // the image above it.
    if (!spec.file.empty()) specs->push_back(spec);
  }
  return true;
}

}  // namespace art
