#include "tools/art/ArtImageSpec.h"

#include <cstdlib>
#include <sstream>

namespace art {

namespace {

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
                 {"icon-scroll", ArtStyle::IconScroll}};
  for (const auto& s : kStyles)
    if (word == s.name) {
      *style = s.style;
      return true;
    }
  return false;
}

bool ParseInt(const std::string& word, int* out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || v < 1 || v > 16384) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ParseColour(const std::string& word, uint32_t* out) {
  if (word.size() != 7 || word[0] != '#') return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(word.c_str() + 1, &end, 16);
  if (*end != '\0') return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool ParseArtLine(const std::string& line, ArtImageSpec* spec, std::string* error) {
  *spec = ArtImageSpec();
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty() || words[0][0] == '#') return true;
  if (words.size() < 5) {
    *error = "expected: file style width height frames [v|h] [#rrggbb [#rrggbb]]";
    return false;
  }
  spec->file = words[0];
  if (spec->file.find('/') != std::string::npos || spec->file.size() < 5 ||
      spec->file.compare(spec->file.size() - 4, 4, ".png") != 0) {
    *error = "the file must be a plain name ending in .png";
    return false;
  }
  if (!ParseStyle(words[1], &spec->style)) {
    *error = "unknown style " + words[1];
    return false;
  }
  if (!ParseInt(words[2], &spec->width) || !ParseInt(words[3], &spec->height) || !ParseInt(words[4], &spec->frames)) {
    *error = "width, height and frames must be whole numbers from 1 to 16384";
    return false;
  }
  size_t next = 5;
  if (next < words.size() && (words[next] == "v" || words[next] == "h")) spec->horizontal = words[next++] == "h";
  if (words.size() > next && words.back().compare(0, 5, "text=") == 0) {
    spec->text = words.back().substr(5);
    words.pop_back();
  }
  uint32_t* colours[] = {&spec->colour1, &spec->colour2};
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
  const int along = spec->horizontal ? spec->width : spec->height;
  if (along % spec->frames != 0) {
    *error = "the frames do not divide the image evenly";
    return false;
  }
  return true;
}

bool ParseArtTable(const std::string& text, std::vector<ArtImageSpec>* specs, std::string* error) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    ArtImageSpec spec;
    std::string message;
    if (!ParseArtLine(line, &spec, &message)) {
      *error = "line " + std::to_string(number) + ": " + message;
      return false;
    }
    if (!spec.file.empty()) specs->push_back(spec);
  }
  return true;
}

}  // namespace art
