#include "framework/core/PresetDocument.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tinyxml.h>

#include "framework/core/IFxBase.h"
#include "framework/core/StoredNumber.h"

namespace {

// TinyXML parses, prints and frees nested elements recursively, so a chunk of a few megabytes of
// open tags would run any thread out of stack. A preset nests four levels deep; anything beyond
// this is refused before TinyXML sees it.
constexpr int kMaxNesting = 32;

// Upper bound of the element nesting TinyXML would build from text. Wherever the scan and
// TinyXML could read a construct differently, the scan counts the deeper reading.
bool NestingWithin(std::string_view text, int limit) {
  int depth = 0;
  size_t i = 0;
  const auto skipPast = [&](size_t from, const char* end) {
    const size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + std::strlen(end);
  };
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<!--")) {
      i = skipPast(i + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      i = skipPast(i + 9, "]]>");
    } else if (rest.starts_with("</")) {
      if (depth > 0) --depth;
      i += 2;
    } else if (rest.size() > 1 && rest[1] != '!' && rest[1] != '?') {
      // Taken as a start tag (TinyXML takes fewer): it opens a level unless it plainly ends in "/>" right after the bare name,
      // a quoted value or a blank (an unquoted value might swallow the slash).
      size_t j = i + 1;
      char before = 'a';
      bool attributes = false, empty = false;
      while (j < text.size() && text[j] != '>' && !empty) {
        const char c = text[j];
        if (c == '"' || c == '\'') {
          const size_t close = text.find(c, j + 1);
          if (close == std::string_view::npos) return true;  // TinyXML fails on it
          j = close + 1;
          before = c;
          continue;
        }
        if (c == '=') attributes = true;
        if (c == '/' && j + 1 < text.size() && text[j + 1] == '>')
          empty = before == '"' || before == '\'' || std::isspace(static_cast<unsigned char>(before)) || !attributes;
        before = c;
        ++j;
      }
      if (!empty && ++depth > limit) return false;
      i = j + 1;
    } else {
      // Declarations and unknown tags: TinyXML reads at least to the first '>'.
      i = skipPast(i + 1, ">");
    }
  }
  return true;
}

// TinyXML prints bytes of 128 and above as they are but reads them as UTF-8, so a name holding
// a broken sequence (from a file name, a bank, a program file) would print a document that does
// not read back. Such bytes are written as '?'.
std::string AsUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (valid && length > 2) {
      // Neither overlong forms, nor surrogates, nor beyond U+10FFFF.
      const auto next = static_cast<unsigned char>(text[i + 1]);
      valid = !(c == 0xE0 && next < 0xA0) && !(c == 0xED && next >= 0xA0) && !(c == 0xF0 && next < 0x90) &&
              !(c == 0xF4 && next >= 0x90);
    }
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

void AddTextElement(TiXmlElement* parent, const char* name, const std::string& text) {
  auto* element = new TiXmlElement(name);
  if (!text.empty()) element->LinkEndChild(new TiXmlText(AsUtf8(text)));
  parent->LinkEndChild(element);
}

const char* TextOf(const TiXmlElement* element) {
  const char* text = element->GetText();
  return text ? text : "";
}

}  // namespace

PresetDocument::PresetDocument(const char* vendor, const char* product, const char* version)
    : mVendor(vendor ? vendor : ""), mProduct(product ? product : ""), mVersion(version ? version : "") {}

bool PresetDocument::Print(std::string& text) const {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  auto* root = new TiXmlElement("PresetXMLTree");
  root->SetAttribute("version", "1");
  doc.LinkEndChild(root);
  AddTextElement(root, "PluginVendor", mVendor);
  AddTextElement(root, "PluginName", mProduct);
  AddTextElement(root, "PluginVersion", mVersion);
  auto* preset = new TiXmlElement("Preset");
  preset->SetAttribute("name", AsUtf8(presetName));
  root->LinkEndChild(preset);
  auto* parameter = new TiXmlElement("Parameter");
  preset->LinkEndChild(parameter);
  for (const Entry& entry : entries) {
    auto* param = new TiXmlElement("Param");
    param->SetAttribute("name", AsUtf8(entry.name));
    param->SetAttribute("val", FormatStoredNumber(entry.value));
    parameter->LinkEndChild(param);
  }
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  doc.Accept(&printer);
  text = printer.Str();
  return !text.empty();
}

namespace {

// TinyXML steps over a whole UTF-8 sequence (up to 4 bytes) and over a byte-order mark before it
// looks at the bytes, so a text that ends inside one makes it read up to 3 bytes past the
// terminator, and then on through whatever follows. Terminators to spare stop it.
constexpr size_t kTerminatorPadding = 8;

// Parses text cut at its first NUL; false on a parse error or nesting past the limit.
bool ParseInto(TiXmlDocument& doc, std::string_view bytes) {
  std::string text(bytes.substr(0, bytes.find('\0')));
  if (!NestingWithin(text, kMaxNesting)) return false;
  text.append(kTerminatorPadding, '\0');
  doc.Parse(text.c_str());
  return !doc.Error();
}

}  // namespace

bool PresetDocument::IsWellFormed(std::string_view text) {
  TiXmlDocument doc;
  return ParseInto(doc, text);
}

bool PresetDocument::Parse(std::string_view bytes) {
  TiXmlDocument doc;
  if (!ParseInto(doc, bytes)) return false;

  const TiXmlElement* root = doc.FirstChildElement("PresetXMLTree");
  if (!root) return false;
  const TiXmlElement* vendor = root->FirstChildElement("PluginVendor");
  const TiXmlElement* product = root->FirstChildElement("PluginName");
  if (!vendor || mVendor != TextOf(vendor) || !product || mProduct != TextOf(product)) return false;
  if (!root->FirstChildElement("PluginVersion")) return false;
  const TiXmlElement* preset = root->FirstChildElement("Preset");
  if (!preset) return false;
  const TiXmlAttribute* first = preset->FirstAttribute();
  if (!first || std::strcmp(first->Name(), "name") != 0) return false;
  const TiXmlElement* parameter = preset->FirstChildElement("Parameter");
  if (!parameter || !parameter->FirstChildElement()) return false;

  std::vector<Entry> read;
  for (const TiXmlElement* param = parameter->FirstChildElement(); param; param = param->NextSiblingElement()) {
    if (std::strcmp(param->Value(), "Param") != 0) return false;
    const char* name = param->Attribute("name");
    if (!name || !*name) continue;
    double value = 0.0;
    // Not TinyXML's reader of numbers: it follows LC_NUMERIC.
    if (!ParseStoredNumber(param->Attribute("val"), &value) || std::isnan(value)) value = 0.0;
    read.push_back({name, value});
  }
  presetName = first->Value();
  entries = std::move(read);
  return true;
}

std::vector<int> PresetDocument::ParameterIndices(const IFxBase& fx) const {
  // A document names every parameter: one search of the list for each name would cost the count
  // squared, which a bank's many slots multiply. So each name's parameters are listed once, in
  // index order, and its entries take them in turn.
  struct Named {
    std::vector<int> indices;
    size_t taken = 0;
  };
  std::unordered_map<std::string_view, Named> byName;
  byName.reserve(static_cast<size_t>(fx.NumParameters()));
  for (int i = 0, n = fx.NumParameters(); i < n; ++i) byName[fx.ParameterAt(i)->name].indices.push_back(i);
  std::vector<int> indices;
  indices.reserve(entries.size());
  for (const Entry& entry : entries) {
    const auto found = byName.find(entry.name);
    if (found == byName.end() || found->second.taken >= found->second.indices.size()) {
      indices.push_back(-1);
      continue;
    }
    indices.push_back(found->second.indices[found->second.taken++]);
  }
  return indices;
}
