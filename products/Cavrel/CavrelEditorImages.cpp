// The table of the editor's images: name, frames and stored size of each, made once from the
// stems every theme has, each file in its theme's folder with the theme's number in its name.
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "products/Cavrel/CavrelEditorLayout.h"
#include "products/Cavrel/CavrelParameters.h"

namespace cavrel {

namespace {

struct Stem {
  ThemeImage image;
  const char* pattern;  // the file, "%02d" the theme's number
  int frames, width, height;
};

// In the order of the ids; the fifth theme's switches are their own.
constexpr Stem kStems[] = {
    {kImgBackground, "bg%02d", 1, 1888, 1088},
    {kImgPpmBackground, "bgppm%02d", 1, 1888, 1088},
    {kImgVuInset, "bgvu%02d", 1, 1300, 412},
    {kImgFrame, "frame%02d", 1, 1888, 1088},
    {kImgNeedle, "needle%02d", 1, 1888, 2176},
    {kImgRedNeedle, "needleghost%02d", 1, 1888, 2176},
    {kImgCurrentLabel, "current%02d", 1, 376, 80},
    {kImgMaxLabel, "max%02d", 1, 376, 80},
    {kImgMeterMode, "metermode%02d", 7, 456, 616},
    {kImgOverLamp, "peakled%02d", 101, 56, 5656},
    {kImgGuiSize, "guisize%02d", 15, 176, 840},
    {kImgProcessingMode, "processingmode%02d", 5, 240, 280},
    {kImgPreGain, "pregain%02d", 31, 232, 7192},
    {kImgOnOff, "onoff%02d", 2, 64, 224},
    {kImgRedNeedleMode, "redneedlemode%02d", 3, 64, 336},
    {kImgProcessingMode1, "processingmode%02d1", 2, 240, 112},
    {kImgFrameAdd, "frame%02d_add", 1, 1888, 1088},
    {kImgPresetMenu, "menu%02d", 2, 96, 160},
    {kImgNextPreset, "next%02d", 2, 80, 160},
    {kImgPreviousPreset, "prev%02d", 2, 80, 160},
    {kImgStripDouble, "tadouble%02d", 1, 3776, 142},
    {kImgStripSingle, "tasingle%02d", 1, 1888, 142},
    {kImgLinkGain, "linkgain%02d", 2, 112, 144},
    {kImgGainMatch, "gainmatch%02d", 2, 112, 144},
};
constexpr Stem kDeluxeSwitches[] = {
    {kImgOnOff, "onoff%02d_top", 2, 56, 208},
    {kImgOnOffBottom, "onoff%02d_bottom", 2, 56, 208},
    {kImgRedNeedleMode, "redneedlemode%02d", 3, 56, 312},
};
constexpr const char* kFolders[kThemeCount] = {"1_white4k", "2_classic4k", "3_dark4k", "4_retro4k", "5_deluxe4k"};

struct Table {
  std::deque<std::string> names;  // the entries' names, where they stay put
  std::vector<SkinImageEntry> entries;

  void Add(int id, const std::string& name, int frames, int width, int height) {
    names.push_back("resources/img/" + name);
    entries.push_back({id, names.back().c_str(), frames, width, height});
  }
  Table() {
    for (int theme = 0; theme < kThemeCount; ++theme) {
      for (const Stem& stem : kStems) {
        const bool deluxe = theme == kDeluxe;
        if (deluxe && (stem.image == kImgOnOff || stem.image == kImgRedNeedleMode)) {
          for (const Stem& own : kDeluxeSwitches)
            if (stem.image == kImgOnOff ? own.image != kImgRedNeedleMode : own.image == kImgRedNeedleMode)
              Add(ThemeImageId(theme, own.image), File(theme, own), own.frames, own.width, own.height);
          continue;
        }
        Add(ThemeImageId(theme, stem.image), File(theme, stem), stem.frames, stem.width, stem.height);
      }
    }
    Add(kImgThemes, "themes.png", kThemeCount, 240, 280);
    Add(kImgLayout, "layout.png", 2, 72, 112);
    Add(kImgValueButton, "value1.png", 1, 184, 64);
    Add(kImgAbout, "about.png", 1, 960, 400);
  }
  static std::string File(int theme, const Stem& stem) {
    char file[64];
    std::snprintf(file, sizeof file, stem.pattern, theme + 1);
    return std::string(kFolders[theme]) + "/" + file + ".png";
  }
};

}  // namespace

int ThemeImageId(int theme, ThemeImage image) noexcept {
  // Past the switches the fifth theme's ids count one further; its lower switch follows its upper.
  int k = image == kImgOnOffBottom ? kImgOnOff + 1 : image;
  if (theme == kDeluxe && image > kImgOnOff && image != kImgOnOffBottom) ++k;
  return (theme + 1) * 100 + k + 1;
}

std::span<const SkinImageEntry> EditorImages() noexcept {
  static const Table table;
  return table.entries;
}

}  // namespace cavrel
