#include "platform/graphics/RasterCachedFont.h"

#include "platform/graphics/CairoFontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

// fontconfig's matching calls are not documented as thread-safe, so they run one at a time.
std::mutex& FontconfigLock() {
  static std::mutex lock;
  return lock;
}

// The module's own fontconfig configuration, loaded by the first lookup (under the lock) and
// destroyed with the module's static objects when a host unloads the file: a host that loads
// and unloads it again and again keeps none of it. The process-wide default configuration,
// which the host may use itself, is never touched.
class ModuleFontConfig {
public:
  ~ModuleFontConfig() {
    if (mConfig) FcConfigDestroy(mConfig);
  }
  FcConfig* Get() {
    if (!mConfig) mConfig = FcInitLoadConfigAndFonts();
    return mConfig;
  }

private:
  FcConfig* mConfig = nullptr;
};

FcConfig* ModuleConfig() {
  static ModuleFontConfig config;
  return config.Get();
}

FcPattern* MatchFont(const std::string& family, int weight, int slant) {
  FcConfig* config = ModuleConfig();
  if (!config) return nullptr;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  // No family at all asks for the configuration's default one.
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, slant);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

bool CarriesFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  return false;
}

bool Installed(const std::string& face) {
  FcPattern* match = MatchFont(face, 400, FC_SLANT_ROMAN);
  const bool installed = match && !face.empty() && CarriesFamily(match, face);
  if (match) FcPatternDestroy(match);
  return installed;
}

// Faces the editors name that Debian carries under no such name, and the free family each is
// drawn with when installed.
struct FaceStandIn {
  const char* face;
  const char* family;
};
constexpr FaceStandIn kStandIns[] = {{"Droid Sans", "Noto Sans"}, {"Repetition Scrolling", "DSEG14 Classic"}};

// The cairo faces made so far, released with the module's static objects.
class CairoFaceCache {
public:
  ~CairoFaceCache() {
    for (Entry& e : mEntries) cairo_font_face_destroy(e.face);
  }
  cairo_font_face_t* Find(const std::string& name, bool bold, FontSlant slant) const {
    for (const Entry& e : mEntries)
      if (e.bold == bold && e.slant == slant && e.name == name) return e.face;
    return nullptr;
  }
  void Add(const std::string& name, bool bold, FontSlant slant, cairo_font_face_t* face) {
    mEntries.push_back({name, bold, slant, face});
  }

private:
  struct Entry {
    std::string name;
    bool bold;
    FontSlant slant;
    cairo_font_face_t* face;
  };
  std::vector<Entry> mEntries;
};

}  // namespace

std::string TextAsUtf8(const char* text, size_t length) {
  std::string out;
  out.reserve(length);
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    const unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool valid = n > 0 && i + n <= length && !(n == 2 && c < 0xc2);
    for (size_t k = 1; valid && k < n; ++k) valid = (s[i + k] & 0xc0) == 0x80;
    if (valid && c != 0) {
      out.append(text + i, n);
      i += n;
    } else {
      out += char(0xc0 | (c >> 6));
      out += char(0x80 | (c & 0x3f));
      ++i;
    }
  }
  return out;
}

namespace {

cairo_antialias_t AntialiasFor(FontQuality quality) {
  switch (quality) {
    case FontQuality::NotAntialiased: return CAIRO_ANTIALIAS_NONE;
    default: return CAIRO_ANTIALIAS_GRAY;  // also for ClearType: no colour fringes in stored bitmaps
  }
}

}  // namespace

std::string ResolveFontFamily(const std::string& face) {
  std::lock_guard<std::mutex> guard(FontconfigLock());
  if (Installed(face)) return face;
  for (const FaceStandIn& s : kStandIns)
    if (strcasecmp(face.c_str(), s.face) == 0 && Installed(s.family)) return s.family;
  return kFallbackFamily;
}

cairo_font_face_t* ResolvedCairoFace(const std::string& face, bool bold, FontSlant slant) {
  static CairoFaceCache cache;
  {
    std::lock_guard<std::mutex> guard(FontconfigLock());
    if (cairo_font_face_t* known = cache.Find(face, bold, slant)) return known;
  }
  const std::string family = face.empty() ? face : ResolveFontFamily(face);
  std::lock_guard<std::mutex> guard(FontconfigLock());
  if (cairo_font_face_t* known = cache.Find(face, bold, slant)) return known;  // made meanwhile
  const int fcSlant = slant == FontSlant::Italic ? FC_SLANT_ITALIC : slant == FontSlant::Oblique ? FC_SLANT_OBLIQUE
                                                                                                  : FC_SLANT_ROMAN;
  FcPattern* match = MatchFont(family, bold ? 700 : 400, fcSlant);
  if (!match) return nullptr;
  cairo_font_face_t* made = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(made);
    return nullptr;
  }
  cache.Add(face, bold, slant, made);
  return made;
}

std::unique_ptr<RasterCachedFont> RasterCachedFont::Create(const FontSpec& spec) {
  std::unique_ptr<RasterCachedFont> font(new RasterCachedFont);
  font->mSpec = spec;
  font->mFamily = ResolveFontFamily(spec.face);

  cairo_font_face_t* face = nullptr;
  {
    std::lock_guard<std::mutex> guard(FontconfigLock());
    FcPattern* match = MatchFont(font->mFamily, spec.weight, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (!match) return nullptr;
    face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
  }
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    return nullptr;
  }
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, AntialiasFor(spec.quality));
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  // The size and the line metrics come from whole-pixel metrics, so baselines stay on pixels.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);

  auto makeScaled = [&](double em) {
    cairo_matrix_t matrix, identity;
    cairo_matrix_init_scale(&matrix, em, em);
    cairo_matrix_init_identity(&identity);
    return cairo_scaled_font_create(face, &matrix, &identity, options);
  };
  // A positive height is the cell height: find the em size that gives it.
  double em = spec.height < 0 ? -double(spec.height) : 12.0;
  if (spec.height > 0) {
    cairo_scaled_font_t* unit = makeScaled(100.0);
    cairo_font_extents_t e;
    cairo_scaled_font_extents(unit, &e);
    const double cell = (e.ascent + e.descent) / 100.0;
    cairo_scaled_font_destroy(unit);
    em = cell > 0.0 ? spec.height / cell : double(spec.height);
  }
  cairo_scaled_font_t* rounded = makeScaled(em);
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(rounded, &extents);
  cairo_scaled_font_destroy(rounded);
  // Advances rounded to whole pixels glyph by glyph do not grow in proportion to the size: a
  // text that fits its box at one scale overran it at twice the size. The glyphs advance by
  // their true widths.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  font->mFont = makeScaled(em);
  cairo_font_options_destroy(options);
  cairo_font_face_destroy(face);
  if (cairo_scaled_font_status(font->mFont) != CAIRO_STATUS_SUCCESS) return nullptr;
  font->mAscent = extents.ascent;
  font->mLineHeight = int(std::lround(extents.ascent + extents.descent));
  return font;
}

RasterCachedFont::~RasterCachedFont() {
  if (mFont) cairo_scaled_font_destroy(mFont);
}

bool RasterCachedFont::DrawText(RasterBitmap* dest, const char* text, int length, Rect& rect, unsigned flags) const {
  if (!text) return false;
  const bool measure = (flags & kTextCalcRect) != 0;
  if (!measure && (!dest || dest->IsEmpty())) return false;
  const size_t size = length < 0 ? std::strlen(text) : size_t(length);
  std::string utf8 = TextAsUtf8(text, strnlen(text, size));

  std::vector<std::string> lines;
  if (flags & kTextSingleLine) {
    for (char& c : utf8)
      if (c == '\n' || c == '\r') c = ' ';
    lines.push_back(utf8);
  } else {
    size_t start = 0;
    for (size_t end; (end = utf8.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(utf8.substr(start, end - start));
    lines.push_back(utf8.substr(start));
    for (std::string& line : lines)
      if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  std::vector<double> widths;
  double widest = 0.0;
  for (const std::string& line : lines) {
    cairo_text_extents_t e;
    cairo_scaled_font_text_extents(mFont, line.c_str(), &e);
    widths.push_back(e.x_advance);
    widest = std::max(widest, e.x_advance);
  }
  if (measure) {
    rect.right = rect.left + int(std::ceil(widest));
    rect.bottom = rect.top + int(lines.size()) * mLineHeight;
    return true;
  }

  dest->Row(0);
  cairo_t* cr = dest->NewContext();
  if (!(flags & kTextNoClip)) {
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_clip(cr);
  }
  const double alpha = (flags & kTextUseAlpha) ? ((mColour >> 24) & 255) / 255.0 : 1.0;
  cairo_set_source_rgba(cr, ((mColour >> 16) & 255) / 255.0, ((mColour >> 8) & 255) / 255.0, (mColour & 255) / 255.0,
                        alpha);
  cairo_set_scaled_font(cr, mFont);
  double top = rect.top;
  if (flags & kTextSingleLine) {
    if (flags & kTextBottom) top = rect.bottom - mLineHeight;
    else if (flags & kTextVCentre) top = rect.top + (rect.Height() - mLineHeight) / 2.0;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    double left = rect.left;
    if (flags & kTextCentre) left = rect.left + (rect.Width() - widths[i]) / 2.0;
    else if (flags & kTextRight) left = rect.right - widths[i];
    cairo_save(cr);
    cairo_translate(cr, std::round(left), std::round(top + double(i) * mLineHeight));
    if (mSpec.escapement != 0) cairo_rotate(cr, -mSpec.escapement / 10.0 * M_PI / 180.0);
    cairo_move_to(cr, 0.0, mAscent);
    cairo_show_text(cr, lines[i].c_str());
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return true;
}

}  // namespace platform

// fontconfig keeps a few blocks of its default configuration unreachable for the life of
// the process; the leak checker is told so for every program that draws text.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
